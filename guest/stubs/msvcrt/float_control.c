/* The floating-point control word in msvcrt's own bit layout, which
   _control87 and _controlfp translate to and from the x87's. */
#include "crt_internal.h"

/* clang-format off */
static const struct { unsigned crt; unsigned short x87; } Bits[] = {
    /* _EM_INEXACT   */ {0x00000001, 0x0020},
    /* _EM_UNDERFLOW */ {0x00000002, 0x0010},
    /* _EM_OVERFLOW  */ {0x00000004, 0x0008},
    /* _EM_ZERODIVIDE*/ {0x00000008, 0x0004},
    /* _EM_INVALID   */ {0x00000010, 0x0001},
    /* _EM_DENORMAL  */ {0x00080000, 0x0002},
    /* _RC_DOWN      */ {0x00000100, 0x0400},
    /* _RC_UP        */ {0x00000200, 0x0800},
    /* _IC_AFFINE    */ {0x00040000, 0x1000},
};
/* clang-format on */

#define BIT_COUNT (sizeof Bits / sizeof Bits[0])
#define PC_MASK 0x00030000u /* _MCW_PC: _PC_64 0, _PC_53 0x10000, _PC_24 0x20000 */
#define EM_DENORMAL 0x00080000u

static unsigned FromX87(unsigned short word) {
  unsigned crt = 0;
  for (unsigned i = 0; i < BIT_COUNT; ++i)
    if (word & Bits[i].x87) crt |= Bits[i].crt;
  unsigned precision = (word >> 8) & 3; /* 0: 24 bits, 2: 53, 3: 64 */
  crt |= precision == 0 ? 0x20000u : precision == 2 ? 0x10000u : 0;
  return crt;
}

static unsigned short ToX87(unsigned crt, unsigned short word) {
  word &= (unsigned short)~0x1F3F;
  for (unsigned i = 0; i < BIT_COUNT; ++i)
    if (crt & Bits[i].crt) word |= Bits[i].x87;
  unsigned precision = crt & PC_MASK;
  word |= (unsigned short)((precision == 0x20000u ? 0 : precision == 0x10000u ? 2 : 3) << 8);
  return word;
}

unsigned int _control87(unsigned int value, unsigned int mask) {
  unsigned short word;
  __asm__ volatile("fnstcw %0" : "=m"(word));
  unsigned current = FromX87(word);
  if (mask != 0) {
    unsigned wanted = (current & ~mask) | (value & mask);
    word = ToX87(wanted, word);
    __asm__ volatile("fldcw %0" : : "m"(word));
    current = wanted;
  }
  return current;
}

/* As _control87, but the denormal mask cannot be changed. */
unsigned int _controlfp(unsigned int value, unsigned int mask) { return _control87(value, mask & ~EM_DENORMAL); }

/* The control word msvcrt starts a program with: every exception masked,
   round to nearest, 53-bit precision. */
void _fpreset(void) {
  unsigned short word = 0x027F;
  __asm__ volatile("fninit\n\tfldcw %0" : : "m"(word));
}

unsigned int _clearfp(void) {
  unsigned short status;
  __asm__ volatile("fnstsw %0\n\tfnclex" : "=m"(status));
  /* The status word's exception flags sit where the control word's masks
     do; 0x300 stands for the precision field, which a status has none of. */
  return FromX87((unsigned short)((status & 0x3F) | 0x0300));
}
