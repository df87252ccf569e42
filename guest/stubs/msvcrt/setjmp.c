/* setjmp and longjmp with msvcrt's jump buffer, whose layout programs
   allocate (jmp_buf of 16 ints): the callee-saved registers, the stack and
   the return address, and the structured exception chain as it was.
   longjmp first unwinds the exception frames set up since, as msvcrt
   does, so their handlers run before the jump. */
#include "crt_internal.h"

typedef struct {
  unsigned long Ebp, Ebx, Edi, Esi, Esp, Eip;
  unsigned long Registration; /* FS:[0] at the setjmp */
  unsigned long TryLevel;
  unsigned long Cookie; /* "VC20": the buffer of _setjmp3 */
  unsigned long UnwindFunc;
  unsigned long UnwindData[6];
} JumpBuffer;

/* The stack and return address are those the caller has once the call
   returns: just past the return address, whose value goes to Eip. */
#define SAVE_REGISTERS      \
  "movl 4(%esp), %edx\n\t"  \
  "movl %ebp, 0(%edx)\n\t"  \
  "movl %ebx, 4(%edx)\n\t"  \
  "movl %edi, 8(%edx)\n\t"  \
  "movl %esi, 12(%edx)\n\t" \
  "leal 4(%esp), %ecx\n\t"  \
  "movl %ecx, 16(%edx)\n\t" \
  "movl (%esp), %ecx\n\t"   \
  "movl %ecx, 20(%edx)\n\t" \
  "movl %fs:0, %ecx\n\t"    \
  "movl %ecx, 24(%edx)\n\t" \
  "movl $0xFFFFFFFF, 28(%edx)\n\t"

__attribute__((naked, returns_twice)) int _setjmp3(JumpBuffer *buffer, int count, ...) {
  __asm__(SAVE_REGISTERS
          "movl $0x56433230, 32(%edx)\n\t"
          "movl $0, 36(%edx)\n\t"
          "xorl %eax, %eax\n\t"
          "ret");
}

__attribute__((naked, returns_twice)) int _setjmp(JumpBuffer *buffer) {
  __asm__(SAVE_REGISTERS
          "xorl %eax, %eax\n\t"
          "ret");
}

/* Loads the saved registers and goes on at the setjmp's return. */
__attribute__((naked, noreturn)) static void Resume(JumpBuffer *buffer, int value) {
  __asm__(
      "movl 4(%esp), %edx\n\t"
      "movl 8(%esp), %eax\n\t"
      "movl 0(%edx), %ebp\n\t"
      "movl 4(%edx), %ebx\n\t"
      "movl 8(%edx), %edi\n\t"
      "movl 12(%edx), %esi\n\t"
      "movl 16(%edx), %esp\n\t"
      "jmpl *20(%edx)");
}

static unsigned long ChainHead(void) {
  unsigned long head;
  __asm__ volatile("movl %%fs:0, %0" : "=r"(head));
  return head;
}

__attribute__((noreturn)) void longjmp(JumpBuffer *buffer, int value) {
  if (buffer->Registration != ChainHead()) RtlUnwind((void *)buffer->Registration, NULL, NULL, NULL);
  Resume(buffer, value == 0 ? 1 : value);
}
