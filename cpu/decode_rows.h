// The rows of the DecodeTable: one descriptor per opcode, for 16- and 32-bit operand
// size, with and without the 0F escape.
//
// The rows below are written in the shape of the opcode map they come from:
// opcodes, then kind, op, store and arg. A column holds either one value for
// every opcode of the row, one value per opcode (in opcode order), or `r`,
// the low three bits of the opcode (the register number of the short forms).
// A constexpr expansion turns the rows into the 1024-entry array, so a typo
// in a row (a column of the wrong length, an opcode listed twice, a value
// that does not fit a byte, a bare number where a byte holds a code) stops
// the build.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <type_traits>

#include "cpu/decode_table.h"

namespace DecodeRows {

constexpr int MaxColumn = 16;

// What the values of a column are: the codes of one list, by name, or plain
// numbers (registers, segments, vectors, group and escape numbers).
enum class Holds : uint8_t { Numbers, Kinds, Ops, StringOps, Fetches, Stores };

template <typename Value>
constexpr Holds HoldsOf() {
  if constexpr (std::is_same_v<Value, Kind::Code>)
    return Holds::Kinds;
  else if constexpr (std::is_same_v<Value, Op::Code>)
    return Holds::Ops;
  else if constexpr (std::is_same_v<Value, StringOp::Code>)
    return Holds::StringOps;
  else if constexpr (std::is_same_v<Value, Fetch::Code>)
    return Holds::Fetches;
  else if constexpr (std::is_same_v<Value, Store::Code>)
    return Holds::Stores;
  else {
    static_assert(std::is_same_v<Value, int>);
    return Holds::Numbers;
  }
}

struct Column {
  uint16_t values[MaxColumn] = {};
  uint8_t count = 0;
  bool lowBits = false;
  Holds holds = Holds::Numbers;

  constexpr Column() = default;
  template <typename Value>
  constexpr Column(std::initializer_list<Value> list) : holds(HoldsOf<Value>()) {
    for (Value value : list) Add(static_cast<int>(value));
  }
  constexpr void Add(int value) {
    if (count == MaxColumn || value < 0 || value > 0xFF) throw "column value out of range";
    values[count++] = static_cast<uint16_t>(value);
  }
};

// first..last, both included.
template <typename Value>
constexpr Column Span(Value first, Value last) {
  Column column;
  column.holds = HoldsOf<Value>();
  for (int value = static_cast<int>(first); value <= static_cast<int>(last); ++value) column.Add(value);
  return column;
}

// The register number taken from the opcode's low three bits.
constexpr Column LowBits() {
  Column column;
  column.lowBits = true;
  return column;
}
constexpr Column r = LowBits();

// The seven ALU ops of the rows 00..35 in opcode order; CMP has rows of its
// own, as its forms store nothing.
constexpr Column Alu8 = {Op::Add8, Op::Or8, Op::Adc8, Op::Sbb8, Op::And8, Op::Sub8, Op::Xor8};
constexpr Column Alu16 = {Op::Add16, Op::Or16, Op::Adc16, Op::Sbb16, Op::And16, Op::Sub16, Op::Xor16};
constexpr Column Alu32 = {Op::Add32, Op::Or32, Op::Adc32, Op::Sbb32, Op::And32, Op::Sub32, Op::Xor32};
// The sixteen conditions in the order of the opcode's low four bits.
constexpr Column Conditions = Span(Op::CondO, Op::CondG);

struct Row {
  Column opcodes, kind, op, store, arg;
};

// A 0F row: the 32-bit descriptor, then the 16-bit one (all zero where the
// 16-bit form is undefined).
struct EscapeRow {
  Column opcodes, kind32, op32, store32, arg32, kind16, op16, store16, arg16;
};

// 32-bit one-byte opcodes (0x200 + opcode).
// clang-format off
constexpr Row OneByte32[] = {
    // opcodes, kind, op, store, arg
    /* 00 08 10 18 20 28 30 ALU Eb,Gb */ {{0x00, 0x08, 0x10, 0x18, 0x20, 0x28, 0x30}, {Kind::ModRm}, Alu8, {Store::Eb}, {Fetch::EbGb}},
    /* 38 CMP Eb,Gb */ {{0x38}, {Kind::ModRm}, {Op::Cmp8}, {Store::None}, {Fetch::EbGb}},
    /* 01 09 11 19 21 29 31 ALU Ed,Gd */
    {{0x01, 0x09, 0x11, 0x19, 0x21, 0x29, 0x31}, {Kind::ModRm}, Alu32, {Store::Ed}, {Fetch::EdGd}},
    /* 39 CMP Ed,Gd */ {{0x39}, {Kind::ModRm}, {Op::Cmp32}, {Store::None}, {Fetch::EdGd}},
    /* 02 0A 12 1A 22 2A 32 ALU Gb,Eb */ {{0x02, 0x0A, 0x12, 0x1A, 0x22, 0x2A, 0x32}, {Kind::ModRm}, Alu8, {Store::Gb}, {Fetch::GbEb}},
    /* 3A CMP Gb,Eb */ {{0x3A}, {Kind::ModRm}, {Op::Cmp8}, {Store::None}, {Fetch::GbEb}},
    /* 03 0B 13 1B 23 2B 33 ALU Gd,Ed */
    {{0x03, 0x0B, 0x13, 0x1B, 0x23, 0x2B, 0x33}, {Kind::ModRm}, Alu32, {Store::Gd}, {Fetch::GdEd}},
    /* 3B CMP Gd,Ed */ {{0x3B}, {Kind::ModRm}, {Op::Cmp32}, {Store::None}, {Fetch::GdEd}},
    /* 04 0C 14 1C 24 2C 34 ALU AL,Ib */ {{0x04, 0x0C, 0x14, 0x1C, 0x24, 0x2C, 0x34}, {Kind::AlIb}, Alu8, {Store::Reg8}, {0}},
    /* 3C CMP AL,Ib */ {{0x3C}, {Kind::AlIb}, {Op::Cmp8}, {Store::None}, {0}},
    /* 05 0D 15 1D 25 2D 35 ALU EAX,Id */ {{0x05, 0x0D, 0x15, 0x1D, 0x25, 0x2D, 0x35}, {Kind::EaxId}, Alu32, {Store::Reg32}, {0}},
    /* 3D CMP EAX,Id */ {{0x3D}, {Kind::EaxId}, {Op::Cmp32}, {Store::None}, {0}},
    /* 06 0E 16 1E PUSH ES CS SS DS */ {{0x06, 0x0E, 0x16, 0x1E}, {Kind::Sreg}, {Op::None}, {Store::Push32}, {0, 1, 2, 3}},
    /* 07 17 1F POP ES SS DS */ {{0x07, 0x17, 0x1F}, {Kind::PopSreg32}, {Op::None}, {Store::None}, {0, 2, 3}},
    /* 0F escape */ {{0x0F}, {Kind::Escape0F}, {Op::None}, {Store::None}, {0}},
    /* 26 2E 36 3E 64 65 segment overrides */
    {{0x26, 0x2E, 0x36, 0x3E, 0x64, 0x65}, {Kind::SegmentOverride}, {Op::None}, {Store::None}, {0, 1, 2, 3, 4, 5}},
    /* 27 2F 37 3F DAA DAS AAA AAS */
    {{0x27, 0x2F, 0x37, 0x3F}, {Kind::Daa, Kind::Das, Kind::Aaa, Kind::Aas}, {Op::None}, {Store::None}, {0}},
    /* 40..47 INC r32 */ {Span(0x40, 0x47), {Kind::Reg32}, {Op::Inc32}, {Store::Reg32}, r},
    /* 48..4F DEC r32 */ {Span(0x48, 0x4F), {Kind::Reg32}, {Op::Dec32}, {Store::Reg32}, r},
    /* 50..57 PUSH r32 */ {Span(0x50, 0x57), {Kind::Reg32}, {Op::None}, {Store::Push32}, r},
    /* 58..5F POP r32 */ {Span(0x58, 0x5F), {Kind::Pop32}, {Op::None}, {Store::Reg32}, r},
    /* 60 61 PUSHAD POPAD */ {{0x60, 0x61}, {Kind::Pusha32, Kind::Popa32}, {Op::None}, {Store::None}, {0}},
    /* 62 BOUND (memory only) */ {{0x62}, {Kind::ModRm}, {Op::Bound32}, {Store::None}, {Fetch::Mem}},
    /* 63 ARPL Ew,Gw (16-bit operands whatever the operand size) */ {{0x63}, {Kind::ModRm}, {Op::Arpl}, {Store::Ew}, {Fetch::EwGw}},
    /* 66 67 operand size, address size */ {{0x66, 0x67}, {Kind::OperandSize, Kind::AddressSize}, {Op::None}, {Store::None}, {0}},
    /* 68 PUSH Id */ {{0x68}, {Kind::Id}, {Op::None}, {Store::Push32}, {0}},
    /* 69 IMUL Gd,Ed,Id */ {{0x69}, {Kind::ModRm}, {Op::ImulReg32}, {Store::Gd}, {Fetch::EdId}},
    /* 6A PUSH Ib */ {{0x6A}, {Kind::Jb}, {Op::None}, {Store::Push32}, {0}},
    /* 6B IMUL Gd,Ed,Ib */ {{0x6B}, {Kind::ModRm}, {Op::ImulReg32}, {Store::Gd}, {Fetch::EdIbSx}},
    /* 6C 6D 6E 6F INSB INSD OUTSB OUTSD */
    {{0x6C, 0x6D, 0x6E, 0x6F}, {Kind::String}, {StringOp::Insb, StringOp::Insd, StringOp::Outsb, StringOp::Outsd}, {Store::None}, {0}},
    /* 70..7F Jcc rel8 */ {Span(0x70, 0x7F), {Kind::Jb}, Conditions, {Store::EipRel32If}, {0}},
    /* 80 82 group 0 (Eb,Ib) */ {{0x80, 0x82}, {Kind::ModRm}, {0}, {Store::None}, {Fetch::Group}},
    /* 81 group 2 (Ed,Id) */ {{0x81}, {Kind::ModRm}, {2}, {Store::None}, {Fetch::Group}},
    /* 83 group 4 (Ed,Ib) */ {{0x83}, {Kind::ModRm}, {4}, {Store::None}, {Fetch::Group}},
    /* 84 TEST Eb,Gb */ {{0x84}, {Kind::ModRm}, {Op::Test8}, {Store::None}, {Fetch::EbGb}},
    /* 85 TEST Ed,Gd */ {{0x85}, {Kind::ModRm}, {Op::Test32}, {Store::None}, {Fetch::EdGd}},
    /* 86 XCHG Eb,Gb */ {{0x86}, {Kind::ModRm}, {Op::None}, {Store::EbGb}, {Fetch::GbEb}},
    /* 87 XCHG Ed,Gd */ {{0x87}, {Kind::ModRm}, {Op::None}, {Store::EdGd}, {Fetch::GdEd}},
    /* 88 MOV Eb,Gb */ {{0x88}, {Kind::ModRm}, {Op::None}, {Store::Eb}, {Fetch::Gb}},
    /* 89 MOV Ed,Gd */ {{0x89}, {Kind::ModRm}, {Op::None}, {Store::Ed}, {Fetch::Gd}},
    /* 8A MOV Gb,Eb */ {{0x8A}, {Kind::ModRm}, {Op::None}, {Store::Gb}, {Fetch::Eb}},
    /* 8B MOV Gd,Ed */ {{0x8B}, {Kind::ModRm}, {Op::None}, {Store::Gd}, {Fetch::Ed}},
    /* 8C group 23 (MOV Ev,Sreg) */ {{0x8C}, {Kind::ModRm}, {23}, {Store::None}, {Fetch::Group}},
    /* 8D LEA Gd,M */ {{0x8D}, {Kind::ModRm}, {Op::None}, {Store::Gd}, {Fetch::M}},
    /* 8E group 24 (MOV Sreg,Ew) */ {{0x8E}, {Kind::ModRm}, {24}, {Store::None}, {Fetch::Group}},
    /* 8F group 18 (POP Ed) */ {{0x8F}, {Kind::PopModRm32}, {18}, {Store::None}, {Fetch::Group}},
    /* 90 NOP */ {{0x90}, {Kind::Nop}, {Op::None}, {Store::None}, {0}},
    /* 91..97 XCHG EAX,r32 */ {Span(0x91, 0x97), {Kind::Reg32}, {Op::XchgAccumulator32}, {Store::Reg32}, r},
    /* 98 99 CWDE CDQ */ {{0x98, 0x99}, {Kind::Cwde, Kind::Cdq}, {Op::None}, {Store::None}, {0}},
    /* 9A CALL ptr16:32 */ {{0x9A}, {Kind::Ap32}, {Op::CallFar32}, {Store::None}, {0}},
    /* 9B WAIT */ {{0x9B}, {Kind::Wait}, {Op::None}, {Store::None}, {0}},
    /* 9C PUSHFD */ {{0x9C}, {Kind::Eflags}, {Op::None}, {Store::Push32}, {0}},
    /* 9D POPFD */ {{0x9D}, {Kind::Pop32}, {Op::None}, {Store::Flags32}, {0}},
    /* 9E SAHF */ {{0x9E}, {Kind::Reg8}, {Op::None}, {Store::FlagsLowByte}, {4}},
    /* 9F LAHF */ {{0x9F}, {Kind::Eflags}, {Op::None}, {Store::Reg8}, {4}},
    /* A0 A1 A2 A3 MOV moffs */
    {{0xA0, 0xA1, 0xA2, 0xA3}, {Kind::Moffs}, {Op::MovAlMoffs8, Op::MovEaxMoffs32, Op::MovMoffs8Al, Op::MovMoffs32Eax}, {Store::None}, {0}},
    /* A4 A5 MOVSB MOVSD */ {{0xA4, 0xA5}, {Kind::String}, {StringOp::Movsb, StringOp::Movsd}, {Store::None}, {0}},
    /* A6 A7 CMPSB CMPSD */ {{0xA6, 0xA7}, {Kind::String}, {StringOp::Cmpsb, StringOp::Cmpsd}, {Store::None}, {0}},
    /* A8 TEST AL,Ib */ {{0xA8}, {Kind::AlIb}, {Op::Test8}, {Store::None}, {0}},
    /* A9 TEST EAX,Id */ {{0xA9}, {Kind::EaxId}, {Op::Test32}, {Store::None}, {0}},
    /* AA AB STOSB STOSD */ {{0xAA, 0xAB}, {Kind::String}, {StringOp::Stosb, StringOp::Stosd}, {Store::None}, {0}},
    /* AC AD LODSB LODSD */ {{0xAC, 0xAD}, {Kind::String}, {StringOp::Lodsb, StringOp::Lodsd}, {Store::None}, {0}},
    /* AE AF SCASB SCASD */ {{0xAE, 0xAF}, {Kind::String}, {StringOp::Scasb, StringOp::Scasd}, {Store::None}, {0}},
    /* B0..B7 MOV r8,Ib */ {Span(0xB0, 0xB7), {Kind::Ib}, {Op::None}, {Store::Reg8}, r},
    /* B8..BF MOV r32,Id */ {Span(0xB8, 0xBF), {Kind::Id}, {Op::None}, {Store::Reg32}, r},
    /* C0 C1 group 5, group 7 (shift by Ib) */ {{0xC0, 0xC1}, {Kind::ModRm}, {5, 7}, {Store::None}, {Fetch::GroupIb}},
    /* C2 C3 RET Iw, RET */ {{0xC2, 0xC3}, {Kind::Pop32}, {Op::None}, {Store::EipReleaseIw, Store::Eip}, {0}},
    /* C4 C5 LES LDS Gd,Mp */ {{0xC4, 0xC5}, {Kind::ModRm}, {Op::Les, Op::Lds}, {Store::SregGd}, {Fetch::Mp32}},
    /* C6 C7 group 19, group 21 (MOV Eb,Ib; Ed,Id) */ {{0xC6, 0xC7}, {Kind::ModRm}, {19, 21}, {Store::None}, {Fetch::Group}},
    /* C8 C9 ENTER LEAVE */ {{0xC8, 0xC9}, {Kind::Enter32, Kind::Leave32}, {Op::None}, {Store::None}, {0}},
    /* CA CB RETF Iw, RETF */ {{0xCA, 0xCB}, {Kind::RetfIw32, Kind::Retf32}, {Op::None}, {Store::None}, {0}},
    /* CC INT3 */ {{0xCC}, {Kind::Int3}, {Op::Int}, {Store::None}, {3}},
    /* CD INT Ib */ {{0xCD}, {Kind::Ib}, {Op::Int}, {Store::None}, {0}},
    /* CE INTO */ {{0xCE}, {Kind::Into}, {Op::Int}, {Store::None}, {0}},
    /* CF IRETD */ {{0xCF}, {Kind::Iret32}, {Op::None}, {Store::None}, {0}},
    /* D0 D1 group 5, group 7 (shift by 1) */ {{0xD0, 0xD1}, {Kind::ModRm}, {5, 7}, {Store::None}, {Fetch::GroupOne}},
    /* D2 D3 group 5, group 7 (shift by CL) */ {{0xD2, 0xD3}, {Kind::ModRm}, {5, 7}, {Store::None}, {Fetch::GroupCl}},
    /* D4 D5 AAM Ib, AAD Ib */ {{0xD4, 0xD5}, {Kind::Ib}, {Op::Aam, Op::Aad}, {Store::None}, {0}},
    /* D6 D7 SALC XLAT */ {{0xD6, 0xD7}, {Kind::Salc, Kind::Xlat}, {Op::None}, {Store::None}, {0}},
    /* D8..DF x87 escape (store = escape number) */ {Span(0xD8, 0xDF), {Kind::ModRm}, {Op::FpuEscape}, r, {Fetch::None}},
    /* E0 E1 E2 E3 LOOPNE LOOPE LOOP JECXZ */
    {{0xE0, 0xE1, 0xE2, 0xE3}, {Kind::Jb}, {Op::Loopne, Op::Loope, Op::Loop, Op::Jcxz}, {Store::EipRel32}, {0}},
    /* E4 E5 E6 E7 IN/OUT with Ib */
    {{0xE4, 0xE5, 0xE6, 0xE7}, {Kind::Ib}, {Op::In8, Op::In32, Op::Out8, Op::Out32}, {Store::None}, {0}},
    /* E8 CALL rel32 */ {{0xE8}, {Kind::Id}, {Op::CallNear32}, {Store::EipRel32}, {0}},
    /* E9 JMP rel32 */ {{0xE9}, {Kind::Jd}, {Op::None}, {Store::EipRel32}, {0}},
    /* EA JMP ptr16:32 */ {{0xEA}, {Kind::Ap32}, {Op::JmpFar32}, {Store::None}, {0}},
    /* EB JMP rel8 */ {{0xEB}, {Kind::Jb}, {Op::None}, {Store::EipRel32}, {0}},
    /* EC ED EE EF IN/OUT with DX */
    {{0xEC, 0xED, 0xEE, 0xEF}, {Kind::Reg16}, {Op::In8, Op::In32, Op::Out8, Op::Out32}, {Store::None}, {2}},
    /* F0 LOCK */ {{0xF0}, {Kind::Lock}, {Op::None}, {Store::None}, {0}},
    /* F1 INT1 */ {{0xF1}, {Kind::Int3}, {Op::Int}, {Store::None}, {1}},
    /* F2 F3 REPNE, REP/REPE */ {{0xF2, 0xF3}, {Kind::Repne, Kind::Rep}, {Op::None}, {Store::None}, {0}},
    /* F4 HLT */ {{0xF4}, {Kind::Hlt}, {Op::None}, {Store::None}, {0}},
    /* F5 CMC */ {{0xF5}, {Kind::Cmc}, {Op::None}, {Store::None}, {0}},
    /* F6 F7 group 8, group 10 */ {{0xF6, 0xF7}, {Kind::ModRm}, {8, 10}, {Store::None}, {Fetch::Group}},
    /* F8 F9 FA FB FC FD CLC STC CLI STI CLD STD */
    {{0xF8, 0xF9, 0xFA, 0xFB, 0xFC, 0xFD}, {Kind::Clc, Kind::Stc, Kind::Cli, Kind::Sti, Kind::Cld, Kind::Std}, {Op::None}, {Store::None}, {0}},
    /* FE FF group 11, group 13 */ {{0xFE, 0xFF}, {Kind::ModRm}, {11, 13}, {Store::None}, {Fetch::Group}},
};
// clang-format on

// 16-bit one-byte opcodes (0x000 + opcode): the 32-bit block with these rows
// replacing its entries.
// clang-format off
constexpr Row OneByte16Differences[] = {
    // opcodes, kind, op, store, arg
    /* 01 09 11 19 21 29 31 ALU Ew,Gw */
    {{0x01, 0x09, 0x11, 0x19, 0x21, 0x29, 0x31}, {Kind::ModRm}, Alu16, {Store::Ew}, {Fetch::EwGw}},
    /* 39 CMP Ew,Gw */ {{0x39}, {Kind::ModRm}, {Op::Cmp16}, {Store::None}, {Fetch::EwGw}},
    /* 03 0B 13 1B 23 2B 33 ALU Gw,Ew */
    {{0x03, 0x0B, 0x13, 0x1B, 0x23, 0x2B, 0x33}, {Kind::ModRm}, Alu16, {Store::Gw}, {Fetch::GwEw}},
    /* 3B CMP Gw,Ew */ {{0x3B}, {Kind::ModRm}, {Op::Cmp16}, {Store::None}, {Fetch::GwEw}},
    /* 05 0D 15 1D 25 2D 35 ALU AX,Iw */ {{0x05, 0x0D, 0x15, 0x1D, 0x25, 0x2D, 0x35}, {Kind::AxIw}, Alu16, {Store::Reg16}, {0}},
    /* 3D CMP AX,Iw */ {{0x3D}, {Kind::AxIw}, {Op::Cmp16}, {Store::None}, {0}},
    /* 06 0E 16 1E PUSH sreg */ {{0x06, 0x0E, 0x16, 0x1E}, {Kind::Sreg}, {Op::None}, {Store::Push16}, {0, 1, 2, 3}},
    /* 07 17 1F POP sreg */ {{0x07, 0x17, 0x1F}, {Kind::PopSreg16}, {Op::None}, {Store::None}, {0, 2, 3}},
    /* 40..47 INC r16 */ {Span(0x40, 0x47), {Kind::Reg16}, {Op::Inc16}, {Store::Reg16}, r},
    /* 48..4F DEC r16 */ {Span(0x48, 0x4F), {Kind::Reg16}, {Op::Dec16}, {Store::Reg16}, r},
    /* 50..57 PUSH r16 */ {Span(0x50, 0x57), {Kind::Reg16}, {Op::None}, {Store::Push16}, r},
    /* 58..5F POP r16 */ {Span(0x58, 0x5F), {Kind::Pop16}, {Op::None}, {Store::Reg16}, r},
    /* 60 61 PUSHA POPA */ {{0x60, 0x61}, {Kind::Pusha16, Kind::Popa16}, {Op::None}, {Store::None}, {0}},
    /* 62 BOUND Gw,Ma */ {{0x62}, {Kind::ModRm}, {Op::Bound16}, {Store::None}, {Fetch::Gw}},
    /* 68 PUSH Iw */ {{0x68}, {Kind::Iw}, {Op::None}, {Store::Push16}, {0}},
    /* 69 IMUL Gw,Ew,Iw */ {{0x69}, {Kind::ModRm}, {Op::ImulReg16}, {Store::Gw}, {Fetch::EwSxIwSx}},
    /* 6A PUSH Ib */ {{0x6A}, {Kind::Jb}, {Op::None}, {Store::Push16}, {0}},
    /* 6B IMUL Gw,Ew,Ib */ {{0x6B}, {Kind::ModRm}, {Op::ImulReg16}, {Store::Gw}, {Fetch::EwSxIbSx}},
    /* 6D 6F INSW OUTSW */ {{0x6D, 0x6F}, {Kind::String}, {StringOp::Insw, StringOp::Outsw}, {Store::None}, {0}},
    /* 70..7F Jcc rel8 */ {Span(0x70, 0x7F), {Kind::Jb}, Conditions, {Store::EipRel16If}, {0}},
    /* 81 83 group 1, group 3 */ {{0x81, 0x83}, {Kind::ModRm}, {1, 3}, {Store::None}, {Fetch::Group}},
    /* 85 TEST Ew,Gw */ {{0x85}, {Kind::ModRm}, {Op::Test16}, {Store::None}, {Fetch::EwGw}},
    /* 87 XCHG Ew,Gw */ {{0x87}, {Kind::ModRm}, {Op::None}, {Store::EwGw}, {Fetch::GwEw}},
    /* 89 8B MOV Ew,Gw; MOV Gw,Ew */ {{0x89, 0x8B}, {Kind::ModRm}, {Op::None}, {Store::Ew, Store::Gw}, {Fetch::Gw, Fetch::Ew}},
    /* 8C group 22 (MOV Ew,Sreg) */ {{0x8C}, {Kind::ModRm}, {22}, {Store::None}, {Fetch::Group}},
    /* 8D LEA Gw,M */ {{0x8D}, {Kind::ModRm}, {Op::None}, {Store::Gw}, {Fetch::M}},
    /* 8F group 17 (POP Ew) */ {{0x8F}, {Kind::PopModRm16}, {17}, {Store::None}, {Fetch::Group}},
    /* 91..97 XCHG AX,r16 */ {Span(0x91, 0x97), {Kind::Reg16}, {Op::XchgAccumulator16}, {Store::Reg16}, r},
    /* 98 99 CBW CWD */ {{0x98, 0x99}, {Kind::Cbw, Kind::Cwd}, {Op::None}, {Store::None}, {0}},
    /* 9A EA CALL, JMP ptr16:16 */ {{0x9A, 0xEA}, {Kind::Ap16}, {Op::CallFar16, Op::JmpFar16}, {Store::None}, {0}},
    /* 9C 9D PUSHF POPF */ {{0x9C, 0x9D}, {Kind::Eflags, Kind::Pop16}, {Op::None}, {Store::Push16, Store::Flags16}, {0}},
    /* A1 A3 MOV AX,Ow; MOV Ow,AX */ {{0xA1, 0xA3}, {Kind::Moffs}, {Op::MovAxMoffs16, Op::MovMoffs16Ax}, {Store::None}, {0}},
    /* A5 A7 AB AD AF MOVSW CMPSW STOSW LODSW SCASW */
    {{0xA5, 0xA7, 0xAB, 0xAD, 0xAF}, {Kind::String}, {StringOp::Movsw, StringOp::Cmpsw, StringOp::Stosw, StringOp::Lodsw, StringOp::Scasw}, {Store::None}, {0}},
    /* A9 TEST AX,Iw */ {{0xA9}, {Kind::AxIw}, {Op::Test16}, {Store::None}, {0}},
    /* B8..BF MOV r16,Iw */ {Span(0xB8, 0xBF), {Kind::Iw}, {Op::None}, {Store::Reg16}, r},
    /* C1 D1 D3 group 6 by Ib, 1, CL */
    {{0xC1, 0xD1, 0xD3}, {Kind::ModRm}, {6}, {Store::None}, {Fetch::GroupIb, Fetch::GroupOne, Fetch::GroupCl}},
    /* C2 C3 RET Iw, RET */ {{0xC2, 0xC3}, {Kind::Pop16}, {Op::None}, {Store::EipReleaseIw, Store::Eip}, {0}},
    /* C4 C5 LES LDS Gw,Mp */ {{0xC4, 0xC5}, {Kind::ModRm}, {Op::Les, Op::Lds}, {Store::SregGw}, {Fetch::Mp16}},
    /* C7 group 20 (MOV Ew,Iw) */ {{0xC7}, {Kind::ModRm}, {20}, {Store::None}, {Fetch::Group}},
    /* C8 C9 CA CB CF ENTER LEAVE RETF-Iw RETF IRET */
    {{0xC8, 0xC9, 0xCA, 0xCB, 0xCF}, {Kind::Enter16, Kind::Leave16, Kind::RetfIw16, Kind::Retf16, Kind::Iret16}, {Op::None}, {Store::None}, {0}},
    /* E0 E1 E2 E3 LOOPNE LOOPE LOOP JCXZ */
    {{0xE0, 0xE1, 0xE2, 0xE3}, {Kind::Jb}, {Op::Loopne, Op::Loope, Op::Loop, Op::Jcxz}, {Store::EipRel16}, {0}},
    /* E5 E7 ED EF IN AX,Ib; OUT Ib,AX; IN AX,DX; OUT DX,AX */
    {{0xE5, 0xE7, 0xED, 0xEF}, {Kind::Ib, Kind::Ib, Kind::Reg16, Kind::Reg16}, {Op::In16, Op::Out16, Op::In16, Op::Out16}, {Store::None}, {0, 0, 2, 2}},
    /* E8 E9 EB CALL rel16, JMP rel16, JMP rel8 */
    {{0xE8, 0xE9, 0xEB}, {Kind::Iw, Kind::Jw, Kind::Jb}, {Op::CallNear16, Op::None, Op::None}, {Store::EipRel16}, {0}},
    /* F7 FF group 9, group 12 */ {{0xF7, 0xFF}, {Kind::ModRm}, {9, 12}, {Store::None}, {Fetch::Group}},
};
// clang-format on

// 0F opcodes: 32-bit (0x300 + opcode), then 16-bit (0x100 + opcode).
// clang-format off
constexpr EscapeRow TwoByte[] = {
    // opcodes, then kind, op, store, arg for 32 bits, then the same for 16 bits
    /* 0F 00 group 26 / group 25 (SLDT STR LLDT LTR VERR VERW) */
    {{0x00}, {Kind::ModRm}, {26}, {Store::None}, {Fetch::Group},
             {Kind::ModRm}, {25}, {Store::None}, {Fetch::Group}},
    /* 0F 01 group 28 / group 27 (SGDT SIDT LGDT LIDT SMSW LMSW INVLPG) */
    {{0x01}, {Kind::ModRm}, {28}, {Store::None}, {Fetch::Group},
             {Kind::ModRm}, {27}, {Store::None}, {Fetch::Group}},
    /* 0F 02 03 LAR, LSL */
    {{0x02, 0x03}, {Kind::ModRm}, {Op::Lar, Op::Lsl}, {Store::Gd}, {Fetch::Ew},
                   {Kind::ModRm}, {Op::Lar, Op::Lsl}, {Store::Gw}, {Fetch::Ew}},
    /* 0F 06 CLTS */
    {{0x06}, {Kind::Clts}, {Op::None}, {Store::None}, {0},
             {Kind::Clts}, {Op::None}, {Store::None}, {0}},
    /* 0F 0B UD2: undefined by design */
    {{0x0B}, {Kind::Undefined}, {Op::None}, {Store::None}, {0},
             {Kind::Undefined}, {Op::None}, {Store::None}, {0}},
    /* 0F 1F NOP Ev: decodes its operand, reads nothing */
    {{0x1F}, {Kind::ModRm}, {Op::None}, {Store::None}, {Fetch::None},
             {Kind::ModRm}, {Op::None}, {Store::None}, {Fetch::None}},
    /* 0F 20 22 group 29, group 30 (MOV r32,CRn; MOV CRn,r32: the control registers that exist) */
    {{0x20, 0x22}, {Kind::ModRm}, {29, 30}, {Store::None}, {Fetch::Group},
                   {Kind::ModRm}, {29, 30}, {Store::None}, {Fetch::Group}},
    /* 0F 21 MOV r32,DRn */
    {{0x21}, {Kind::ModRm}, {Op::MovR32Dr}, {Store::Ed}, {Fetch::None},
             {Kind::ModRm}, {Op::MovR32Dr}, {Store::Ed}, {Fetch::None}},
    /* 0F 23 MOV DRn,r32 */
    {{0x23}, {Kind::ModRm}, {Op::MovDrR32}, {Store::None}, {Fetch::Ed},
             {Kind::ModRm}, {Op::MovDrR32}, {Store::None}, {Fetch::Ed}},
    /* 0F 31 RDTSC */
    {{0x31}, {Kind::Rdtsc}, {Op::None}, {Store::None}, {0},
             {Kind::Rdtsc}, {Op::None}, {Store::None}, {0}},
    /* 0F 40..4F CMOVcc Gv,Ev: the operand is read whatever the condition */
    {Span(0x40, 0x4F), {Kind::ModRm}, Conditions, {Store::GdIfCond}, {Fetch::Ed},
                       {Kind::ModRm}, Conditions, {Store::GwIfCond}, {Fetch::Ew}},
    /* 0F 80..8F Jcc rel32 / rel16 */
    {Span(0x80, 0x8F), {Kind::Jd}, Conditions, {Store::EipRel32If}, {0},
                       {Kind::Jw}, Conditions, {Store::EipRel16If}, {0}},
    /* 0F 90..9F SETcc Eb */
    {Span(0x90, 0x9F), {Kind::ModRm}, Conditions, {Store::EbCond}, {Fetch::None},
                       {Kind::ModRm}, Conditions, {Store::EbCond}, {Fetch::None}},
    /* 0F A0 A8 PUSH FS, PUSH GS */
    {{0xA0, 0xA8}, {Kind::Sreg}, {Op::None}, {Store::Push32}, {4, 5},
                   {Kind::Sreg}, {Op::None}, {Store::Push16}, {4, 5}},
    /* 0F A1 A9 POP FS, POP GS */
    {{0xA1, 0xA9}, {Kind::PopSreg32}, {Op::None}, {Store::None}, {4, 5},
                   {Kind::PopSreg16}, {Op::None}, {Store::None}, {4, 5}},
    /* 0F A2 CPUID */
    {{0xA2}, {Kind::Cpuid}, {Op::None}, {Store::None}, {0},
             {Kind::Cpuid}, {Op::None}, {Store::None}, {0}},
    /* 0F A3 AB B3 BB BT BTS BTR BTC Ev,Gv */
    {{0xA3, 0xAB, 0xB3, 0xBB}, {Kind::ModRm}, {Op::Bt32, Op::Bts32, Op::Btr32, Op::Btc32}, {Store::Ed}, {Fetch::EdGdBit},
                               {Kind::ModRm}, {Op::Bt16, Op::Bts16, Op::Btr16, Op::Btc16}, {Store::Ew}, {Fetch::EwGwBit}},
    /* 0F A4 A5 SHLD Ib, SHLD CL */
    {{0xA4, 0xA5}, {Kind::ModRm}, {Op::Shld32}, {Store::Ed}, {Fetch::EdGdIb, Fetch::EdGdCl},
                   {Kind::ModRm}, {Op::Shld16}, {Store::Ew}, {Fetch::EwGwIb, Fetch::EwGwCl}},
    /* 0F AC AD SHRD Ib, SHRD CL */
    {{0xAC, 0xAD}, {Kind::ModRm}, {Op::Shrd32}, {Store::Ed}, {Fetch::EdGdIb, Fetch::EdGdCl},
                   {Kind::ModRm}, {Op::Shrd16}, {Store::Ew}, {Fetch::EwGwIb, Fetch::EwGwCl}},
    /* 0F AF IMUL Gv,Ev */
    {{0xAF}, {Kind::ModRm}, {Op::ImulReg32}, {Store::Gd}, {Fetch::EdSxGdSx},
             {Kind::ModRm}, {Op::ImulReg16}, {Store::Gw}, {Fetch::EwSxGwSx}},
    /* 0F B0 B1 CMPXCHG Eb,Gb; Ev,Gv */
    {{0xB0, 0xB1}, {Kind::ModRm}, {Op::Cmpxchg8, Op::Cmpxchg32}, {Store::Eb, Store::Ed}, {Fetch::EbGb, Fetch::EdGd},
                   {Kind::ModRm}, {Op::Cmpxchg8, Op::Cmpxchg16}, {Store::Eb, Store::Ew}, {Fetch::EbGb, Fetch::EwGw}},
    /* 0F B2 B4 B5 LSS LFS LGS */
    {{0xB2, 0xB4, 0xB5}, {Kind::ModRm}, {Op::Lss, Op::Lfs, Op::Lgs}, {Store::SregGd}, {Fetch::Mp32},
                         {Kind::ModRm}, {Op::Lss, Op::Lfs, Op::Lgs}, {Store::SregGw}, {Fetch::Mp16}},
    /* 0F B6 B7 MOVZX Gv,Eb; Gv,Ew */
    {{0xB6, 0xB7}, {Kind::ModRm}, {Op::None}, {Store::Gd}, {Fetch::Eb, Fetch::Ew},
                   {Kind::ModRm}, {Op::None}, {Store::Gw}, {Fetch::Eb, Fetch::Ew}},
    /* 0F BA group 15 / group 14 */
    {{0xBA}, {Kind::ModRm}, {15}, {Store::None}, {Fetch::Group},
             {Kind::ModRm}, {14}, {Store::None}, {Fetch::Group}},
    /* 0F BC BD BSF, BSR */
    {{0xBC, 0xBD}, {Kind::ModRm}, {Op::Bsf32, Op::Bsr32}, {Store::Gd}, {Fetch::Ed},
                   {Kind::ModRm}, {Op::Bsf16, Op::Bsr16}, {Store::Gw}, {Fetch::Ew}},
    /* 0F BE BF MOVSX Gv,Eb; Gv,Ew */
    {{0xBE, 0xBF}, {Kind::ModRm}, {Op::None}, {Store::Gd}, {Fetch::EbSx, Fetch::EwSx},
                   {Kind::ModRm}, {Op::None}, {Store::Gw}, {Fetch::EbSx, Fetch::EwSx}},
    /* 0F C0 C1 XADD Eb,Gb; Ev,Gv */
    {{0xC0, 0xC1}, {Kind::ModRm}, {Op::Xadd8, Op::Xadd32}, {Store::GbEb, Store::GdEd}, {Fetch::EbGb, Fetch::EdGd},
                   {Kind::ModRm}, {Op::Xadd8, Op::Xadd16}, {Store::GbEb, Store::GwEw}, {Fetch::EbGb, Fetch::EwGw}},
    /* 0F C7 group 16 (CMPXCHG8B Mq; its operand is 64 bits under 0x66 too) */
    {{0xC7}, {Kind::ModRm}, {16}, {Store::None}, {Fetch::Group},
             {Kind::ModRm}, {16}, {Store::None}, {Fetch::Group}},
    /* 0F C8..CF BSWAP r32 (32-bit also under 0x66) */
    {Span(0xC8, 0xCF), {Kind::Reg32}, {Op::Bswap}, {Store::Reg32}, r,
                       {Kind::Reg32}, {Op::Bswap}, {Store::Reg32}, r},
    /* 0F FF service trap (undefined under 0x66) */
    {{0xFF}, {Kind::Id}, {Op::ServiceTrap}, {Store::None}, {0},
             {Kind::Undefined}, {Op::None}, {Store::None}, {0}},
};
// clang-format on

struct DecodeEntries {
  Descriptor entries[1024] = {};
};

constexpr uint8_t Pick(const Column& column, int position, int opcode, int opcodeCount) {
  if (column.lowBits) return static_cast<uint8_t>(opcode & 7);
  if (column.count == 1) return static_cast<uint8_t>(column.values[0]);
  if (column.count != opcodeCount) throw "column length differs from the opcode list";
  return static_cast<uint8_t>(column.values[position]);
}

// A byte that holds a code is written by name: the kind always, the fetch
// code of a ModRM kind, the op unless it is a string sub-operation or a group
// number, the store unless it is an escape number. Every other byte is a
// plain number.
constexpr void CheckNamed(const Descriptor& d, const Column& kind, const Column& op, const Column& store,
                          const Column& arg) {
  const bool modrm = d.kind == Kind::ModRm || d.kind == Kind::PopModRm16 || d.kind == Kind::PopModRm32;
  const bool group = modrm && d.arg >= Fetch::Group;
  if (kind.holds != Holds::Kinds) throw "the kind column takes Kind names";
  if (arg.holds != (modrm ? Holds::Fetches : Holds::Numbers))
    throw "arg is a Fetch name for ModRM kinds, else a number";
  if (op.holds != (d.kind == Kind::String ? Holds::StringOps : group ? Holds::Numbers : Holds::Ops))
    throw "op is a StringOp name for String, a group number for the group fetches, else an Op name";
  if (op.holds == Holds::Ops && CodeName(OpOf(d)) == nullptr) throw "an op number that names no operation";
  const bool escape = op.holds == Holds::Ops && d.op == Op::FpuEscape;
  if (store.holds != (escape ? Holds::Numbers : Holds::Stores)) throw "store is an escape number or a Store name";
}

// Writes one row's descriptors into the block at base; `seen` catches an
// opcode given twice in the same list of rows.
constexpr void Place(DecodeEntries& table, bool (&seen)[256], int base, const Column& opcodes, const Column& kind,
                     const Column& op, const Column& store, const Column& arg) {
  const int count = opcodes.count;
  for (int i = 0; i < count; ++i) {
    const int opcode = opcodes.values[i];
    if (seen[opcode]) throw "opcode listed twice";
    seen[opcode] = true;
    const Descriptor d{Pick(kind, i, opcode, count), Pick(op, i, opcode, count), Pick(store, i, opcode, count),
                       Pick(arg, i, opcode, count)};
    CheckNamed(d, kind, op, store, arg);
    table.entries[base + opcode] = d;
  }
}

constexpr DecodeEntries BuildDecodeTable() {
  DecodeEntries table;
  {
    bool seen[256] = {};
    for (const Row& row : OneByte32) Place(table, seen, 0x200, row.opcodes, row.kind, row.op, row.store, row.arg);
  }
  for (int opcode = 0; opcode < 256; ++opcode) table.entries[opcode] = table.entries[0x200 + opcode];
  {
    bool seen[256] = {};
    for (const Row& row : OneByte16Differences)
      Place(table, seen, 0x000, row.opcodes, row.kind, row.op, row.store, row.arg);
  }
  {
    bool seen32[256] = {};
    bool seen16[256] = {};
    for (const EscapeRow& row : TwoByte) {
      Place(table, seen32, 0x300, row.opcodes, row.kind32, row.op32, row.store32, row.arg32);
      Place(table, seen16, 0x100, row.opcodes, row.kind16, row.op16, row.store16, row.arg16);
    }
  }
  return table;
}

// The expanded table, for code that is built from it at compile time (the
// instruction step's handlers) and for the exported array.
inline constexpr DecodeEntries Built = BuildDecodeTable();

}  // namespace DecodeRows
