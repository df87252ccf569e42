/* accel.exe: accelerators of F10 alone, Alt+F10 and Alt+X, which arrive as
   system keys, and Ctrl+X, which does not. */
#include <stdio.h>
#include <windows.h>

static LRESULT CALLBACK AccelProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND: printf("command %u\n", LOWORD(wParam)); return 0;
    case WM_DESTROY: PostQuitMessage(0); return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show) {
  (void)previous, (void)commandLine, (void)show;
  WNDCLASSW wc = {0};
  wc.lpfnWndProc = AccelProc;
  wc.hInstance = instance;
  wc.lpszClassName = L"AccelTest";
  RegisterClassW(&wc);
  HWND main =
      CreateWindowExW(0, L"AccelTest", L"Keys", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, NULL, NULL, instance, NULL);
  ACCEL entries[] = {
      {FVIRTKEY, 0x79 /* F10 */, 1},
      {FVIRTKEY | FALT, 0x79, 2},
      {FVIRTKEY | FALT, 'X', 3},
      {FVIRTKEY | FCONTROL, 'X', 4},
  };
  HACCEL table = CreateAcceleratorTableW(entries, 4);
  MSG msg;
  while (GetMessageW(&msg, NULL, 0, 0) > 0) {
    if (TranslateAcceleratorW(main, table, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  DestroyAcceleratorTable(table);
  printf("done\n");
  return 0;
}
