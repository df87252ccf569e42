#include "tests/diff/diff_compare.h"

#include <signal.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "tests/diff/fault_guard.h"

namespace {

constexpr const char* RegisterNames[8] = {"EAX", "ECX", "EDX", "EBX", "ESP", "EBP", "ESI", "EDI"};

struct FlagName {
  uint32_t bit;
  const char* name;
};
constexpr FlagName FlagNameTable[] = {
    {0x00000001, "CF"}, {0x00000004, "PF"}, {0x00000010, "AF"}, {0x00000040, "ZF"},
    {0x00000080, "SF"}, {0x00000100, "TF"}, {0x00000200, "IF"}, {0x00000400, "DF"},
    {0x00000800, "OF"}, {0x00003000, "IOPL"}, {0x00004000, "NT"}, {0x00010000, "RF"},
    {0x00020000, "VM"}, {0x00040000, "AC"}, {0x00080000, "VIF"}, {0x00100000, "VIP"},
    {0x00200000, "ID"},
};

void Append(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));
void Append(std::string& out, const char* format, ...) {
  char line[256];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  out += line;
}

std::string Describe(const RunResult& result, bool native) {
  std::string text;
  switch (result.outcome) {
    case Outcome::Completed:
      Append(text, "completed");
      break;
    case Outcome::Faulted:
      if (native) {
        Append(text, "faulted with %s at EIP 0x%08X", SignalName(result.signal), result.eip);
        if (result.signal == SIGSEGV || result.signal == SIGBUS) Append(text, " (address 0x%08X)", result.faultAddress);
      } else {
        Append(text, "recorded exception vector %u at EIP 0x%08X", result.exceptionVector, result.eip);
      }
      break;
    case Outcome::Runaway:
      if (native)
        Append(text, "ran past the time limit at EIP 0x%08X", result.eip);
      else
        Append(text, "did not reach the end within %u steps (EIP 0x%08X)", result.steps, result.eip);
      break;
    case Outcome::LeftCode:
      Append(text, "left the instruction bytes for EIP 0x%08X after %u steps", result.eip, result.steps);
      break;
    case Outcome::Crashed:
      Append(text, "crashed the test process with %s (address 0x%08X) at guest EIP 0x%08X", SignalName(result.signal),
             result.faultAddress, result.eip);
      break;
  }
  return text;
}

bool SameOutcome(const RunResult& native, const RunResult& interpreter) {
  if (native.outcome == Outcome::Completed) return interpreter.outcome == Outcome::Completed;
  if (native.outcome == Outcome::Faulted)
    return interpreter.outcome == Outcome::Faulted && SignalOfVector(interpreter.exceptionVector) == native.signal;
  return false;
}

// The case itself is wrong when the bytes do not do natively what it says.
std::string NativeSurprise(const RunContext& context, const RunResult& native) {
  std::string text;
  if (context.allowedSignal != 0 && native.outcome == Outcome::Faulted && native.signal == context.allowedSignal &&
      context.nativeSignal == 0)
    return text;
  if (context.nativeSignal == 0 && native.outcome != Outcome::Completed)
    Append(text, "  the case expects the bytes to complete natively, but the CPU %s\n", Describe(native, true).c_str());
  if (context.nativeSignal != 0 && !(native.outcome == Outcome::Faulted && native.signal == context.nativeSignal))
    Append(text, "  the case expects %s natively, but the CPU %s\n", SignalName(context.nativeSignal),
           Describe(native, true).c_str());
  return text;
}

void AppendMemory(std::string& out, const RunResult& native, const RunResult& interpreter) {
  constexpr int MaxRuns = 8;
  constexpr uint32_t MaxShown = 16;
  int runs = 0;
  uint32_t i = 0;
  while (i < DIFF_SCRATCH_SIZE) {
    if (native.scratch[i] == interpreter.scratch[i]) {
      ++i;
      continue;
    }
    uint32_t start = i;
    while (i < DIFF_SCRATCH_SIZE && native.scratch[i] != interpreter.scratch[i]) ++i;
    if (++runs > MaxRuns) {
      Append(out, "  memory: more differences follow\n");
      return;
    }
    uint32_t shown = i - start < MaxShown ? i - start : MaxShown;
    std::string left, right;
    for (uint32_t k = start; k < start + shown; ++k) {
      Append(left, " %02X", native.scratch[k]);
      Append(right, " %02X", interpreter.scratch[k]);
    }
    Append(out, "  memory 0x%08X, %u bytes differ: native%s, interpreter%s%s\n", DIFF_SCRATCH_BASE + start, i - start,
           left.c_str(), right.c_str(), shown < i - start ? " ..." : "");
  }
}

}  // namespace

std::string FlagNames(uint32_t eflags) {
  std::string names;
  for (const FlagName& flag : FlagNameTable)
    if (eflags & flag.bit) {
      if (!names.empty()) names += ' ';
      names += flag.name;
    }
  return names;
}

int SignalOfVector(uint32_t vector) {
  switch (vector) {
    case 0: return SIGFPE;
    case 5: return SIGSEGV;
    default: return 0;
  }
}

namespace {

// Most runs agree; this decides that without formatting a report.
bool RunsAgree(const RunContext& context, const RunResult& native, const RunResult& interpreter) {
  if (!SameOutcome(native, interpreter)) return false;
  if (std::memcmp(native.gpr, interpreter.gpr, sizeof native.gpr) != 0) return false;
  if (native.eip != interpreter.eip || ((native.eflags ^ interpreter.eflags) & context.flags.bits) != 0) return false;
  return std::memcmp(native.scratch, interpreter.scratch, DIFF_SCRATCH_SIZE) == 0;
}

}  // namespace

std::string CompareRuns(const RunContext& context, const RunResult& native, const RunResult& interpreter) {
  std::string differences = NativeSurprise(context, native);
  if (differences.empty() && RunsAgree(context, native, interpreter)) return {};
  bool outcomeDiffers = !SameOutcome(native, interpreter);
  if (outcomeDiffers)
    Append(differences, "  outcome: native %s, interpreter %s\n", Describe(native, true).c_str(),
           Describe(interpreter, false).c_str());

  std::string table;
  Append(table, "             initial     native   interpreter\n");
  for (int r = 0; r < 8; ++r) {
    bool differs = native.gpr[r] != interpreter.gpr[r];
    Append(table, "  %-6s    %08X   %08X   %08X%s\n", RegisterNames[r], context.initial.gpr[r], native.gpr[r],
           interpreter.gpr[r], differs ? "   <- differs" : "");
    if (differs) Append(differences, "  %s differs\n", RegisterNames[r]);
  }
  bool eipDiffers = native.eip != interpreter.eip;
  Append(table, "  EIP       %08X   %08X   %08X%s\n", DIFF_CODE_BASE, native.eip, interpreter.eip,
         eipDiffers ? "   <- differs" : "");
  if (eipDiffers) Append(differences, "  EIP differs\n");
  uint32_t flagDifference = (native.eflags ^ interpreter.eflags) & context.flags.bits;
  Append(table, "  EFLAGS    %08X   %08X   %08X%s%s\n", context.initial.eflags, native.eflags, interpreter.eflags,
         flagDifference ? "   <- differs: " : "", FlagNames(flagDifference).c_str());
  if (flagDifference) Append(differences, "  EFLAGS differ in %s\n", FlagNames(flagDifference).c_str());

  std::string memory;
  AppendMemory(memory, native, interpreter);
  differences += memory;
  if (differences.empty()) return {};

  std::string report;
  Append(report, "%s\n  bytes", context.text);
  for (uint8_t byte : *context.bytes) Append(report, " %02X", byte);
  Append(report, " at 0x%08X\n", DIFF_CODE_BASE);
  Append(report, "  initial flags %s\n", FlagNames(context.initial.eflags).c_str());
  Append(report, "  flags compared 0x%08X: %s\n", context.flags.bits, context.flags.reason);
  if (!outcomeDiffers)
    Append(report, "  both %s\n", Describe(native, true).c_str());
  report += differences;
  report += table;
  return report;
}
