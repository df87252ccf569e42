/* What the guest C files of kernel32.dll share: the thread block's fields
   as the guest reads them, through FS. */
#ifndef TARN_KERNEL32_INTERNAL_H
#define TARN_KERNEL32_INTERNAL_H

#define WINBASEAPI
#include <windows.h>

static inline DWORD ReadThreadBlock(DWORD offset) {
  DWORD value;
  __asm__ volatile("movl %%fs:(%1), %0" : "=r"(value) : "r"(offset));
  return value;
}

/* The ids the thread block gives (UniqueProcess, UniqueThread). */
static inline DWORD CurrentProcessId(void) { return ReadThreadBlock(0x20); }
static inline DWORD CurrentThreadId(void) { return ReadThreadBlock(0x24); }

#endif
