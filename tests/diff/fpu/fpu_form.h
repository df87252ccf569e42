// One row of the differential tables: an x87 instruction, the values it
// starts from, what is stored afterwards and which status bits count.
#pragma once

#include <cstdint>
#include <vector>

// The format of the memory slot the instruction reads or writes.
enum class MemKind : uint8_t { NoMemory, Real32, Real64, Real80, Int16, Int32, Int64, Bcd80 };

// Where random values for a stack register or the memory slot come from
// (fpu_operands.cpp). Every domain but CompareNaN stays in the normal double
// range, so that neither run sees a denormal, an infinity or a NaN.
enum class Domain : uint8_t {
  Unused,
  Wide,         // |x| in 2^-400..2^400 with simple values and zeros mixed in
  Single,       // a float: |x| in 2^-100..2^100, simple values, zeros
  SingleRange,  // a double in the float range, often halfway between two floats
  Positive,     // Wide, positive and nonzero
  Compare,      // small pools and copies, so that equal operands are common
  CompareNaN,   // Compare with quiet NaNs of either sign mixed in, for the unordered results
  AnyInt16,     // any 16-bit integer
  AnyInt32,     // any 32-bit integer
  AnyInt64,     // any 64-bit integer, most beyond 2^53
  ExactInt64,   // a 64-bit integer that a double holds exactly
  Real80Image,  // the 80-bit image of a Wide double
  Fist16,       // a double whose rounding fits 16 bits, halves frequent
  Fist32,       // the same for 32 bits
  Fist64,       // the same for 64 bits
  Fraction,     // |x| below 2^54, mostly non-integral, halves frequent
  Scale,        // ST(0) Wide within 2^-300..2^300, the others a fraction in -40..40
  Integral,     // an integer below 10^18 in magnitude
};

// How many control words a row runs under: double precision with rounding to
// nearest only, or each of the four rounding controls in turn.
enum class Rounding : uint8_t { Nearest, All };

// How the status word reaches the data area: FNSTSW m16 or FNSTSW AX
// followed by MOV [m16], AX.
enum class StatusStore : uint8_t { Memory, ViaAx };

// Whether the row reads or writes EFLAGS: the case's status flags are then
// loaded before it and the status flags stored after it (fpu_layout.h).
enum class EflagsUse : uint8_t { NoEflags, WithEflags };

struct FpuCase;

struct FpuForm {
  const char* name;    // the instruction; names the test
  const char* bytes;   // hex; "m" stands for the disp32 of the memory slot
  uint8_t stackIn;     // values loaded first: stack[0] ends in ST(0)
  uint8_t stackOut;    // values stored with FSTP m64 afterwards, ST(0) first
  MemKind mem;         // the memory slot's format
  Domain stackDomain;  // for every loaded value
  Domain memDomain;    // Unused: the instruction writes the slot
  Rounding rounding;
  StatusStore statusStore;
  uint16_t statusMask;  // status word bits compared; the reason is next to the row
  // Null, or the reason why this case is outside what the emulation is
  // defined to share with the hardware.
  const char* (*excluded)(const FpuCase&) = nullptr;
  EflagsUse eflags = EflagsUse::NoEflags;
};

// One run of a form: the control word and the starting values.
struct FpuCase {
  const FpuForm* form;
  uint16_t controlWord;
  double stack[8];
  uint8_t memory[10];  // the slot's initial bytes when memDomain is set
  // The status flags before a row that uses them, as its slot holds them:
  // SF ZF AF PF CF where LAHF puts them, and OF as 0 or 1.
  uint8_t eflags[2];
};

// Status word masks. The emulation never sets an exception flag (bits 0-5)
// nor C1, and leaves C0, C2 and C3 alone outside the compares.
//
// Compares: every bit is defined, and with ordered operands in the normal
// range the hardware raises no exception.
constexpr uint16_t StatusAll = 0xFFFF;
// Compares that may meet a quiet NaN: FCOM and FCOMI also raise the
// invalid-operation flag for it, which the emulation never does.
constexpr uint16_t StatusAllButInvalid = 0xFFFE;
// Loads, moves and sign changes, which cannot round: the architecture leaves
// C0, C2 and C3 undefined after them; the rest is defined and no exception
// occurs.
constexpr uint16_t StatusExact = 0xBAFF;
// Operations that round: besides C0, C2 and C3, the precision flag and C1
// (set when the hardware rounded up) differ by design.
constexpr uint16_t StatusRounded = 0xB8C0;

// The bytes both runs execute from FpuSequenceBase: FNINIT, FLDCW, the loads
// of the stack values, the status flags loaded, the instruction, the status
// flags stored, the status store, the FSTPs, RET (the flags only for a row
// that uses them).
// The offset of the final RET goes to end.
std::vector<uint8_t> BuildSequence(const FpuForm& form, uint32_t& end);

// Writes the sequence to the code page; returns the address of its RET.
uint32_t WriteSequence(const FpuForm& form);

// Fills the compared data area with the pattern, then the control word,
// the stack values and the memory slot of the case.
void PrepareData(const FpuCase& c);

// The memory slot of a case read back as a double (integers converted).
double MemoryValue(const FpuCase& c);

// Byte size of a memory format (0 for NoMemory).
uint32_t MemSize(MemKind kind);
