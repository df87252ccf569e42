#include "tests/diff/integer/sweep_encode.h"

#include <cstdio>
#include <cstdlib>

#include "cpu/cpu_state.h"

namespace {

// The fields of one 32-bit memory operand.
struct MemoryFields {
  bool sib = false;
  uint32_t mod = 0, rm = 0, scale = 0, index = 4, base = 0;
  bool hasBase = false, hasIndex = false;
  uint32_t dispBytes = 0;
  uint32_t disp = 0;
};

// The inverse of an odd number modulo 2^32 (Newton's iteration).
uint32_t OddInverse(uint32_t m) {
  uint32_t inverse = m;
  for (int i = 0; i < 5; ++i) inverse *= 2 - m * inverse;
  return inverse;
}

// The address the CPU forms from the fields and the registers: the check that
// the values solved for really reach the chosen address.
uint32_t FormedAddress(const MemoryFields& f, const MachineState& state) {
  uint32_t address = f.disp;
  if (f.hasBase) address += state.gpr[f.base];
  if (f.hasIndex) address += state.gpr[f.index] << f.scale;
  return address;
}

[[noreturn]] void GeneratorFault(const SweepCase& c, const char* what, uint32_t address) {
  std::fprintf(stderr, "sweep generator: %s (0x%08X) in case %u of seed 0x%016llX, row %s\n", what, address, c.index,
               static_cast<unsigned long long>(c.seed), c.row->name);
  std::abort();
}

}  // namespace

uint32_t Reg8(const MachineState& state, uint32_t n) {
  return n < 4 ? state.gpr[n] & 0xFF : (state.gpr[n - 4] >> 8) & 0xFF;
}

void SetReg8(MachineState& state, uint32_t n, uint32_t value) {
  if (n < 4)
    state.gpr[n] = (state.gpr[n] & ~0xFFu) | (value & 0xFF);
  else
    state.gpr[n - 4] = (state.gpr[n - 4] & ~0xFF00u) | ((value & 0xFF) << 8);
}

uint32_t Builder::Width() const {
  if (c.row->width != 0) return c.row->width;
  return c.size16 ? 16 : 32;
}

uint32_t Builder::Prefixes() {
  uint8_t prefixes[6];
  uint32_t count = 0;
  if (c.size16) {
    prefixes[count++] = 0x66;
    if (random.Percent(10)) prefixes[count++] = 0x66;  // a repeated 0x66 is the same as one
  }
  // Never two 0x67: the interpreter lets a second one cancel the first by design.
  if (c.address16) prefixes[count++] = 0x67;
  if (c.segment != 0) prefixes[count++] = c.segment;
  if (c.rep != 0) prefixes[count++] = c.rep;
  for (uint32_t i = count; i > 1; --i) {
    uint32_t j = random.Below(i);
    uint8_t t = prefixes[i - 1];
    prefixes[i - 1] = prefixes[j];
    prefixes[j] = t;
  }
  for (uint32_t i = 0; i < count; ++i) Byte(prefixes[i]);
  return count;
}

void Builder::Opcode() {
  if (c.opcode & 0x100) Byte(0x0F);
  Byte(c.opcode & 0xFF);
}

void Builder::ModRm(uint32_t reg, Operand operand) {
  bool memory = operand == Operand::Memory || (operand == Operand::RegisterOrMemory && random.Percent(50));
  if (memory) {
    MemoryOperand(reg);
    return;
  }
  uint32_t rm;
  do rm = random.Below(8);
  while ((avoidRegisterE >> rm) & 1);
  Byte(0xC0 | (reg << 3) | rm);
  c.address = Address::Register;
  eRegister = rm;
}

void Builder::MemoryOperand(uint32_t reg) {
  const uint32_t bytes = OperandBytes();
  const uint32_t fixed = pinned | (1u << ESP);  // ESP stays the stack top
  MemoryFields f;
  uint32_t target = 0;
  for (int attempt = 0;; ++attempt) {
    if (attempt == 1000) GeneratorFault(c, "no memory operand fits", 0);
    f = MemoryFields{};
    f.mod = random.Below(3);
    f.sib = random.Percent(45);
    if (!f.sib) {
      do f.rm = random.Below(8);
      while (f.rm == 4);
      f.hasBase = !(f.mod == 0 && f.rm == 5);
      f.base = f.rm;
    } else {
      f.scale = random.Below(4);
      f.index = random.Below(8);
      f.base = random.Below(8);
      f.hasIndex = f.index != 4;
      f.hasBase = !(f.mod == 0 && f.base == 5);
    }
    if ((f.hasBase && ((reserved >> f.base) & 1)) || (f.hasIndex && ((reserved >> f.index) & 1))) continue;
    f.dispBytes = f.mod == 1 ? 1 : (f.mod == 2 || !f.hasBase) ? 4 : 0;

    target = OperandLow + random.Below(OperandHigh - OperandLow - bytes);
    if (random.Percent(25)) target &= ~(bytes - 1);
    const bool disp32 = f.dispBytes == 4;
    if (f.dispBytes == 1) f.disp = static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(random.Below(256))));
    if (disp32) f.disp = random.Percent(50) ? random.Value() : random.Next32();
    const uint32_t s = f.scale;
    const bool baseFixed = f.hasBase && ((fixed >> f.base) & 1);
    const bool indexFixed = f.hasIndex && ((fixed >> f.index) & 1);
    uint32_t vb = f.hasBase ? c.state.gpr[f.base] : 0;
    uint32_t vx = f.hasIndex ? c.state.gpr[f.index] : 0;

    if (!f.hasBase && !f.hasIndex) {
      f.disp = target;
    } else if (f.hasBase && !f.hasIndex) {
      if (!baseFixed)
        vb = target - f.disp;
      else if (disp32)
        f.disp = target - vb;
    } else if (!f.hasBase) {
      if (!indexFixed) vx = random.Value();
      f.disp = target - (vx << s);
    } else if (f.base == f.index) {
      const uint32_t m = 1 + (1u << s);
      if (baseFixed) {
        if (disp32) f.disp = target - vb * m;
      } else {
        if ((m & 1) == 0 && ((target - f.disp) & 1)) ++target;
        vb = (m & 1) ? (target - f.disp) * OddInverse(m) : ((target - f.disp) >> 1) | (random.Below(2) << 31);
      }
      vx = vb;
    } else if (!baseFixed) {
      if (!indexFixed) vx = random.Value();
      vb = target - f.disp - (vx << s);
    } else if (!indexFixed) {
      if (disp32) {
        vx = random.Value();
        f.disp = target - vb - (vx << s);
      } else {
        uint32_t low = (1u << s) - 1;
        target -= (target - f.disp - vb) & low;
        uint32_t scaled = target - f.disp - vb;
        vx = s == 0 ? scaled : (scaled >> s) | (random.Below(1u << s) << (32 - s));
      }
    } else if (disp32) {
      f.disp = target - vb - (vx << s);
    }

    if (f.hasBase && !baseFixed) Pin(f.base, vb);
    if (f.hasIndex && !indexFixed) Pin(f.index, vx);
    uint32_t formed = FormedAddress(f, c.state);
    if (formed >= OperandLow && formed <= OperandHigh - bytes) {
      if (formed != target && !(baseFixed || indexFixed)) GeneratorFault(c, "memory operand solved wrongly", formed);
      target = formed;
      break;
    }
    // The fixed registers could not reach the page with this displacement.
    if (!(baseFixed || indexFixed)) GeneratorFault(c, "memory operand outside the scratch page", formed);
    pinned &= ~((f.hasBase && !baseFixed ? 1u << f.base : 0) | (f.hasIndex && !indexFixed ? 1u << f.index : 0));
  }

  Byte((f.mod << 6) | (reg << 3) | (f.sib ? 4 : f.rm));
  if (f.sib) Byte((f.scale << 6) | (f.index << 3) | f.base);
  Immediate(f.disp, f.dispBytes);
  if (!f.sib)
    c.address = f.mod == 1   ? Address::Disp8
                : f.mod == 2 ? Address::Disp32
                : f.hasBase  ? Address::Indirect
                             : Address::Absolute;
  else
    c.address = !f.hasBase   ? Address::SibAbsolute
                : f.mod == 0 ? Address::Sib
                : f.mod == 1 ? Address::SibDisp8
                             : Address::SibDisp32;
  c.operandAddress = target;
  if (random.Percent(50)) Store(target, random.Value(), bytes);
}

uint32_t Builder::ReadE() const {
  if (c.address != Address::Register) return Load(c.operandAddress, OperandBytes());
  switch (Width()) {
    case 8: return Reg8(c.state, eRegister);
    case 16: return c.state.gpr[eRegister] & 0xFFFF;
    default: return c.state.gpr[eRegister];
  }
}

void Builder::WriteE(uint32_t value) {
  if (c.address != Address::Register) {
    Store(c.operandAddress, value, OperandBytes());
    return;
  }
  uint32_t full = Width() == 8 ? eRegister & 3 : eRegister;
  if (IsPinned(full) || full == ESP) return;
  // clang-format off
  switch (Width()) {
    case 8: SetReg8(c.state, eRegister, value); break;
    case 16: c.state.gpr[eRegister] = (c.state.gpr[eRegister] & 0xFFFF0000) | (value & 0xFFFF); break;
    default: c.state.gpr[eRegister] = value; break;
  }
  // clang-format on
}

void Builder::Store(uint32_t address, uint64_t value, uint32_t bytes) {
  if (address < DIFF_SCRATCH_BASE || address + bytes > DIFF_SCRATCH_BASE + DIFF_SCRATCH_SIZE)
    GeneratorFault(c, "store outside the scratch page", address);
  for (uint32_t i = 0; i < bytes; ++i)
    c.scratch[address - DIFF_SCRATCH_BASE + i] = static_cast<uint8_t>(value >> (8 * i));
}

uint32_t Builder::Load(uint32_t address, uint32_t bytes) const {
  if (address < DIFF_SCRATCH_BASE || address + bytes > DIFF_SCRATCH_BASE + DIFF_SCRATCH_SIZE)
    GeneratorFault(c, "load outside the scratch page", address);
  uint32_t value = 0;
  for (uint32_t i = 0; i < bytes; ++i)
    value |= static_cast<uint32_t>(c.scratch[address - DIFF_SCRATCH_BASE + i]) << (8 * i);
  return value;
}
