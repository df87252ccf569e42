#include "tests/fuzz/decoder_reach.h"

#include "cpu/group_table.h"
#include "cpu/step_modrm.h"
#include "tests/fuzz/decoder_sandbox.h"

namespace {

// The widest operand an instruction names at one address: FSAVE and FRSTOR
// take 108 bytes, FXSAVE 512.
constexpr uint32_t WidestOperand = 512;
// Far transfers and INT that continue in the same step; a longer chain (a
// far jump to itself never ends) is not followed.
constexpr int ChainLimit = 8;

uint32_t ReadSized(uint32_t address, bool is32) { return is32 ? MemRead32(address) : MemRead16(address); }

// The prefix loop of the kind stage; d.desc ends as the opcode's descriptor.
bool WalkPrefixes(const CpuState& cpu, uint32_t eip, DecodeState& d) {
  d.start = d.next = eip;
  d.addressSize32 = true;
  d.segmentOverride = false;
  d.rep = d.repe = false;
  d.overrideBase = 0;
  d.index = FetchImm8(d) | 0x200;
  for (;;) {
    if (!InCode(d.next)) return false;
    d.desc = DecodeTable[d.index];
    const auto nextByte = [&d] { d.index = (d.index & 0x300) | FetchImm8(d); };
    // clang-format off
    switch (d.desc.kind) {
      case Kind::SegmentOverride:
        d.segmentOverride = true;
        d.overrideBase = SegmentBase(cpu, d.desc.arg);
        nextByte();
        break;
      case Kind::Escape0F: d.index |= 0x100; nextByte(); break;
      case Kind::OperandSize: d.index = FetchImm8(d); break;
      case Kind::AddressSize: d.addressSize32 = !d.addressSize32; nextByte(); break;
      case Kind::Rep: d.rep = d.repe = true; nextByte(); break;
      case Kind::Repne: d.rep = true; d.repe = false; nextByte(); break;
      case Kind::Lock: nextByte(); break;
      default: return true;
    }
    // clang-format on
  }
}

struct Link {
  uint32_t eip;
  uint32_t esp;
  bool first;  // memory is as the harness last saw it (not after a far call's pushes)
};

// Checks one instruction; for one that goes on decoding, sets next.
bool CheckOne(const CpuState& cpu, const Link& at, bool& continues, Link& next) {
  continues = false;
  if (!InCode(at.eip) || !InScratch(at.esp, 4)) return false;
  DecodeState d;
  if (!WalkPrefixes(cpu, at.eip, d)) return false;
  const uint32_t kind = d.desc.kind;
  const bool operand32 = (d.index & 0x200) != 0;
  const uint32_t mask = d.addressSize32 ? 0xFFFFFFFFu : 0xFFFFu;
  const uint32_t dataBase = d.segmentOverride ? d.overrideBase : SegmentBase(cpu, SegDS);
  Descriptor desc = d.desc;
  d.mod = 3;

  if (kind == Kind::ModRm || kind == Kind::PopModRm16 || kind == Kind::PopModRm32) {
    DecodeModRm(cpu, d);
    if (!InCode(d.next)) return false;
    if (!RegisterForm(d) && !InScratch(d.addr, WidestOperand)) return false;
    if (desc.arg >= Fetch::Group && desc.arg <= Fetch::GroupOne) desc = GroupTable[desc.op * 8 + d.reg];
    const uint32_t opcode = d.index & 0x1FF;
    if (!RegisterForm(d) && (opcode == 0x1A3 || opcode == 0x1AB || opcode == 0x1B3 || opcode == 0x1BB)) {
      // BT BTS BTR BTC with a register bit offset: it reaches up to 256 MiB
      // either side of the operand.
      const int32_t bits = operand32 ? static_cast<int32_t>(cpu.Gpr[d.reg]) : static_cast<int16_t>(cpu.Gpr[d.reg]);
      if (!InScratch(static_cast<int64_t>(d.addr) + (bits >> 3), 4)) return false;
    }
  } else if (kind == Kind::Moffs) {
    const uint32_t offset = d.addressSize32 ? MemRead32(d.next) : MemRead16(d.next);
    if (!InScratch(static_cast<uint64_t>(offset) + dataBase, 4)) return false;
  } else if (kind == Kind::String) {
    if (!InScratch(static_cast<uint64_t>(cpu.Gpr[ESI] & mask) + dataBase, 4)) return false;
    if (!InScratch(cpu.Gpr[EDI] & mask, 4)) return false;
    // REPE/REPNE CMPS and SCAS run their whole count in one step.
    if (d.rep && (cpu.Gpr[ECX] & mask) > SandboxSlack / 8) return false;
  } else if (kind >= Kind::Enter16 && kind <= Kind::Leave32) {
    if (!InScratch(cpu.Gpr[EBP], 4)) return false;
  } else if (kind == Kind::Xlat) {
    if (!InScratch(static_cast<uint64_t>((cpu.Gpr[EBX] + (cpu.Gpr[EAX] & 0xFF)) & mask) + dataBase, 1)) return false;
  }

  // Far transfers and INT: the step goes on at the new EIP.
  if (desc.op >= Op::CallFar16 && desc.op <= Op::JmpFar32) {
    const bool is32 = desc.op == Op::CallFar32 || desc.op == Op::JmpFar32;
    const bool call = desc.op <= Op::CallFar32;
    uint32_t target;
    if (kind == Kind::Ap16 || kind == Kind::Ap32) {
      target = ReadSized(d.next, kind == Kind::Ap32);
    } else if (RegisterForm(d)) {
      return true;  // a far pointer in a register: the step ends there
    } else {
      if (!at.first) return false;
      target = ReadSized(d.addr, true);
    }
    continues = true;
    next = {is32 ? target : target & 0xFFFF, at.esp - (call ? (is32 ? 8 : 4) : 0), false};
    return true;
  }
  if (desc.op == Op::Int) {
    if (kind != Kind::Ib && kind != Kind::Into && kind != Kind::Int3) return false;
    continues = true;
    next = {d.next + (kind == Kind::Ib ? 1 : 0), at.esp, at.first};
    return true;
  }
  if (kind == Kind::Iret16 || kind == Kind::Iret32 || (kind >= Kind::Retf16 && kind <= Kind::RetfIw32)) {
    if (!at.first) return false;
    const bool is32 = kind == Kind::Iret32 || kind == Kind::Retf32 || kind == Kind::RetfIw32;
    const uint32_t slot = is32 ? 4 : 2;
    uint32_t release = kind >= Kind::RetfIw16 ? MemRead16(d.next) : 0;
    const uint32_t slots = kind <= Kind::Iret32 ? 3 : 2;
    continues = true;
    next = {ReadSized(at.esp, is32), at.esp + slots * slot + release, false};
    return true;
  }
  return true;
}

}  // namespace

bool StaysInSandbox(const CpuState& cpu) {
  Link at = {cpu.Eip, cpu.Gpr[ESP], true};
  for (int link = 0; link < ChainLimit; ++link) {
    bool continues;
    Link next;
    if (!CheckOne(cpu, at, continues, next)) return false;
    if (!continues) return true;
    at = next;
  }
  return false;
}
