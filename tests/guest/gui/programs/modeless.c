/* modeless.exe: a modeless dialog beside the program's window, with a
   control of the program's own class among its items. Its own
   message loop passes the dialog's messages through IsDialogMessageW: Tab
   moves among the items, Enter presses the focused button, and the main
   window still hears its taps. Closing the dialog destroys it, which ends
   the program. */
#include <stdio.h>
#include <windows.h>

#include "test_window.h"

static HWND Dialog;
static int Count;

static INT_PTR CALLBACK CounterProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      printf("init %ld, visible %d\n", (long)lParam, IsWindowVisible(dialog));
      SetDlgItemInt(dialog, 302, 5, FALSE);
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wParam) == 303 && HIWORD(wParam) == BN_CLICKED) {
        BOOL ok = FALSE;
        Count += (int)GetDlgItemInt(dialog, 302, &ok, FALSE);
        SetDlgItemInt(dialog, 301, Count, TRUE);
        printf("add: count %d, focus %d\n", Count, GetDlgCtrlID(GetFocus()));
        return TRUE;
      }
      if ((LOWORD(wParam) == 304 || LOWORD(wParam) == IDCANCEL) && HIWORD(wParam) == BN_CLICKED) {
        printf("close by %u\n", LOWORD(wParam));
        DestroyWindow(dialog);
        return TRUE;
      }
      return FALSE;
    case WM_DESTROY:
      printf("dialog destroyed, count %d\n", Count);
      Dialog = NULL;
      PostQuitMessage(0);
      return TRUE;
  }
  return FALSE;
}

/* The program's own control class, which the template names. */
static LRESULT CALLBACK SwatchProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CREATE) printf("swatch %d created in the dialog\n", GetDlgCtrlID(window));
  return DefWindowProcW(window, message, wParam, lParam);
}

static LRESULT CALLBACK MainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_LBUTTONDOWN: printf("main tapped at %d,%d\n", GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)); return 0;
    case WM_DESTROY: PostQuitMessage(0); return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show) {
  (void)previous, (void)commandLine, (void)show;
  RegisterTestClass(instance, SwatchProc, L"Swatch", (HBRUSH)(COLOR_HIGHLIGHT + 1));
  HWND main = OpenTestWindow(instance, MainProc, L"ModelessTest", (HBRUSH)(COLOR_WINDOW + 1), 220, 280);
  Dialog = CreateDialogParamW(instance, MAKEINTRESOURCEW(102), main, CounterProc, 7);
  RECT rect;
  GetWindowRect(Dialog, &rect);
  printf("dialog %d at %ld,%ld size %ldx%ld, focus %d\n", Dialog != NULL, rect.left, rect.top, rect.right - rect.left,
         rect.bottom - rect.top, GetDlgCtrlID(GetFocus()));
  static const int ids[] = {301, 302, 303, 304};
  for (int i = 0; i < 4; ++i) {
    GetWindowRect(GetDlgItem(Dialog, ids[i]), &rect);
    printf("item %d at %ld,%ld size %ldx%ld\n", ids[i], rect.left, rect.top, rect.right - rect.left,
           rect.bottom - rect.top);
  }
  MSG msg;
  while (GetMessageW(&msg, NULL, 0, 0) > 0) {
    if (Dialog != NULL && IsDialogMessageW(Dialog, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  printf("done\n");
  return 0;
}
