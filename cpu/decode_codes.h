// The small numeric codes of a descriptor, by name: kind-stage handlers,
// operations, string sub-operations, fetch codes and store codes. Each list
// below gives every code once, number first; the enum and its names are
// expanded from it, so a name and its number cannot drift apart, and a
// number given twice stops the build (CodeName's switch). The numbers are the
// table contents the decoder and its tests are built on and never change.
//
// Sized codes end in their operand width (8, 16, 32). Operands follow the
// Intel opcode map: E is the ModRM r/m operand, G its reg operand, I an
// immediate, J a relative offset, M memory only; b, w, d are 8, 16 and 32
// bits, and Sx marks an operand that is sign-extended to 32 bits.
#pragma once

#include <cstdint>

// Byte 0: the kind-stage handler. Kinds ModRm..Int3 go on to the op stage
// (ModRm, PopModRm16 and PopModRm32 through the fetch stage); String and
// the kinds after it are complete instructions, but for the prefix Lock.
// clang-format off
#define TARN_DECODE_KINDS(X)                                                        \
  X(0, Undefined)         /* all-zero descriptor: an invalid opcode */              \
  X(2, ModRm)             /* ModRM, SIB, displacement; then fetch code arg */       \
  X(3, PopModRm16)        /* POP Ew: A := Pop16, then as ModRm */                   \
  X(4, PopModRm32)        /* POP Ed: A := Pop32, then as ModRm */                   \
  X(5, Ib)                /* A := imm8 */                                           \
  X(6, Iw)                /* A := imm16 */                                          \
  X(7, Id)                /* A := imm32 */                                          \
  X(8, Jb)                /* A := imm8 sign-extended: rel8, and PUSH Ib */          \
  X(9, Jw)                /* A := imm16 sign-extended: rel16 */                     \
  X(10, Jd)               /* A := imm32: rel32 */                                   \
  X(11, Ap16)             /* ptr16:16: A := offset, B := selector */                \
  X(12, Ap32)             /* ptr16:32: A := offset, B := selector */                \
  X(13, Moffs)            /* addr := a bare displacement, DS by default */          \
  X(14, Reg8)             /* A := 8-bit register arg */                             \
  X(15, Reg16)            /* A := 16-bit register arg */                            \
  X(16, Reg32)            /* A := 32-bit register arg */                            \
  X(17, AlIb)             /* B := imm8, A := 8-bit register arg */                  \
  X(18, AxIw)             /* B := imm16, A := 16-bit register arg */                \
  X(19, EaxId)            /* B := imm32, A := 32-bit register arg */                \
  X(20, Pop16)            /* A := Pop16 */                                          \
  X(21, Pop32)            /* A := Pop32 */                                          \
  X(24, Sreg)             /* A := 0, the value of a segment register */             \
  X(25, Eflags)           /* A := the complete EFLAGS */                            \
  X(26, Into)             /* ends unless OF is set; A := 4 */                       \
  X(27, Int3)             /* A := arg (3; 1 for INT1) */                            \
  X(28, SegmentOverride)  /* prefix: segment arg */                                 \
  X(29, Escape0F)         /* prefix byte 0F */                                      \
  X(30, OperandSize)      /* prefix 66 */                                           \
  X(31, AddressSize)      /* prefix 67 */                                           \
  X(32, Rep)              /* prefix F3, REP/REPE */                                 \
  X(33, Repne)            /* prefix F2 */                                           \
  X(34, String)           /* op is the string sub-operation */                      \
  X(35, Iret16)                                                                     \
  X(36, Iret32)                                                                     \
  X(37, Pusha16)                                                                    \
  X(38, Pusha32)                                                                    \
  X(39, Popa16)                                                                     \
  X(40, Popa32)                                                                     \
  X(41, PopSreg16)        /* segment arg */                                         \
  X(42, PopSreg32)        /* segment arg */                                         \
  X(43, Daa)                                                                        \
  X(44, Das)                                                                        \
  X(45, Aaa)                                                                        \
  X(46, Aas)                                                                        \
  X(47, Cbw)                                                                        \
  X(48, Cwde)                                                                       \
  X(49, Cwd)                                                                        \
  X(50, Cdq)                                                                        \
  X(51, Salc)                                                                       \
  X(52, Xlat)                                                                       \
  X(53, Cli)                                                                        \
  X(54, Sti)                                                                        \
  X(55, Stc)                                                                        \
  X(56, Clc)                                                                        \
  X(57, Cmc)                                                                        \
  X(58, Cld)                                                                        \
  X(59, Std)                                                                        \
  X(60, Nop)                                                                        \
  X(61, Wait)                                                                       \
  X(62, Enter16)                                                                    \
  X(63, Enter32)                                                                    \
  X(64, Leave16)                                                                    \
  X(65, Leave32)                                                                    \
  X(66, Retf16)                                                                     \
  X(67, Retf32)                                                                     \
  X(68, RetfIw16)                                                                   \
  X(69, RetfIw32)                                                                   \
  X(70, Cpuid)                                                                      \
  X(71, Hlt)                                                                        \
  X(72, Clts)                                                                       \
  X(73, Rdtsc)                                                                      \
  X(74, Lock)             /* prefix F0: checked against what follows, then next */
// clang-format on

// Byte 1: the operation. The three widths of a family are consecutive, and
// the flag kind an ALU, shift or NEG op records is its own number.
// clang-format off
#define TARN_DECODE_OPS(X)                                                          \
  X(0, None)              /* the fetch and store stages do all the work */          \
  X(1, Add8) X(2, Add16) X(3, Add32)                                                \
  X(4, Or8) X(5, Or16) X(6, Or32)                                                   \
  X(7, Adc8) X(8, Adc16) X(9, Adc32)                                                \
  X(10, Sbb8) X(11, Sbb16) X(12, Sbb32)                                             \
  X(13, And8) X(14, And16) X(15, And32)                                             \
  X(16, Sub8) X(17, Sub16) X(18, Sub32)                                             \
  X(19, Xor8) X(20, Xor16) X(21, Xor32)                                             \
  X(22, Cmp8) X(23, Cmp16) X(24, Cmp32)                                             \
  X(25, Inc8) X(26, Inc16) X(27, Inc32)                                             \
  X(28, Dec8) X(29, Dec16) X(30, Dec32)                                             \
  X(31, Test8) X(32, Test16) X(33, Test32)                                          \
  X(34, Shl8) X(35, Shl16) X(36, Shl32)                                             \
  X(37, Shr8) X(38, Shr16) X(39, Shr32)                                             \
  X(40, Sar8) X(41, Sar16) X(42, Sar32)                                             \
  X(43, Rol8) X(44, Rol16) X(45, Rol32)                                             \
  X(46, Ror8) X(47, Ror16) X(48, Ror32)                                             \
  X(49, Rcl8) X(50, Rcl16) X(51, Rcl32)                                             \
  X(52, Rcr8) X(53, Rcr16) X(54, Rcr32)                                             \
  X(55, Neg8) X(56, Neg16) X(57, Neg32)                                             \
  /* 58..66 name no operation: no descriptor uses them */                           \
  X(67, XchgAccumulator16)  /* XCHG AX, r16 */                                      \
  X(68, XchgAccumulator32)  /* XCHG EAX, r32 */                                     \
  X(69, ImulReg16)        /* IMUL Gw,Ew and Gw,Ew,imm */                            \
  X(70, ImulReg32)        /* IMUL Gd,Ed and Gd,Ed,imm */                            \
  X(71, Bound16)                                                                    \
  X(72, Bound32)                                                                    \
  X(73, CallNear16) X(74, CallNear32)                                               \
  X(75, CallFar16) X(76, CallFar32)                                                 \
  X(77, JmpFar16) X(78, JmpFar32)                                                   \
  X(79, MovMoffs8Al) X(80, MovAlMoffs8)                                             \
  X(81, MovMoffs16Ax) X(82, MovAxMoffs16)                                           \
  X(83, MovMoffs32Eax) X(84, MovEaxMoffs32)                                         \
  X(85, Int)              /* INT n, INT3, INTO */                                   \
  X(86, Lds) X(87, Les) X(88, Lfs) X(89, Lgs) X(90, Lss)                            \
  X(91, Loop) X(92, Loope) X(93, Loopne) X(94, Jcxz)                                \
  X(95, In8) X(96, In16) X(97, In32)                                                \
  X(98, Out8) X(99, Out16) X(100, Out32)                                            \
  X(101, Not)             /* all widths */                                          \
  X(102, Aam) X(103, Aad)                                                           \
  X(104, Mul8) X(105, Mul16) X(106, Mul32)                                          \
  X(107, Imul8) X(108, Imul16) X(109, Imul32)                                       \
  X(110, Div8) X(111, Div16) X(112, Div32)                                          \
  X(113, Idiv8) X(114, Idiv16) X(115, Idiv32)                                       \
  X(116, ReturnImmediate) /* FE /7 iw: StepInstruction returns the imm16 */         \
  X(117, Shld16) X(118, Shld32) X(119, Shrd16) X(120, Shrd32)                       \
  /* Conditions: CondX + 1 is its negation */                                       \
  X(121, CondO) X(122, CondNo) X(123, CondB) X(124, CondAe)                         \
  X(125, CondE) X(126, CondNe) X(127, CondBe) X(128, CondA)                         \
  X(129, CondS) X(130, CondNs) X(131, CondP) X(132, CondNp)                         \
  X(133, CondL) X(134, CondGe) X(135, CondLe) X(136, CondG)                         \
  X(137, System0F00_16) X(138, System0F00_32)  /* SLDT STR LLDT LTR VERR VERW */    \
  X(139, System0F01_16) X(140, System0F01_32)  /* SGDT SIDT LGDT LIDT SMSW LMSW */  \
  X(141, MovCrR32) X(142, MovR32Cr) X(143, MovDrR32) X(144, MovR32Dr)               \
  X(145, Lar) X(146, Lsl) X(147, Arpl)                                              \
  X(148, Bt16) X(149, Bts16) X(150, Btr16) X(151, Btc16)                            \
  X(152, Bt32) X(153, Bts32) X(154, Btr32) X(155, Btc32)                            \
  X(156, Bsf16) X(157, Bsr16) X(158, Bsf32) X(159, Bsr32)                           \
  X(160, Bswap)                                                                     \
  X(161, FpuEscape)       /* store is the escape number */                          \
  X(162, ServiceTrap)     /* 0F FF id */                                            \
  X(163, Cmpxchg8) X(164, Cmpxchg16) X(165, Cmpxchg32)                              \
  X(166, Xadd8) X(167, Xadd16) X(168, Xadd32)                                       \
  X(169, Cmpxchg8b)       /* memory only */                                         \
  X(170, InvalidOpcode)   /* a group member the processor does not define */
// clang-format on

// Byte 1 of a String kind: the instruction (sub-operation / 3) and its
// element size (sub-operation % 3: 1, 2 or 4 bytes).
// clang-format off
#define TARN_DECODE_STRING_OPS(X)                                                   \
  X(0, Outsb) X(1, Outsw) X(2, Outsd)                                               \
  X(3, Insb) X(4, Insw) X(5, Insd)                                                  \
  X(6, Movsb) X(7, Movsw) X(8, Movsd)                                               \
  X(9, Lodsb) X(10, Lodsw) X(11, Lodsd)                                             \
  X(12, Stosb) X(13, Stosw) X(14, Stosd)                                            \
  X(15, Scasb) X(16, Scasw) X(17, Scasd)                                            \
  X(18, Cmpsb) X(19, Cmpsw) X(20, Cmpsd)
// clang-format on

// Byte 3 of a ModRm kind: what the fetch stage reads into A, B and count.
// Where a code names two operands the first goes to A, the second to B. A
// memory-only code with a register operand is an invalid opcode, as on the
// processor.
// clang-format off
#define TARN_DECODE_FETCHES(X)                                                      \
  X(0, None)                                                                        \
  X(1, EbSx) X(2, Eb) X(3, Gb) X(4, EbGb) X(5, GbEb)                                \
  X(6, EwSx) X(7, Ew) X(8, Gw) X(9, EwGw) X(10, GwEw)                               \
  X(11, EwSxGwSx)                                                                   \
  X(12, EwGwBit)          /* BT..: memory moves to the word holding bit Gw */       \
  X(13, Mem)              /* memory only, nothing fetched (BOUND, SGDT..) */        \
  X(14, Ed) X(15, Gd) X(16, EdGd) X(17, GdEd)                                       \
  X(18, EdSxGdSx)         /* as EdGd: 32 bits need no extension */                  \
  X(19, EdGdBit)          /* BT..: memory moves to the dword holding bit Gd */      \
  X(20, EbIb) X(21, EwIb) X(22, EdIb) X(23, EwIw)                                   \
  X(24, EwIbSx) X(25, EwSxIbSx) X(26, EwSxIwSx)                                     \
  X(27, EwGwIb) X(28, EwGwCl)  /* SHLD/SHRD 16: count := imm8 or CL */              \
  X(29, EdId) X(30, EdIbSx)                                                         \
  X(31, EdGdIb) X(32, EdGdCl)  /* SHLD/SHRD 32: count := imm8 or CL */              \
  X(33, Mp16)             /* m16:16, memory only */                                 \
  X(34, Mp32)             /* m16:32, memory only */                                 \
  X(35, Ib) X(36, Iw) X(37, Id)                                                     \
  X(38, Sreg)             /* A := 0, the value of a segment register */             \
  X(39, M)                /* A := ea, the effective offset (LEA); memory only */    \
  /* The group entry for ModRM.reg (group number in op) supplies the fetch */       \
  X(40, Group)                                                                      \
  X(41, GroupIb)          /* B := imm8 first */                                     \
  X(42, GroupCl)          /* B := CL first */                                       \
  X(43, GroupOne)         /* B := 1 first */
// clang-format on

// Byte 2: where the store stage puts A (and B).
// clang-format off
#define TARN_DECODE_STORES(X)                                                       \
  X(0, None)                                                                        \
  X(1, EbCond)            /* Eb := 1 if cond, else 0 (SETcc) */                     \
  X(2, Eb) X(3, Gb) X(4, EbGb)                                                      \
  X(5, Ew) X(6, Gw) X(7, EwGw)                                                      \
  X(8, Ed) X(9, Gd) X(10, EdGd)                                                     \
  X(11, RvMw)             /* MOV Ev,Sw: a register takes all 32 bits */             \
  X(12, Reg8) X(13, Reg16) X(14, Reg32)  /* register arg */                         \
  X(15, Push16) X(16, Push32)                                                       \
  X(17, Sreg)             /* segment register reg := A */                           \
  X(18, SregGw) X(19, SregGd)  /* the op's segment := B, then G := A */             \
  X(20, EipRel16) X(21, EipRel16If)  /* EIP := (next + A) AND 0xFFFF */             \
  X(22, EipRel32) X(23, EipRel32If)  /* EIP := next + A */                          \
  X(24, FlagsLowByte)     /* SAHF */                                                \
  X(25, Flags16)          /* POPF */                                                \
  X(26, Flags32)          /* POPFD */                                               \
  X(27, Eip)              /* EIP := A */                                            \
  X(28, EipReleaseIw)     /* RET imm16: EIP := A, ESP += imm16 */                   \
  X(29, GwIfCond) X(30, GdIfCond)  /* G := A if cond (CMOVcc) */                    \
  X(31, GbEb) X(32, GwEw) X(33, GdEd)  /* G := B, then E := A (XADD) */
// clang-format on

// Each list becomes an unscoped enum in a namespace of its own, so that a
// name reads Kind::Iret16 while the code compares and switches as the
// descriptor byte it is read from, promoted to int: naming the codes changes
// no instruction of the step, whose shape was measured.
#define TARN_CODE_ENUMERATOR(number, name) name = number,
namespace Kind {
enum Code : uint8_t { TARN_DECODE_KINDS(TARN_CODE_ENUMERATOR) };
}
namespace Op {
enum Code : uint8_t { TARN_DECODE_OPS(TARN_CODE_ENUMERATOR) };
}
namespace StringOp {
enum Code : uint8_t { TARN_DECODE_STRING_OPS(TARN_CODE_ENUMERATOR) };
}
namespace Fetch {
enum Code : uint8_t { TARN_DECODE_FETCHES(TARN_CODE_ENUMERATOR) };
}
namespace Store {
enum Code : uint8_t { TARN_DECODE_STORES(TARN_CODE_ENUMERATOR) };
}
#undef TARN_CODE_ENUMERATOR

// The name of a code, for messages; null for a number that names no code.
// clang-format off
#define TARN_CODE_NAME(number, name) \
  case number:                       \
    return #name;
// clang-format on
// clang-format off
#define TARN_CODE_NAMES(Family, LIST)                        \
  constexpr const char* CodeName(Family::Code code) {        \
    switch (static_cast<int>(code)) { LIST(TARN_CODE_NAME) } \
    return nullptr;                                          \
  }
// clang-format on
TARN_CODE_NAMES(Kind, TARN_DECODE_KINDS)
TARN_CODE_NAMES(Op, TARN_DECODE_OPS)
TARN_CODE_NAMES(StringOp, TARN_DECODE_STRING_OPS)
TARN_CODE_NAMES(Fetch, TARN_DECODE_FETCHES)
TARN_CODE_NAMES(Store, TARN_DECODE_STORES)
#undef TARN_CODE_NAMES
#undef TARN_CODE_NAME
