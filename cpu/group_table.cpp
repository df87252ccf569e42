// The GroupTable: the descriptors chosen by ModRM.reg for the opcodes whose
// fetch code is Group, GroupIb, GroupCl or GroupOne. Kind is always 0; each
// entry is op, store, fetch code.
#include "cpu/decode_table.h"

namespace {

// A member the processor does not define: an invalid opcode once its ModRM
// byte (with SIB and displacement) is decoded.
constexpr Descriptor Undefined = GroupEntry(Op::InvalidOpcode, Store::None, Fetch::None);

}  // namespace

// clang-format off
constinit const Descriptor GroupTable[GroupCount * 8] = {
    // Group 0: 80, 82: ALU Eb,Ib
    /* /0 */ GroupEntry(Op::Add8, Store::Eb, Fetch::EbIb),
    /* /1 */ GroupEntry(Op::Or8, Store::Eb, Fetch::EbIb),
    /* /2 */ GroupEntry(Op::Adc8, Store::Eb, Fetch::EbIb),
    /* /3 */ GroupEntry(Op::Sbb8, Store::Eb, Fetch::EbIb),
    /* /4 */ GroupEntry(Op::And8, Store::Eb, Fetch::EbIb),
    /* /5 */ GroupEntry(Op::Sub8, Store::Eb, Fetch::EbIb),
    /* /6 */ GroupEntry(Op::Xor8, Store::Eb, Fetch::EbIb),
    /* /7 */ GroupEntry(Op::Cmp8, Store::None, Fetch::EbIb),
    // Group 1: 81 under 0x66: ALU Ew,Iw
    /* /0 */ GroupEntry(Op::Add16, Store::Ew, Fetch::EwIw),
    /* /1 */ GroupEntry(Op::Or16, Store::Ew, Fetch::EwIw),
    /* /2 */ GroupEntry(Op::Adc16, Store::Ew, Fetch::EwIw),
    /* /3 */ GroupEntry(Op::Sbb16, Store::Ew, Fetch::EwIw),
    /* /4 */ GroupEntry(Op::And16, Store::Ew, Fetch::EwIw),
    /* /5 */ GroupEntry(Op::Sub16, Store::Ew, Fetch::EwIw),
    /* /6 */ GroupEntry(Op::Xor16, Store::Ew, Fetch::EwIw),
    /* /7 */ GroupEntry(Op::Cmp16, Store::None, Fetch::EwIw),
    // Group 2: 81: ALU Ed,Id
    /* /0 */ GroupEntry(Op::Add32, Store::Ed, Fetch::EdId),
    /* /1 */ GroupEntry(Op::Or32, Store::Ed, Fetch::EdId),
    /* /2 */ GroupEntry(Op::Adc32, Store::Ed, Fetch::EdId),
    /* /3 */ GroupEntry(Op::Sbb32, Store::Ed, Fetch::EdId),
    /* /4 */ GroupEntry(Op::And32, Store::Ed, Fetch::EdId),
    /* /5 */ GroupEntry(Op::Sub32, Store::Ed, Fetch::EdId),
    /* /6 */ GroupEntry(Op::Xor32, Store::Ed, Fetch::EdId),
    /* /7 */ GroupEntry(Op::Cmp32, Store::None, Fetch::EdId),
    // Group 3: 83 under 0x66: ALU Ew,Ib (sign-extended)
    /* /0 */ GroupEntry(Op::Add16, Store::Ew, Fetch::EwIbSx),
    /* /1 */ GroupEntry(Op::Or16, Store::Ew, Fetch::EwIbSx),
    /* /2 */ GroupEntry(Op::Adc16, Store::Ew, Fetch::EwIbSx),
    /* /3 */ GroupEntry(Op::Sbb16, Store::Ew, Fetch::EwIbSx),
    /* /4 */ GroupEntry(Op::And16, Store::Ew, Fetch::EwIbSx),
    /* /5 */ GroupEntry(Op::Sub16, Store::Ew, Fetch::EwIbSx),
    /* /6 */ GroupEntry(Op::Xor16, Store::Ew, Fetch::EwIbSx),
    /* /7 */ GroupEntry(Op::Cmp16, Store::None, Fetch::EwIbSx),
    // Group 4: 83: ALU Ed,Ib (sign-extended)
    /* /0 */ GroupEntry(Op::Add32, Store::Ed, Fetch::EdIbSx),
    /* /1 */ GroupEntry(Op::Or32, Store::Ed, Fetch::EdIbSx),
    /* /2 */ GroupEntry(Op::Adc32, Store::Ed, Fetch::EdIbSx),
    /* /3 */ GroupEntry(Op::Sbb32, Store::Ed, Fetch::EdIbSx),
    /* /4 */ GroupEntry(Op::And32, Store::Ed, Fetch::EdIbSx),
    /* /5 */ GroupEntry(Op::Sub32, Store::Ed, Fetch::EdIbSx),
    /* /6 */ GroupEntry(Op::Xor32, Store::Ed, Fetch::EdIbSx),
    /* /7 */ GroupEntry(Op::Cmp32, Store::None, Fetch::EdIbSx),
    // Group 5: C0, D0, D2: shifts and rotates of Eb by Ib, 1, CL (/6 is SHL again)
    /* /0 */ GroupEntry(Op::Rol8, Store::Eb, Fetch::Eb),
    /* /1 */ GroupEntry(Op::Ror8, Store::Eb, Fetch::Eb),
    /* /2 */ GroupEntry(Op::Rcl8, Store::Eb, Fetch::Eb),
    /* /3 */ GroupEntry(Op::Rcr8, Store::Eb, Fetch::Eb),
    /* /4 */ GroupEntry(Op::Shl8, Store::Eb, Fetch::Eb),
    /* /5 */ GroupEntry(Op::Shr8, Store::Eb, Fetch::Eb),
    /* /6 */ GroupEntry(Op::Shl8, Store::Eb, Fetch::Eb),
    /* /7 */ GroupEntry(Op::Sar8, Store::Eb, Fetch::Eb),
    // Group 6: C1, D1, D3 under 0x66: the same of Ew
    /* /0 */ GroupEntry(Op::Rol16, Store::Ew, Fetch::Ew),
    /* /1 */ GroupEntry(Op::Ror16, Store::Ew, Fetch::Ew),
    /* /2 */ GroupEntry(Op::Rcl16, Store::Ew, Fetch::Ew),
    /* /3 */ GroupEntry(Op::Rcr16, Store::Ew, Fetch::Ew),
    /* /4 */ GroupEntry(Op::Shl16, Store::Ew, Fetch::Ew),
    /* /5 */ GroupEntry(Op::Shr16, Store::Ew, Fetch::Ew),
    /* /6 */ GroupEntry(Op::Shl16, Store::Ew, Fetch::Ew),
    /* /7 */ GroupEntry(Op::Sar16, Store::Ew, Fetch::Ew),
    // Group 7: C1, D1, D3: the same of Ed
    /* /0 */ GroupEntry(Op::Rol32, Store::Ed, Fetch::Ed),
    /* /1 */ GroupEntry(Op::Ror32, Store::Ed, Fetch::Ed),
    /* /2 */ GroupEntry(Op::Rcl32, Store::Ed, Fetch::Ed),
    /* /3 */ GroupEntry(Op::Rcr32, Store::Ed, Fetch::Ed),
    /* /4 */ GroupEntry(Op::Shl32, Store::Ed, Fetch::Ed),
    /* /5 */ GroupEntry(Op::Shr32, Store::Ed, Fetch::Ed),
    /* /6 */ GroupEntry(Op::Shl32, Store::Ed, Fetch::Ed),
    /* /7 */ GroupEntry(Op::Sar32, Store::Ed, Fetch::Ed),
    // Group 8: F6 (/1 is TEST again)
    /* /0 */ GroupEntry(Op::Test8, Store::None, Fetch::EbIb),
    /* /1 */ GroupEntry(Op::Test8, Store::None, Fetch::EbIb),
    /* /2 */ GroupEntry(Op::Not, Store::Eb, Fetch::Eb),
    /* /3 */ GroupEntry(Op::Neg8, Store::Eb, Fetch::Eb),
    /* /4 */ GroupEntry(Op::Mul8, Store::None, Fetch::Eb),
    /* /5 */ GroupEntry(Op::Imul8, Store::None, Fetch::Eb),
    /* /6 */ GroupEntry(Op::Div8, Store::None, Fetch::Eb),
    /* /7 */ GroupEntry(Op::Idiv8, Store::None, Fetch::Eb),
    // Group 9: F7 under 0x66
    /* /0 */ GroupEntry(Op::Test16, Store::None, Fetch::EwIw),
    /* /1 */ GroupEntry(Op::Test16, Store::None, Fetch::EwIw),
    /* /2 */ GroupEntry(Op::Not, Store::Ew, Fetch::Ew),
    /* /3 */ GroupEntry(Op::Neg16, Store::Ew, Fetch::Ew),
    /* /4 */ GroupEntry(Op::Mul16, Store::None, Fetch::Ew),
    /* /5 */ GroupEntry(Op::Imul16, Store::None, Fetch::Ew),
    /* /6 */ GroupEntry(Op::Div16, Store::None, Fetch::Ew),
    /* /7 */ GroupEntry(Op::Idiv16, Store::None, Fetch::Ew),
    // Group 10: F7
    /* /0 */ GroupEntry(Op::Test32, Store::None, Fetch::EdId),
    /* /1 */ GroupEntry(Op::Test32, Store::None, Fetch::EdId),
    /* /2 */ GroupEntry(Op::Not, Store::Ed, Fetch::Ed),
    /* /3 */ GroupEntry(Op::Neg32, Store::Ed, Fetch::Ed),
    /* /4 */ GroupEntry(Op::Mul32, Store::None, Fetch::Ed),
    /* /5 */ GroupEntry(Op::Imul32, Store::None, Fetch::Ed),
    /* /6 */ GroupEntry(Op::Div32, Store::None, Fetch::Ed),
    /* /7 */ GroupEntry(Op::Idiv32, Store::None, Fetch::Ed),
    // Group 11: FE (/7 is the private FE /7 iw)
    /* /0 */ GroupEntry(Op::Inc8, Store::Eb, Fetch::Eb),
    /* /1 */ GroupEntry(Op::Dec8, Store::Eb, Fetch::Eb),
    /* /2 */ Undefined,
    /* /3 */ Undefined,
    /* /4 */ Undefined,
    /* /5 */ Undefined,
    /* /6 */ Undefined,
    /* /7 */ GroupEntry(Op::ReturnImmediate, Store::None, Fetch::Iw),
    // Group 12: FF under 0x66
    /* /0 */ GroupEntry(Op::Inc16, Store::Ew, Fetch::Ew),
    /* /1 */ GroupEntry(Op::Dec16, Store::Ew, Fetch::Ew),
    /* /2 */ GroupEntry(Op::CallNear16, Store::Eip, Fetch::Ew),
    /* /3 */ GroupEntry(Op::CallFar16, Store::None, Fetch::Mp16),
    /* /4 */ GroupEntry(Op::None, Store::Eip, Fetch::Ew),
    /* /5 */ GroupEntry(Op::JmpFar16, Store::None, Fetch::Mp16),
    /* /6 */ GroupEntry(Op::None, Store::Push16, Fetch::Ew),
    /* /7 */ Undefined,
    // Group 13: FF
    /* /0 */ GroupEntry(Op::Inc32, Store::Ed, Fetch::Ed),
    /* /1 */ GroupEntry(Op::Dec32, Store::Ed, Fetch::Ed),
    /* /2 */ GroupEntry(Op::CallNear32, Store::Eip, Fetch::Ed),
    /* /3 */ GroupEntry(Op::CallFar32, Store::None, Fetch::Mp32),
    /* /4 */ GroupEntry(Op::None, Store::Eip, Fetch::Ed),
    /* /5 */ GroupEntry(Op::JmpFar32, Store::None, Fetch::Mp32),
    /* /6 */ GroupEntry(Op::None, Store::Push32, Fetch::Ed),
    /* /7 */ Undefined,
    // Group 14: 0F BA under 0x66: bit tests Ew,Ib
    /* /0 */ Undefined,
    /* /1 */ Undefined,
    /* /2 */ Undefined,
    /* /3 */ Undefined,
    /* /4 */ GroupEntry(Op::Bt16, Store::Ew, Fetch::EwIb),
    /* /5 */ GroupEntry(Op::Bts16, Store::Ew, Fetch::EwIb),
    /* /6 */ GroupEntry(Op::Btr16, Store::Ew, Fetch::EwIb),
    /* /7 */ GroupEntry(Op::Btc16, Store::Ew, Fetch::EwIb),
    // Group 15: 0F BA: bit tests Ed,Ib
    /* /0 */ Undefined,
    /* /1 */ Undefined,
    /* /2 */ Undefined,
    /* /3 */ Undefined,
    /* /4 */ GroupEntry(Op::Bt32, Store::Ed, Fetch::EdIb),
    /* /5 */ GroupEntry(Op::Bts32, Store::Ed, Fetch::EdIb),
    /* /6 */ GroupEntry(Op::Btr32, Store::Ed, Fetch::EdIb),
    /* /7 */ GroupEntry(Op::Btc32, Store::Ed, Fetch::EdIb),
    // Group 16: 0F C7, both operand sizes: CMPXCHG8B Mq
    /* /0 */ Undefined,
    /* /1 */ GroupEntry(Op::Cmpxchg8b, Store::None, Fetch::None),
    /* /2 */ Undefined,
    /* /3 */ Undefined,
    /* /4 */ Undefined,
    /* /5 */ Undefined,
    /* /6 */ Undefined,
    /* /7 */ Undefined,
};
// clang-format on
