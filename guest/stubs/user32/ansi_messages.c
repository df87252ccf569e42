/* SendMessageA and DefWindowProcA: the wide calls, with the text that a
   message carries converted on the way in (WM_SETTEXT, WM_CHAR) and on the
   way out (WM_GETTEXT). */
#include "ansi.h"

#include <stdlib.h>

typedef LRESULT(WINAPI *WideCall)(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

static int IsCharacterMessage(UINT message) {
  return message == WM_CHAR || message == WM_SYSCHAR || message == 0x0103 /* WM_DEADCHAR */ ||
         message == 0x0107 /* WM_SYSDEADCHAR */;
}

static LRESULT CallWide(WideCall call, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_SETTEXT && lParam != 0) {
    LPWSTR text = WideCopy((LPCSTR)lParam);
    if (text == NULL) return FALSE;
    const LRESULT result = call(window, message, wParam, (LPARAM)text);
    FreeWide(text);
    return result;
  }
  if (message == WM_GETTEXT) {
    LPSTR buffer = (LPSTR)lParam;
    const int count = (int)wParam;
    if (buffer == NULL || count <= 0) return 0;
    LPWSTR wide = malloc((size_t)count * sizeof(WCHAR));
    if (wide == NULL) return 0;
    wide[0] = 0;
    call(window, message, wParam, (LPARAM)wide);
    const int length = ToAnsi(wide, buffer, count);
    free(wide);
    return length;
  }
  if (IsCharacterMessage(message)) wParam = WideOfAnsi((BYTE)wParam);
  return call(window, message, wParam, lParam);
}

LRESULT WINAPI SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return CallWide(SendMessageW, window, message, wParam, lParam);
}

LRESULT WINAPI DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return CallWide(DefWindowProcW, window, message, wParam, lParam);
}

LRESULT WINAPI SendDlgItemMessageA(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND item = GetDlgItem(dialog, id);
  return item != NULL ? SendMessageA(item, message, wParam, lParam) : 0;
}

/* A procedure the program got from GetWindowLong or SetWindowLong is its
   own guest code (the host's are never handed out): it is called directly. */
LRESULT WINAPI CallWindowProcW(WNDPROC proc, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return proc != NULL ? proc(window, message, wParam, lParam) : 0;
}

LRESULT WINAPI CallWindowProcA(WNDPROC proc, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return proc != NULL ? proc(window, message, wParam, lParam) : 0;
}
