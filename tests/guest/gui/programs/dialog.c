/* dialog.exe: a modal dialog from an .rc template, three times over: by
   taps (typing into the edit, a check box, a radio button, OK), by keys
   (Tab, Space, the arrows, Escape) and by Enter on the default button. Its
   ANSI dialog procedure fills the items at WM_INITDIALOG and reads them
   back at OK. */
#include <stdio.h>
#include <windows.h>

#include "test_window.h"

static int Round;

static void PrintItems(HWND dialog) {
  char name[32];
  UINT length = GetDlgItemTextA(dialog, 201, name, sizeof name);
  printf("name %u [%s], sound %u, music %u, easy %u, hard %u\n", length, name, IsDlgButtonChecked(dialog, 202),
         IsDlgButtonChecked(dialog, 203), IsDlgButtonChecked(dialog, 204), IsDlgButtonChecked(dialog, 205));
}

static void PrintItemRects(HWND dialog, const char *label, const int *ids, int count) {
  RECT rect;
  for (int i = 0; i < count; ++i) {
    GetWindowRect(GetDlgItem(dialog, ids[i]), &rect);
    printf("%s %d at %ld,%ld size %ldx%ld\n", label, ids[i], rect.left, rect.top, rect.right - rect.left,
           rect.bottom - rect.top);
  }
}

static INT_PTR CALLBACK SettingsProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: {
      printf("init %ld, first focus %d, its procedure %d\n", (long)lParam, GetDlgCtrlID((HWND)wParam),
             GetWindowLongA(dialog, DWL_DLGPROC) == (LONG)SettingsProc);
      SetDlgItemTextA(dialog, 201, "Pl\xE4yer");
      CheckDlgButton(dialog, 202, BST_CHECKED);
      CheckRadioButton(dialog, 204, 205, 204);
      RECT rect;
      GetWindowRect(dialog, &rect);
      printf("dialog at %ld,%ld size %ldx%ld\n", rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
      static const int ids[] = {201, 202, 203, 204, 205, IDOK, IDCANCEL};
      PrintItemRects(dialog, "item", ids, 7);
      return TRUE;
    }
    case WM_COMMAND:
      if (HIWORD(wParam) == BN_CLICKED && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
        printf("command %u, focus %d\n", LOWORD(wParam), GetDlgCtrlID(GetFocus()));
        PrintItems(dialog);
        EndDialog(dialog, LOWORD(wParam) == IDOK ? 100 + Round : 200 + Round);
        return TRUE;
      }
      if (HIWORD(wParam) == BN_CLICKED) printf("clicked %u\n", LOWORD(wParam));
      return FALSE;
    case WM_CHAR: printf("dialog char %02x\n", (unsigned)wParam); return FALSE;
  }
  return FALSE;
}

static INT_PTR CALLBACK PickProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  (void)lParam;
  switch (message) {
    case WM_INITDIALOG: {
      static const char *fruit[] = {"Cherry", "Apple", "Banana"};
      for (int i = 0; i < 3; ++i) SendDlgItemMessageA(dialog, 210, LB_ADDSTRING, 0, (LPARAM)fruit[i]);
      static const char *colours[] = {"Red", "Green", "Blue"};
      for (int i = 0; i < 3; ++i) SendDlgItemMessageA(dialog, 211, CB_ADDSTRING, 0, (LPARAM)colours[i]);
      SendDlgItemMessageA(dialog, 211, CB_SETCURSEL, 0, 0);
      printf("pick: %ld fruit, apple at %ld, %ld colours\n", (long)SendDlgItemMessageA(dialog, 210, LB_GETCOUNT, 0, 0),
             (long)SendDlgItemMessageA(dialog, 210, LB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM) "apple"),
             (long)SendDlgItemMessageA(dialog, 211, CB_GETCOUNT, 0, 0));
      static const int ids[] = {210, 211, IDOK};
      PrintItemRects(dialog, "pick item", ids, 3);
      return TRUE;
    }
    case WM_COMMAND:
      if (HIWORD(wParam) == LBN_SELCHANGE && LOWORD(wParam) == 210)
        printf("fruit now %ld\n", (long)SendDlgItemMessageA(dialog, 210, LB_GETCURSEL, 0, 0));
      if (HIWORD(wParam) == CBN_SELCHANGE && LOWORD(wParam) == 211)
        printf("colour now %ld\n", (long)SendDlgItemMessageA(dialog, 211, CB_GETCURSEL, 0, 0));
      if (LOWORD(wParam) == IDOK) {
        char fruit[16] = "", colour[16] = "";
        SendDlgItemMessageA(dialog, 210, LB_GETTEXT, SendDlgItemMessageA(dialog, 210, LB_GETCURSEL, 0, 0),
                            (LPARAM)fruit);
        SendDlgItemMessageA(dialog, 211, CB_GETLBTEXT, SendDlgItemMessageA(dialog, 211, CB_GETCURSEL, 0, 0),
                            (LPARAM)colour);
        printf("picked %s and %s\n", fruit, colour);
        EndDialog(dialog, IDOK);
      }
      return TRUE;
  }
  return FALSE;
}

static LRESULT CALLBACK MainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_LBUTTONDOWN:
      printf("main tapped, enabled %d\n", IsWindowEnabled(window));
      if (Round < 3) {
        ++Round;
        INT_PTR result = DialogBoxParamA(GetModuleHandleA(NULL), MAKEINTRESOURCEA(101), window, SettingsProc, Round);
        printf("round %d returned %d, main enabled %d, dialog gone %d\n", Round, (int)result, IsWindowEnabled(window),
               GetActiveWindow() == window);
      } else if (Round == 3) {
        ++Round;
        printf("pick returned %d\n", (int)DialogBoxParamA(GetModuleHandleA(NULL), MAKEINTRESOURCEA(102), window,
                                                           PickProc, 0));
      }
      return 0;
    case WM_DESTROY: PostQuitMessage(0); return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show) {
  (void)previous, (void)commandLine, (void)show;
  OpenTestWindow(instance, MainProc, L"DialogTest", (HBRUSH)(COLOR_WINDOW + 1), 220, 280);
  printf("missing template %d\n", (int)DialogBoxParamA(instance, "NOSUCH", NULL, SettingsProc, 0));
  printf("loop\n");
  return RunMessageLoop();
}
