// Turns a row and a case number into a case: the random initial state, the
// prefixes, then the row's form.
#include <cstdio>
#include <string>
#include <vector>

#include "cpu/cpu_state.h"
#include "cpu/decode_table.h"
#include "cpu/group_table.h"
#include "tests/diff/integer/diff_states.h"
#include "tests/diff/integer/sweep_flags.h"
#include "tests/diff/integer/sweep_forms.h"

namespace {

const std::vector<const SweepRow*>& ActiveRows() {
  static const std::vector<const SweepRow*> rows = [] {
    std::vector<const SweepRow*> active;
    for (uint32_t i = 0; i < SweepRowCount; ++i)
      if (SweepRows[i].sizes != NoSize) active.push_back(&SweepRows[i]);
    return active;
  }();
  return rows;
}

bool HasModRm(Form form) {
  switch (form) {
    case Form::EG:
    case Form::E:
    case Form::EImm8:
    case Form::EImmV:
    case Form::GEImm8:
    case Form::GEImmV:
    case Form::ShiftImm8:
    case Form::Shift1:
    case Form::ShiftCl:
    case Form::DoubleShiftImm8:
    case Form::DoubleShiftCl:
    case Form::BitOffset:
    case Form::CompareExchange:
    case Form::CompareExchange8B:
    case Form::CallIndirect:
    case Form::JmpIndirect: return true;
    default: return false;
  }
}

// Store codes that write the E operand (SETcc, E8/E16/E32 with CMPXCHG, XCHG,
// XADD, MOV Ew,Sreg), and CMPXCHG8B, which stores itself.
bool WritesE(const SweepCase& c) {
  Descriptor d = DecodeTable[DecodeIndex(c.opcode, c.size16)];
  if (IsGroupDescriptor(d)) d = GroupTable[d.op * 8 + c.row->reg];
  if (d.op == Op::Cmpxchg8b) return true;
  switch (d.store) {
    case Store::EbCond:
    case Store::Eb:
    case Store::EbGb:
    case Store::Ew:
    case Store::EwGw:
    case Store::Ed:
    case Store::EdGd:
    case Store::GbEb:
    case Store::GwEw:
    case Store::GdEd:
    case Store::RvMw: return true;
    default: return false;
  }
}

// The forms whose bytes touch no memory through a ModRM, moffs or string
// address: a 0x67 prefix changes nothing for them.
bool IgnoresAddressSize(const SweepCase& c, bool memoryE) {
  switch (c.row->form) {
    case Form::Moffs:
    case Form::String:
    case Form::Xlat:
    case Form::Lea:
    case Form::Bound:
    case Form::Loop: return false;
    default: return !(HasModRm(c.row->form) && memoryE);
  }
}

void RandomState(SweepCase& c, SweepRandom& random) {
  for (uint32_t& reg : c.state.gpr) reg = random.Value();
  c.state.gpr[ESP] = StackTop;
  constexpr uint32_t Status[6] = {FlagCF, FlagPF, FlagAF, FlagZF, FlagSF, FlagOF};
  c.state.eflags = BaseEflags;
  for (uint32_t bit : Status)
    if (random.Percent(50)) c.state.eflags |= bit;
  if (random.Percent(25)) c.state.eflags |= FlagDF;
  if (random.Percent(10)) c.state.eflags |= 0x4000;  // NT: nothing but IRET reads it, so it must come through
  for (uint32_t i = 0; i < DIFF_SCRATCH_SIZE; i += 8) {
    uint64_t word = random.Next64();
    for (uint32_t k = 0; k < 8; ++k) c.scratch[i + k] = static_cast<uint8_t>(word >> (8 * k));
  }
}

// ES CS SS DS have base 0 both natively and in the interpreter (FS and GS
// point at the thread block natively and are never generated). CS cannot be
// written through.
uint8_t PickSegment(const SweepCase& c, SweepRandom& random, bool memoryE) {
  if (!random.Percent(20)) return 0;
  static constexpr uint8_t Overrides[] = {0x26, 0x2E, 0x36, 0x3E};
  const bool writes = (memoryE && WritesE(c)) || c.opcode == 0xA2 || c.opcode == 0xA3;
  for (;;) {
    uint8_t segment = Overrides[random.Below(4)];
    if (!(segment == 0x2E && writes)) return segment;
  }
}

const char* AddressName(Address address) {
  switch (address) {
    case Address::None: return nullptr;
    case Address::Register: return "register";
    case Address::Indirect: return "[base]";
    case Address::Disp8: return "[base+disp8]";
    case Address::Disp32: return "[base+disp32]";
    case Address::Absolute: return "[disp32]";
    case Address::Sib: return "[base+index*scale]";
    case Address::SibDisp8: return "[base+index*scale+disp8]";
    case Address::SibDisp32: return "[base+index*scale+disp32]";
    case Address::SibAbsolute: return "[index*scale+disp32]";
    case Address::Sib16: return "16-bit addressing";
  }
  return nullptr;
}

}  // namespace

uint32_t ActiveRowCount() { return static_cast<uint32_t>(ActiveRows().size()); }
const SweepRow& ActiveRow(uint32_t n) { return *ActiveRows()[n]; }

void GenerateCase(uint64_t seed, uint32_t index, SweepCase& out) {
  GenerateCaseForRow(ActiveRow(index % ActiveRowCount()), seed, index, out);
}

void GenerateCaseForRow(const SweepRow& row, uint64_t seed, uint32_t index, SweepCase& out) {
  out = SweepCase{};
  SweepRandom random = CaseRandom(seed, index);
  out.row = &row;
  out.seed = seed;
  out.index = index;
  out.opcode = static_cast<uint16_t>(row.opcode + random.Below(row.span));
  out.size16 = row.sizes == Size16 || (row.sizes == BothSizes && random.Percent(50));
  RandomState(out, random);

  Builder b{out, random};
  b.memoryE = row.form == Form::CompareExchange8B || (HasModRm(row.form) && random.Percent(50));
  out.segment = PickSegment(out, random, b.memoryE);
  // A 16-bit address lies in the low 64 KiB, which Linux never maps: 0x67
  // goes only where it addresses nothing (LEA, LOOP's CX, operands in
  // registers).
  if (row.form == Form::Lea || row.form == Form::Loop)
    out.address16 = random.Percent(50);
  else if (IgnoresAddressSize(out, b.memoryE))
    out.address16 = random.Percent(10);
  // REP only before the string instructions: before 0F BC and 0F BD, F3 makes
  // TZCNT and LZCNT on the CPUs that have them.
  if (row.form == Form::String && random.Percent(60)) out.rep = random.Percent(50) ? 0xF3 : 0xF2;

  if (IsControlForm(row.form))
    BuildControlForm(b);
  else
    BuildDataForm(b);
  out.flags = SweepFlagMask(row.flags, b.Width(), out.count);
}

std::string DescribeCase(const SweepCase& c) {
  char part[96];
  std::snprintf(part, sizeof part, "%s (%s%02X", c.row->name, (c.opcode & 0x100) ? "0F " : "", c.opcode & 0xFF);
  std::string text = part;
  if (c.row->reg != AnyReg) text += " /" + std::to_string(c.row->reg);
  text += c.size16 ? "), 16-bit operands" : "), 32-bit operands";
  if (const char* address = AddressName(c.address); address != nullptr) {
    text += std::string(", E ") + address;
    if (c.operandAddress != 0) {
      // The operand's initial value: the register table shows the rest of the state.
      const uint32_t width = c.row->width != 0 ? c.row->width : c.size16 ? 16 : 32;
      uint64_t value = 0;
      for (uint32_t i = 0; i < width / 8; ++i)
        value |= static_cast<uint64_t>(c.scratch[c.operandAddress - DIFF_SCRATCH_BASE + i]) << (8 * i);
      std::snprintf(part, sizeof part, " at 0x%08X holding 0x%0*llX", c.operandAddress, static_cast<int>(width / 4),
                    static_cast<unsigned long long>(value));
      text += part;
    }
  }
  if (c.count != NoCount) text += ", count " + std::to_string(c.count) + (c.countInCl ? " in CL" : "");
  return text;
}
