/* The small user32 calls a program makes around its windows: rectangle
   arithmetic, registered messages and properties, children enumerated,
   the screen, the display mode and the monitor, edges, character classes. */
#include <stdio.h>
#include <windows.h>

static void ShowRect(const char *what, BOOL result, const RECT *r) {
  printf("%s: %d (%ld,%ld,%ld,%ld)\n", what, result, r->left, r->top, r->right, r->bottom);
}

static BOOL CALLBACK CountChild(HWND child, LPARAM data) {
  int *count = (int *)data;
  ++*count;
  printf("child id %d\n", GetDlgCtrlID(child));
  return TRUE;
}

int main(void) {
  RECT a = {0, 0, 10, 10}, b = {5, 5, 20, 20}, r;
  ShowRect("intersect", IntersectRect(&r, &a, &b), &r);
  RECT apart = {30, 30, 40, 40};
  ShowRect("no overlap", IntersectRect(&r, &a, &apart), &r);
  ShowRect("union", UnionRect(&r, &a, &b), &r);
  RECT top = {0, 0, 10, 4};
  ShowRect("subtract the top band", SubtractRect(&r, &a, &top), &r);
  ShowRect("subtract a corner", SubtractRect(&r, &a, &b), &r);
  printf("empty %d %d, equal %d\n", IsRectEmpty(&top), IsRectEmpty(&(RECT){3, 3, 3, 9}), EqualRect(&a, &a));

  UINT first = RegisterWindowMessageA("TarnTestMessage");
  printf("registered: %s, same again %d\n", first >= 0xC000 ? "0xC000 and up" : "low",
         RegisterWindowMessageW(L"tarntestmessage") == first);

  HWND window = CreateWindowExA(0, "STATIC", "main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 150, NULL, NULL, NULL, NULL);
  CreateWindowExA(0, "BUTTON", "one", WS_CHILD, 0, 0, 50, 20, window, (HMENU)101, NULL, NULL);
  HWND two = CreateWindowExA(0, "STATIC", "two", WS_CHILD, 0, 30, 50, 20, window, (HMENU)102, NULL, NULL);
  CreateWindowExA(0, "STATIC", "grandchild", WS_CHILD, 0, 0, 10, 10, two, (HMENU)103, NULL, NULL);
  int children = 0;
  EnumChildWindows(window, CountChild, (LPARAM)&children);
  printf("children %d\n", children);

  SetPropA(window, "Answer", (HANDLE)42);
  printf("property %d, by wide name %d\n", (int)(INT_PTR)GetPropA(window, "answer"),
         (int)(INT_PTR)GetPropW(window, L"ANSWER"));
  int removed = (int)(INT_PTR)RemovePropA(window, "Answer");
  printf("removed %d, then %d\n", removed, (int)(INT_PTR)GetPropA(window, "Answer"));

  DWORD process = 0;
  DWORD thread = GetWindowThreadProcessId(window, &process);
  printf("thread matches %d, process matches %d, iconic %d, zoomed %d\n", thread == GetCurrentThreadId(),
         process == GetCurrentProcessId(), IsIconic(window), IsZoomed(window));

  RECT desktop;
  GetWindowRect(GetDesktopWindow(), &desktop);
  printf("desktop: %ldx%ld, a window's parent %d\n", desktop.right - desktop.left, desktop.bottom - desktop.top,
         GetParent(window) == NULL);
  RECT work;
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  printf("work area is the screen: %d\n", work.right == GetSystemMetrics(SM_CXSCREEN) && work.bottom == GetSystemMetrics(SM_CYSCREEN));
  NONCLIENTMETRICSA metrics = {0};
  metrics.cbSize = sizeof metrics;
  BOOL filled = SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
  printf("non-client metrics %d, caption %d, message font %s\n", filled,
         metrics.iCaptionHeight == GetSystemMetrics(SM_CYCAPTION), metrics.lfMessageFont.lfFaceName);

  DEVMODEA mode = {0};
  mode.dmSize = sizeof mode;
  BOOL current = EnumDisplaySettingsA(NULL, ENUM_CURRENT_SETTINGS, &mode);
  printf("mode %d: %lux%lu, the screen's %d; a second mode %d\n", current, mode.dmPelsWidth, mode.dmPelsHeight,
         (int)mode.dmPelsWidth == GetSystemMetrics(SM_CXSCREEN), EnumDisplaySettingsA(NULL, 1, &mode));
  DEVMODEA wanted = mode;
  wanted.dmPelsWidth = 640;
  wanted.dmPelsHeight = 480;
  wanted.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT;
  printf("change to 640x480: %ld, to its own mode: %ld\n", ChangeDisplaySettingsA(&wanted, CDS_FULLSCREEN),
         ChangeDisplaySettingsA(&mode, 0));

  HMONITOR monitor = MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY);
  MONITORINFOEXA info;
  info.cbSize = sizeof info;
  BOOL described = GetMonitorInfoA(monitor, (MONITORINFO *)&info);
  printf("monitor %d, primary %d, device %s, off-screen point %p\n", described,
         (int)(info.dwFlags & MONITORINFOF_PRIMARY), info.szDevice,
         (void *)MonitorFromPoint((POINT){-500, -500}, MONITOR_DEFAULTTONULL));
  int shown = ShowCursor(TRUE);
  printf("cursor count %d, then %d\n", shown, ShowCursor(FALSE));

  UpdateWindow(window);
  HDC dc = GetDC(window);
  RECT edge = {10, 10, 30, 30};
  DrawEdge(dc, &edge, EDGE_RAISED, BF_RECT | BF_ADJUST | BF_MIDDLE);
  ShowRect("edge adjusted", TRUE, &edge);
  printf("edge pixels: %06lx %06lx %06lx %06lx %06lx\n", GetPixel(dc, 10, 10), GetPixel(dc, 11, 11), GetPixel(dc, 29, 29),
         GetPixel(dc, 28, 28), GetPixel(dc, 29, 10));
  ReleaseDC(window, dc);

  printf("alpha %d %d, alnum %d, upper %d %d, lower %d\n", IsCharAlphaA('x'), IsCharAlphaA('3'), IsCharAlphaNumericA('3'),
         IsCharUpperA('Q'), IsCharUpperA((char)0xC9), IsCharLowerW(L'q'));
  const char *text = "abc";
  printf("prev %d %d\n", (int)(CharPrevA(text, text + 2) - text), (int)(CharPrevA(text, text) - text));
  DestroyWindow(window);
  return 0;
}
