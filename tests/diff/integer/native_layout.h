// Fixed addresses shared by the native entry code (assembly) and the C++
// runners: both executions see the instruction bytes, the scratch memory and
// the test stack at the same guest addresses. Plain #defines so that the
// assembler can read this file too. Why 0x0070xxxx: common/fixed_pages.h.
#pragma once

// One page, read-write-execute: the instruction bytes start here, followed by
// a jump through DIFF_CAPTURE_ADDRESS to the capture stub.
#define DIFF_CODE_BASE 0x00700000
#define DIFF_CODE_SIZE 0x1000

// One page, read-write: what the entry code and capture stub exchange with C++.
#define DIFF_CONTROL_BASE 0x00701000
#define DIFF_HOST_ESP (DIFF_CONTROL_BASE + 0x00)
#define DIFF_ENTRY_ADDRESS (DIFF_CONTROL_BASE + 0x04)
#define DIFF_CAPTURE_ADDRESS (DIFF_CONTROL_BASE + 0x08)
#define DIFF_IN_GPR (DIFF_CONTROL_BASE + 0x10)
// popfl reads the initial flags here; the entry code points ESP at it.
#define DIFF_IN_EFLAGS (DIFF_CONTROL_BASE + 0x30)
#define DIFF_OUT_GPR (DIFF_CONTROL_BASE + 0x40)
#define DIFF_OUT_EFLAGS (DIFF_CONTROL_BASE + 0x60)
// The capture stub's pushfl goes here, never onto the test stack.
#define DIFF_CAPTURE_STACK_TOP (DIFF_CONTROL_BASE + 0x200)

// One page, read-write: the data that memory operands point at and the test
// stack. Both runs start from the same byte pattern and the whole page is
// compared afterwards.
#define DIFF_SCRATCH_BASE 0x00710000
#define DIFF_SCRATCH_SIZE 0x1000
// 256 bytes for memory operands.
#define DIFF_SCRATCH_DATA DIFF_SCRATCH_BASE
// The initial ESP of every run; pushes go below it, pops read the pattern above.
#define DIFF_STACK_TOP (DIFF_SCRATCH_BASE + 0x800)
