/* tls.exe: __declspec(thread) data (initialised and zero-filled), read
   through _tls_index and fs:[0x2C] as the compiler emits it, a TLS callback
   that runs before WinMain and again at the end, and the thread data of a
   DLL (tls.dll) that is moved because it was linked at the executable's
   base. */
#include "loading.h"

extern unsigned long _tls_index;
__declspec(dllimport) int *DllCounterAddress(void);
__declspec(dllimport) unsigned long DllTlsIndex(void);

__declspec(thread) int Counter = 41;
__declspec(thread) char Zeroed[3000];
__declspec(thread) const char *Words = "thread words";
static int CallbackRuns;

static DWORD Fs(DWORD offset) {
  DWORD value;
  __asm__ volatile("movl %%fs:(%1), %0" : "=r"(value) : "r"(offset));
  return value;
}

static void Check(const char *what, int good) { printf("%s: %s\n", what, good ? "ok" : "WRONG"); }

static void __stdcall OnThreadEvent(void *module, unsigned long reason, void *reserved) {
  ++CallbackRuns;
  printf("tls callback: %s, counter %d, handle is the program's: %s\n", Reason(reason, reserved), Counter,
         module == (void *)GetModuleHandleA(NULL) ? "yes" : "no");
}

#pragma section(".CRT$XLB", read)
__declspec(allocate(".CRT$XLB")) void(__stdcall *ThreadCallback)(void *, unsigned long, void *) = OnThreadEvent;

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show) {
  DWORD *slots = (DWORD *)Fs(0x2C);
  Check("the callback ran once before WinMain", CallbackRuns == 1);
  Check("the executable's TLS index is 0", _tls_index == 0);
  Check("the DLL's TLS index is another", DllTlsIndex() != _tls_index);
  Check("counter starts from the template", Counter == 41);
  Counter += 1;
  Check("counter keeps what was written", *(volatile int *)&Counter == 42);
  Check("counter lies in the slot's block", (DWORD)&Counter >= slots[_tls_index] &&
                                               (DWORD)&Counter < slots[_tls_index] + 4096);
  int zero = 1;
  for (int i = 0; i < (int)sizeof Zeroed; ++i) zero = zero && Zeroed[i] == 0;
  Check("the zero fill is zero", zero);
  Check("a pointer in the template", strcmp(Words, "thread words") == 0);
  int *dll = DllCounterAddress();
  Check("the DLL's counter starts from its template", *dll == 500);
  Check("the DLL's counter lies in its own slot's block",
        (DWORD)dll >= slots[DllTlsIndex()] && (DWORD)dll < slots[DllTlsIndex()] + 4096);
  return 0;
}
