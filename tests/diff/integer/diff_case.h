// One row of a differential case table: the instruction bytes, the flags the
// architecture defines for them (with the reason for every bit left out),
// and the initial states to run them from.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "tests/diff/integer/native_layout.h"

struct FlagMask {
  uint32_t bits;       // the EFLAGS bits compared
  const char* reason;  // why these and no others; printed with every mismatch
};

// For instructions that write no flag: all of EFLAGS is compared, since an
// interpreter that touches a flag it should not is as wrong as one that sets
// a flag wrongly. Flag-writing instructions name their own mask and reason.
constexpr FlagMask AllFlags = {0xFFFFFFFF, "writes no flag: every EFLAGS bit must come through unchanged"};

// Which initial states a case runs from; rows OR these together.
enum StateSet : uint32_t {
  // Every register (but ESP) through every sweep value, the status flags
  // sampled over their combinations.
  SweepRegisters = 1u << 0,
  // All 64 combinations of CF PF AF ZF SF OF.
  StatusFlagCombos = 1u << 1,
  // Every pair of sweep values in the two pair registers of the case.
  OperandPairs = 1u << 2,
  // EAX holds an EFLAGS image to load, every bit a user-mode POPF can change
  // among them (TF never: it would trap natively).
  FlagImagesInEax = 1u << 3,
  // Modifier: every state above also once with DF set.
  WithDirection = 1u << 4,
};

// A register held at one value in every state: a base register pointing into
// the scratch data, a fixed index, a code address for an indirect jump.
struct RegisterPin {
  uint8_t reg = NoPin;
  uint32_t value = 0;
  static constexpr uint8_t NoPin = 0xFF;
};

// Where pinned memory operands point.
constexpr uint32_t ScratchData = DIFF_SCRATCH_DATA;
constexpr uint32_t StackTop = DIFF_STACK_TOP;
constexpr uint32_t CodeBase = DIFF_CODE_BASE;

struct DiffCase {
  const char* text;   // the instructions in Intel syntax; also names the test
  const char* bytes;  // hex, spaces between bytes: "8B 44 B3 08"
  FlagMask flags;
  uint32_t states;  // StateSet bits
  RegisterPin pins[4] = {};
  uint32_t extraFlags = 0;  // ORed into every initial EFLAGS (AC for a few rows)
  uint8_t pairFirst = 0;    // registers of OperandPairs (EAX, EBX by default)
  uint8_t pairSecond = 3;
  int nativeSignal = 0;  // the signal the bytes raise natively, 0 if they complete
  // Set only while the operation is not implemented in the interpreter yet:
  // the case is skipped with this reason.
  const char* notYetImplemented = nullptr;
};

// GoogleTest prints a parameter of a failed test with this.
inline void PrintTo(const DiffCase& diffCase, std::ostream* out) { *out << '"' << diffCase.text << '"'; }

// "8B 44 B3 08" -> {0x8B, 0x44, 0xB3, 0x08}. Returns false on anything but
// two-digit hex bytes separated by blanks.
bool ParseHexBytes(const char* text, std::vector<uint8_t>& bytes);

// "mov eax, [ebx+8]" -> "mov_eax_ebx_8": a GoogleTest name.
std::string CaseTestName(const char* text);
