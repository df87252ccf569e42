#include "tests/diff/integer/sweep_flags.h"

#include "cpu/cpu_state.h"

namespace {

constexpr uint32_t FlagIOPL = 0x3000;
constexpr uint32_t Everything = 0xFFFFFFFF;

// Each mask is the bits compared and, in its reason, why the others are not.
constexpr FlagMask WritesNone = AllFlags;
constexpr FlagMask AllDefined = {Everything, "every status flag it writes is defined: all of EFLAGS compared"};
constexpr FlagMask CountZero = {Everything, "a masked count of 0 changes no flag: all of EFLAGS compared"};
constexpr FlagMask LogicFlags = {~FlagAF, "AF is undefined after AND, OR, XOR and TEST"};
constexpr FlagMask ShiftByOne = {~FlagAF, "a shift leaves AF undefined"};
constexpr FlagMask ShiftByMore = {~(FlagAF | FlagOF), "a shift leaves AF undefined, and OF for a count above 1"};
constexpr FlagMask ShiftPastWidth = {~(FlagAF | FlagOF | FlagCF),
                                     "SHL and SHR by the operand width or more leave CF undefined; AF, OF as well"};
constexpr FlagMask RotateByOne = {Everything, "a rotate by 1 defines CF and OF and keeps the rest"};
constexpr FlagMask RotateByMore = {~FlagOF, "a rotate by more than 1 leaves OF undefined"};
constexpr FlagMask DoublePastWidth = {~StatusFlags,
                                      "SHLD and SHRD by more than the operand width leave every status flag undefined"};
constexpr FlagMask MultiplyFlags = {~(FlagSF | FlagZF | FlagAF | FlagPF),
                                    "MUL and IMUL define CF and OF only; SF ZF AF PF are undefined"};
constexpr FlagMask DivideFlags = {~StatusFlags, "DIV and IDIV leave every status flag undefined"};
constexpr FlagMask DecimalFlags = {~FlagOF, "DAA and DAS leave OF undefined"};
constexpr FlagMask AsciiFlags = {~(FlagOF | FlagSF | FlagZF | FlagPF),
                                 "AAA and AAS define AF and CF only; OF SF ZF PF are undefined"};
constexpr FlagMask AsciiMulDivFlags = {~(FlagOF | FlagAF | FlagCF),
                                       "AAM and AAD define SF ZF PF only; OF AF CF are undefined"};
constexpr FlagMask BitTestFlags = {~(FlagOF | FlagSF | FlagAF | FlagPF),
                                   "BT, BTS, BTR and BTC set CF and keep ZF; OF SF AF PF are undefined"};
constexpr FlagMask BitScanFlags = {~(FlagCF | FlagOF | FlagSF | FlagAF | FlagPF),
                                   "BSF and BSR define ZF only; CF OF SF AF PF are undefined"};
// A user-mode POPF leaves IF and IOPL alone natively, while the interpreter,
// which models no privilege, loads them. Under 0x66 as without: the high
// half (AC, ID) is compared, which a 16-bit POPF leaves as it was.
constexpr FlagMask PopfFlags = {~(FlagIF | FlagIOPL), "user-mode POPF cannot change IF or IOPL"};

}  // namespace

FlagMask SweepFlagMask(FlagRule rule, uint32_t width, uint32_t count) {
  const uint32_t masked = count & 31;  // every width masks the count to five bits first
  switch (rule) {
    case FlagRule::None: return WritesNone;
    case FlagRule::Status: return AllDefined;
    case FlagRule::Logic: return LogicFlags;
    case FlagRule::ShiftLeft:
      if (masked == 0) return CountZero;
      if (width < 32 && masked >= width) return ShiftPastWidth;
      return masked == 1 ? ShiftByOne : ShiftByMore;
    case FlagRule::ShiftArith:
      if (masked == 0) return CountZero;
      return masked == 1 ? ShiftByOne : ShiftByMore;
    case FlagRule::Rotate:
    case FlagRule::RotateCarry:
      if (masked == 0) return CountZero;
      return masked == 1 ? RotateByOne : RotateByMore;
    case FlagRule::DoubleShift:
      if (masked == 0) return CountZero;
      if (masked > width) return DoublePastWidth;
      return masked == 1 ? ShiftByOne : ShiftByMore;
    case FlagRule::Multiply: return MultiplyFlags;
    case FlagRule::Divide: return DivideFlags;
    case FlagRule::DecimalAdjust: return DecimalFlags;
    case FlagRule::AsciiAdjust: return AsciiFlags;
    case FlagRule::AsciiMulDiv: return AsciiMulDivFlags;
    case FlagRule::BitTest: return BitTestFlags;
    case FlagRule::BitScan: return BitScanFlags;
    case FlagRule::Popf: return PopfFlags;
  }
  return WritesNone;
}
