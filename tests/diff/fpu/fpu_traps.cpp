#include "tests/diff/fpu/fpu_traps.h"

#include <cstring>

#include "tests/diff/fpu/fpu_forms.h"
#include "tests/diff/fpu/fpu_layout.h"
#include "tests/diff/fpu/fpu_operands.h"

namespace {

// clang-format off
constexpr RoundingTrap Traps[] = {
    {"fadd st0, st1", 0x3FF0000000000000, 0x3CA0020000000000, 0x3FF0000000000001},  // 1 + 2^-53 + 2^-64
    {"fadd st0, st1", 0xBFFA9CF30F7D7DF5, 0xBC9FFE8E17984555, 0xBFFA9CF30F7D7DF5},
    {"fmul st0, st3", 0x40B91ED71CB345C1, 0x40BAE3627DA6D4A5, 0x41851B8EDE5B777B},
    {"fmul m64", 0xBF953F3BE19B7E0B, 0xBF0AF8F129E9C488, 0x3EB1E8AAD7720237},
    {"fdiv st0, st1", 0x41277B22F31175E1, 0xC0F131B23BFECAC6, 0xC025D9AA4D3BFAEF},
    {"fdiv m64", 0x40A1C805F463BB1E, 0xC1043C0732C992FC, 0xBF8C1ED618EE22D7},
    {"fsqrt", 0x416848D997F5BEDF, 0x3FF0000000000000, 0x40ABE06A86A4CF01},
    {"fsqrt", 0x3F5EE7ADDFD323CF, 0x3FF0000000000000, 0x3FA63CA5D08BDE27},
};
// clang-format on

double FromBits(uint64_t bits) {
  double value;
  std::memcpy(&value, &bits, 8);
  return value;
}

}  // namespace

const std::span<const RoundingTrap> RoundingTraps(Traps);

uint32_t PrepareTrap(const RoundingTrap& trap, FpuCase& c) {
  c = {};
  for (const FpuForm& row : ArithmeticForms)
    if (std::strcmp(row.name, trap.row) == 0) c.form = &row;
  if (c.form == nullptr) return 0;
  c.controlWord = DoublePrecisionControlWord;
  for (double& value : c.stack) value = 1.0;
  c.stack[0] = FromBits(trap.st0);
  if (c.form->mem == MemKind::Real64)
    std::memcpy(c.memory, &trap.operand, 8);
  else
    c.stack[c.form->stackIn - 1] = FromBits(trap.operand);
  uint32_t end = WriteSequence(*c.form);
  PrepareData(c);
  return end;
}

uint64_t StoredResult(const uint8_t* data) {
  uint64_t stored;
  std::memcpy(&stored, data + (FpuStackOutSlots - FpuDataBase), 8);
  return stored;
}
