#include "tests/diff/integer/diff_compare.h"

#include <cstring>

#include "tests/diff/common/fault_guard.h"
#include "tests/diff/common/report_text.h"

namespace {

constexpr const char* RegisterNames[8] = {"EAX", "ECX", "EDX", "EBX", "ESP", "EBP", "ESI", "EDI"};

struct FlagName {
  uint32_t bit;
  const char* name;
};
// clang-format off
constexpr FlagName FlagNameTable[] = {
    {0x00000001, "CF"}, {0x00000004, "PF"}, {0x00000010, "AF"}, {0x00000040, "ZF"},
    {0x00000080, "SF"}, {0x00000100, "TF"}, {0x00000200, "IF"}, {0x00000400, "DF"},
    {0x00000800, "OF"}, {0x00003000, "IOPL"}, {0x00004000, "NT"}, {0x00010000, "RF"},
    {0x00020000, "VM"}, {0x00040000, "AC"}, {0x00080000, "VIF"}, {0x00100000, "VIP"},
    {0x00200000, "ID"},
};
// clang-format on

// The case itself is wrong when the bytes do not do natively what it says.
std::string NativeSurprise(const RunContext& context, const RunResult& native) {
  std::string text;
  if (context.allowedSignal != 0 && native.outcome == Outcome::Faulted && native.signal == context.allowedSignal &&
      context.nativeSignal == 0)
    return text;
  if (context.nativeSignal == 0 && native.outcome != Outcome::Completed)
    Append(text, "  the case expects the bytes to complete natively, but the CPU %s\n",
           DescribeEnd(native, true).c_str());
  if (context.nativeSignal != 0 && !(native.outcome == Outcome::Faulted && native.signal == context.nativeSignal))
    Append(text, "  the case expects %s natively, but the CPU %s\n", SignalName(context.nativeSignal),
           DescribeEnd(native, true).c_str());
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
    Append(out, "  memory 0x%08X, %u bytes differ: native %s, interpreter %s%s\n", DIFF_SCRATCH_BASE + start, i - start,
           HexBytes(native.scratch + start, shown).c_str(), HexBytes(interpreter.scratch + start, shown).c_str(),
           shown < i - start ? " ..." : "");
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

namespace {

// Most runs agree; this decides that without formatting a report.
bool RunsAgree(const RunContext& context, const RunResult& native, const RunResult& interpreter) {
  if (!SameOutcome(native, interpreter) || interpreter.loopDiffers) return false;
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
    Append(differences, "  outcome: native %s, interpreter %s\n", DescribeEnd(native, true).c_str(),
           DescribeEnd(interpreter, false).c_str());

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
  if (interpreter.loopDiffers) Append(differences, "  the step's loop (RunUntilEip) ended otherwise than single steps\n");
  if (differences.empty()) return {};

  std::string report;
  Append(report, "%s\n  bytes %s at 0x%08X\n", context.text,
         HexBytes(context.bytes->data(), context.bytes->size()).c_str(), DIFF_CODE_BASE);
  Append(report, "  initial flags %s\n", FlagNames(context.initial.eflags).c_str());
  Append(report, "  flags compared 0x%08X: %s\n", context.flags.bits, context.flags.reason);
  if (!outcomeDiffers) Append(report, "  both %s\n", DescribeEnd(native, true).c_str());
  report += differences;
  report += table;
  return report;
}
