#include <signal.h>

#include "cpu/cpu_state.h"
#include "tests/diff/integer/sweep_forms.h"

namespace {

uint32_t RandomByte(SweepRandom& random) { return random.Value() & 0xFF; }

// Divides: a zero divisor now and then, a dividend that fits the quotient
// often, and otherwise whatever the registers hold (mostly overflowing).
void PrepareDivide(Builder& b) {
  b.c.allowedSignal = SIGFPE;
  uint32_t pick = b.random.Below(100);
  if (pick < 15) {
    b.WriteE(0);
    return;
  }
  if (pick >= 55) return;
  // The divisor must not be the register the dividend's upper half is in.
  const uint32_t high = b.Width() == 8 ? EAX : EDX;
  if (b.c.address == Address::Register && (b.Width() == 8 ? b.eRegister & 3 : b.eRegister) == high) return;
  const uint32_t divisor = b.ReadE();
  const bool signedDivide = b.c.row->reg == 7;
  const uint32_t width = b.Width();
  MachineState& s = b.c.state;
  if (width == 8) {
    if (b.IsPinned(EAX)) return;
    uint32_t al = s.gpr[EAX] & 0xFF;
    uint32_t ah = signedDivide ? ((al & 0x80) ? 0xFF : 0) : divisor != 0 ? ((s.gpr[EAX] >> 8) & 0xFF) % divisor : 0;
    SetReg8(s, 4, ah);
    return;
  }
  if (b.IsPinned(EDX)) return;
  if (width == 16) {
    uint32_t dx = signedDivide   ? ((s.gpr[EAX] & 0x8000) ? 0xFFFF : 0)
                  : divisor != 0 ? (s.gpr[EDX] & 0xFFFF) % divisor
                                 : 0;
    s.gpr[EDX] = (s.gpr[EDX] & 0xFFFF0000) | dx;
  } else {
    s.gpr[EDX] = signedDivide ? ((s.gpr[EAX] & 0x80000000) ? 0xFFFFFFFF : 0) : divisor != 0 ? s.gpr[EDX] % divisor : 0;
  }
}

// A count for SHLD/SHRD: the 16-bit forms leave the result undefined for a
// masked count above 16, so those are not generated.
uint32_t DoubleShiftCount(Builder& b) {
  for (;;) {
    uint32_t count = ShiftCount(b.random);
    if (b.Width() == 32 || (count & 31) <= 16) return count;
  }
}

void CountInCl(Builder& b, uint32_t count) {
  b.reserved |= 1u << ECX;
  b.Pin(ECX, (b.random.Value() & ~0xFFu) | count);
  b.c.count = static_cast<uint8_t>(count);
  b.c.countInCl = true;
}

// BT.. Ev,Gv: a register bit offset moves a memory operand by (G >> 5) * 4
// (16-bit: (G >> 4) * 2), so with memory G stays within 32 bytes either way.
void BitOffset(Builder& b) {
  uint32_t reg = b.random.Below(8);
  if (b.memoryE) {
    while (reg == ESP) reg = b.random.Below(8);
    uint32_t offset = static_cast<uint32_t>(static_cast<int32_t>(b.random.Below(512)) - 256);
    uint32_t value = b.Width() == 16 ? (b.random.Value() & 0xFFFF0000) | (offset & 0xFFFF) : offset;
    b.reserved |= 1u << reg;
    b.Pin(reg, value);
  }
  b.Prefixes();
  b.Opcode();
  b.ModRmE(reg);
}

// CMPXCHG: E equal to the accumulator half the time, so that both outcomes
// are common. A register E that is pinned, or the accumulator itself, stays.
void CompareExchangeForm(Builder& b, uint32_t reg) {
  b.Prefixes();
  b.Opcode();
  b.ModRmE(reg);
  if (b.random.Percent(50)) b.WriteE(b.c.state.gpr[EAX]);
}

// CMPXCHG8B: the quadword in memory equal to EDX:EAX in both halves, in one
// of them or in neither, each a quarter of the time.
void CompareExchange8BForm(Builder& b, uint32_t reg) {
  b.Prefixes();
  b.Opcode();
  b.ModRm(reg, Builder::Operand::Memory);
  const uint32_t halves = b.random.Below(4);
  if (halves & 1) b.Store(b.c.operandAddress, b.c.state.gpr[EAX], 4);
  if (halves & 2) b.Store(b.c.operandAddress + 4, b.c.state.gpr[EDX], 4);
}

// MOVS CMPS STOS LODS SCAS: ESI and EDI inside the page with room for 16
// elements either way, ECX small under REP, and often equal data so that
// REPE runs on.
void StringForm(Builder& b) {
  constexpr uint32_t Room = 0x80;
  const uint32_t source = DIFF_SCRATCH_BASE + Room + b.random.Below(DIFF_SCRATCH_SIZE - 2 * Room);
  const uint32_t destination = DIFF_SCRATCH_BASE + Room + b.random.Below(DIFF_SCRATCH_SIZE - 2 * Room);
  b.Pin(ESI, source);
  b.Pin(EDI, destination);
  if (b.c.rep != 0) {
    static constexpr uint32_t Counts[] = {0, 1, 2, 3, 4, 5, 7, 8, 15, 16};
    b.Pin(ECX, Counts[b.random.Below(10)]);
  }
  const uint32_t bytes = b.OperandBytes();
  if (b.random.Percent(50)) {
    // A run of equal elements at the destination: copies of the source, or
    // of the accumulator for SCAS.
    const uint32_t elements = b.random.Below(17);
    const int32_t step = (b.c.state.eflags & FlagDF) ? -static_cast<int32_t>(bytes) : static_cast<int32_t>(bytes);
    for (uint32_t i = 0; i < elements; ++i) {
      uint32_t from = source + static_cast<uint32_t>(step * static_cast<int32_t>(i));
      uint32_t to = destination + static_cast<uint32_t>(step * static_cast<int32_t>(i));
      uint32_t value = (b.c.opcode & 0xFE) == 0xAE ? b.c.state.gpr[EAX] : b.Load(from, bytes);
      b.Store(to, value, bytes);
    }
  }
  b.Prefixes();
  b.Opcode();
}

// 16-bit addressing and any 32-bit form with any register values: LEA reads
// no memory, so every sum may wrap.
void LeaForm(Builder& b) {
  const uint32_t reg = b.random.Below(8);
  b.Prefixes();
  b.Opcode();
  const uint32_t mod = b.random.Below(3);
  const uint32_t rm = b.random.Below(8);
  b.Byte((mod << 6) | (reg << 3) | rm);
  if (b.c.address16) {
    b.c.address = Address::Sib16;
    b.Immediate(b.random.Next32(), mod == 1 ? 1 : mod == 2 || rm == 6 ? 2 : 0);
    return;
  }
  uint32_t base = rm;
  if (rm == 4) {
    const uint32_t sib = b.random.Below(256);
    b.Byte(sib);
    base = sib & 7;
  }
  b.c.address = rm == 4 ? (mod == 1    ? Address::SibDisp8
                           : mod == 2  ? Address::SibDisp32
                           : base == 5 ? Address::SibAbsolute
                                       : Address::Sib)
                        : (mod == 1   ? Address::Disp8
                           : mod == 2 ? Address::Disp32
                           : rm == 5  ? Address::Absolute
                                      : Address::Indirect);
  b.Immediate(b.random.Next32(), mod == 1 ? 1 : mod == 2 || (mod == 0 && base == 5) ? 4 : 0);
}

// BOUND r16: the index in G16, the bounds at the operand; in range often.
void BoundForm(Builder& b) {
  b.c.allowedSignal = SIGSEGV;  // #BR reaches a Linux process as SIGSEGV
  const uint32_t reg = b.random.Below(8);
  b.Prefixes();
  b.Opcode();
  b.ModRm(reg, Builder::Operand::Memory);
  if (b.random.Percent(60)) {
    const int32_t index = static_cast<int16_t>(b.c.state.gpr[reg] & 0xFFFF);
    int32_t lower = index - static_cast<int32_t>(b.random.Below(100));
    int32_t upper = index + static_cast<int32_t>(b.random.Below(100));
    if (lower < -32768) lower = -32768;
    if (upper > 32767) upper = 32767;
    b.Store(b.c.operandAddress, static_cast<uint32_t>(lower), 2);
    b.Store(b.c.operandAddress + 2, static_cast<uint32_t>(upper), 2);
  }
}

void MoffsForm(Builder& b) {
  const uint32_t bytes = b.OperandBytes();
  const uint32_t address = OperandLow + b.random.Below(OperandHigh - OperandLow - bytes);
  b.Prefixes();
  b.Opcode();
  b.Immediate(address, 4);
  b.c.operandAddress = address;
  b.c.address = Address::Absolute;
  if (b.random.Percent(50)) b.Store(address, b.random.Value(), bytes);
}

void ImmediateByte(Builder& b) {
  uint32_t imm = RandomByte(b.random);
  if (b.c.opcode == 0xD4 || b.c.opcode == 0xD5) {
    uint32_t pick = b.random.Below(100);
    if (pick < 30)
      imm = 10;  // the base every compiler emits
    else if (pick < 40)
      imm = 0;
    if (b.c.opcode == 0xD4) b.c.allowedSignal = SIGFPE;  // AAM 0 divides by zero
  }
  b.Prefixes();
  b.Opcode();
  b.Byte(imm);
}

}  // namespace

uint32_t ShiftCount(SweepRandom& random) {
  static constexpr uint32_t Edges[] = {7, 8, 9, 15, 16, 17, 31, 32, 33, 63, 64, 65, 0x80, 0xFF};
  uint32_t pick = random.Below(100);
  if (pick < 60) return random.Below(34);
  if (pick < 85) return random.Below(256);
  return Edges[random.Below(sizeof Edges / sizeof Edges[0])];
}

void BuildDataForm(Builder& b) {
  const SweepRow& row = *b.c.row;
  const uint32_t reg = row.reg == AnyReg ? b.random.Below(8) : row.reg;
  // clang-format off
  switch (row.form) {
    case Form::EG:
    case Form::E:
      b.Prefixes();
      b.Opcode();
      b.ModRmE(reg);
      if (row.flags == FlagRule::Divide) PrepareDivide(b);
      if (row.flags == FlagRule::BitScan && b.random.Percent(20)) b.WriteE(0);
      break;
    case Form::EImm8:
    case Form::EImmV:
      b.Prefixes();
      b.Opcode();
      b.ModRmE(reg);
      if (row.form == Form::EImm8)
        b.Byte(RandomByte(b.random));
      else
        b.ImmediateV(b.random.Value());
      break;
    case Form::GEImm8:
    case Form::GEImmV:
      b.Prefixes();
      b.Opcode();
      b.ModRmE(reg);
      if (row.form == Form::GEImm8)
        b.Byte(RandomByte(b.random));
      else
        b.ImmediateV(b.random.Value());
      break;
    case Form::ShiftImm8:
    case Form::Shift1: {
      const uint32_t count = row.form == Form::Shift1 ? 1 : ShiftCount(b.random);
      b.c.count = static_cast<uint8_t>(count);
      b.Prefixes();
      b.Opcode();
      b.ModRmE(reg);
      if (row.form == Form::ShiftImm8) b.Byte(count);
      break;
    }
    case Form::ShiftCl:
      CountInCl(b, ShiftCount(b.random));
      b.Prefixes();
      b.Opcode();
      b.ModRmE(reg);
      break;
    case Form::DoubleShiftImm8: {
      const uint32_t count = DoubleShiftCount(b);
      b.c.count = static_cast<uint8_t>(count);
      b.Prefixes();
      b.Opcode();
      b.ModRmE(reg);
      b.Byte(count);
      break;
    }
    case Form::DoubleShiftCl:
      CountInCl(b, DoubleShiftCount(b));
      b.Prefixes();
      b.Opcode();
      b.ModRmE(reg);
      break;
    case Form::BitOffset: BitOffset(b); break;
    case Form::CompareExchange: CompareExchangeForm(b, reg); break;
    case Form::CompareExchange8B: CompareExchange8BForm(b, reg); break;
    case Form::AccImm8:
    case Form::RegImm8:
      b.Prefixes();
      b.Opcode();
      b.Byte(RandomByte(b.random));
      break;
    case Form::AccImmV:
    case Form::RegImmV:
    case Form::ImmV:
      b.Prefixes();
      b.Opcode();
      b.ImmediateV(b.random.Value());
      break;
    case Form::RegInOpcode:
    case Form::Plain:
      b.Prefixes();
      b.Opcode();
      break;
    case Form::Imm8: ImmediateByte(b); break;
    case Form::Moffs: MoffsForm(b); break;
    case Form::String: StringForm(b); break;
    case Form::Xlat:
      b.Pin(EBX, DIFF_SCRATCH_BASE + b.random.Below(DIFF_SCRATCH_SIZE - 0x100));
      b.Prefixes();
      b.Opcode();
      break;
    case Form::Lea: LeaForm(b); break;
    case Form::Bound: BoundForm(b); break;
    case Form::Popf:
      // TF would trap natively after the POPF.
      b.Store(b.c.state.gpr[ESP], b.random.Value() & ~FlagTF, b.c.size16 ? 2 : 4);
      b.Prefixes();
      b.Opcode();
      break;
    default: break;
  }
  // clang-format on
}
