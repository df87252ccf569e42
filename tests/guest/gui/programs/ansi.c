/* ansi.exe: a program of the 8-bit calls only. Its window procedure, of a
   RegisterClassExA class, gets the window's name, WM_SETTEXT and WM_CHAR in
   Windows-1252; the A calls convert text both ways; wsprintfA, CharUpperA
   and MessageBoxA; and the window and input calls beyond the first table. */
#include <stdio.h>
#include <windows.h>

static HWND Main;

static void PrintBytes(const char *label, const char *text) {
  printf("%s", label);
  for (const unsigned char *c = (const unsigned char *)text; *c != 0; ++c) printf(" %02x", *c);
  printf("\n");
}

static LRESULT CALLBACK AnsiProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: PrintBytes("create name", ((const CREATESTRUCTA *)lParam)->lpszName); break;
    case WM_SETTEXT: PrintBytes("settext", (const char *)lParam); break;
    case WM_CHAR: printf("char %02x\n", (unsigned)wParam); return 0;
    case WM_LBUTTONDOWN: {
      POINT cursor;
      GetCursorPos(&cursor);
      POINT client = cursor;
      ScreenToClient(window, &client);
      printf("tap at screen %ld,%ld client %ld,%ld, lParam %d,%d\n", cursor.x, cursor.y, client.x, client.y,
             GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
      SetCapture(window);
      printf("capture is the window %d\n", GetCapture() == window);
      return 0;
    }
    case WM_LBUTTONUP:
      ReleaseCapture();
      printf("capture released %d\n", GetCapture() == NULL);
      return 0;
    case WM_KEYDOWN:
      if (wParam == 'B') printf("shift down %d\n", (GetKeyState(VK_SHIFT) & 0x8000) != 0);
      return 0;
    case WM_DESTROY: printf("destroy\n"); PostQuitMessage(0); return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

static void TextCalls(void) {
  char text[32];
  WCHAR wide[32];
  SetWindowTextA(Main, "Na\xEFve \x80");
  printf("GetWindowTextA %d, length %d\n", GetWindowTextA(Main, text, sizeof text), GetWindowTextLengthA(Main));
  PrintBytes("text", text);
  GetWindowTextW(Main, wide, 32);
  printf("wide %04x %04x\n", wide[2], wide[6]);
  SendMessageA(Main, WM_SETTEXT, 0, (LPARAM) "abc");
  printf("WM_GETTEXT into 3 bytes: %ld\n", (long)SendMessageA(Main, WM_GETTEXT, 3, (LPARAM)text));
  PrintBytes("cut", text);
  printf("GetWindowTextA into 1 byte: %d [%s]\n", GetWindowTextA(Main, text, 1), text);
}

static void FormatCalls(void) {
  char text[128];
  int length = wsprintfA(text, "%s|%d|%c|%S|%5.2s|%x|%%|%hs|%ls", "ansi", -5, 'Z', L"wide", "xyz", 255, "h", L"l");
  printf("wsprintfA %d [%s]\n", length, text);
  length = wsprintfA(text, "%c%s", 0xE9, "\x80");
  PrintBytes("wsprintfA 8-bit", text);
  char upper[] = "gr\xFC\xDF \x9A\xFF z";
  CharUpperA(upper);
  PrintBytes("CharUpperA", upper);
  char lower[] = "\xC0\xD7\x8A\x9F Q";
  CharLowerA(lower);
  PrintBytes("CharLowerA", lower);
  printf("CharLowerW of one character %c, CharUpperA of one %c\n", (char)(ULONG_PTR)CharLowerW((LPWSTR)(ULONG_PTR)'Q'),
         (char)(ULONG_PTR)CharUpperA((LPSTR)(ULONG_PTR)'e'));
  printf("MessageBoxA %d\n", MessageBoxA(Main, "Caf\xE9", "T\xEDtulo", MB_OKCANCEL));
}

static void ClassCalls(HINSTANCE instance) {
  WNDCLASSA found;
  WNDCLASSEXA foundEx;
  foundEx.cbSize = sizeof foundEx;
  const BOOL got = GetClassInfoA(instance, "ANSITEST", &found);
  printf("GetClassInfoA %d, its procedure %d, name kept %d\n", got, found.lpfnWndProc == AnsiProc,
         found.lpszClassName != NULL && found.lpszClassName[0] == 'A');
  const BOOL gotEx = GetClassInfoExA(instance, "AnsiTest", &foundEx);
  printf("GetClassInfoExA %d, window bytes %d\n", gotEx, foundEx.cbWndExtra);
  WNDCLASSW button;
  const BOOL gotButton = GetClassInfoW(instance, L"BUTTON", &button);
  printf("GetClassInfoW BUTTON %d, procedure null %d\n", gotButton, button.lpfnWndProc == NULL);
  printf("GetClassInfoA of no class %d\n", GetClassInfoA(instance, "Nothing", &found));
  char name[16];
  printf("GetClassNameA %d [%s]\n", GetClassNameA(Main, name, sizeof name), name);
  WNDCLASSEXA bad = {0};
  printf("RegisterClassExA with a bad size %d\n", RegisterClassExA(&bad));
}

static WNDPROC Previous;

static LRESULT CALLBACK SubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_USER + 5) return 77;
  return CallWindowProcA(Previous, window, message, wParam, lParam);
}

static void WindowCalls(void) {
  Previous = (WNDPROC)SetWindowLongA(Main, GWL_WNDPROC, (LONG)SubclassProc);
  printf("subclassed %d: %ld, and through CallWindowProcA ", Previous == AnsiProc,
         (long)SendMessageA(Main, WM_USER + 5, 0, 0));
  SendMessageA(Main, WM_SETTEXT, 0, (LPARAM) "sub");

  RECT rect = {0, 0, 100, 50};
  AdjustWindowRect(&rect, WS_CAPTION, FALSE);
  printf("AdjustWindowRect %ld,%ld,%ld,%ld\n", rect.left, rect.top, rect.right, rect.bottom);
  HWND child = CreateWindowExA(0, "BUTTON", "B\xE9", WS_CHILD | WS_VISIBLE, 5, 5, 40, 20, Main, (HMENU)7, NULL, NULL);
  char text[8];
  GetWindowTextA(child, text, sizeof text);
  PrintBytes("button", text);
  printf("parent %d, child %d, visible %d\n", GetParent(child) == Main, IsChild(Main, child), IsWindowVisible(child));
  const BOOL wasDisabled = EnableWindow(child, FALSE);
  printf("EnableWindow was disabled %d, enabled now %d\n", wasDisabled, IsWindowEnabled(child));
  EnableWindow(child, TRUE);
  POINT points[2] = {{0, 0}, {5, 5}};
  MapWindowPoints(child, NULL, points, 2);
  printf("child origin on screen %ld,%ld and %ld,%ld\n", points[0].x, points[0].y, points[1].x, points[1].y);
  HDC dc = GetDC(Main);
  printf("WindowFromDC %d\n", WindowFromDC(dc) == Main);
  ReleaseDC(Main, dc);
  SetFocus(child);
  printf("focus on the child %d\n", GetFocus() == child);
  const BOOL destroyed = DestroyWindow(child);
  printf("DestroyWindow %d, IsWindow after %d\n", destroyed, IsWindow(child));
  SetFocus(Main);
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show) {
  (void)previous, (void)commandLine, (void)show;
  WNDCLASSEXA wc = {0};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = AnsiProc;
  wc.cbWndExtra = 8;
  wc.hInstance = instance;
  wc.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
  wc.lpszClassName = "AnsiTest";
  printf("RegisterClassExA %d\n", RegisterClassExA(&wc) != 0);
  Main = CreateWindowExA(0, "AnsiTest", "Caf\xE9", WS_POPUP | WS_VISIBLE, 0, 0, 200, 150, NULL, NULL, instance, NULL);
  TextCalls();
  FormatCalls();
  ClassCalls(instance);
  WindowCalls();
  printf("loop\n");
  MSG msg;
  while (GetMessageA(&msg, NULL, 0, 0) > 0) {
    if (msg.message == WM_CHAR) printf("got char %02x\n", (unsigned)msg.wParam);
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  printf("done\n");
  return 0;
}
