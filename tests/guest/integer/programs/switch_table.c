/* Dense switches that the compiler turns into jump tables: a per-case
   computation over a range of selectors (default included), and a small
   stack machine whose opcode dispatch is one switch. */
#include "program.h"

static uint32_t Apply(uint32_t selector, uint32_t a, uint32_t b) {
  switch (selector) {
    case 0: return a + b;
    case 1: return a - b;
    case 2: return a * b;
    case 3: return a ^ b;
    case 4: return a & ~b;
    case 5: return a | (b << 3);
    case 6: return (a >> 5) + b;
    case 7: return b == 0 ? a : a / b;
    case 8: return b == 0 ? a : a % b;
    case 9: return ~a + 3 * b;
    case 10: return (a << (b & 31)) | 1;
    case 11: return a > b ? a - b : b - a;
    case 12: return (uint32_t)((int32_t)a < (int32_t)b);
    case 13: return a * 5 + b * 9;
    case 14: return (a & 0xFFFF) * (b >> 16);
    case 15: return a + 0x9E3779B9u;
    default: return selector * 0x01000193u;
  }
}

enum {
  OpHalt,
  OpPush,
  OpAdd,
  OpSub,
  OpMul,
  OpDup,
  OpSwap,
  OpDrop,
  OpJumpIfNotZero,
  OpLoad,
  OpStore,
  OpXor,
  OpShiftLeft,
  OpShiftRight,
  OpEmit,
  OpOver,
};

/* Squares and a running xor: for r0 = 40 down to 1, emit r0*r0 ^ (r1 << 1)
   and keep it in r1. */
// clang-format off
static const uint8_t Bytecode[] = {
    OpPush, 40, OpStore, 0,                   /* r0 = 40 */
    OpPush, 0, OpStore, 1,                    /* r1 = 0 */
    /* 8: loop */
    OpLoad, 0, OpDup, OpMul,                  /* r0 * r0 */
    OpLoad, 1, OpShiftLeft, OpXor,            /* ^ (r1 << 1) */
    OpDup, OpStore, 1, OpEmit,                /* r1 = it, emit it */
    OpLoad, 0, OpPush, 1, OpSub, OpDup, OpStore, 0, /* r0 -= 1 */
    OpPush, 7, OpOver, OpSwap, OpDrop, OpDrop, /* stack shuffles that leave r0 */
    OpJumpIfNotZero, (uint8_t)(8 - 36),       /* back to the loop while r0 != 0 */
    OpLoad, 1, OpShiftRight, OpEmit,
    OpHalt,
};
// clang-format on

static uint32_t Stack[16];
static uint32_t Registers[4];

static uint32_t RunBytecode(uint32_t sum) {
  uint32_t pc = 0;
  uint32_t sp = 0;
  for (;;) {
    uint8_t op = Bytecode[pc++];
    // clang-format off
    switch (op) {
      case OpHalt: return sum;
      case OpPush: Stack[sp++] = Bytecode[pc++]; break;
      case OpAdd: --sp; Stack[sp - 1] += Stack[sp]; break;
      case OpSub: --sp; Stack[sp - 1] -= Stack[sp]; break;
      case OpMul: --sp; Stack[sp - 1] *= Stack[sp]; break;
      case OpDup: Stack[sp] = Stack[sp - 1]; ++sp; break;
      case OpSwap: {
        uint32_t top = Stack[sp - 1];
        Stack[sp - 1] = Stack[sp - 2];
        Stack[sp - 2] = top;
        break;
      }
      case OpDrop: --sp; break;
      case OpJumpIfNotZero: {
        int8_t offset = (int8_t)Bytecode[pc++];
        if (Stack[--sp] != 0) pc = (uint32_t)((int32_t)pc + offset);
        break;
      }
      case OpLoad: Stack[sp++] = Registers[Bytecode[pc++]]; break;
      case OpStore: Registers[Bytecode[pc++]] = Stack[--sp]; break;
      case OpXor: --sp; Stack[sp - 1] ^= Stack[sp]; break;
      case OpShiftLeft: Stack[sp - 1] <<= 1; break;
      case OpShiftRight: Stack[sp - 1] >>= 1; break;
      case OpEmit: sum = Mix(sum, Stack[--sp]); break;
      case OpOver: Stack[sp] = Stack[sp - 2]; ++sp; break;
      default: return Mix(sum, 0xBAD0000u + op);
    }
    // clang-format on
  }
}

uint32_t RunProgram(void) {
  uint32_t sum = CHECKSUM_START;
  uint32_t random = 12345;
  for (uint32_t i = 0; i < 400; ++i) {
    uint32_t selector = i % 19; /* 16 to 18 take the default */
    uint32_t a = NextRandom(&random);
    uint32_t b = NextRandom(&random) >> (i & 15);
    sum = Mix(sum, Apply(selector, a, b));
  }
  return RunBytecode(sum);
}
