/* A square that moves 4 pixels a frame, a frame every 40 ms of timeGetTime,
   for one second: a game's loop, pumping messages and sleeping between
   frames. It prints how many frames it drew and where the square ended. */
#include <stdio.h>
#include <windows.h>

#define FRAME_MS 40
#define RUN_MS 1000

static int Square; /* its left edge */

static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    RECT client, square = {Square, 20, Square + 20, 40};
    GetClientRect(window, &client);
    FillRect(dc, &client, (HBRUSH)GetStockObject(WHITE_BRUSH));
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(dc, &square, red);
    DeleteObject(red);
    EndPaint(window, &paint);
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR command, int show) {
  WNDCLASSA type = {0, Proc, 0, 0, instance, NULL, NULL, NULL, NULL, "Animation"};
  RegisterClassA(&type);
  /* A popup at the corner: its client is where the screen starts. */
  HWND window = CreateWindowA("Animation", "Animation", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, NULL, NULL, instance,
                              NULL);
  UpdateWindow(window);

  timeBeginPeriod(1);
  DWORD start = timeGetTime();
  int frame = -1, drawn = 0, agreed = 1;
  for (;;) {
    DWORD now = timeGetTime();
    agreed &= now == GetTickCount();
    if (now - start >= RUN_MS) break;
    MSG message;
    while (PeekMessageA(&message, NULL, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
    int due = (int)((now - start) / FRAME_MS);
    if (due != frame) {
      frame = due;
      ++drawn;
      Square = 4 * frame;
      InvalidateRect(window, NULL, FALSE);
      UpdateWindow(window);
    }
    Sleep(5);
  }
  timeEndPeriod(1);
  printf("frames %d, square at %d, timeGetTime %s GetTickCount\n", drawn, Square,
         agreed ? "agrees with" : "differs from");
  DestroyWindow(window);
  return 0;
}
