// The instruction step: decodes one guest instruction through the
// DecodeTable and runs its four stages (kind, fetch, op, store). An
// instruction without prefixes takes one jump, to the handler of its
// descriptor (cpu/step_handlers.h), whose stages are compiled for that
// descriptor; prefixed ones take the stages with the descriptor read at run
// time.
#include "cpu/step.h"

#include <array>
#include <cstddef>
#include <utility>

#include "cpu/far_transfer.h"
#include "cpu/lazy_flags.h"
#include "cpu/lazy_flags_rows.h"
#include "cpu/ops_arith.h"
#include "cpu/ops_bits.h"
#include "cpu/ops_control.h"
#include "cpu/ops_data.h"
#include "cpu/ops_decimal.h"
#include "cpu/ops_exchange.h"
#include "cpu/ops_multiply.h"
#include "cpu/ops_processor.h"
#include "cpu/ops_shift.h"
#include "cpu/ops_string.h"
#include "cpu/ops_system.h"
#include "cpu/service_trap.h"
#include "cpu/stack.h"
#include "cpu/step_conditions.h"
#include "cpu/step_decode.h"
#include "cpu/step_fetch.h"
#include "cpu/step_handlers.h"
#include "cpu/step_lock.h"
#include "cpu/step_modrm.h"
#include "cpu/step_store.h"
#include "fpu/fpu_escape.h"

namespace {

// Far transfers, INT and IRET with IF clear go on with the instruction at the
// new EIP within the same call; everything else returns: Next is the common
// end, which also hands back the new EIP in a register.
enum class After { Return, DecodeNext, Next };

// Prefixes replace the low byte of the index and keep its 0x100/0x200 bits.
inline void NextOpcodeByte(DecodeState& d) { d.index = (d.index & 0x300) | FetchImm8(d); }

// The rare instructions are kept out of line, so that their code does not
// crowd the registers and the layout of the common ones around them.
[[gnu::noinline, gnu::cold]] void ProcessorInstruction(CpuState& cpu, const DecodeState& d) {
  if (d.desc.kind == Kind::Cpuid)
    AnswerCpuid(cpu);
  else
    Rdtsc(cpu);
}

// INT3 (either form), INTO and INT1 are the vectors user code may raise; a
// breakpoint is reported at its last byte, past which Windows backs EIP up
// by one. Any other INT n is a general protection fault at the instruction.
[[gnu::cold]] inline After SoftwareInterrupt(CpuState& cpu, const DecodeState& d) {
  const bool icebp = d.desc.kind == Kind::Int3 && d.A == VectorDebug;
  if (d.A == VectorBreakpoint)
    RaiseException(cpu, d.next - 1, VectorBreakpoint);
  else if (d.A == VectorOverflow || icebp)
    RaiseException(cpu, d.next, d.A);
  else
    RaiseException(cpu, d.start, VectorGeneralProtection, d.A * 8 + 2);
  return After::Return;
}

// LOCK asks for nothing more than that it may stand before what follows.
[[gnu::noinline, gnu::cold]] bool LockMayStand(const DecodeState& d) {
  return TakesLock(LookAhead(d.next, d.index & 0x300));
}

// CMPXCHG, XADD, CMPXCHG8B to the end of the instruction.
template <Op::Code Operation>
[[gnu::noinline]] After ExchangeInstruction(CpuState& cpu, DecodeState& d) {
  if (!ExchangeOp<Operation>(cpu, d)) return After::Return;
  StoreResult(cpu, d, d.desc);
  EndInstruction(cpu, d.next);
  return After::Return;
}

// String and the kinds after it: instructions that the kind stage carries out
// completely.
template <typename D>
[[gnu::always_inline]] inline After RunCompleteInstruction(CpuState& cpu, DecodeState& d, D desc) {
  switch (desc.kind) {
    case Kind::Iret16:
    case Kind::Iret32:
      EndInstruction(cpu, d.next);
      InterruptReturn(cpu, desc.kind == Kind::Iret32);
      // With interrupts enabled the return ends the call, so a driver sees
      // where it landed; with IF clear it runs on like a far return.
      return (cpu.Eflags & FlagIF) != 0 ? After::Return : After::DecodeNext;
    case Kind::Retf16:
    case Kind::Retf32:
      EndInstruction(cpu, d.next);
      FarReturn(cpu, desc.kind == Kind::Retf32, 0);
      return After::DecodeNext;
    case Kind::RetfIw16:
    case Kind::RetfIw32: {
      const uint32_t release = FetchImm16(d);
      EndInstruction(cpu, d.next);
      FarReturn(cpu, desc.kind == Kind::RetfIw32, release);
      return After::DecodeNext;
    }
    case Kind::Hlt:
      EndInstruction(cpu, d.next);
      EnterHalt(cpu);
      return After::Return;
    case Kind::Nop:
    case Kind::Wait:
    case Kind::Clts: break;

    case Kind::Enter16:
    case Kind::Enter32:
      d.A = FetchImm16(d);  // frame size
      d.B = FetchImm8(d);   // nesting level
      EnterFrame(cpu, d, desc.kind == Kind::Enter32);
      break;
    case Kind::Leave16:
    case Kind::Leave32: LeaveFrame(cpu, desc.kind == Kind::Leave32); break;
    case Kind::String:  // string instructions end on their own: a REP chunk resumes at the first prefix
      StringInstruction(cpu, d);
      return After::Return;
    case Kind::Daa:
    case Kind::Das:
    case Kind::Aaa:
    case Kind::Aas: DecimalAdjust(cpu, desc.kind); break;
    case Kind::Pusha16:
    case Kind::Pusha32:
    case Kind::Popa16:
    case Kind::Popa32:
    case Kind::PopSreg16:
    case Kind::PopSreg32:
    case Kind::Cbw:
    case Kind::Cwde:
    case Kind::Cwd:
    case Kind::Cdq:
    case Kind::Salc:
    case Kind::Xlat:
    case Kind::Cli:
    case Kind::Sti:
    case Kind::Stc:
    case Kind::Clc:
    case Kind::Cmc:
    case Kind::Cld:
    case Kind::Std: DataInstruction(cpu, d); break;
    case Kind::Cpuid: ProcessorInstruction(cpu, d); break;
    case Kind::Rdtsc: ProcessorInstruction(cpu, d); break;
    default: break;
  }
  EndInstruction(cpu, d.next);
  return After::Return;
}

// An instruction the processor does not define, or LOCK before one that may
// not take it: nothing has changed, and the exception is raised at the
// instruction's first prefix.
// Takes the values it needs, not the decode state, whose address would keep
// the state of the handlers that call it in memory.
[[gnu::cold, gnu::noinline]] After InvalidOpcodeAt(CpuState& cpu, uint32_t start) {
  RaiseException(cpu, start, VectorInvalidOpcode);
  return After::Return;
}
[[gnu::always_inline]] inline After InvalidOpcode(CpuState& cpu, const DecodeState& d) {
  return InvalidOpcodeAt(cpu, d.start);
}

// A group member the processor does not define. POP Ev pops before its
// address is formed, so its undefined members have popped too: the pop is
// taken back, which leaves the stack as it was, since a pop writes nothing.
// (Looking at the member before the pop cost the hot path of every ModRM
// instruction a few percent.)
[[gnu::cold, gnu::noinline]] After UndefinedMember(CpuState& cpu, uint32_t index, uint32_t start) {
  const uint32_t kind = DecodeTable[index].kind;
  if (kind == Kind::PopModRm16 || kind == Kind::PopModRm32)
    cpu.Gpr[ESP] = MoveStackPointer(cpu, kind == Kind::PopModRm32 ? -4u : -2u);
  return InvalidOpcodeAt(cpu, start);
}

// An ALU op to the end of its instruction. The op always records, and its
// kind is known here, so the end builds that kind's flags without the jump
// on the recorded kind that other instructions take. ALU ops are most of the
// instructions that leave flags to build, and each having its own store and
// flag code predicts far better than one shared jump.
template <Op::Code Operation, typename D>
[[gnu::always_inline]] inline After ArithmeticInstruction(CpuState& cpu, DecodeState& d, D desc, uint32_t& next) {
  LazyFlagsRecord flags;
  ArithmeticOp<Operation>(cpu, d, flags);
  StoreResult(cpu, d, desc);
  cpu.Eip = d.next;
  BuildFlagsOfKind<ArithmeticKind<Operation>>(cpu, flags);
  next = d.next;
  return After::Next;
}

// FCMOVcc and the FCOMI family, the x87 forms that use EFLAGS. An
// instruction starts with nothing pending, so EFLAGS holds the status flags
// as the conditions read them, and the compare may write them in place.
// False for the other forms the FPU hands back, the undefined ones.
[[gnu::noinline]] bool FpuWithEflags(CpuState& cpu, uint32_t escape, uint32_t modrm) {
  if (FpuFormUndefined(escape, modrm)) return false;
  if (FpuComparesIntoEflags(modrm)) {
    // C0, C2 and C3 go to CF, PF and ZF as SAHF takes them from the status
    // word's high byte; OF, SF and AF are cleared.
    cpu.Eflags = (cpu.Eflags & ~StatusFlags) | (FpuCompareForEflags(cpu.Fpu, escape, modrm) >> 8);
    return true;
  }
  bool holds;
  // clang-format off
  switch (FpuMoveCondition(escape, modrm)) {
    case 0x2: holds = EvaluateCondition<Op::CondB>(cpu); break;
    case 0x3: holds = EvaluateCondition<Op::CondAe>(cpu); break;
    case 0x4: holds = EvaluateCondition<Op::CondE>(cpu); break;
    case 0x5: holds = EvaluateCondition<Op::CondNe>(cpu); break;
    case 0x6: holds = EvaluateCondition<Op::CondBe>(cpu); break;
    case 0x7: holds = EvaluateCondition<Op::CondA>(cpu); break;
    case 0xA: holds = EvaluateCondition<Op::CondP>(cpu); break;
    default: holds = EvaluateCondition<Op::CondNp>(cpu); break;  // 0xB
  }
  // clang-format on
  if (holds) FpuConditionalMove(cpu.Fpu, modrm);
  return true;
}

// Only condition ops reach the stores that read `cond`; gcc cannot follow
// that through the table and, depending on how it inlines the cold paths,
// warns that it may be unset. Writing it for every instruction would cost.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

// The ops that reach the common end with flags recorded but not built: the
// shifts and rotates, and the multiplies and divides (which mark CF and OF as
// written); the ALU ops and the exchanges build their own.
constexpr bool MayLeaveFlagsPending(uint32_t op) {
  return (op >= Op::Shl8 && op <= Op::Rcr32) || op == Op::ImulReg16 || op == Op::ImulReg32 ||
         (op >= Op::Aam && op <= Op::Idiv32) || (op >= Op::Shld16 && op <= Op::Shrd32);
}

// The op stage, then the store stage and the end: one jump to the operation,
// whose family function is chosen at compile time, or none where the step
// knows the descriptor.
template <typename D>
[[gnu::always_inline]] inline After RunOperation(CpuState& cpu, DecodeState& d, D desc, uint32_t& result,
                                                 uint32_t& next) {
  // Op None (the fetch and store stages do all the work) is over a third of
  // all instructions; it skips the table jump.
  // clang-format off
  if (desc.op != Op::None) switch (desc.op) {
    // ALU two-operand forms, INC, DEC, TEST and NEG, each to its own end.
    case Op::Add8: return ArithmeticInstruction<Op::Add8>(cpu, d, desc, next);
    case Op::Add16: return ArithmeticInstruction<Op::Add16>(cpu, d, desc, next);
    case Op::Add32: return ArithmeticInstruction<Op::Add32>(cpu, d, desc, next);
    case Op::Or8: return ArithmeticInstruction<Op::Or8>(cpu, d, desc, next);
    case Op::Or16: return ArithmeticInstruction<Op::Or16>(cpu, d, desc, next);
    case Op::Or32: return ArithmeticInstruction<Op::Or32>(cpu, d, desc, next);
    case Op::Adc8: return ArithmeticInstruction<Op::Adc8>(cpu, d, desc, next);
    case Op::Adc16: return ArithmeticInstruction<Op::Adc16>(cpu, d, desc, next);
    case Op::Adc32: return ArithmeticInstruction<Op::Adc32>(cpu, d, desc, next);
    case Op::Sbb8: return ArithmeticInstruction<Op::Sbb8>(cpu, d, desc, next);
    case Op::Sbb16: return ArithmeticInstruction<Op::Sbb16>(cpu, d, desc, next);
    case Op::Sbb32: return ArithmeticInstruction<Op::Sbb32>(cpu, d, desc, next);
    case Op::And8: return ArithmeticInstruction<Op::And8>(cpu, d, desc, next);
    case Op::And16: return ArithmeticInstruction<Op::And16>(cpu, d, desc, next);
    case Op::And32: return ArithmeticInstruction<Op::And32>(cpu, d, desc, next);
    case Op::Sub8: return ArithmeticInstruction<Op::Sub8>(cpu, d, desc, next);
    case Op::Sub16: return ArithmeticInstruction<Op::Sub16>(cpu, d, desc, next);
    case Op::Sub32: return ArithmeticInstruction<Op::Sub32>(cpu, d, desc, next);
    case Op::Xor8: return ArithmeticInstruction<Op::Xor8>(cpu, d, desc, next);
    case Op::Xor16: return ArithmeticInstruction<Op::Xor16>(cpu, d, desc, next);
    case Op::Xor32: return ArithmeticInstruction<Op::Xor32>(cpu, d, desc, next);
    case Op::Cmp8: return ArithmeticInstruction<Op::Cmp8>(cpu, d, desc, next);
    case Op::Cmp16: return ArithmeticInstruction<Op::Cmp16>(cpu, d, desc, next);
    case Op::Cmp32: return ArithmeticInstruction<Op::Cmp32>(cpu, d, desc, next);
    case Op::Inc8: return ArithmeticInstruction<Op::Inc8>(cpu, d, desc, next);
    case Op::Inc16: return ArithmeticInstruction<Op::Inc16>(cpu, d, desc, next);
    case Op::Inc32: return ArithmeticInstruction<Op::Inc32>(cpu, d, desc, next);
    case Op::Dec8: return ArithmeticInstruction<Op::Dec8>(cpu, d, desc, next);
    case Op::Dec16: return ArithmeticInstruction<Op::Dec16>(cpu, d, desc, next);
    case Op::Dec32: return ArithmeticInstruction<Op::Dec32>(cpu, d, desc, next);
    case Op::Test8: return ArithmeticInstruction<Op::Test8>(cpu, d, desc, next);
    case Op::Test16: return ArithmeticInstruction<Op::Test16>(cpu, d, desc, next);
    case Op::Test32: return ArithmeticInstruction<Op::Test32>(cpu, d, desc, next);
    case Op::Neg8: return ArithmeticInstruction<Op::Neg8>(cpu, d, desc, next);
    case Op::Neg16: return ArithmeticInstruction<Op::Neg16>(cpu, d, desc, next);
    case Op::Neg32: return ArithmeticInstruction<Op::Neg32>(cpu, d, desc, next);
    case Op::Not: {
      LazyFlagsRecord none;  // NOT records no flags
      ArithmeticOp<Op::Not>(cpu, d, none);
      break;
    }

    // Shifts and rotates; SHLD, SHRD.
    case Op::Shl8: ShiftOp<Op::Shl8>(cpu, d); break;
    case Op::Shl16: ShiftOp<Op::Shl16>(cpu, d); break;
    case Op::Shl32: ShiftOp<Op::Shl32>(cpu, d); break;
    case Op::Shr8: ShiftOp<Op::Shr8>(cpu, d); break;
    case Op::Shr16: ShiftOp<Op::Shr16>(cpu, d); break;
    case Op::Shr32: ShiftOp<Op::Shr32>(cpu, d); break;
    case Op::Sar8: ShiftOp<Op::Sar8>(cpu, d); break;
    case Op::Sar16: ShiftOp<Op::Sar16>(cpu, d); break;
    case Op::Sar32: ShiftOp<Op::Sar32>(cpu, d); break;
    case Op::Rol8: ShiftOp<Op::Rol8>(cpu, d); break;
    case Op::Rol16: ShiftOp<Op::Rol16>(cpu, d); break;
    case Op::Rol32: ShiftOp<Op::Rol32>(cpu, d); break;
    case Op::Ror8: ShiftOp<Op::Ror8>(cpu, d); break;
    case Op::Ror16: ShiftOp<Op::Ror16>(cpu, d); break;
    case Op::Ror32: ShiftOp<Op::Ror32>(cpu, d); break;
    case Op::Rcl8: ShiftOp<Op::Rcl8>(cpu, d); break;
    case Op::Rcl16: ShiftOp<Op::Rcl16>(cpu, d); break;
    case Op::Rcl32: ShiftOp<Op::Rcl32>(cpu, d); break;
    case Op::Rcr8: ShiftOp<Op::Rcr8>(cpu, d); break;
    case Op::Rcr16: ShiftOp<Op::Rcr16>(cpu, d); break;
    case Op::Rcr32: ShiftOp<Op::Rcr32>(cpu, d); break;
    case Op::Shld16: ShiftOp<Op::Shld16>(cpu, d); break;
    case Op::Shld32: ShiftOp<Op::Shld32>(cpu, d); break;
    case Op::Shrd16: ShiftOp<Op::Shrd16>(cpu, d); break;
    case Op::Shrd32: ShiftOp<Op::Shrd32>(cpu, d); break;

    // IMUL with a register destination; AAM, AAD; MUL, IMUL, DIV, IDIV.
    case Op::ImulReg16: if (!MultiplyDivideOp<Op::ImulReg16>(cpu, d)) return After::Return; break;
    case Op::ImulReg32: if (!MultiplyDivideOp<Op::ImulReg32>(cpu, d)) return After::Return; break;
    case Op::Aam: if (!MultiplyDivideOp<Op::Aam>(cpu, d)) return After::Return; break;
    case Op::Aad: if (!MultiplyDivideOp<Op::Aad>(cpu, d)) return After::Return; break;
    case Op::Mul8: if (!MultiplyDivideOp<Op::Mul8>(cpu, d)) return After::Return; break;
    case Op::Mul16: if (!MultiplyDivideOp<Op::Mul16>(cpu, d)) return After::Return; break;
    case Op::Mul32: if (!MultiplyDivideOp<Op::Mul32>(cpu, d)) return After::Return; break;
    case Op::Imul8: if (!MultiplyDivideOp<Op::Imul8>(cpu, d)) return After::Return; break;
    case Op::Imul16: if (!MultiplyDivideOp<Op::Imul16>(cpu, d)) return After::Return; break;
    case Op::Imul32: if (!MultiplyDivideOp<Op::Imul32>(cpu, d)) return After::Return; break;
    case Op::Div8: if (!MultiplyDivideOp<Op::Div8>(cpu, d)) return After::Return; break;
    case Op::Div16: if (!MultiplyDivideOp<Op::Div16>(cpu, d)) return After::Return; break;
    case Op::Div32: if (!MultiplyDivideOp<Op::Div32>(cpu, d)) return After::Return; break;
    case Op::Idiv8: if (!MultiplyDivideOp<Op::Idiv8>(cpu, d)) return After::Return; break;
    case Op::Idiv16: if (!MultiplyDivideOp<Op::Idiv16>(cpu, d)) return After::Return; break;
    case Op::Idiv32: if (!MultiplyDivideOp<Op::Idiv32>(cpu, d)) return After::Return; break;

    // XCHG with the accumulator; BOUND; MOV moffs (addr formed by the Moffs
    // kind); LDS LES LFS LGS LSS (the SregGw and SregGd stores do the loads);
    // IN and OUT.
    case Op::XchgAccumulator16: case Op::XchgAccumulator32: case Op::Bound16: case Op::Bound32:
    case Op::MovMoffs8Al: case Op::MovAlMoffs8: case Op::MovMoffs16Ax: case Op::MovAxMoffs16:
    case Op::MovMoffs32Eax: case Op::MovEaxMoffs32:
    case Op::Lds: case Op::Les: case Op::Lfs: case Op::Lgs: case Op::Lss:
    case Op::In8: case Op::In16: case Op::In32: case Op::Out8: case Op::Out16: case Op::Out32:
      if (!DataOp(cpu, d)) return After::Return;
      break;

    // Near CALL. The push comes first, so that a push into the stack guard
    // is reported at the CALL itself rather than at the next instruction.
    case Op::CallNear16:  // only the low half of the return address
      Push16(cpu, d.next & 0xFFFF);
      cpu.Eip = d.next;
      break;
    case Op::CallNear32:
      Push32(cpu, d.next);
      cpu.Eip = d.next;
      break;
    case Op::CallFar16:
    case Op::CallFar32:
    case Op::JmpFar16:
    case Op::JmpFar32:
    {
      const bool is32 = desc.op == Op::CallFar32 || desc.op == Op::JmpFar32;
      EndInstruction(cpu, d.next);  // FarCall pushes the EIP it finds
      if (desc.op <= Op::CallFar32)
        FarCall(cpu, is32, d.A);
      else
        FarJump(cpu, is32, d.A);  // the selector in B is not used
      return After::DecodeNext;
    }

    case Op::Int: return SoftwareInterrupt(cpu, d);  // INT n, INT3, INTO with OF

    // LOOP LOOPE LOOPNE JCXZ: their stores EipRel16/EipRel32 jump
    // unconditionally, so a branch not taken ends before the store stage (an
    // A of 0 would still cut EIP to 16 bits under 0x66).
    case Op::Loop: case Op::Loope: case Op::Loopne: case Op::Jcxz:
      if (!LoopOp(cpu, d)) return After::Return;
      break;

    case Op::ReturnImmediate:  // FE /7 iw: a private form that hands its immediate to the caller
      result = d.A;
      break;

    // Conditions O NO B AE E NE BE A S NS P NP L GE LE G.
    case Op::CondO: d.cond = EvaluateCondition<Op::CondO>(cpu); break;
    case Op::CondNo: d.cond = EvaluateCondition<Op::CondNo>(cpu); break;
    case Op::CondB: d.cond = EvaluateCondition<Op::CondB>(cpu); break;
    case Op::CondAe: d.cond = EvaluateCondition<Op::CondAe>(cpu); break;
    case Op::CondE: d.cond = EvaluateCondition<Op::CondE>(cpu); break;
    case Op::CondNe: d.cond = EvaluateCondition<Op::CondNe>(cpu); break;
    case Op::CondBe: d.cond = EvaluateCondition<Op::CondBe>(cpu); break;
    case Op::CondA: d.cond = EvaluateCondition<Op::CondA>(cpu); break;
    case Op::CondS: d.cond = EvaluateCondition<Op::CondS>(cpu); break;
    case Op::CondNs: d.cond = EvaluateCondition<Op::CondNs>(cpu); break;
    case Op::CondP: d.cond = EvaluateCondition<Op::CondP>(cpu); break;
    case Op::CondNp: d.cond = EvaluateCondition<Op::CondNp>(cpu); break;
    case Op::CondL: d.cond = EvaluateCondition<Op::CondL>(cpu); break;
    case Op::CondGe: d.cond = EvaluateCondition<Op::CondGe>(cpu); break;
    case Op::CondLe: d.cond = EvaluateCondition<Op::CondLe>(cpu); break;
    case Op::CondG: d.cond = EvaluateCondition<Op::CondG>(cpu); break;

    // System groups 0F 00 / 0F 01; MOV to and from CRn and DRn; LAR LSL ARPL.
    case Op::System0F00_16: case Op::System0F00_32: case Op::System0F01_16: case Op::System0F01_32:
    case Op::MovCrR32: case Op::MovR32Cr: case Op::MovDrR32: case Op::MovR32Dr:
    case Op::Lar: case Op::Lsl: case Op::Arpl:
      if (!SystemOp(cpu, d)) return After::Return;
      break;
    // BT BTS BTR BTC 16, 32; BSF BSR 16, 32; BSWAP.
    case Op::Bt16: case Op::Bts16: case Op::Btr16: case Op::Btc16:
    case Op::Bt32: case Op::Bts32: case Op::Btr32: case Op::Btc32:
    case Op::Bsf16: case Op::Bsr16: case Op::Bsf32: case Op::Bsr32:
    case Op::Bswap:
      if (!BitOp(cpu, d)) return After::Return;
      break;

    // CMPXCHG, XADD, CMPXCHG8B.
    case Op::Cmpxchg8: return ExchangeInstruction<Op::Cmpxchg8>(cpu, d);
    case Op::Cmpxchg16: return ExchangeInstruction<Op::Cmpxchg16>(cpu, d);
    case Op::Cmpxchg32: return ExchangeInstruction<Op::Cmpxchg32>(cpu, d);
    case Op::Xadd8: return ExchangeInstruction<Op::Xadd8>(cpu, d);
    case Op::Xadd16: return ExchangeInstruction<Op::Xadd16>(cpu, d);
    case Op::Xadd32: return ExchangeInstruction<Op::Xadd32>(cpu, d);
    case Op::Cmpxchg8b: return ExchangeInstruction<Op::Cmpxchg8b>(cpu, d);

    case Op::InvalidOpcode: return UndefinedMember(cpu, d.index, d.start);

    // FpuEscape never comes here: the kind stage hands it to the FPU.
    case Op::ServiceTrap:  // EIP is set after the dispatcher, overriding it
      ServiceTrapHandler(cpu, d.A);
      EndInstruction(cpu, d.next);
      return After::Return;

    case 58: case 59: case 60: case 61: case 62: case 63: case 64: case 65: case 66:
      break;  // numbers that name no op; no descriptor uses them
    // Ops come from the constant tables and never exceed InvalidOpcode, so
    // the switch needs no range check ahead of its jump.
    default: __builtin_unreachable();
  }
  // clang-format on

  StoreResult(cpu, d, desc);
  cpu.Eip = d.next;
  // Where the op is known, only those that may leave flags pending build
  // them: every instruction starts with nothing pending.
  if constexpr (!IsKnownDescriptor<D>)
    BuildPendingFlags(cpu);
  else if constexpr (MayLeaveFlagsPending(D::op))
    BuildPendingFlags(cpu);
  next = d.next;
  return After::Next;
}


// Makes a value's read happen, as the processor's does, even where its
// result is not used.
inline void KeepRead(uint32_t value) {
  volatile uint32_t kept = value;
  (void)kept;
}

// A ModRM instruction's operands and the rest of it, for the descriptor in
// force (a group's member).
template <typename D>
[[gnu::always_inline]] inline After RunModRmOperands(CpuState& cpu, DecodeState& d, D desc, uint32_t& result,
                                                     uint32_t& next) {
  d.desc = desc;
  if (!FetchOperands(cpu, d, desc)) return InvalidOpcode(cpu, d);  // a register where only memory may stand
  // CMOVcc reads its source whatever the condition, so an unreadable one
  // faults even when nothing moves; compiled for its descriptor, the read
  // would otherwise move under the condition.
  if (desc.store == Store::GdIfCond || desc.store == Store::GwIfCond) KeepRead(d.A);
  return RunOperation(cpu, d, desc, result, next);
}

// The member of a group that ModRM.reg `Reg` selects, known where the
// group's descriptor is.
template <uint32_t Reg, typename D>
constexpr auto GroupMember(D) {
  return KnownDescriptor<PackDescriptor(GroupTable[D::op * 8 + Reg])>{};
}

// An x87 escape, once its ModRM byte is decoded: escapes fetch nothing,
// store nothing and record no flags (FCOMI and its kin write EFLAGS
// outright), so they go to the FPU straight from there. The normal end suits
// them because FpuEscape never replaces Step; an FPU exception that did
// would have to end as HLT and the service trap do.
[[gnu::always_inline]] inline After RunFpuEscape(CpuState& cpu, DecodeState& d, uint32_t escape, uint32_t& next) {
  const uint32_t address = RegisterForm(d) ? FpuRegisterOperand(cpu) : d.addr;
  if (!FpuEscape(cpu.Fpu, escape, d.modrm, address) && !FpuWithEflags(cpu, escape, d.modrm))
    [[unlikely]] return InvalidOpcode(cpu, d);
  cpu.Eip = d.next;
  next = d.next;
  return After::Next;
}

// A ModRM instruction of a known descriptor once its ModRM byte is decoded.
// A group's members are chosen by one jump on ModRM.reg, each compiled for
// its own descriptor.
template <typename D>
[[gnu::always_inline]] inline After RunModRm(CpuState& cpu, DecodeState& d, D desc, uint32_t& result,
                                             uint32_t& next) {
  static_assert(IsKnownDescriptor<D>);
  if constexpr (D::op == Op::FpuEscape) {
    return RunFpuEscape(cpu, d, desc.store, next);
  } else if constexpr (D::arg < Fetch::Group) {
    return RunModRmOperands(cpu, d, desc, result, next);
  } else {
    FetchGroupOperand(cpu, d, desc.arg);
    // clang-format off
    switch (d.reg) {
      case 0: return RunModRmOperands(cpu, d, GroupMember<0>(desc), result, next);
      case 1: return RunModRmOperands(cpu, d, GroupMember<1>(desc), result, next);
      case 2: return RunModRmOperands(cpu, d, GroupMember<2>(desc), result, next);
      case 3: return RunModRmOperands(cpu, d, GroupMember<3>(desc), result, next);
      case 4: return RunModRmOperands(cpu, d, GroupMember<4>(desc), result, next);
      case 5: return RunModRmOperands(cpu, d, GroupMember<5>(desc), result, next);
      case 6: return RunModRmOperands(cpu, d, GroupMember<6>(desc), result, next);
      default: return RunModRmOperands(cpu, d, GroupMember<7>(desc), result, next);
    }
    // clang-format on
  }
}

After RunPrefixed(CpuState& cpu, uint32_t eip, uint32_t& result);

// What the kind stage leaves to the stages after it.
enum class KindEnd { Operation, ModRm, Done };

// The kind stage: the operands that the kind itself fetches. Done when it
// has carried out the whole instruction, which then ended as `how` says.
template <typename D>
[[gnu::always_inline]] inline KindEnd RunKind(CpuState& cpu, DecodeState& d, D desc, uint32_t& result, After& how) {
  // The two commonest kinds, ModRM forms and short jumps, are tested ahead
  // of the switch: a conditional branch predicts far better than the table
  // jump that every instruction would otherwise take here (where the step
  // knows the kind, neither costs anything).
  if (desc.kind == Kind::ModRm) return KindEnd::ModRm;
  if (desc.kind == Kind::Jb) {
    d.A = SignExtend8(FetchImm8(d));
    return KindEnd::Operation;
  }
  // clang-format off
  switch (desc.kind) {
    case Kind::Undefined: how = InvalidOpcode(cpu, d); return KindEnd::Done;
    case Kind::PopModRm16: d.A = Pop16(cpu); return KindEnd::ModRm;  // POP Ev: the address is formed after the pop
    case Kind::PopModRm32: d.A = Pop32(cpu); return KindEnd::ModRm;
    case Kind::Ib: d.A = FetchImm8(d); break;
    case Kind::Iw: d.A = FetchImm16(d); break;
    case Kind::Id: d.A = FetchImm32(d); break;
    case Kind::Jw: d.A = SignExtend16(FetchImm16(d)); break;
    case Kind::Jd: d.A = FetchImm32(d); break;
    case Kind::Ap16: d.A = FetchImm16(d); d.B = FetchImm16(d); break;
    case Kind::Ap32: d.A = FetchImm32(d); d.B = FetchImm16(d); break;
    case Kind::Moffs: {  // a bare displacement of the address size, DS by default
      d.ea = d.addressSize32 ? FetchImm32(d) : FetchImm16(d);
      d.addr = d.ea + (d.segmentOverride ? d.overrideBase : SegmentBase(cpu, SegDS));
      break;
    }
    case Kind::Reg8: d.A = GetReg8(cpu, desc.arg); break;
    case Kind::Reg16: d.A = GetReg16(cpu, desc.arg); break;
    case Kind::Reg32: d.A = cpu.Gpr[desc.arg]; break;
    case Kind::AlIb: d.B = FetchImm8(d); d.A = GetReg8(cpu, desc.arg); break;
    case Kind::AxIw: d.B = FetchImm16(d); d.A = GetReg16(cpu, desc.arg); break;
    case Kind::EaxId: d.B = FetchImm32(d); d.A = cpu.Gpr[desc.arg]; break;
    case Kind::Pop16: d.A = Pop16(cpu); break;
    case Kind::Pop32: d.A = Pop32(cpu); break;
    case Kind::Sreg: d.A = 0; break;  // PUSH sreg: selectors are not kept
    case Kind::Eflags: d.A = BuildEflags(cpu); break;
    case Kind::Into:  // INTO does nothing unless OF is set
      if (GetOverflowFlag(cpu) == 0) {
        EndInstruction(cpu, d.next);
        how = After::Return;
        return KindEnd::Done;
      }
      d.A = 4;
      break;
    case Kind::Int3: d.A = desc.arg; break;
    // Prefixes: the step compiled for one descriptor meets them only as the
    // first byte, and hands the whole instruction to the prefixed path.
    case Kind::SegmentOverride: case Kind::Escape0F: case Kind::OperandSize: case Kind::AddressSize:
    case Kind::Rep: case Kind::Repne: case Kind::Lock:
      how = RunPrefixed(cpu, d.start, result);
      return KindEnd::Done;
    default: how = RunCompleteInstruction(cpu, d, desc); return KindEnd::Done;
  }
  // clang-format on
  return KindEnd::Operation;
}

// The stages for the instruction's descriptor after its prefixes, known
// where the step is compiled or read when it runs. Each stage appears once
// in the code for a descriptor read at run time.
template <typename D>
[[gnu::always_inline]] inline After RunStages(CpuState& cpu, DecodeState& d, D desc, uint32_t& result,
                                              uint32_t& next) {
  d.desc = desc;
  After how = After::Return;
  const KindEnd end = RunKind(cpu, d, desc, result, how);
  if (end == KindEnd::Done) {
    next = cpu.Eip;  // every end sets EIP
    return how;
  }
  if constexpr (IsKnownDescriptor<D>) {
    if (end == KindEnd::ModRm) {
      DecodeModRm(cpu, d);
      return RunModRm(cpu, d, desc, result, next);
    }
    return RunOperation(cpu, d, desc, result, next);
  } else {
    Descriptor in = desc;
    if (end == KindEnd::ModRm) {
      DecodeModRm(cpu, d);
      if (desc.op == Op::FpuEscape) return RunFpuEscape(cpu, d, desc.store, next);
      if (!FetchOperands(cpu, d)) return InvalidOpcode(cpu, d);  // the generic fetch, group members included
      in = d.desc;
    }
    return RunOperation(cpu, d, in, result, next);
  }
}

// Instruction start, the fetch pointer at `fetch`. Only the prefix state is
// set here: every other field is written by the stage that owns it before
// anything reads it.
[[gnu::always_inline]] inline void StartDecode(DecodeState& d, uint32_t start, uint32_t fetch) {
  d.start = start;
  d.next = fetch;
  d.addressSize32 = true;
  d.segmentOverride = false;
  d.rep = false;
  d.repe = false;
}

// An instruction with prefixes (or any instruction): the prefixes set the
// decode state, and the stages run for the descriptor they lead to. Every
// end but the common one sets EIP itself; the common one does too, so the
// caller takes the next EIP from there.
[[gnu::noinline]] After RunPrefixed(CpuState& cpu, uint32_t eip, uint32_t& result) {
  DecodeState d;
  StartDecode(d, eip, eip);
  d.index = FetchImm8(d) | 0x200;
  uint32_t next;
  for (;;) {
    const Descriptor desc = DecodeTable[d.index];
    // clang-format off
    switch (desc.kind) {
      case Kind::SegmentOverride:
        d.segmentOverride = true;
        d.overrideBase = SegmentBase(cpu, desc.arg);
        NextOpcodeByte(d);
        break;
      case Kind::Escape0F: d.index |= 0x100; NextOpcodeByte(d); break;
      case Kind::OperandSize: d.index = FetchImm8(d); break;  // 0x66 drops both the 0F and the 32-bit bits
      case Kind::AddressSize: d.addressSize32 = !d.addressSize32; NextOpcodeByte(d); break;
      case Kind::Rep: d.rep = true; d.repe = true; NextOpcodeByte(d); break;
      case Kind::Repne: d.rep = true; d.repe = false; NextOpcodeByte(d); break;
      case Kind::Lock:  // with one guest thread it changes nothing where it may stand
        if (!LockMayStand(d)) return InvalidOpcode(cpu, d);
        NextOpcodeByte(d);
        break;
      default: return RunStages(cpu, d, desc, result, next);
    }
    // clang-format on
  }
}

// The instruction at eip whose opcode (with 0F) is at DecodeTable index
// `index`, by the handler compiled for its descriptor; fetch is the byte
// after the opcode. No prefix has been seen.
template <uint32_t Number>
[[gnu::always_inline]] inline After RunHandler(CpuState& cpu, uint32_t eip, uint32_t fetch, uint32_t index,
                                               uint32_t& result, uint32_t& next) {
  DecodeState d;
  StartDecode(d, eip, fetch);
  d.index = index;
  return RunStages(cpu, d, KnownDescriptor<PackDescriptor(StepHandlers::Handlers.descriptors[Number])>{}, result,
                   next);
}

// The same handler as a function of its own, for the handlers kept out of
// the step's loop and for StepInstruction. Every end sets EIP.
template <uint32_t Number>
[[gnu::noinline]] After CalledHandler(CpuState& cpu, uint32_t eip, uint32_t fetch, uint32_t index, uint32_t& result) {
  uint32_t next;
  return RunHandler<Number>(cpu, eip, fetch, index, result, next);
}

using HandlerFunction = After (*)(CpuState&, uint32_t eip, uint32_t fetch, uint32_t index, uint32_t& result);

template <size_t... Numbers>
constexpr std::array<HandlerFunction, sizeof...(Numbers)> ListCalledHandlers(std::index_sequence<Numbers...>) {
  return {&CalledHandler<Numbers>...};
}
constexpr auto CalledHandlers = ListCalledHandlers(std::make_index_sequence<StepHandlers::Handlers.count>());

constexpr uint32_t EscapeHandler = StepHandlers::Handlers.handlerOf[0x0F];

// The handler number of the instruction at fetch - 1 (its opcode byte), and
// index and fetch past a 0F escape.
[[gnu::always_inline]] inline uint32_t HandlerNumber(uint32_t& index, uint32_t& fetch) {
  index = MemRead8(fetch++) | StepHandlers::FirstIndex;
  uint32_t number = StepHandlers::Handlers.handlerOf[index - StepHandlers::FirstIndex];
  if (number == EscapeHandler) {
    index = MemRead8(fetch++) | 0x100 | StepHandlers::FirstIndex;
    number = StepHandlers::Handlers.handlerOf[index - StepHandlers::FirstIndex];
  }
  return number;
}

// One instruction in the step's loop: one jump to its handler, and a second
// after 0F to the handler of the byte that follows. The common handlers are
// compiled into the loop; the others are called, so that the loop stays a
// size the compiler can allocate registers for.
[[gnu::always_inline]] inline After RunInstruction(CpuState& cpu, uint32_t eip, uint32_t& result, uint32_t& next) {
  uint32_t index = MemRead8(eip) | StepHandlers::FirstIndex;
  uint32_t fetch = eip + 1;
dispatch:
  switch (StepHandlers::Handlers.handlerOf[index - StepHandlers::FirstIndex]) {
#define TARN_HANDLER_CASE(n)                                                            \
  case n:                                                                               \
    if (n == EscapeHandler) {                                                           \
      index = MemRead8(fetch++) | 0x100 | StepHandlers::FirstIndex;                     \
      goto dispatch;                                                                    \
    }                                                                                   \
    if (n >= StepHandlers::Handlers.count) __builtin_unreachable();                     \
    if (StepHandlers::RunsInLoop(StepHandlers::Handlers.descriptors[n]))                \
      return RunHandler<(n < StepHandlers::Handlers.count ? n : 0)>(cpu, eip, fetch, index, result, next); \
    else {                                                                              \
      const After how = CalledHandler<(n < StepHandlers::Handlers.count ? n : 0)>(cpu, eip, fetch, index, result); \
      next = cpu.Eip;                                                                   \
      return how;                                                                       \
    }
    TARN_HANDLER_CASES(TARN_HANDLER_CASE)
#undef TARN_HANDLER_CASE
    default: __builtin_unreachable();
  }
}

}  // namespace

uint32_t StepInstruction(CpuState& cpu) {
  uint32_t result = 0;
  for (;;) {
    const uint32_t eip = cpu.Eip;
    uint32_t index, fetch = eip;
    const uint32_t number = HandlerNumber(index, fetch);
    if (CalledHandlers[number](cpu, eip, fetch, index, result) != After::DecodeNext) return result;
  }
}

// The step runs inline here, and the EIP that an instruction leaves is handed
// to the next in a register when it ends the common way, so that the loop
// does not read back the EIP it has just stored. Aligned to a cache line: the
// loop's speed swung by a fifth with where the linker happened to place it,
// as code elsewhere in the program grew or shrank.
[[gnu::aligned(64)]] void RunUntilEip(CpuState& cpu, uint32_t sentinel) {
  // The results are ignored, as every driver ignores those of RunSlice.
  uint32_t eip = cpu.Eip;
  while (eip != sentinel) {
    if (cpu.Step != StepInstruction) {
      cpu.Step(cpu);
      eip = cpu.Eip;
      continue;
    }
    // Slices of StepInstruction back to back. An instruction that ends the
    // common way cannot have replaced Step (HLT, the service trap and the
    // CPU exceptions, which can, end otherwise), so Step is looked at again
    // only after one that ends another way.
    uint32_t result = 0;  // the loop ignores it
    for (;;) {
      uint32_t next = 0;  // set by the common end, the only one that returns Next
      const After how = RunInstruction(cpu, eip, result, next);
      if (how == After::Next) {
        eip = next;
        if (eip == sentinel) return;
        continue;
      }
      eip = cpu.Eip;
      if (how == After::Return) break;
      // DecodeNext: the same slice goes on at the new EIP, sentinel or not.
    }
  }
}
