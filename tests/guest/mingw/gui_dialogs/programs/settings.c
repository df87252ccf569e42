/* settings.exe: a main window whose File menu and Options button open a
   modal options dialog from the program's resources. The dialog starts
   from the current settings; OK reads them back, Cancel keeps the old
   ones. Each outcome is written to the debug output. */
#include <stdio.h>
#include <string.h>
#include <windows.h>

#include "say.h"

#include "settings.h"

struct Settings {
  char name[64];
  BOOL sound, music;
  int level; /* IDC_EASY, IDC_NORMAL or IDC_HARD */
  UINT volume;
};

static struct Settings Current = {"Player", TRUE, FALSE, IDC_NORMAL, 7};

static INT_PTR CALLBACK OptionsProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: {
      const struct Settings *settings = (const struct Settings *)lParam;
      SetDlgItemTextA(dialog, IDC_NAME, settings->name);
      CheckDlgButton(dialog, IDC_SOUND, settings->sound ? BST_CHECKED : BST_UNCHECKED);
      CheckDlgButton(dialog, IDC_MUSIC, settings->music ? BST_CHECKED : BST_UNCHECKED);
      CheckRadioButton(dialog, IDC_EASY, IDC_HARD, settings->level);
      SetDlgItemInt(dialog, IDC_VOLUME, settings->volume, FALSE);
      Say("dialog open");
      return TRUE; /* the dialog manager focuses the name */
    }
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDOK: {
          struct Settings got;
          BOOL translated = FALSE;
          GetDlgItemTextA(dialog, IDC_NAME, got.name, sizeof got.name);
          got.sound = IsDlgButtonChecked(dialog, IDC_SOUND) == BST_CHECKED;
          got.music = IsDlgButtonChecked(dialog, IDC_MUSIC) == BST_CHECKED;
          got.level = IsDlgButtonChecked(dialog, IDC_EASY)     ? IDC_EASY
                      : IsDlgButtonChecked(dialog, IDC_HARD)   ? IDC_HARD
                      : IsDlgButtonChecked(dialog, IDC_NORMAL) ? IDC_NORMAL
                                                               : 0;
          got.volume = GetDlgItemInt(dialog, IDC_VOLUME, &translated, FALSE);
          if (!translated) {
            Say("volume is not a number");
            SetFocus(GetDlgItem(dialog, IDC_VOLUME));
            return TRUE;
          }
          Current = got;
          EndDialog(dialog, IDOK);
          return TRUE;
        }
        case IDCANCEL: EndDialog(dialog, IDCANCEL); return TRUE;
        case IDC_NAME:
          if (HIWORD(wParam) == EN_CHANGE) {
            char name[64];
            GetDlgItemTextA(dialog, IDC_NAME, name, sizeof name);
            EnableWindow(GetDlgItem(dialog, IDOK), name[0] != 0);
          }
          return TRUE;
      }
      break;
  }
  return FALSE;
}

static void OpenOptions(HWND owner) {
  struct Settings shown = Current;
  INT_PTR answer = DialogBoxParamA((HINSTANCE)GetWindowLongPtrA(owner, GWLP_HINSTANCE), MAKEINTRESOURCEA(IDD_OPTIONS),
                                   owner, OptionsProc, (LPARAM)&shown);
  const char *level = Current.level == IDC_EASY ? "easy" : Current.level == IDC_HARD ? "hard" : "normal";
  Say("dialog %s: name \"%s\" sound %d music %d level %s volume %u",
      answer == IDOK ? "ok" : answer == IDCANCEL ? "cancel" : "failed", Current.name, Current.sound, Current.music,
      level, Current.volume);
  InvalidateRect(owner, NULL, TRUE);
}

static LRESULT CALLBACK MainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      CreateWindowExA(0, "BUTTON", "&Options...", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 10, 60, 100, 28, window,
                      (HMENU)IDC_OPEN, ((CREATESTRUCTA *)lParam)->hInstance, NULL);
      return 0;
    case WM_COMMAND:
      if (LOWORD(wParam) == IDM_OPTIONS || LOWORD(wParam) == IDC_OPEN) OpenOptions(window);
      if (LOWORD(wParam) == IDM_EXIT) DestroyWindow(window);
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(window, &paint);
      char line[96];
      sprintf(line, "Hello, %s", Current.name);
      SetBkMode(dc, TRANSPARENT);
      TextOutA(dc, 10, 10, line, (int)strlen(line));
      EndPaint(window, &paint);
      return 0;
    }
    case WM_DESTROY: PostQuitMessage(0); return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show) {
  (void)previous, (void)commandLine;
  WNDCLASSEXA wc;
  memset(&wc, 0, sizeof wc);
  wc.cbSize = sizeof wc;
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = MainProc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursor(NULL, IDC_ARROW);
  wc.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
  wc.lpszMenuName = MAKEINTRESOURCEA(IDM_MAIN);
  wc.lpszClassName = "MingwSettings";
  if (!RegisterClassExA(&wc)) return 1;
  HWND window = CreateWindowExA(0, "MingwSettings", "Settings", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                                220, 280, NULL, NULL, instance, NULL);
  if (window == NULL) return 2;
  ShowWindow(window, show);
  UpdateWindow(window);
  MSG msg;
  while (GetMessageA(&msg, NULL, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  return (int)msg.wParam;
}
