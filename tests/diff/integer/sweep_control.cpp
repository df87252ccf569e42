// The control-transfer forms. The runs stop when EIP reaches the end of the
// bytes, so every path through a case must end there: a taken branch jumps
// over a MOV to the end, an untaken one runs the MOV and falls off the end,
// and the backward shapes jump to the instruction under test at the end,
// which branches back to the MOV and out again.
#include "cpu/cpu_state.h"
#include "tests/diff/integer/sweep_forms.h"

namespace {

constexpr uint32_t MovSize = 5;  // B8+r imm32

enum class Shape { Forward, Zero, Backward };

Shape PickShape(SweepRandom& random) {
  uint32_t pick = random.Below(100);
  return pick < 55 ? Shape::Forward : pick < 70 ? Shape::Zero : Shape::Backward;
}

void Mov(Builder& b) {
  b.Byte(0xB8 + b.random.Below(8));
  b.Immediate(b.random.Value(), 4);
}

void Patch8(Builder& b, uint32_t at, uint32_t value) { b.c.bytes[at] = static_cast<uint8_t>(value); }
void Patch32(Builder& b, uint32_t at, uint32_t value) {
  for (uint32_t i = 0; i < 4; ++i) b.c.bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// The branch of the case (its prefixes, opcode and a displacement of
// dispBytes, 1 or 4) in one of the shapes.
void RelativeBranch(Builder& b, uint32_t dispBytes, Shape shape) {
  if (shape == Shape::Backward) {
    // jmp to the branch; mov; jmp to the end; branch back to the mov
    b.Byte(0xEB);
    b.Byte(0x07);
    const uint32_t mov = b.c.size;
    Mov(b);
    b.Byte(0xEB);
    const uint32_t overBranch = b.c.size;
    b.Byte(0);
    b.Prefixes();
    b.Opcode();
    const uint32_t disp = b.c.size;
    b.Immediate(0, dispBytes);
    const uint32_t end = b.c.size;
    Patch8(b, overBranch, end - (overBranch + 1));
    const uint32_t back = mov - end;
    if (dispBytes == 1)
      Patch8(b, disp, back);
    else
      Patch32(b, disp, back);
    return;
  }
  b.Prefixes();
  b.Opcode();
  if (shape == Shape::Zero) {
    b.Immediate(0, dispBytes);
    return;
  }
  b.Immediate(MovSize, dispBytes);
  Mov(b);
}

// LOOP and JECXZ count in ECX (CX under 0x67): the edges of both widths.
void LoopCounter(Builder& b) {
  static constexpr uint32_t Counts[] = {0, 1, 2, 0xFFFF, 0x10000, 0x10001, 0xFFFFFFFF, 0xFFFF0000, 0x00010001};
  uint32_t count = b.random.Percent(70) ? Counts[b.random.Below(9)] : b.random.Value();
  b.Pin(ECX, count);
}

// CALL Ev and JMP Ev: the target, the end of the bytes, in the register or
// at the memory operand.
void IndirectBranch(Builder& b, uint32_t reg) {
  if (reg == 2) b.avoidRegisterE = 1u << ESP;  // CALL ESP would push onto the code page
  b.Prefixes();
  b.Opcode();
  b.ModRmE(reg);
  if (b.c.address == Address::Register)
    b.Pin(b.eRegister, b.End());
  else
    b.Store(b.c.operandAddress, b.End(), 4);
}

// ENTER size, level: EBP inside the page with room for 31 frame pointers
// below it, ESP at the stack top or just below. The CPU touches the stack at
// the final ESP, so the frame size keeps that inside the page too.
void EnterForm(Builder& b) {
  constexpr uint32_t MaxSize = 0x700;
  static constexpr uint32_t Sizes[] = {0, 1, 2, 3, 4, 8, 0x10, 0x100, 0x3FF, MaxSize};
  b.Pin(EBP, DIFF_SCRATCH_BASE + 0x400 + b.random.Below(0x800));
  b.Pin(ESP, StackTop - (b.random.Percent(20) ? b.random.Below(4) : 0));
  const uint32_t size = b.random.Percent(70) ? Sizes[b.random.Below(10)] : b.random.Below(MaxSize + 1);
  const uint32_t level = b.random.Percent(60) ? b.random.Below(34) : b.random.Below(256);
  b.Prefixes();
  b.Opcode();
  b.Immediate(size, 2);
  b.Byte(level);
}

}  // namespace

bool IsControlForm(Form form) {
  switch (form) {
    case Form::JccShort:
    case Form::JccNear:
    case Form::JmpShort:
    case Form::JmpNear:
    case Form::CallNear:
    case Form::Ret:
    case Form::Loop:
    case Form::CallIndirect:
    case Form::JmpIndirect:
    case Form::Enter:
    case Form::Leave: return true;
    default: return false;
  }
}

void BuildControlForm(Builder& b) {
  const SweepRow& row = *b.c.row;
  // clang-format off
  switch (row.form) {
    case Form::JccShort:
    case Form::JmpShort:
      RelativeBranch(b, 1, PickShape(b.random));
      break;
    case Form::JccNear:
    case Form::JmpNear:
    case Form::CallNear:
      RelativeBranch(b, 4, PickShape(b.random));
      break;
    case Form::Loop:
      LoopCounter(b);
      RelativeBranch(b, 1, PickShape(b.random));
      break;
    case Form::Ret: {
      b.Pin(ESP, StackTop - (b.random.Percent(20) ? b.random.Below(8) : 0));
      b.Prefixes();
      b.Opcode();
      if (b.c.opcode == 0xC2) b.Immediate(b.random.Percent(30) ? b.random.Below(16) : b.random.Below(0x10000), 2);
      b.Store(b.c.state.gpr[ESP], b.End(), 4);
      break;
    }
    case Form::CallIndirect: IndirectBranch(b, 2); break;
    case Form::JmpIndirect: IndirectBranch(b, 4); break;
    case Form::Enter: EnterForm(b); break;
    case Form::Leave:
      b.Pin(EBP, OperandLow + b.random.Below(OperandHigh - OperandLow - 4));
      b.Prefixes();
      b.Opcode();
      break;
    default: break;
  }
  // clang-format on
}
