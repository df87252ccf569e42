// The DecodeTable: one descriptor per opcode, for 16- and 32-bit operand
// size, with and without the 0F escape.
//
// The rows below are written in the shape of the opcode map they come from:
// opcodes, then kind, op, store and arg. A column holds either one value for
// every opcode of the row, one value per opcode (in opcode order), or `r`,
// the low three bits of the opcode (the register number of the short forms).
// A constexpr expansion turns the rows into the 1024-entry array, so a typo
// in a row (a column of the wrong length, an opcode listed twice, a value
// that does not fit a byte) stops the build.
#include <cstddef>
#include <initializer_list>

#include "cpu/decode_table.h"

namespace {

constexpr int MaxColumn = 16;

struct Column {
  uint16_t values[MaxColumn] = {};
  uint8_t count = 0;
  bool lowBits = false;

  constexpr Column() = default;
  constexpr Column(std::initializer_list<int> list) {
    for (int value : list) {
      if (count == MaxColumn || value < 0 || value > 0xFF) throw "column value out of range";
      values[count++] = static_cast<uint16_t>(value);
    }
  }
};

// first..last, both included.
constexpr Column Span(int first, int last) {
  Column column;
  for (int value = first; value <= last; ++value) {
    if (column.count == MaxColumn || value > 0xFF) throw "span out of range";
    column.values[column.count++] = static_cast<uint16_t>(value);
  }
  return column;
}

// The register number taken from the opcode's low three bits.
constexpr Column LowBits() {
  Column column;
  column.lowBits = true;
  return column;
}
constexpr Column r = LowBits();

struct Row {
  Column opcodes, kind, op, store, arg;
};

// A 0F row: the 32-bit descriptor, then the 16-bit one (all zero where the
// 16-bit form is undefined).
struct EscapeRow {
  Column opcodes, kind32, op32, store32, arg32, kind16, op16, store16, arg16;
};

// 32-bit one-byte opcodes (0x200 + opcode).
constexpr Row OneByte32[] = {
    // opcodes, kind, op, store, arg
    /* 00 08 10 18 20 28 30 ALU Eb,Gb */ {{0x00, 0x08, 0x10, 0x18, 0x20, 0x28, 0x30}, {2}, {1, 4, 7, 10, 13, 16, 19}, {2}, {4}},
    /* 38 CMP Eb,Gb */ {{0x38}, {2}, {22}, {0}, {4}},
    /* 01 09 11 19 21 29 31 ALU Ed,Gd */ {{0x01, 0x09, 0x11, 0x19, 0x21, 0x29, 0x31}, {2}, {3, 6, 9, 12, 15, 18, 21}, {8}, {16}},
    /* 39 CMP Ed,Gd */ {{0x39}, {2}, {24}, {0}, {16}},
    /* 02 0A 12 1A 22 2A 32 ALU Gb,Eb */ {{0x02, 0x0A, 0x12, 0x1A, 0x22, 0x2A, 0x32}, {2}, {1, 4, 7, 10, 13, 16, 19}, {3}, {5}},
    /* 3A CMP Gb,Eb */ {{0x3A}, {2}, {22}, {0}, {5}},
    /* 03 0B 13 1B 23 2B 33 ALU Gd,Ed */ {{0x03, 0x0B, 0x13, 0x1B, 0x23, 0x2B, 0x33}, {2}, {3, 6, 9, 12, 15, 18, 21}, {9}, {17}},
    /* 3B CMP Gd,Ed */ {{0x3B}, {2}, {24}, {0}, {17}},
    /* 04 0C 14 1C 24 2C 34 ALU AL,Ib */ {{0x04, 0x0C, 0x14, 0x1C, 0x24, 0x2C, 0x34}, {17}, {1, 4, 7, 10, 13, 16, 19}, {12}, {0}},
    /* 3C CMP AL,Ib */ {{0x3C}, {17}, {22}, {0}, {0}},
    /* 05 0D 15 1D 25 2D 35 ALU EAX,Id */ {{0x05, 0x0D, 0x15, 0x1D, 0x25, 0x2D, 0x35}, {19}, {3, 6, 9, 12, 15, 18, 21}, {14}, {0}},
    /* 3D CMP EAX,Id */ {{0x3D}, {19}, {24}, {0}, {0}},
    /* 06 0E 16 1E PUSH ES CS SS DS */ {{0x06, 0x0E, 0x16, 0x1E}, {24}, {0}, {16}, {0, 1, 2, 3}},
    /* 07 17 1F POP ES SS DS */ {{0x07, 0x17, 0x1F}, {42}, {0}, {0}, {0, 2, 3}},
    /* 0F escape */ {{0x0F}, {29}, {0}, {0}, {0}},
    /* 26 2E 36 3E 64 65 segment overrides */ {{0x26, 0x2E, 0x36, 0x3E, 0x64, 0x65}, {28}, {0}, {0}, {0, 1, 2, 3, 4, 5}},
    /* 27 2F 37 3F DAA DAS AAA AAS */ {{0x27, 0x2F, 0x37, 0x3F}, {43, 44, 45, 46}, {0}, {0}, {0}},
    /* 40..47 INC r32 */ {Span(0x40, 0x47), {16}, {27}, {14}, r},
    /* 48..4F DEC r32 */ {Span(0x48, 0x4F), {16}, {30}, {14}, r},
    /* 50..57 PUSH r32 */ {Span(0x50, 0x57), {16}, {0}, {16}, r},
    /* 58..5F POP r32 */ {Span(0x58, 0x5F), {21}, {0}, {14}, r},
    /* 60 61 PUSHAD POPAD */ {{0x60, 0x61}, {38, 40}, {0}, {0}, {0}},
    /* 62 BOUND */ {{0x62}, {2}, {72}, {0}, {0}},
    /* 66 67 operand size, address size */ {{0x66, 0x67}, {30, 31}, {0}, {0}, {0}},
    /* 68 PUSH Id */ {{0x68}, {7}, {0}, {16}, {0}},
    /* 69 IMUL Gd,Ed,Id */ {{0x69}, {2}, {70}, {9}, {29}},
    /* 6A PUSH Ib */ {{0x6A}, {8}, {0}, {16}, {0}},
    /* 6B IMUL Gd,Ed,Ib */ {{0x6B}, {2}, {70}, {9}, {30}},
    /* 6C 6D 6E 6F INSB INSD OUTSB OUTSD */ {{0x6C, 0x6D, 0x6E, 0x6F}, {34}, {3, 5, 0, 2}, {0}, {0}},
    /* 70..7F Jcc rel8 */ {Span(0x70, 0x7F), {8}, Span(121, 136), {23}, {0}},
    /* 80 82 group 0 (Eb,Ib) */ {{0x80, 0x82}, {2}, {0}, {0}, {40}},
    /* 81 group 2 (Ed,Id) */ {{0x81}, {2}, {2}, {0}, {40}},
    /* 83 group 4 (Ed,Ib) */ {{0x83}, {2}, {4}, {0}, {40}},
    /* 84 TEST Eb,Gb */ {{0x84}, {2}, {31}, {0}, {4}},
    /* 85 TEST Ed,Gd */ {{0x85}, {2}, {33}, {0}, {16}},
    /* 86 XCHG Eb,Gb */ {{0x86}, {2}, {0}, {4}, {5}},
    /* 87 XCHG Ed,Gd */ {{0x87}, {2}, {0}, {10}, {17}},
    /* 88 MOV Eb,Gb */ {{0x88}, {2}, {0}, {2}, {3}},
    /* 89 MOV Ed,Gd */ {{0x89}, {2}, {0}, {8}, {15}},
    /* 8A MOV Gb,Eb */ {{0x8A}, {2}, {0}, {3}, {2}},
    /* 8B MOV Gd,Ed */ {{0x8B}, {2}, {0}, {9}, {14}},
    /* 8C MOV Ed,Sreg */ {{0x8C}, {2}, {0}, {11}, {38}},
    /* 8D LEA Gd,M */ {{0x8D}, {2}, {0}, {9}, {39}},
    /* 8E MOV Sreg,Ew */ {{0x8E}, {2}, {0}, {17}, {7}},
    /* 8F POP Ed */ {{0x8F}, {4}, {0}, {8}, {0}},
    /* 90 NOP */ {{0x90}, {60}, {0}, {0}, {0}},
    /* 91..97 XCHG EAX,r32 */ {Span(0x91, 0x97), {16}, {68}, {14}, r},
    /* 98 99 CWDE CDQ */ {{0x98, 0x99}, {48, 50}, {0}, {0}, {0}},
    /* 9A CALL ptr16:32 */ {{0x9A}, {12}, {76}, {0}, {0}},
    /* 9B WAIT */ {{0x9B}, {61}, {0}, {0}, {0}},
    /* 9C PUSHFD */ {{0x9C}, {25}, {0}, {16}, {0}},
    /* 9D POPFD */ {{0x9D}, {21}, {0}, {26}, {0}},
    /* 9E SAHF */ {{0x9E}, {14}, {0}, {24}, {4}},
    /* 9F LAHF */ {{0x9F}, {25}, {0}, {12}, {4}},
    /* A0 A1 A2 A3 MOV moffs */ {{0xA0, 0xA1, 0xA2, 0xA3}, {13}, {80, 84, 79, 83}, {0}, {0}},
    /* A4 A5 MOVSB MOVSD */ {{0xA4, 0xA5}, {34}, {6, 8}, {0}, {0}},
    /* A6 A7 CMPSB CMPSD */ {{0xA6, 0xA7}, {34}, {18, 20}, {0}, {0}},
    /* A8 TEST AL,Ib */ {{0xA8}, {17}, {31}, {0}, {0}},
    /* A9 TEST EAX,Id */ {{0xA9}, {19}, {33}, {0}, {0}},
    /* AA AB STOSB STOSD */ {{0xAA, 0xAB}, {34}, {12, 14}, {0}, {0}},
    /* AC AD LODSB LODSD */ {{0xAC, 0xAD}, {34}, {9, 11}, {0}, {0}},
    /* AE AF SCASB SCASD */ {{0xAE, 0xAF}, {34}, {15, 17}, {0}, {0}},
    /* B0..B7 MOV r8,Ib */ {Span(0xB0, 0xB7), {5}, {0}, {12}, r},
    /* B8..BF MOV r32,Id */ {Span(0xB8, 0xBF), {7}, {0}, {14}, r},
    /* C0 C1 group 5, group 7 (shift by Ib) */ {{0xC0, 0xC1}, {2}, {5, 7}, {0}, {41}},
    /* C2 C3 RET Iw, RET */ {{0xC2, 0xC3}, {21}, {0}, {28, 27}, {0}},
    /* C4 C5 LES LDS Gd,Mp */ {{0xC4, 0xC5}, {2}, {87, 86}, {19}, {34}},
    /* C6 MOV Eb,Ib */ {{0xC6}, {2}, {0}, {2}, {35}},
    /* C7 MOV Ed,Id */ {{0xC7}, {2}, {0}, {8}, {37}},
    /* C8 C9 ENTER LEAVE */ {{0xC8, 0xC9}, {63, 65}, {0}, {0}, {0}},
    /* CA CB RETF Iw, RETF */ {{0xCA, 0xCB}, {69, 67}, {0}, {0}, {0}},
    /* CC INT3 */ {{0xCC}, {27}, {85}, {0}, {3}},
    /* CD INT Ib */ {{0xCD}, {5}, {85}, {0}, {0}},
    /* CE INTO */ {{0xCE}, {26}, {85}, {0}, {0}},
    /* CF IRETD */ {{0xCF}, {36}, {0}, {0}, {0}},
    /* D0 D1 group 5, group 7 (shift by 1) */ {{0xD0, 0xD1}, {2}, {5, 7}, {0}, {43}},
    /* D2 D3 group 5, group 7 (shift by CL) */ {{0xD2, 0xD3}, {2}, {5, 7}, {0}, {42}},
    /* D4 D5 AAM Ib, AAD Ib */ {{0xD4, 0xD5}, {5}, {102, 103}, {0}, {0}},
    /* D6 D7 SALC XLAT */ {{0xD6, 0xD7}, {51, 52}, {0}, {0}, {0}},
    /* D8..DF x87 escape (store = escape number) */ {Span(0xD8, 0xDF), {2}, {161}, r, {0}},
    /* E0 E1 E2 E3 LOOPNE LOOPE LOOP JECXZ */ {{0xE0, 0xE1, 0xE2, 0xE3}, {8}, {93, 92, 91, 94}, {22}, {0}},
    /* E4 E5 E6 E7 IN/OUT with Ib */ {{0xE4, 0xE5, 0xE6, 0xE7}, {5}, {95, 97, 98, 100}, {0}, {0}},
    /* E8 CALL rel32 */ {{0xE8}, {7}, {74}, {22}, {0}},
    /* E9 JMP rel32 */ {{0xE9}, {10}, {0}, {22}, {0}},
    /* EA JMP ptr16:32 */ {{0xEA}, {12}, {78}, {0}, {0}},
    /* EB JMP rel8 */ {{0xEB}, {8}, {0}, {22}, {0}},
    /* EC ED EE EF IN/OUT with DX */ {{0xEC, 0xED, 0xEE, 0xEF}, {15}, {95, 97, 98, 100}, {0}, {2}},
    /* F2 F3 REPNE, REP/REPE */ {{0xF2, 0xF3}, {33, 32}, {0}, {0}, {0}},
    /* F5 CMC */ {{0xF5}, {57}, {0}, {0}, {0}},
    /* F6 F7 group 8, group 10 */ {{0xF6, 0xF7}, {2}, {8, 10}, {0}, {40}},
    /* F8 F9 FA FB FC FD CLC STC CLI STI CLD STD */ {{0xF8, 0xF9, 0xFA, 0xFB, 0xFC, 0xFD}, {56, 55, 53, 54, 58, 59}, {0}, {0}, {0}},
    /* FE FF group 11, group 13 */ {{0xFE, 0xFF}, {2}, {11, 13}, {0}, {40}},
};

// 16-bit one-byte opcodes (0x000 + opcode): the 32-bit block with these rows
// replacing its entries.
constexpr Row OneByte16Differences[] = {
    // opcodes, kind, op, store, arg
    /* 01 09 11 19 21 29 31 ALU Ew,Gw */ {{0x01, 0x09, 0x11, 0x19, 0x21, 0x29, 0x31}, {2}, {2, 5, 8, 11, 14, 17, 20}, {5}, {9}},
    /* 39 CMP Ew,Gw */ {{0x39}, {2}, {23}, {0}, {9}},
    /* 03 0B 13 1B 23 2B 33 ALU Gw,Ew */ {{0x03, 0x0B, 0x13, 0x1B, 0x23, 0x2B, 0x33}, {2}, {2, 5, 8, 11, 14, 17, 20}, {6}, {10}},
    /* 3B CMP Gw,Ew */ {{0x3B}, {2}, {23}, {0}, {10}},
    /* 05 0D 15 1D 25 2D 35 ALU AX,Iw */ {{0x05, 0x0D, 0x15, 0x1D, 0x25, 0x2D, 0x35}, {18}, {2, 5, 8, 11, 14, 17, 20}, {13}, {0}},
    /* 3D CMP AX,Iw */ {{0x3D}, {18}, {23}, {0}, {0}},
    /* 06 0E 16 1E PUSH sreg */ {{0x06, 0x0E, 0x16, 0x1E}, {24}, {0}, {15}, {0, 1, 2, 3}},
    /* 07 17 1F POP sreg */ {{0x07, 0x17, 0x1F}, {41}, {0}, {0}, {0, 2, 3}},
    /* 40..47 INC r16 */ {Span(0x40, 0x47), {15}, {26}, {13}, r},
    /* 48..4F DEC r16 */ {Span(0x48, 0x4F), {15}, {29}, {13}, r},
    /* 50..57 PUSH r16 */ {Span(0x50, 0x57), {15}, {0}, {15}, r},
    /* 58..5F POP r16 */ {Span(0x58, 0x5F), {20}, {0}, {13}, r},
    /* 60 61 PUSHA POPA */ {{0x60, 0x61}, {37, 39}, {0}, {0}, {0}},
    /* 62 BOUND Gw,Ma */ {{0x62}, {2}, {71}, {0}, {8}},
    /* 63 ARPL Ew,Gw */ {{0x63}, {2}, {147}, {5}, {9}},
    /* 68 PUSH Iw */ {{0x68}, {6}, {0}, {15}, {0}},
    /* 69 IMUL Gw,Ew,Iw */ {{0x69}, {2}, {69}, {6}, {26}},
    /* 6A PUSH Ib */ {{0x6A}, {8}, {0}, {15}, {0}},
    /* 6B IMUL Gw,Ew,Ib */ {{0x6B}, {2}, {69}, {6}, {25}},
    /* 6D 6F INSW OUTSW */ {{0x6D, 0x6F}, {34}, {4, 1}, {0}, {0}},
    /* 70..7F Jcc rel8 */ {Span(0x70, 0x7F), {8}, Span(121, 136), {21}, {0}},
    /* 81 83 group 1, group 3 */ {{0x81, 0x83}, {2}, {1, 3}, {0}, {40}},
    /* 85 TEST Ew,Gw */ {{0x85}, {2}, {32}, {0}, {9}},
    /* 87 XCHG Ew,Gw */ {{0x87}, {2}, {0}, {7}, {10}},
    /* 89 8B MOV Ew,Gw; MOV Gw,Ew */ {{0x89, 0x8B}, {2}, {0}, {5, 6}, {8, 7}},
    /* 8C 8D MOV Ew,Sreg; LEA Gw,M */ {{0x8C, 0x8D}, {2}, {0}, {5, 6}, {38, 39}},
    /* 8F POP Ew */ {{0x8F}, {3}, {0}, {5}, {0}},
    /* 91..97 XCHG AX,r16 */ {Span(0x91, 0x97), {15}, {67}, {13}, r},
    /* 98 99 CBW CWD */ {{0x98, 0x99}, {47, 49}, {0}, {0}, {0}},
    /* 9A EA CALL, JMP ptr16:16 */ {{0x9A, 0xEA}, {11}, {75, 77}, {0}, {0}},
    /* 9C 9D PUSHF POPF */ {{0x9C, 0x9D}, {25, 20}, {0}, {15, 25}, {0}},
    /* A1 A3 MOV AX,Ow; MOV Ow,AX */ {{0xA1, 0xA3}, {13}, {82, 81}, {0}, {0}},
    /* A5 A7 AB AD AF MOVSW CMPSW STOSW LODSW SCASW */ {{0xA5, 0xA7, 0xAB, 0xAD, 0xAF}, {34}, {7, 19, 13, 10, 16}, {0}, {0}},
    /* A9 TEST AX,Iw */ {{0xA9}, {18}, {32}, {0}, {0}},
    /* B8..BF MOV r16,Iw */ {Span(0xB8, 0xBF), {6}, {0}, {13}, r},
    /* C1 D1 D3 group 6 by Ib, 1, CL */ {{0xC1, 0xD1, 0xD3}, {2}, {6}, {0}, {41, 43, 42}},
    /* C2 C3 RET Iw, RET */ {{0xC2, 0xC3}, {20}, {0}, {28, 27}, {0}},
    /* C4 C5 LES LDS Gw,Mp */ {{0xC4, 0xC5}, {2}, {87, 86}, {18}, {33}},
    /* C7 MOV Ew,Iw */ {{0xC7}, {2}, {0}, {5}, {36}},
    /* C8 C9 CA CB CF ENTER LEAVE RETF-Iw RETF IRET */ {{0xC8, 0xC9, 0xCA, 0xCB, 0xCF}, {62, 64, 68, 66, 35}, {0}, {0}, {0}},
    /* E0 E1 E2 E3 LOOPNE LOOPE LOOP JCXZ */ {{0xE0, 0xE1, 0xE2, 0xE3}, {8}, {93, 92, 91, 94}, {20}, {0}},
    /* E5 E7 ED EF IN AX,Ib; OUT Ib,AX; IN AX,DX; OUT DX,AX */ {{0xE5, 0xE7, 0xED, 0xEF}, {5, 5, 15, 15}, {96, 99, 96, 99}, {0}, {0, 0, 2, 2}},
    /* E8 E9 EB CALL rel16, JMP rel16, JMP rel8 */ {{0xE8, 0xE9, 0xEB}, {6, 9, 8}, {73, 0, 0}, {20}, {0}},
    /* F4 HLT */ {{0xF4}, {71}, {0}, {0}, {0}},
    /* F7 FF group 9, group 12 */ {{0xF7, 0xFF}, {2}, {9, 12}, {0}, {40}},
};

// 0F opcodes: 32-bit (0x300 + opcode), then 16-bit (0x100 + opcode).
constexpr EscapeRow TwoByte[] = {
    // opcodes, then kind, op, store, arg for 32 bits, then the same for 16 bits
    /* 0F 00 system group */ {{0x00}, {2}, {138}, {5}, {7}, {2}, {137}, {5}, {7}},
    /* 0F 01 system group */ {{0x01}, {2}, {140}, {5}, {7}, {2}, {139}, {5}, {7}},
    /* 0F 02 03 LAR, LSL */ {{0x02, 0x03}, {2}, {145, 146}, {9}, {7}, {2}, {145, 146}, {6}, {7}},
    /* 0F 06 CLTS */ {{0x06}, {72}, {0}, {0}, {0}, {72}, {0}, {0}, {0}},
    /* 0F 20 21 MOV r32,CRn; MOV r32,DRn */ {{0x20, 0x21}, {2}, {142, 144}, {8}, {0}, {2}, {142, 144}, {8}, {0}},
    /* 0F 22 23 MOV CRn,r32; MOV DRn,r32 */ {{0x22, 0x23}, {2}, {141, 143}, {0}, {14}, {2}, {141, 143}, {0}, {14}},
    /* 0F 80..8F Jcc rel32 / rel16 */ {Span(0x80, 0x8F), {10}, Span(121, 136), {23}, {0}, {9}, Span(121, 136), {21}, {0}},
    /* 0F 90..9F SETcc Eb */ {Span(0x90, 0x9F), {2}, Span(121, 136), {1}, {0}, {2}, Span(121, 136), {1}, {0}},
    /* 0F A0 A8 PUSH FS, PUSH GS */ {{0xA0, 0xA8}, {24}, {0}, {16}, {4, 5}, {24}, {0}, {15}, {4, 5}},
    /* 0F A1 A9 POP FS, POP GS */ {{0xA1, 0xA9}, {42}, {0}, {0}, {4, 5}, {41}, {0}, {0}, {4, 5}},
    /* 0F A2 CPUID */ {{0xA2}, {70}, {0}, {0}, {0}, {70}, {0}, {0}, {0}},
    /* 0F A3 AB B3 BB BT BTS BTR BTC Ev,Gv */
    {{0xA3, 0xAB, 0xB3, 0xBB}, {2}, {152, 153, 154, 155}, {8}, {19}, {2}, {148, 149, 150, 151}, {5}, {12}},
    /* 0F A4 A5 SHLD Ib, SHLD CL */ {{0xA4, 0xA5}, {2}, {118}, {8}, {31, 32}, {2}, {117}, {5}, {27, 28}},
    /* 0F AC AD SHRD Ib, SHRD CL */ {{0xAC, 0xAD}, {2}, {120}, {8}, {31, 32}, {2}, {119}, {5}, {27, 28}},
    /* 0F AF IMUL Gv,Ev */ {{0xAF}, {2}, {70}, {9}, {18}, {2}, {69}, {6}, {11}},
    /* 0F B2 B4 B5 LSS LFS LGS */ {{0xB2, 0xB4, 0xB5}, {2}, {90, 88, 89}, {19}, {34}, {2}, {90, 88, 89}, {18}, {33}},
    /* 0F B6 B7 MOVZX Gv,Eb; Gv,Ew */ {{0xB6, 0xB7}, {2}, {0}, {9}, {2, 7}, {2}, {0}, {6}, {2, 7}},
    /* 0F BA group 15 / group 14 */ {{0xBA}, {2}, {15}, {0}, {40}, {2}, {14}, {0}, {40}},
    /* 0F BC BD BSF, BSR */ {{0xBC, 0xBD}, {2}, {158, 159}, {9}, {14}, {2}, {156, 157}, {6}, {7}},
    /* 0F BE BF MOVSX Gv,Eb; Gv,Ew */ {{0xBE, 0xBF}, {2}, {0}, {9}, {1, 6}, {2}, {0}, {6}, {1, 6}},
    /* 0F C8..CF BSWAP r32 (32-bit also under 0x66) */ {Span(0xC8, 0xCF), {16}, {160}, {14}, r, {16}, {160}, {14}, r},
    /* 0F FF service trap (undefined under 0x66) */ {{0xFF}, {7}, {162}, {0}, {0}, {0}, {0}, {0}, {0}},
};

struct DecodeEntries {
  Descriptor entries[1024] = {};
};

constexpr uint8_t Pick(const Column& column, int position, int opcode, int opcodeCount) {
  if (column.lowBits) return static_cast<uint8_t>(opcode & 7);
  if (column.count == 1) return static_cast<uint8_t>(column.values[0]);
  if (column.count != opcodeCount) throw "column length differs from the opcode list";
  return static_cast<uint8_t>(column.values[position]);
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
    table.entries[base + opcode] = Descriptor{Pick(kind, i, opcode, count), Pick(op, i, opcode, count),
                                              Pick(store, i, opcode, count), Pick(arg, i, opcode, count)};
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
    for (const Row& row : OneByte16Differences) Place(table, seen, 0x000, row.opcodes, row.kind, row.op, row.store, row.arg);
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

constexpr DecodeEntries Built = BuildDecodeTable();

}  // namespace

// The exported array is a plain C array, so it is initialised element by
// element from the expanded table.
#define TARN_ENTRY1(i) Built.entries[i]
#define TARN_ENTRY4(i) TARN_ENTRY1(i), TARN_ENTRY1(i + 1), TARN_ENTRY1(i + 2), TARN_ENTRY1(i + 3)
#define TARN_ENTRY16(i) TARN_ENTRY4(i), TARN_ENTRY4(i + 4), TARN_ENTRY4(i + 8), TARN_ENTRY4(i + 12)
#define TARN_ENTRY64(i) TARN_ENTRY16(i), TARN_ENTRY16(i + 16), TARN_ENTRY16(i + 32), TARN_ENTRY16(i + 48)
#define TARN_ENTRY256(i) TARN_ENTRY64(i), TARN_ENTRY64(i + 64), TARN_ENTRY64(i + 128), TARN_ENTRY64(i + 192)

constinit const Descriptor DecodeTable[1024] = {TARN_ENTRY256(0), TARN_ENTRY256(256), TARN_ENTRY256(512),
                                                TARN_ENTRY256(768)};

#undef TARN_ENTRY1
#undef TARN_ENTRY4
#undef TARN_ENTRY16
#undef TARN_ENTRY64
#undef TARN_ENTRY256
