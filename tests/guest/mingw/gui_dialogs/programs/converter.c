/* converter.exe: a dialog as the program's main window, the way small
   utilities are written: the template names the program's own window
   class, whose procedure handles the dialog's messages and leaves the rest
   to DefDlgProc. There is no dialog procedure. Each conversion is written
   to the debug output. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <windows.h>

#include "say.h"

#include "converter.h"

struct Conversion {
  const char *name, *from, *to;
  double scale, offset;
};

static const struct Conversion Conversions[] = {
    {"kilometres to miles", "km", "miles", 0.621371, 0},
    {"kilograms to pounds", "kg", "lb", 2.204623, 0},
    {"Celsius to Fahrenheit", "C", "F", 1.8, 32},
};

static void Convert(HWND dialog) {
  char text[32], result[96];
  GetDlgItemTextA(dialog, IDC_VALUE, text, sizeof text);
  char *end;
  double value = strtod(text, &end);
  LRESULT unit = SendDlgItemMessageA(dialog, IDC_UNIT, CB_GETCURSEL, 0, 0);
  if (end == text || unit < 0) {
    SetDlgItemTextA(dialog, IDC_RESULT, "Type a number");
    Say("not a number: \"%s\"", text);
    return;
  }
  const struct Conversion *c = &Conversions[unit];
  sprintf(result, "%s %s = %.2f %s", text, c->from, value * c->scale + c->offset, c->to);
  SetDlgItemTextA(dialog, IDC_RESULT, result);
  Say("%s", result);
}

static LRESULT CALLBACK ConverterProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      for (int i = 0; i < 3; ++i)
        SendDlgItemMessageA(window, IDC_UNIT, CB_ADDSTRING, 0, (LPARAM)Conversions[i].name);
      SendDlgItemMessageA(window, IDC_UNIT, CB_SETCURSEL, 0, 0);
      SetDlgItemTextA(window, IDC_VALUE, "10");
      Say("converter open, default button %d", LOWORD(SendMessageA(window, DM_GETDEFID, 0, 0)));
      return TRUE;
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDC_CONVERT: Convert(window); return 0;
        case IDCANCEL: DestroyWindow(window); return 0;
      }
      break;
    case WM_DESTROY:
      Say("converter closed");
      PostQuitMessage(0);
      return 0;
  }
  return DefDlgProcA(window, message, wParam, lParam);
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show) {
  (void)previous, (void)commandLine, (void)show;
  WNDCLASSA wc;
  memset(&wc, 0, sizeof wc);
  wc.lpfnWndProc = ConverterProc;
  wc.cbWndExtra = DLGWINDOWEXTRA;
  wc.hInstance = instance;
  wc.hIcon = LoadIcon(NULL, IDI_APPLICATION);
  wc.hCursor = LoadCursor(NULL, IDC_ARROW);
  wc.hbrBackground = (HBRUSH)(COLOR_BTNFACE + 1);
  wc.lpszClassName = "MingwConverter";
  if (!RegisterClassA(&wc)) return 1;
  HWND window = CreateDialogA(instance, MAKEINTRESOURCEA(IDD_CONVERTER), NULL, NULL);
  if (window == NULL) return 2;
  MSG msg;
  while (GetMessageA(&msg, NULL, 0, 0) > 0) {
    if (!IsDialogMessageA(window, &msg)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }
  return (int)msg.wParam;
}
