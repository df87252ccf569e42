/* CrtCallFormatter: pushes the slots last first, then the format and the
   buffer, calls, and takes the stack back to where it was. */
#include "crt_abi.h"
#include "crt_format.h"

CRT_NAKED int CrtCallFormatter(const void *formatter, void *buffer, const void *format, const uint32_t *slots,
                               uint32_t count) {
  __asm__(
      "pushl %ebp\n\t"
      "movl %esp, %ebp\n\t"
      "pushl %esi\n\t"
      "movl 20(%ebp), %esi\n\t" /* slots */
      "movl 24(%ebp), %ecx\n\t" /* count */
      "1:\n\t"
      "testl %ecx, %ecx\n\t"
      "jz 2f\n\t"
      "decl %ecx\n\t"
      "pushl (%esi,%ecx,4)\n\t"
      "jmp 1b\n"
      "2:\n\t"
      "pushl 16(%ebp)\n\t" /* format */
      "pushl 12(%ebp)\n\t" /* buffer */
      "calll *8(%ebp)\n\t"
      "leal -4(%ebp), %esp\n\t"
      "popl %esi\n\t"
      "popl %ebp\n\t"
      "retl");
}
