/* 64-bit shifts for the i386 msvc target: the value in EDX:EAX, the count
   in CL, the result in EDX:EAX; nothing on the stack. Counts of 64 and more
   shift every bit out (a left or logical shift gives 0, an arithmetic one
   the sign), counts 32 to 63 move one half into the other. */
#include "crt_abi.h"

CRT_NAKED void _allshl(void) __asm__("__allshl");
CRT_NAKED void _allshr(void) __asm__("__allshr");
CRT_NAKED void _aullshr(void) __asm__("__aullshr");

void _allshl(void) {
  __asm__(
      "cmpb $64, %cl\n\t"
      "jae 2f\n\t"
      "cmpb $32, %cl\n\t"
      "jae 1f\n\t"
      "shldl %cl, %eax, %edx\n\t"
      "shll %cl, %eax\n\t"
      "ret\n"
      "1:\n\t"
      "movl %eax, %edx\n\t"
      "xorl %eax, %eax\n\t"
      "andb $31, %cl\n\t"
      "shll %cl, %edx\n\t"
      "ret\n"
      "2:\n\t"
      "xorl %eax, %eax\n\t"
      "xorl %edx, %edx\n\t"
      "ret");
}

void _allshr(void) {
  __asm__(
      "cmpb $64, %cl\n\t"
      "jae 2f\n\t"
      "cmpb $32, %cl\n\t"
      "jae 1f\n\t"
      "shrdl %cl, %edx, %eax\n\t"
      "sarl %cl, %edx\n\t"
      "ret\n"
      "1:\n\t"
      "movl %edx, %eax\n\t"
      "sarl $31, %edx\n\t"
      "andb $31, %cl\n\t"
      "sarl %cl, %eax\n\t"
      "ret\n"
      "2:\n\t"
      "sarl $31, %edx\n\t"
      "movl %edx, %eax\n\t"
      "ret");
}

void _aullshr(void) {
  __asm__(
      "cmpb $64, %cl\n\t"
      "jae 2f\n\t"
      "cmpb $32, %cl\n\t"
      "jae 1f\n\t"
      "shrdl %cl, %edx, %eax\n\t"
      "shrl %cl, %edx\n\t"
      "ret\n"
      "1:\n\t"
      "movl %edx, %eax\n\t"
      "xorl %edx, %edx\n\t"
      "andb $31, %cl\n\t"
      "shrl %cl, %eax\n\t"
      "ret\n"
      "2:\n\t"
      "xorl %eax, %eax\n\t"
      "xorl %edx, %edx\n\t"
      "ret");
}
