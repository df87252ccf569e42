/* classes.exe: registering a class changes the program's WNDCLASSW; a second
   registration of the name with another procedure leaves the first in
   force; the 8-bit RegisterClassA and CreateWindowExA make a window that
   paints, and WM_CREATE carries the program's creation parameter in lpCreateParams. */
#include <stdio.h>
#include <windows.h>

static LRESULT CALLBACK FirstProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_USER) return 1;
  return DefWindowProcW(window, message, wParam, lParam);
}

static LRESULT CALLBACK SecondProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_USER) return 2;
  return DefWindowProcW(window, message, wParam, lParam);
}

static LRESULT CALLBACK NarrowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: {
      const CREATESTRUCTW* create = (const CREATESTRUCTW*)lParam;
      printf("create parameter 0x%lx\n", (DWORD)create->lpCreateParams);
      return 0;
    }
    case WM_PAINT: {
      PAINTSTRUCT paint;
      RECT client;
      HDC dc = BeginPaint(window, &paint);
      HBRUSH brush = CreateSolidBrush(RGB(0, 160, 0));
      GetClientRect(window, &client);
      FillRect(dc, &client, brush);
      DeleteObject(brush);
      EndPaint(window, &paint);
      return 0;
    }
    case WM_DESTROY: PostQuitMessage(0); return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show) {
  (void)previous, (void)commandLine, (void)show;
  WNDCLASSA narrow = {0};
  narrow.lpfnWndProc = NarrowProc;
  narrow.hInstance = instance;
  narrow.lpszMenuName = "MENU";
  narrow.lpszClassName = "NarrowClass";
  ATOM narrowAtom = RegisterClassA(&narrow);
  printf("narrow registered %d, record kept %d\n", narrowAtom != 0,
         narrow.lpfnWndProc == NarrowProc && narrow.hInstance == instance && narrow.lpszMenuName != NULL);
  HWND shown = CreateWindowExA(0, "NarrowClass", "narrow", WS_POPUP | WS_VISIBLE, 50, 50, 80, 60, NULL, NULL, instance,
                               (LPVOID)0x1234);
  RECT rect;
  GetWindowRect(shown, &rect);
  printf("narrow window at %ld,%ld to %ld,%ld\n", rect.left, rect.top, rect.right, rect.bottom);

  WNDCLASSW wc = {0};
  wc.lpfnWndProc = FirstProc;
  wc.hInstance = instance;
  wc.lpszMenuName = L"MENU";
  wc.lpszClassName = L"Twice";
  ATOM atom = RegisterClassW(&wc);
  printf("registered %d: procedure replaced %d, instance replaced %d, menu cleared %d\n", atom != 0,
         wc.lpfnWndProc != FirstProc && wc.lpfnWndProc != NULL, wc.hInstance != instance && wc.hInstance != NULL,
         wc.lpszMenuName == NULL);
  WNDCLASSW again = {0};
  again.lpfnWndProc = SecondProc;
  again.hInstance = instance;
  again.lpszClassName = L"Twice";
  printf("second registration %d\n", RegisterClassW(&again));
  HWND twice = CreateWindowExW(0, L"Twice", L"twice", WS_POPUP, 0, 0, 10, 10, NULL, NULL, instance, NULL);
  printf("twice answers %ld\n", SendMessageW(twice, WM_USER, 0, 0));
  printf("through the 8-bit send %ld\n", SendMessageA(twice, WM_USER, 0, 0));

  MSG msg;
  while (GetMessageA(&msg, NULL, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  printf("done\n");
  return 0;
}
