/* calc.exe: a four-function calculator made of child controls. A read-only
   edit shows the number; buttons and the keyboard enter digits and
   operators, which apply from left to right as on a pocket calculator
   (12+34*2= is 92). Every change of the display is written to the debug
   output. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <windows.h>

#include "say.h"

#define ID_DISPLAY 100
#define ID_STATUS 101
#define ID_KEY 200 /* ID_KEY + the key's character */

static HWND Display, Status;
static long Accumulator;
static char Pending; /* the operator waiting for its right operand, or 0 */
static BOOL Fresh = TRUE; /* the next digit starts a new number */

static long DisplayedNumber(void) {
  char text[32];
  GetWindowTextA(Display, text, sizeof text);
  return strtol(text, NULL, 10);
}

static void Show(long value) {
  char text[32];
  sprintf(text, "%ld", value);
  SetWindowTextA(Display, text);
}

static void Apply(void) {
  long operand = DisplayedNumber();
  switch (Pending) {
    case '+': Accumulator += operand; break;
    case '-': Accumulator -= operand; break;
    case '*': Accumulator *= operand; break;
    case '/':
      if (operand == 0) {
        SetWindowTextA(Status, "Cannot divide by zero");
        Accumulator = 0;
      } else {
        Accumulator /= operand;
      }
      break;
    default: Accumulator = operand; break;
  }
  Show(Accumulator);
}

static void Press(char key) {
  char text[32];
  if (key >= '0' && key <= '9') {
    GetWindowTextA(Display, text, sizeof text);
    if (Fresh || strcmp(text, "0") == 0) text[0] = 0;
    size_t length = strlen(text);
    if (length < 9) {
      text[length] = key;
      text[length + 1] = 0;
    }
    SetWindowTextA(Display, text);
    Fresh = FALSE;
  } else if (key == '+' || key == '-' || key == '*' || key == '/' || key == '=') {
    if (!Fresh || Pending == 0) Apply();
    Pending = key == '=' ? 0 : key;
    Fresh = TRUE;
  } else if (key == 'C') {
    Accumulator = 0;
    Pending = 0;
    Fresh = TRUE;
    SetWindowTextA(Display, "0");
    SetWindowTextA(Status, "");
  } else {
    return;
  }
  GetWindowTextA(Display, text, sizeof text);
  Say("key %c display %s", key, text);
}

static const char Keys[] = "789/456*123-C0=+";

static LRESULT CALLBACK CalcProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: {
      HINSTANCE instance = ((CREATESTRUCTA *)lParam)->hInstance;
      Display = CreateWindowExA(WS_EX_CLIENTEDGE, "EDIT", "0", WS_CHILD | WS_VISIBLE | ES_RIGHT | ES_READONLY, 8, 8,
                                184, 24, window, (HMENU)ID_DISPLAY, instance, NULL);
      Status = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE | SS_LEFT, 8, 36, 184, 16, window,
                               (HMENU)ID_STATUS, instance, NULL);
      for (int i = 0; i < 16; ++i) {
        char label[2] = {Keys[i], 0};
        CreateWindowExA(0, "BUTTON", label, WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 8 + (i % 4) * 46,
                        56 + (i / 4) * 40, 42, 36, window, (HMENU)(INT_PTR)(ID_KEY + Keys[i]), instance, NULL);
      }
      return 0;
    }
    case WM_COMMAND:
      if (LOWORD(wParam) > ID_KEY && HIWORD(wParam) == BN_CLICKED) {
        Press((char)(LOWORD(wParam) - ID_KEY));
        /* Keys typed after a tap still reach the calculator. */
        SetFocus(window);
      }
      return 0;
    case WM_CHAR: {
      char key = (char)wParam;
      if (key == '\r') key = '=';
      if (key == 'c' || key == 27) key = 'C';
      Press(key);
      return 0;
    }
    case WM_DESTROY: {
      char text[32];
      GetWindowTextA(Display, text, sizeof text);
      Say("final %s", text);
      PostQuitMessage(0);
      return 0;
    }
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show) {
  (void)previous, (void)commandLine;
  WNDCLASSA wc;
  memset(&wc, 0, sizeof wc);
  wc.lpfnWndProc = CalcProc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursor(NULL, IDC_ARROW);
  wc.hbrBackground = (HBRUSH)(COLOR_BTNFACE + 1);
  wc.lpszClassName = "MingwCalc";
  if (!RegisterClassA(&wc)) return 1;
  HWND window = CreateWindowExA(0, "MingwCalc", "Calculator", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT, 210,
                                260, NULL, NULL, instance, NULL);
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
