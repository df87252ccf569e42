/* Floating-point support the compiler and linker expect. */
#include "crt_abi.h"

/* Referenced by every object that uses floating point; its presence is all
   that matters, the value is the customary one. */
int _fltused = 0x9875;

/* _ftol2 and _ftol: ST(0) converted to a 64-bit integer in EDX:EAX,
   rounding toward zero as a C cast does whatever the rounding control says;
   ST(0) is popped. The control word is restored before returning. */
CRT_NAKED void _ftol2(void) __asm__("__ftol2");
CRT_NAKED void _ftol(void) __asm__("__ftol");

void _ftol2(void) {
  __asm__(
      "subl $12, %esp\n\t"
      "fnstcw (%esp)\n\t"
      "movzwl (%esp), %eax\n\t"
      "orl $0x0C00, %eax\n\t" /* rounding control 11: toward zero */
      "movw %ax, 2(%esp)\n\t"
      "fldcw 2(%esp)\n\t"
      "fistpll 4(%esp)\n\t"
      "fldcw (%esp)\n\t"
      "movl 4(%esp), %eax\n\t"
      "movl 8(%esp), %edx\n\t"
      "addl $12, %esp\n\t"
      "ret");
}

void _ftol(void) { __asm__("jmp __ftol2"); }
