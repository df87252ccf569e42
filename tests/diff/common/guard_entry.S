// The fault guard's side of the host flags: the signal entry that clears AC
// before C++ runs, the reset after a fault, and a read for the runners' own
// tests. Shared by every differential suite.

        .text

// void DiffResetHostFlags(void)
// After a fault the kernel hands us the code's flags minus DF; this clears
// the rest (AC in particular) before C++ runs on.
        .globl DiffResetHostFlags
        .type DiffResetHostFlags, @function
DiffResetHostFlags:
        pushl $0x00000202
        popfl
        ret
        .size DiffResetHostFlags, . - DiffResetHostFlags

// The handler of every signal the fault guard catches. The kernel clears DF
// for a handler but leaves AC as the faulting code had it, and C++ running
// with AC set dies of the first unaligned access: clear it, then go on to
// the C++ handler with the kernel's arguments and return address untouched.
        .globl DiffSignalEntry
        .type DiffSignalEntry, @function
DiffSignalEntry:
        pushfl
        andl $0xFFFBFFFF, (%esp)
        popfl
        jmp DiffOnSignal
        .size DiffSignalEntry, . - DiffSignalEntry

// uint32_t DiffReadHostFlags(void)
// The host's current EFLAGS, for the runner's own tests.
        .globl DiffReadHostFlags
        .type DiffReadHostFlags, @function
DiffReadHostFlags:
        pushfl
        popl %eax
        ret
        .size DiffReadHostFlags, . - DiffReadHostFlags

        .section .note.GNU-stack, "", @progbits
