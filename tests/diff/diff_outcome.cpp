#include "tests/diff/run_result.h"

const char* OutcomeName(Outcome outcome) {
  switch (outcome) {
    case Outcome::Completed: return "completed";
    case Outcome::Faulted: return "faulted";
    case Outcome::Runaway: return "ran away";
    case Outcome::LeftCode: return "left the code";
    case Outcome::Crashed: return "crashed";
  }
  return "?";
}
