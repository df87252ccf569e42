/* controls.exe: a window with a progress bar, a trackbar, a status bar in
   two parts and a tooltip, as a utility builds them after
   InitCommonControlsEx. It prints what the controls answer and each
   WM_HSCROLL the trackbar sends. */
#include <stdio.h>
#include <windows.h>
#include <commctrl.h>

static HWND Progress, Trackbar, Status;

static void Print(const char *what, LRESULT value) {
  printf("%s %ld\n", what, (long)value);
  fflush(stdout);
}

static LRESULT CALLBACK MainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_HSCROLL:
      if ((HWND)lParam == Trackbar)
        printf("trackbar code %u position %u now %ld\n", LOWORD(wParam), HIWORD(wParam),
               (long)SendMessageA(Trackbar, TBM_GETPOS, 0, 0));
      fflush(stdout);
      return 0;
    case WM_SIZE:
      if (Status != NULL) SendMessageA(Status, WM_SIZE, wParam, lParam);
      return 0;
    case WM_DESTROY: PostQuitMessage(0); return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR command, int show) {
  INITCOMMONCONTROLSEX init = {sizeof init, ICC_PROGRESS_CLASS | ICC_UPDOWN_CLASS};
  INITCOMMONCONTROLSEX lists = {sizeof lists, ICC_LISTVIEW_CLASSES};
  WNDCLASSA windowClass = {0};
  PBRANGE range;
  RECT rect;
  int edges[2] = {100, -1};
  char text[64];
  HWND main, tips;
  TOOLINFOA tool = {0};
  MSG msg;
  (void)previous, (void)command, (void)show;

  Print("init progress", InitCommonControlsEx(&init));
  Print("init list view", InitCommonControlsEx(&lists));

  windowClass.lpfnWndProc = MainProc;
  windowClass.hInstance = instance;
  windowClass.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
  windowClass.lpszClassName = "ControlsTest";
  RegisterClassA(&windowClass);
  main =
      CreateWindowExA(0, "ControlsTest", "Controls", WS_POPUP | WS_VISIBLE, 0, 0, 220, 200, NULL, NULL, instance, NULL);
  Progress =
      CreateWindowExA(0, PROGRESS_CLASSA, "", WS_CHILD | WS_VISIBLE, 10, 10, 200, 16, main, (HMENU)1, instance, NULL);
  Trackbar =
      CreateWindowExA(0, TRACKBAR_CLASSA, "", WS_CHILD | WS_VISIBLE, 10, 40, 200, 24, main, (HMENU)2, instance, NULL);
  Status = CreateStatusWindowA(WS_CHILD | WS_VISIBLE, "Ready", main, 3);

  Print("progress old range", SendMessageA(Progress, PBM_SETRANGE32, 0, 200));
  Print("progress old position", SendMessageA(Progress, PBM_SETPOS, 50, 0));
  Print("progress old step", SendMessageA(Progress, PBM_SETSTEP, 50, 0));
  Print("progress step from", SendMessageA(Progress, PBM_STEPIT, 0, 0));
  Print("progress delta from", SendMessageA(Progress, PBM_DELTAPOS, 20, 0));
  Print("progress position", SendMessageA(Progress, PBM_GETPOS, 0, 0));
  SendMessageA(Progress, PBM_SETPOS, 500, 0);
  Print("progress clamped", SendMessageA(Progress, PBM_GETPOS, 0, 0));
  Print("progress low", SendMessageA(Progress, PBM_GETRANGE, TRUE, (LPARAM)&range));
  Print("progress high", range.iHigh);
  SendMessageA(Progress, PBM_SETPOS, 100, 0);

  SendMessageA(Trackbar, TBM_SETRANGE, TRUE, MAKELONG(0, 10));
  SendMessageA(Trackbar, TBM_SETPOS, TRUE, 5);
  Print("trackbar position", SendMessageA(Trackbar, TBM_GETPOS, 0, 0));

  Print("status parts", SendMessageA(Status, SB_SETPARTS, 2, (LPARAM)edges));
  SendMessageA(Status, SB_SETTEXTA, 1, (LPARAM) "Line 7");
  Print("status text", LOWORD(SendMessageA(Status, SB_GETTEXTA, 0, (LPARAM)text)));
  printf("status part 0 \"%s\"\n", text);
  GetWindowRect(Status, &rect);
  MapWindowPoints(NULL, main, (POINT *)&rect, 2);
  printf("status at %ld,%ld to %ld,%ld\n", rect.left, rect.top, rect.right, rect.bottom);

  tips = CreateWindowExA(0, TOOLTIPS_CLASSA, NULL, WS_POPUP | TTS_ALWAYSTIP, 0, 0, 0, 0, main, NULL, instance, NULL);
  tool.cbSize = sizeof tool;
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  tool.hwnd = main;
  tool.uId = (UINT_PTR)Trackbar;
  tool.lpszText = "Volume";
  Print("tooltip added", SendMessageA(tips, TTM_ADDTOOLA, 0, (LPARAM)&tool));
  Print("tooltip tools", SendMessageA(tips, TTM_GETTOOLCOUNT, 0, 0));
  Print("tooltip visible", IsWindowVisible(tips));

  while (GetMessageA(&msg, NULL, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  Print("trackbar final", SendMessageA(Trackbar, TBM_GETPOS, 0, 0));
  return (int)msg.wParam;
}
