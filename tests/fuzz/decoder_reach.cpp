#include "tests/fuzz/decoder_reach.h"

#include "cpu/step_modrm.h"
#include "tests/fuzz/decoder_sandbox.h"

namespace {

// The widest operand an instruction names at one address: FSAVE and FRSTOR
// take 108 bytes, FXSAVE 512.
constexpr uint32_t WidestOperand = 512;
// Far transfers and INT that continue in the same step; a longer chain (a
// far jump to itself never ends) is not followed.
constexpr int ChainLimit = 8;

// Kind and op numbers of the step, as the decode table uses them.
constexpr uint32_t KindModRm = 2, KindPopModRm16 = 3, KindPopModRm32 = 4;
constexpr uint32_t KindImm8 = 5, KindInto = 26, KindConstant = 27;
constexpr uint32_t KindFarPointer16 = 11, KindFarPointer32 = 12, KindMoffs = 13;
constexpr uint32_t KindSegment = 28, KindEscape0F = 29, KindOperand16 = 30, KindAddress = 31;
constexpr uint32_t KindRepe = 32, KindRepne = 33, KindString = 34;
constexpr uint32_t KindIret16 = 35, KindIret32 = 36;
constexpr uint32_t KindEnter16 = 62, KindLeave32 = 65, KindRetf16 = 66, KindRetfImm32 = 69;
constexpr uint32_t KindXlat = 52;
constexpr uint32_t FetchGroupFirst = 40, FetchGroupLast = 43;
constexpr uint32_t OpFarFirst = 75, OpFarLast = 78, OpInterrupt = 85;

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
    switch (d.desc.kind) {
      case KindSegment:
        d.segmentOverride = true;
        d.overrideBase = SegmentBase(cpu, d.desc.arg);
        nextByte();
        break;
      case KindEscape0F: d.index |= 0x100; nextByte(); break;
      case KindOperand16: d.index = FetchImm8(d); break;
      case KindAddress: d.addressSize32 = !d.addressSize32; nextByte(); break;
      case KindRepe: d.rep = d.repe = true; nextByte(); break;
      case KindRepne: d.rep = true; d.repe = false; nextByte(); break;
      default: return true;
    }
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

  if (kind == KindModRm || kind == KindPopModRm16 || kind == KindPopModRm32) {
    DecodeModRm(cpu, d);
    if (!InCode(d.next)) return false;
    if (!RegisterForm(d) && !InScratch(d.addr, WidestOperand)) return false;
    if (desc.arg >= FetchGroupFirst && desc.arg <= FetchGroupLast) desc = GroupTable[desc.op * 8 + d.reg];
    const uint32_t opcode = d.index & 0x1FF;
    if (!RegisterForm(d) && (opcode == 0x1A3 || opcode == 0x1AB || opcode == 0x1B3 || opcode == 0x1BB)) {
      // BT BTS BTR BTC with a register bit offset: it reaches up to 256 MiB
      // either side of the operand.
      const int32_t bits = operand32 ? static_cast<int32_t>(cpu.Gpr[d.reg]) : static_cast<int16_t>(cpu.Gpr[d.reg]);
      if (!InScratch(static_cast<int64_t>(d.addr) + (bits >> 3), 4)) return false;
    }
  } else if (kind == KindMoffs) {
    const uint32_t offset = d.addressSize32 ? MemRead32(d.next) : MemRead16(d.next);
    if (!InScratch(static_cast<uint64_t>(offset) + dataBase, 4)) return false;
  } else if (kind == KindString) {
    if (!InScratch(static_cast<uint64_t>(cpu.Gpr[ESI] & mask) + dataBase, 4)) return false;
    if (!InScratch(cpu.Gpr[EDI] & mask, 4)) return false;
    // REPE/REPNE CMPS and SCAS run their whole count in one step.
    if (d.rep && (cpu.Gpr[ECX] & mask) > SandboxSlack / 8) return false;
  } else if (kind >= KindEnter16 && kind <= KindLeave32) {
    if (!InScratch(cpu.Gpr[EBP], 4)) return false;
  } else if (kind == KindXlat) {
    if (!InScratch(static_cast<uint64_t>((cpu.Gpr[EBX] + (cpu.Gpr[EAX] & 0xFF)) & mask) + dataBase, 1)) return false;
  }

  // Far transfers and INT: the step goes on at the new EIP.
  if (desc.op >= OpFarFirst && desc.op <= OpFarLast) {
    const bool is32 = desc.op == 76 || desc.op == 78;
    const bool call = desc.op <= 76;
    uint32_t target;
    if (kind == KindFarPointer16 || kind == KindFarPointer32) {
      target = ReadSized(d.next, kind == KindFarPointer32);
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
  if (desc.op == OpInterrupt) {
    if (kind != KindImm8 && kind != KindInto && kind != KindConstant) return false;
    continues = true;
    next = {d.next + (kind == KindImm8 ? 1 : 0), at.esp, at.first};
    return true;
  }
  if (kind == KindIret16 || kind == KindIret32 || (kind >= KindRetf16 && kind <= KindRetfImm32)) {
    if (!at.first) return false;
    const bool is32 = kind == KindIret32 || kind == 67 || kind == KindRetfImm32;
    const uint32_t slot = is32 ? 4 : 2;
    uint32_t release = kind >= 68 ? MemRead16(d.next) : 0;
    const uint32_t slots = kind <= KindIret32 ? 3 : 2;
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
