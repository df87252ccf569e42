/* What a program reads through FS: the thread block's fields and the
   process block's, in WinMain and again inside a window procedure, where
   they must be the same block and the same stack. The header asks for a
   stack of 2.5 MiB. Prints one line per check, "ok" or what it found. */
#include <stdio.h>
#include <windows.h>

#include "thread_programs.h"

#pragma comment(linker, "/STACK:0x280000")

#define ASKED_STACK 0x280000
#define MESSAGE_CHECK (WM_USER + 3)

static DWORD Word(DWORD address) { return *(volatile DWORD *)address; }
static BYTE Byte(DWORD address) { return *(volatile BYTE *)address; }

static void Check(const char *what, int good, DWORD found) {
  if (good)
    printf("%s: ok\n", what);
  else
    printf("%s: found 0x%08lX\n", what, found);
}

static DWORD MainSelf, MainBase, MainLimit;

/* The fields that must hold wherever the guest runs; `where` names it. */
static void CheckThread(const char *where, HINSTANCE instance) {
  char what[96];
  volatile DWORD local = 0;
  DWORD self = Fs(0x18), base = Fs(0x04), limit = Fs(0x08), peb = Fs(0x30), tls = Fs(0x2C);
  DWORD here = (DWORD)&local;
  sprintf(what, "%s: fs:[0x18] is the block's own address", where);
  Check(what, self != 0 && Word(self + 0x18) == self && Word(self + 0x04) == base, self);
  sprintf(what, "%s: fs:[0] is the empty exception list", where);
  Check(what, Fs(0x00) == 0xFFFFFFFF, Fs(0x00));
  sprintf(what, "%s: a local lies between fs:[8] and fs:[4]", where);
  Check(what, here >= limit && here < base, here);
  sprintf(what, "%s: fs:[0x20] and fs:[0x24] are ids", where);
  Check(what, Fs(0x20) != 0 && Fs(0x24) != 0 && Fs(0x20) % 4 == 0 && Fs(0x24) % 4 == 0, Fs(0x24));
  sprintf(what, "%s: fs:[0x2C] is an array of empty slots", where);
  Check(what, tls != 0 && Word(tls) == 0 && Word(tls + 4 * 63) == 0, tls);
  sprintf(what, "%s: ImageBaseAddress is the module handle", where);
  Check(what, Word(peb + 0x08) == (DWORD)instance && Word(peb + 0x08) == (DWORD)GetModuleHandleW(NULL),
        Word(peb + 0x08));
  sprintf(what, "%s: ProcessHeap is GetProcessHeap's", where);
  Check(what, Word(peb + 0x18) == (DWORD)GetProcessHeap(), Word(peb + 0x18));
  sprintf(what, "%s: BeingDebugged is 0, as IsDebuggerPresent says", where);
  Check(what, Byte(peb + 0x02) == 0 && !IsDebuggerPresent(), Byte(peb + 0x02));
}

static HINSTANCE Instance;

static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == MESSAGE_CHECK) {
    volatile DWORD local = 0;
    CheckThread("window procedure", Instance);
    Check("window procedure: the same thread block and stack as WinMain",
          Fs(0x18) == MainSelf && Fs(0x04) == MainBase && Fs(0x08) == MainLimit, Fs(0x18));
    Check("window procedure: its frame is below the sender's", (DWORD)&local < (DWORD)wParam, (DWORD)&local);
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show) {
  (void)previous, (void)commandLine, (void)show;
  volatile DWORD local = 0;
  Instance = instance;
  CheckThread("WinMain", instance);
  MainSelf = Fs(0x18), MainBase = Fs(0x04), MainLimit = Fs(0x08);
  Check("WinMain: the stack is what the header asks", MainBase - MainLimit == ASKED_STACK, MainBase - MainLimit);
  HWND window = CreateOwnWindow(instance, L"Thread", WindowProc);
  SendMessageW(window, MESSAGE_CHECK, (WPARAM)&local, 0);
  return 0;
}
