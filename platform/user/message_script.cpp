// The input script at run time: its steps go to the windows one at a time as
// the program looks for messages.
#include <cerrno>
#include <deque>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/device/input_script.h"
#include "platform/device/screenshot.h"
#include "platform/kernel/standard_error.h"
#include "platform/kernel/virtual_clock.h"
#include "platform/user/message_queue.h"
#include "platform/user/message_script.h"
#include "platform/user/window_tree.h"

namespace {

struct ScriptRun {
  bool loaded = false;
  std::vector<ScriptStep> steps;
  size_t next = 0;
  uint64_t dueAt = 0;       // virtual elapsed ms at which the next step may run
  std::deque<int> answers;  // for the next message boxes, in order
};

ScriptRun& TheScriptRun() {
  static ScriptRun run;
  return run;
}

void LoadScript(ScriptRun& run) {
  run = ScriptRun{};
  run.loaded = true;
  const char* name = std::getenv("TARN_INPUT");
  if (name == nullptr || name[0] == 0) return;
  std::ifstream file(name, std::ios::binary);
  if (!file) {
    WriteToStandardError(std::string("tarn: TARN_INPUT names \"") + name + "\", which cannot be read (" +
                         std::strerror(errno) + "); the run has no input\n");
    return;
  }
  const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  ParsedScript parsed = ParseInputScript(text);
  if (parsed.badLine != 0) {
    WriteToStandardError(std::string("tarn: TARN_INPUT \"") + name + "\" line " + std::to_string(parsed.badLine) +
                         ": " + parsed.problem + "; the script stops there\n");
  }
  run.steps = std::move(parsed.steps);
}

ScriptRun& LoadedScriptRun() {
  ScriptRun& run = TheScriptRun();
  if (!run.loaded) LoadScript(run);
  return run;
}

void TakeScreenshot(const ScriptStep& step) {
  if (WriteScreenshot(step.path.c_str())) {
    WriteToStandardError("tarn: screenshot written to " + step.path + "\n");
  } else {
    WriteToStandardError("tarn: TARN_INPUT line " + std::to_string(step.line) +
                         ": the screenshot cannot be written to " + step.path + "\n");
  }
}

}  // namespace

void RestartScriptRun() { LoadScript(TheScriptRun()); }

bool DeliverScriptStep() {
  ScriptRun& run = LoadedScriptRun();
  const uint64_t now = VirtualClockElapsed();
  if (run.next >= run.steps.size() || now < run.dueAt) return false;
  const ScriptStep& step = run.steps[run.next];
  switch (step.action) {
    case ScriptAction::Wait: run.dueAt = now + step.value; break;
    case ScriptAction::Answer: run.answers.push_back(static_cast<int>(step.value)); break;
    case ScriptAction::Screenshot:
      // The screen is taken as the program has painted it, not half-way.
      if (AnyWindowNeedsPaint()) return false;
      TakeScreenshot(step);
      break;
    case ScriptAction::Close:
      if (HWND main = MainTopLevelWindow()) PostToQueue(main, WM_CLOSE, 0, 0);
      break;
    case ScriptAction::StylusDown: DeliverStylus(WM_LBUTTONDOWN, POINT{step.x, step.y}); break;
    case ScriptAction::StylusMove: DeliverStylus(WM_MOUSEMOVE, POINT{step.x, step.y}); break;
    case ScriptAction::StylusUp: DeliverStylus(WM_LBUTTONUP, POINT{step.x, step.y}); break;
    case ScriptAction::KeyDown: DeliverKey(static_cast<int>(step.value), true); break;
    case ScriptAction::KeyUp: DeliverKey(static_cast<int>(step.value), false); break;
    case ScriptAction::Character: DeliverCharacter(static_cast<char16_t>(step.value)); break;
  }
  ++run.next;
  return true;
}

bool ScriptWakeTime(uint64_t& due) {
  const ScriptRun& run = LoadedScriptRun();
  if (run.dueAt <= VirtualClockElapsed()) return false;
  due = run.dueAt;
  return true;
}

bool ScriptDone() {
  const ScriptRun& run = LoadedScriptRun();
  return run.next >= run.steps.size() && VirtualClockElapsed() >= run.dueAt;
}

int TakeScriptedAnswer() {
  ScriptRun& run = LoadedScriptRun();
  if (run.answers.empty() && run.next < run.steps.size() && run.steps[run.next].action == ScriptAction::Answer &&
      VirtualClockElapsed() >= run.dueAt) {
    run.answers.push_back(static_cast<int>(run.steps[run.next].value));
    ++run.next;
  }
  if (run.answers.empty()) return 0;
  const int answer = run.answers.front();
  run.answers.pop_front();
  return answer;
}
