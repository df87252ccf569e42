// Test code that runs the instruction bytes under test on the real CPU.
// Every memory reference is to the fixed control page of native_layout.h, so
// the code needs no relocations.
#include "native_layout.h"

        .text

// void DiffEnterNative(void)
// Saves the host's callee-saved registers and flags, loads the eight
// registers and EFLAGS of the control page and jumps to the code. Control
// comes back through DiffCaptureNative, which returns to our caller.
        .globl DiffEnterNative
        .type DiffEnterNative, @function
DiffEnterNative:
        pushl %ebp
        pushl %ebx
        pushl %esi
        pushl %edi
        pushfl
        movl %esp, DIFF_HOST_ESP
        // The flags go in first, from the control page: nothing after popfl
        // may change a flag, so only MOVs and an indirect JMP follow.
        movl $DIFF_IN_EFLAGS, %esp
        popfl
        movl DIFF_IN_GPR + 0, %eax
        movl DIFF_IN_GPR + 4, %ecx
        movl DIFF_IN_GPR + 8, %edx
        movl DIFF_IN_GPR + 12, %ebx
        movl DIFF_IN_GPR + 16, %esp
        movl DIFF_IN_GPR + 20, %ebp
        movl DIFF_IN_GPR + 24, %esi
        movl DIFF_IN_GPR + 28, %edi
        jmp *DIFF_ENTRY_ADDRESS
        .size DiffEnterNative, . - DiffEnterNative

// Reached by the jump that follows the instruction bytes. Saves the eight
// registers first, then moves ESP off the test stack before PUSHFD so that
// the scratch memory holds only what the code under test wrote.
        .globl DiffCaptureNative
        .type DiffCaptureNative, @function
DiffCaptureNative:
        movl %eax, DIFF_OUT_GPR + 0
        movl %ecx, DIFF_OUT_GPR + 4
        movl %edx, DIFF_OUT_GPR + 8
        movl %ebx, DIFF_OUT_GPR + 12
        movl %esp, DIFF_OUT_GPR + 16
        movl %ebp, DIFF_OUT_GPR + 20
        movl %esi, DIFF_OUT_GPR + 24
        movl %edi, DIFF_OUT_GPR + 28
        movl $DIFF_CAPTURE_STACK_TOP, %esp
        pushfl
        popl DIFF_OUT_EFLAGS
        movl DIFF_HOST_ESP, %esp
        // The host's own flags come back, DF and AC clear as C++ expects.
        popfl
        popl %edi
        popl %esi
        popl %ebx
        popl %ebp
        ret
        .size DiffCaptureNative, . - DiffCaptureNative

        .section .note.GNU-stack, "", @progbits
