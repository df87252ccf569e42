// The table of the generated differential sweep: one row per opcode (or run
// of opcodes that differ only in a register number) and per group member,
// saying how to generate the instruction, which EFLAGS bits the architecture
// defines after it, or why it is not generated at all.
#pragma once

#include <cstdint>

#include "cpu/decode_table.h"
#include "cpu/group_table.h"

// How the generator builds the instruction and its operands.
enum class Form : uint8_t {
  None,               // not generated (see the row's reason)
  EG,                 // ModRM: E (register or memory) and the register G
  E,                  // ModRM: E only, ModRM.reg as the row's reg column
  EImm8,              // as E, then an imm8
  EImmV,              // as E, then an imm16 or imm32 by operand size
  GEImm8,             // IMUL Gv,Ev,Ib
  GEImmV,             // IMUL Gv,Ev,Iv
  ShiftImm8,          // shift group with an imm8 count
  Shift1,             // shift group by 1
  ShiftCl,            // shift group by CL
  DoubleShiftImm8,    // SHLD/SHRD Ev,Gv,Ib
  DoubleShiftCl,      // SHLD/SHRD Ev,Gv,CL
  BitOffset,          // BT.. Ev,Gv: G moves a memory operand, so it stays small
  CompareExchange,    // CMPXCHG E,G: as EG, E often equal to the accumulator
  CompareExchange8B,  // CMPXCHG8B Mq: memory only, often equal to EDX:EAX in a half or both
  AccImm8,            // AL, imm8
  AccImmV,            // AX/EAX, imm16/imm32
  RegInOpcode,        // the register in the low three bits of the opcode
  RegImm8,            // MOV r8, imm8
  RegImmV,            // MOV r16/r32, imm
  Plain,              // the opcode alone
  Imm8,               // the opcode and an imm8
  ImmV,               // the opcode and an imm16/imm32
  Moffs,              // MOV with a 32-bit absolute address
  String,             // MOVS CMPS STOS LODS SCAS, ESI EDI ECX pinned
  Xlat,               // EBX pinned
  Lea,                // every addressing form, 16-bit ones included, any values
  Bound,              // BOUND r16 with bounds in memory
  Popf,               // the image on the stack has TF clear
  Enter,              // EBP pinned, any size and level
  Leave,              // EBP pinned
  JccShort,           // Jcc rel8 over a MOV to the end, or back and out
  JccNear,            // Jcc rel32 likewise
  JmpShort,           // JMP rel8 over a MOV
  JmpNear,            // JMP rel32 over a MOV
  CallNear,           // CALL rel32 over a MOV
  Ret,                // RET and RET imm16 with the end address on the stack
  Loop,               // LOOP LOOPE LOOPNE JECXZ over a MOV, ECX from edge values
  CallIndirect,       // CALL Ev with the end address in the register or memory
  JmpIndirect,        // JMP Ev likewise
};

// Which EFLAGS bits the architecture defines after the instruction. The
// masks and their reasons are in sweep_flags.cpp.
enum class FlagRule : uint8_t {
  None,           // writes no flag: all of EFLAGS compared
  Status,         // every status flag it writes is defined
  Logic,          // AND OR XOR TEST: AF undefined
  ShiftLeft,      // SHL/SAL and SHR: by count
  ShiftArith,     // SAR: by count
  Rotate,         // ROL ROR: by count
  RotateCarry,    // RCL RCR: by count
  DoubleShift,    // SHLD SHRD: by count
  Multiply,       // only CF and OF defined
  Divide,         // no status flag defined
  DecimalAdjust,  // DAA DAS: OF undefined
  AsciiAdjust,    // AAA AAS: only AF and CF defined
  AsciiMulDiv,    // AAM AAD: OF AF CF undefined
  BitTest,        // BT..: only CF (and ZF, unchanged) defined
  BitScan,        // BSF BSR: only ZF defined
  Popf,           // POPF: IF and IOPL stay in user mode
};

// Operand sizes a row is generated with.
constexpr uint8_t Size32 = 1;  // no 0x66 prefix
constexpr uint8_t Size16 = 2;  // with 0x66
constexpr uint8_t BothSizes = Size32 | Size16;
constexpr uint8_t NoSize = 0;

// The reg column of a non-group row that takes any ModRM.reg.
constexpr uint8_t AnyReg = 0xFF;

struct SweepRow {
  uint16_t opcode;  // the one-byte opcode, or 0x100 | the byte after 0F
  uint8_t span;     // consecutive opcodes the row covers (Jcc, INC r32..)
  uint8_t reg;      // group member, or the ModRM.reg generated, or AnyReg
  uint8_t width;    // width of the E operand: 8, 16, 64, or 0 for the operand size
  Form form;
  FlagRule flags;
  uint8_t sizes;  // Size32 and/or Size16
  const char* name;
  // Why the row is not generated (sizes == NoSize), or why the size missing
  // from `sizes` is not; null when both sizes are generated.
  const char* excluded = nullptr;
};

extern const SweepRow SweepRows[];
extern const uint32_t SweepRowCount;

// True for opcodes whose descriptor names a group (fetch codes 40..43): their
// rows are per member.
// A ModRM descriptor whose member ModRM.reg chooses from the GroupTable.
bool IsGroupDescriptor(const Descriptor& d);
bool IsGroupOpcode(uint16_t opcode, bool size16);

// The DecodeTable index of a row's opcode at one operand size.
inline uint32_t DecodeIndex(uint16_t opcode, bool size16) { return opcode | (size16 ? 0u : 0x200u); }
