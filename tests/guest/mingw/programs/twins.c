/* A program with two DLLs of its own, both linked at one base: the loader
   moves the second, and both work where they lie. */
#include <stdio.h>
#include <windows.h>

__declspec(dllimport) int NextA(void);
__declspec(dllimport) int NextB(void);
__declspec(dllimport) void *BaseA(void);
__declspec(dllimport) void *BaseB(void);

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show) {
  (void)instance, (void)previous, (void)commandLine, (void)show;
  const int a1 = NextA(), a2 = NextA(), b1 = NextB();
  printf("a: %d %d, b: %d\n", a1, a2, b1);
  printf("the two DLLs lie %s\n", BaseA() != BaseB() ? "apart" : "at one address");
  printf("GetModuleHandle gives each its base: %s\n",
         GetModuleHandleA("twin_a.dll") == BaseA() && GetModuleHandleA("twin_b.dll") == BaseB() ? "yes" : "no");
  return 0;
}
