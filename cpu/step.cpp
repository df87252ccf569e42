// The instruction step: decodes one guest instruction through the
// DecodeTable and runs its four stages (kind, fetch, op, store).
#include "cpu/step.h"

#include "cpu/far_transfer.h"
#include "cpu/lazy_flags.h"
#include "cpu/lazy_flags_rows.h"
#include "cpu/ops_arith.h"
#include "cpu/ops_bits.h"
#include "cpu/ops_control.h"
#include "cpu/ops_data.h"
#include "cpu/ops_decimal.h"
#include "cpu/ops_multiply.h"
#include "cpu/ops_shift.h"
#include "cpu/ops_string.h"
#include "cpu/ops_system.h"
#include "cpu/service_trap.h"
#include "cpu/stack.h"
#include "cpu/step_conditions.h"
#include "cpu/step_decode.h"
#include "cpu/step_fetch.h"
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

// Kinds 34..72: instructions that the kind stage carries out completely.
inline After RunCompleteInstruction(CpuState& cpu, DecodeState& d) {
  switch (d.desc.kind) {
    case 35:  // IRET
    case 36:  // IRETD
      EndInstruction(cpu, d.next);
      InterruptReturn(cpu, d.desc.kind == 36);
      // With interrupts enabled the return ends the call, so a driver sees
      // where it landed; with IF clear it runs on like a far return.
      return (cpu.Eflags & FlagIF) != 0 ? After::Return : After::DecodeNext;
    case 66:  // RETF 16
    case 67:  // RETF 32
      EndInstruction(cpu, d.next);
      FarReturn(cpu, d.desc.kind == 67, 0);
      return After::DecodeNext;
    case 68:  // RETF imm16, 16
    case 69: {  // RETF imm16, 32
      const uint32_t release = FetchImm16(d);
      EndInstruction(cpu, d.next);
      FarReturn(cpu, d.desc.kind == 69, release);
      return After::DecodeNext;
    }
    case 71:  // HLT
      EndInstruction(cpu, d.next);
      EnterHalt(cpu);
      return After::Return;
    case 60:  // NOP
    case 61:  // WAIT
    case 72:  // CLTS
      break;

    case 62:  // ENTER 16
    case 63:  // ENTER 32
      d.A = FetchImm16(d);  // frame size
      d.B = FetchImm8(d);   // nesting level
      EnterFrame(cpu, d, d.desc.kind == 63);
      break;
    case 64:  // LEAVE 16
    case 65:  // LEAVE 32
      LeaveFrame(cpu, d.desc.kind == 65);
      break;
    case 34:  // string instructions end on their own: a REP chunk resumes at the first prefix
      StringInstruction(cpu, d);
      return After::Return;
    case 43: case 44: case 45: case 46:  // DAA DAS AAA AAS
      DecimalAdjust(cpu, d.desc.kind);
      break;
    case 37: case 38: case 39: case 40:  // PUSHA PUSHAD POPA POPAD
    case 41: case 42:  // POP sreg 16, 32
    case 47: case 48: case 49: case 50:  // CBW CWDE CWD CDQ
    case 51: case 52:  // SALC XLAT
    case 53: case 54: case 55: case 56: case 57: case 58: case 59:  // CLI STI STC CLC CMC CLD STD
    case 70:  // CPUID
      DataInstruction(cpu, d);
      break;
    default:
      break;
  }
  EndInstruction(cpu, d.next);
  return After::Return;
}

// An ALU op to the end of its instruction. The op always records, and its
// kind is known here, so the end builds that kind's flags without the jump
// on the recorded kind that other instructions take. ALU ops are most of the
// instructions that leave flags to build, and each having its own store and
// flag code predicts far better than one shared jump.
template <uint32_t Op>
[[gnu::always_inline]] inline After ArithmeticInstruction(CpuState& cpu, DecodeState& d, uint32_t& next) {
  ArithmeticOp<Op>(cpu, d);
  StoreResult(cpu, d);
  cpu.Eip = d.next;
  BuildFlagsOfKind<ArithmeticKind<Op>>(cpu);
  next = d.next;
  return After::Next;
}

[[gnu::always_inline]] inline After RunInstruction(CpuState& cpu, uint32_t eip, uint32_t& result, uint32_t& next) {
  // Instruction start. Only the prefix state is set here: every other field
  // is written by the stage that owns it before anything reads it, and
  // zeroing the whole record cost more than the rest of a simple instruction.
  DecodeState d;
  d.start = eip;
  d.next = eip;
  d.addressSize32 = true;
  d.segmentOverride = false;
  d.rep = false;
  d.repe = false;
  LazyFlags.Kind = FlagsCurrent;
  d.index = FetchImm8(d) | 0x200;

  // Kind stage; prefixes come back here with the next byte.
kind_stage:
  d.desc = DecodeTable[d.index];
  // The two commonest kinds, ModRM forms and short jumps, are tested ahead
  // of the switch: a conditional branch predicts far better than the table
  // jump that every instruction would otherwise take here.
  if (d.desc.kind == 2) goto modrm;
  if (d.desc.kind == 8) {
    d.A = SignExtend8(FetchImm8(d));
    goto op_stage;
  }
  switch (d.desc.kind) {
    case 0: break;  // undefined: ends having consumed its prefixes and opcode
    case 3: d.A = Pop16(cpu); goto modrm;  // POP Ew: the address is formed after the pop
    case 4: d.A = Pop32(cpu); [[fallthrough]];
    case 2:
    modrm:
      DecodeModRm(cpu, d);
      // The x87 escapes fetch nothing, store nothing and leave the status
      // flags alone: they go to the FPU straight from here, which spares
      // them the two table jumps of the later stages. The normal end suits
      // them because FpuEscape never replaces Step; an FPU exception that
      // did would have to end as HLT and the service trap do.
      if (d.desc.op == 161) {
        FpuEscape(cpu.Fpu, d.desc.store, d.modrm, RegisterForm(d) ? FpuRegisterOperand(cpu) : d.addr);
        cpu.Eip = d.next;
        next = d.next;
        return After::Next;
      }
      if (!FetchOperands(cpu, d)) {  // far pointer with a register operand
        EndInstruction(cpu, d.next);
        return After::Return;
      }
      break;
    case 5: d.A = FetchImm8(d); break;
    case 6: d.A = FetchImm16(d); break;
    case 7: d.A = FetchImm32(d); break;
    case 8: d.A = SignExtend8(FetchImm8(d)); break;
    case 9: d.A = SignExtend16(FetchImm16(d)); break;
    case 10: d.A = FetchImm32(d); break;
    case 11: d.A = FetchImm16(d); d.B = FetchImm16(d); break;
    case 12: d.A = FetchImm32(d); d.B = FetchImm16(d); break;
    case 13: {  // moffs: a bare displacement of the address size, DS by default
      d.ea = d.addressSize32 ? FetchImm32(d) : FetchImm16(d);
      d.addr = d.ea + (d.segmentOverride ? d.overrideBase : SegmentBase(cpu, SegDS));
      break;
    }
    case 14: d.A = GetReg8(cpu, d.desc.arg); break;
    case 15: d.A = GetReg16(cpu, d.desc.arg); break;
    case 16: d.A = cpu.Gpr[d.desc.arg]; break;
    case 17: d.B = FetchImm8(d); d.A = GetReg8(cpu, d.desc.arg); break;
    case 18: d.B = FetchImm16(d); d.A = GetReg16(cpu, d.desc.arg); break;
    case 19: d.B = FetchImm32(d); d.A = cpu.Gpr[d.desc.arg]; break;
    case 20: d.A = Pop16(cpu); break;
    case 21: d.A = Pop32(cpu); break;
    case 24: d.A = 0; break;  // PUSH sreg: selectors are not kept
    case 25: d.A = BuildEflags(cpu); break;
    case 26:  // INTO does nothing unless OF is set
      if (GetOverflowFlag(cpu) == 0) {
        EndInstruction(cpu, d.next);
        return After::Return;
      }
      d.A = 4;
      break;
    case 27: d.A = d.desc.arg; break;
    case 28:
      d.segmentOverride = true;
      d.overrideBase = SegmentBase(cpu, d.desc.arg);
      NextOpcodeByte(d);
      goto kind_stage;
    case 29: d.index |= 0x100; NextOpcodeByte(d); goto kind_stage;
    case 30: d.index = FetchImm8(d); goto kind_stage;  // 0x66 drops both the 0F and the 32-bit bits
    case 31: d.addressSize32 = !d.addressSize32; NextOpcodeByte(d); goto kind_stage;
    case 32: d.rep = true; d.repe = true; NextOpcodeByte(d); goto kind_stage;
    case 33: d.rep = true; d.repe = false; NextOpcodeByte(d); goto kind_stage;
    default: return RunCompleteInstruction(cpu, d);
  }

  // Op stage: one jump to the operation, whose family function is chosen at
  // compile time.
op_stage:
  // Op 0 (the fetch and store stages do all the work) is over a third of
  // all instructions; it skips the table jump.
  if (d.desc.op != 0) switch (d.desc.op) {
    // ALU two-operand forms, INC, DEC, TEST (op = 3k + width, 8 16 32 bits).
    /* 1 ADD  */ case 1: return ArithmeticInstruction<1>(cpu, d, next);  case 2: return ArithmeticInstruction<2>(cpu, d, next);  case 3: return ArithmeticInstruction<3>(cpu, d, next);
    /* 4 OR   */ case 4: return ArithmeticInstruction<4>(cpu, d, next);  case 5: return ArithmeticInstruction<5>(cpu, d, next);  case 6: return ArithmeticInstruction<6>(cpu, d, next);
    /* 7 ADC  */ case 7: return ArithmeticInstruction<7>(cpu, d, next);  case 8: return ArithmeticInstruction<8>(cpu, d, next);  case 9: return ArithmeticInstruction<9>(cpu, d, next);
    /* 10 SBB */ case 10: return ArithmeticInstruction<10>(cpu, d, next);  case 11: return ArithmeticInstruction<11>(cpu, d, next);  case 12: return ArithmeticInstruction<12>(cpu, d, next);
    /* 13 AND */ case 13: return ArithmeticInstruction<13>(cpu, d, next);  case 14: return ArithmeticInstruction<14>(cpu, d, next);  case 15: return ArithmeticInstruction<15>(cpu, d, next);
    /* 16 SUB */ case 16: return ArithmeticInstruction<16>(cpu, d, next);  case 17: return ArithmeticInstruction<17>(cpu, d, next);  case 18: return ArithmeticInstruction<18>(cpu, d, next);
    /* 19 XOR */ case 19: return ArithmeticInstruction<19>(cpu, d, next);  case 20: return ArithmeticInstruction<20>(cpu, d, next);  case 21: return ArithmeticInstruction<21>(cpu, d, next);
    /* 22 CMP */ case 22: return ArithmeticInstruction<22>(cpu, d, next);  case 23: return ArithmeticInstruction<23>(cpu, d, next);  case 24: return ArithmeticInstruction<24>(cpu, d, next);
    /* 25 INC */ case 25: return ArithmeticInstruction<25>(cpu, d, next);  case 26: return ArithmeticInstruction<26>(cpu, d, next);  case 27: return ArithmeticInstruction<27>(cpu, d, next);
    /* 28 DEC */ case 28: return ArithmeticInstruction<28>(cpu, d, next);  case 29: return ArithmeticInstruction<29>(cpu, d, next);  case 30: return ArithmeticInstruction<30>(cpu, d, next);
    /* 31 TEST */ case 31: return ArithmeticInstruction<31>(cpu, d, next);  case 32: return ArithmeticInstruction<32>(cpu, d, next);  case 33: return ArithmeticInstruction<33>(cpu, d, next);
    /* 55 NEG */ case 55: return ArithmeticInstruction<55>(cpu, d, next);  case 56: return ArithmeticInstruction<56>(cpu, d, next);  case 57: return ArithmeticInstruction<57>(cpu, d, next);
    /* 101 NOT */ case 101: ArithmeticOp<101>(cpu, d); break;

    // Shifts and rotates, three widths each; SHLD 16, 32; SHRD 16, 32.
    /* 34 SHL */ case 34: ShiftOp<34>(cpu, d); break;  case 35: ShiftOp<35>(cpu, d); break;  case 36: ShiftOp<36>(cpu, d); break;
    /* 37 SHR */ case 37: ShiftOp<37>(cpu, d); break;  case 38: ShiftOp<38>(cpu, d); break;  case 39: ShiftOp<39>(cpu, d); break;
    /* 40 SAR */ case 40: ShiftOp<40>(cpu, d); break;  case 41: ShiftOp<41>(cpu, d); break;  case 42: ShiftOp<42>(cpu, d); break;
    /* 43 ROL */ case 43: ShiftOp<43>(cpu, d); break;  case 44: ShiftOp<44>(cpu, d); break;  case 45: ShiftOp<45>(cpu, d); break;
    /* 46 ROR */ case 46: ShiftOp<46>(cpu, d); break;  case 47: ShiftOp<47>(cpu, d); break;  case 48: ShiftOp<48>(cpu, d); break;
    /* 49 RCL */ case 49: ShiftOp<49>(cpu, d); break;  case 50: ShiftOp<50>(cpu, d); break;  case 51: ShiftOp<51>(cpu, d); break;
    /* 52 RCR */ case 52: ShiftOp<52>(cpu, d); break;  case 53: ShiftOp<53>(cpu, d); break;  case 54: ShiftOp<54>(cpu, d); break;
    /* 117 SHLD */ case 117: ShiftOp<117>(cpu, d); break;  case 118: ShiftOp<118>(cpu, d); break;
    /* 119 SHRD */ case 119: ShiftOp<119>(cpu, d); break;  case 120: ShiftOp<120>(cpu, d); break;

    // IMUL two- and three-operand, 16 and 32; AAM, AAD; MUL, IMUL, DIV, IDIV, three widths each.
    /* 69 IMUL */ case 69: if (!MultiplyDivideOp<69>(cpu, d)) return After::Return; break;  case 70: if (!MultiplyDivideOp<70>(cpu, d)) return After::Return; break;
    /* 102 AAM, AAD */ case 102: if (!MultiplyDivideOp<102>(cpu, d)) return After::Return; break;  case 103: if (!MultiplyDivideOp<103>(cpu, d)) return After::Return; break;
    /* 104 MUL */ case 104: if (!MultiplyDivideOp<104>(cpu, d)) return After::Return; break;  case 105: if (!MultiplyDivideOp<105>(cpu, d)) return After::Return; break;  case 106: if (!MultiplyDivideOp<106>(cpu, d)) return After::Return; break;
    /* 107 IMUL */ case 107: if (!MultiplyDivideOp<107>(cpu, d)) return After::Return; break;  case 108: if (!MultiplyDivideOp<108>(cpu, d)) return After::Return; break;  case 109: if (!MultiplyDivideOp<109>(cpu, d)) return After::Return; break;
    /* 110 DIV */ case 110: if (!MultiplyDivideOp<110>(cpu, d)) return After::Return; break;  case 111: if (!MultiplyDivideOp<111>(cpu, d)) return After::Return; break;  case 112: if (!MultiplyDivideOp<112>(cpu, d)) return After::Return; break;
    /* 113 IDIV */ case 113: if (!MultiplyDivideOp<113>(cpu, d)) return After::Return; break;  case 114: if (!MultiplyDivideOp<114>(cpu, d)) return After::Return; break;  case 115: if (!MultiplyDivideOp<115>(cpu, d)) return After::Return; break;

    // XCHG AX/EAX with a register; BOUND 16, 32; MOV moffs (addr formed by
    // kind 13); LDS LES LFS LGS LSS (stores 18, 19 do the loads); IN and OUT.
    case 67: case 68: case 71: case 72: case 79: case 80: case 81: case 82: case 83: case 84:
    case 86: case 87: case 88: case 89: case 90: case 95: case 96: case 97: case 98: case 99: case 100:
      if (!DataOp(cpu, d)) return After::Return;
      break;

    // Near CALL. The push comes first, so that a push into the stack guard
    // is reported at the CALL itself rather than at the next instruction.
    case 73:  // 16-bit: only the low half of the return address
      Push16(cpu, d.next & 0xFFFF);
      cpu.Eip = d.next;
      break;
    case 74:  // 32-bit
      Push32(cpu, d.next);
      cpu.Eip = d.next;
      break;
    case 75:  // far CALL 16
    case 76:  // far CALL 32
    case 77:  // far JMP 16
    case 78:  // far JMP 32
    {
      const bool is32 = d.desc.op == 76 || d.desc.op == 78;
      EndInstruction(cpu, d.next);  // FarCall pushes the EIP it finds
      if (d.desc.op <= 76)
        FarCall(cpu, is32, d.A);
      else
        FarJump(cpu, is32, d.A);  // the selector in B is not used
      return After::DecodeNext;
    }

    case 85:  // INT n, INT3, INTO with OF: no vector is delivered
      EndInstruction(cpu, d.next);
      return After::DecodeNext;

    // LOOP LOOPE LOOPNE JCXZ: their stores 20/22 jump unconditionally, so a
    // branch not taken ends before the store stage (an A of 0 would still
    // cut EIP to 16 bits under 0x66).
    case 91: case 92: case 93: case 94:
      if (!LoopOp(cpu, d)) return After::Return;
      break;

    case 116:  // FE /7 iw: a private form that hands its immediate to the caller
      result = d.A;
      break;

    // Conditions O NO B AE E NE BE A S NS P NP L GE LE G.
    /* 121 O, NO */ case 121: d.cond = EvaluateCondition<121>(cpu); break;  case 122: d.cond = EvaluateCondition<122>(cpu); break;
    /* 123 B, AE */ case 123: d.cond = EvaluateCondition<123>(cpu); break;  case 124: d.cond = EvaluateCondition<124>(cpu); break;
    /* 125 E, NE */ case 125: d.cond = EvaluateCondition<125>(cpu); break;  case 126: d.cond = EvaluateCondition<126>(cpu); break;
    /* 127 BE, A */ case 127: d.cond = EvaluateCondition<127>(cpu); break;  case 128: d.cond = EvaluateCondition<128>(cpu); break;
    /* 129 S, NS */ case 129: d.cond = EvaluateCondition<129>(cpu); break;  case 130: d.cond = EvaluateCondition<130>(cpu); break;
    /* 131 P, NP */ case 131: d.cond = EvaluateCondition<131>(cpu); break;  case 132: d.cond = EvaluateCondition<132>(cpu); break;
    /* 133 L, GE */ case 133: d.cond = EvaluateCondition<133>(cpu); break;  case 134: d.cond = EvaluateCondition<134>(cpu); break;
    /* 135 LE, G */ case 135: d.cond = EvaluateCondition<135>(cpu); break;  case 136: d.cond = EvaluateCondition<136>(cpu); break;

    // System groups 0F 00 / 0F 01; MOV to and from CRn and DRn; LAR LSL ARPL.
    case 137: case 138: case 139: case 140: case 141: case 142: case 143: case 144: case 145: case 146:
    case 147:
      if (!SystemOp(cpu, d)) return After::Return;
      break;
    // BT BTS BTR BTC 16, 32; BSF BSR 16, 32; BSWAP.
    case 148: case 149: case 150: case 151: case 152: case 153: case 154: case 155: case 156: case 157:
    case 158: case 159: case 160:
      if (!BitOp(cpu, d)) return After::Return;
      break;

    // 161, the x87 escape, never comes here: the kind stage hands it to the FPU.
    case 162:  // service trap: EIP is set after the dispatcher, overriding it
      ServiceTrapHandler(cpu, d.A);
      EndInstruction(cpu, d.next);
      return After::Return;

    case 58: case 59: case 60: case 61: case 62: case 63: case 64: case 65: case 66:
      break;  // no descriptor uses them
    // Ops come from the constant tables and never exceed 162, so the switch
    // needs no range check ahead of its jump.
    default: __builtin_unreachable();
  }

  StoreResult(cpu, d);
  cpu.Eip = d.next;
  BuildPendingFlags(cpu);
  next = d.next;
  return After::Next;
}

}  // namespace

uint32_t StepInstruction(CpuState& cpu) {
  uint32_t result = 0;
  uint32_t next = 0;
  uint32_t eip = cpu.Eip;
  while (RunInstruction(cpu, eip, result, next) == After::DecodeNext) eip = cpu.Eip;
  return result;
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
    // common way cannot have replaced Step (HLT, the service trap, a divide
    // error and a failed BOUND, which can, end otherwise), so Step is looked
    // at again only after one that ends another way.
    for (;;) {
      uint32_t result = 0;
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
