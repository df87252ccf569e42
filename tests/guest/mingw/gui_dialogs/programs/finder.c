/* finder.exe: a modeless search dialog over the program's own window. The
   program fills a list box, a drop-down combo box (which also takes typed
   text) and a drop-down list; every selection change and every Find is
   written to the debug output. Close destroys the dialog and ends the
   program. */
#include <stdio.h>
#include <string.h>
#include <windows.h>

#include "say.h"

#include "finder.h"

static HWND Finder;

static const char *const Fruits[] = {"pear", "apple", "plum", "fig", "cherry", "banana", "kiwi"};
static const char *const Colours[] = {"red", "green", "yellow"};
static const char *const Sizes[] = {"small", "medium", "large"};

/* The selected item's text of a list or combo box; empty for none. */
static void ItemText(HWND dialog, int id, BOOL combo, char *text, size_t size) {
  text[0] = 0;
  LRESULT selected = SendDlgItemMessageA(dialog, id, combo ? CB_GETCURSEL : LB_GETCURSEL, 0, 0);
  if (selected < 0) return;
  LRESULT length = SendDlgItemMessageA(dialog, id, combo ? CB_GETLBTEXTLEN : LB_GETTEXTLEN, (WPARAM)selected, 0);
  if (length >= 0 && (size_t)length < size)
    SendDlgItemMessageA(dialog, id, combo ? CB_GETLBTEXT : LB_GETTEXT, (WPARAM)selected, (LPARAM)text);
}

static void Find(HWND dialog) {
  char fruit[32], colour[32], size[32], result[128];
  ItemText(dialog, IDC_FRUITS, FALSE, fruit, sizeof fruit);
  GetDlgItemTextA(dialog, IDC_COLOUR, colour, sizeof colour);
  ItemText(dialog, IDC_SIZES, TRUE, size, sizeof size);
  sprintf(result, "%s %s %s", size, colour, fruit);
  SetDlgItemTextA(dialog, IDC_RESULT, result);
  Say("find \"%s\"", result);
}

static INT_PTR CALLBACK FinderProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  (void)lParam;
  switch (message) {
    case WM_INITDIALOG: {
      char first[32];
      for (int i = 0; i < 7; ++i) SendDlgItemMessageA(dialog, IDC_FRUITS, LB_ADDSTRING, 0, (LPARAM)Fruits[i]);
      for (int i = 0; i < 3; ++i) SendDlgItemMessageA(dialog, IDC_COLOUR, CB_ADDSTRING, 0, (LPARAM)Colours[i]);
      for (int i = 0; i < 3; ++i) SendDlgItemMessageA(dialog, IDC_SIZES, CB_ADDSTRING, 0, (LPARAM)Sizes[i]);
      SendDlgItemMessageA(dialog, IDC_SIZES, CB_SETCURSEL, 1, 0);
      SetDlgItemTextA(dialog, IDC_COLOUR, "any");
      SendDlgItemMessageA(dialog, IDC_FRUITS, LB_GETTEXT, 0, (LPARAM)first);
      Say("finder open: %d fruits, first \"%s\"", (int)SendDlgItemMessageA(dialog, IDC_FRUITS, LB_GETCOUNT, 0, 0),
          first);
      return TRUE;
    }
    case WM_COMMAND: {
      char text[32];
      switch (LOWORD(wParam)) {
        case IDC_FRUITS:
          if (HIWORD(wParam) == LBN_SELCHANGE) {
            ItemText(dialog, IDC_FRUITS, FALSE, text, sizeof text);
            Say("fruit %s", text);
          }
          if (HIWORD(wParam) == LBN_DBLCLK) Find(dialog);
          return TRUE;
        case IDC_COLOUR:
          if (HIWORD(wParam) == CBN_SELCHANGE) {
            ItemText(dialog, IDC_COLOUR, TRUE, text, sizeof text);
            Say("colour %s", text);
          }
          if (HIWORD(wParam) == CBN_EDITCHANGE) {
            GetDlgItemTextA(dialog, IDC_COLOUR, text, sizeof text);
            Say("colour typed %s", text);
          }
          return TRUE;
        case IDC_SIZES:
          if (HIWORD(wParam) == CBN_SELCHANGE) {
            ItemText(dialog, IDC_SIZES, TRUE, text, sizeof text);
            Say("size %s", text);
          }
          return TRUE;
        case IDC_FIND: Find(dialog); return TRUE;
        case IDCANCEL: DestroyWindow(dialog); return TRUE;
      }
      return FALSE;
    }
    case WM_DESTROY:
      Say("finder closed");
      Finder = NULL;
      PostQuitMessage(0);
      return TRUE;
  }
  return FALSE;
}

static LRESULT CALLBACK MainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show) {
  (void)previous, (void)commandLine;
  WNDCLASSA wc;
  memset(&wc, 0, sizeof wc);
  wc.lpfnWndProc = MainProc;
  wc.hInstance = instance;
  wc.hbrBackground = (HBRUSH)(COLOR_APPWORKSPACE + 1);
  wc.lpszClassName = "MingwFinder";
  if (!RegisterClassA(&wc)) return 1;
  HWND window = CreateWindowExA(0, "MingwFinder", "Finder", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT, 220,
                                280, NULL, NULL, instance, NULL);
  ShowWindow(window, show);
  Finder = CreateDialogParamA(instance, MAKEINTRESOURCEA(IDD_FINDER), window, FinderProc, 0);
  if (Finder == NULL) return 2;
  MSG msg;
  while (GetMessageA(&msg, NULL, 0, 0) > 0) {
    if (Finder != NULL && IsDialogMessageA(Finder, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  DestroyWindow(window);
  return (int)msg.wParam;
}
