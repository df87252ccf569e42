/* SendMessageA, DefWindowProcA and DefDlgProcA: the wide calls, with the
   text that a message carries converted on the way in (WM_SETTEXT, WM_CHAR,
   the strings of list and combo boxes) and on the way out (WM_GETTEXT,
   their items). GetMessageA and PeekMessageA give character messages in
   the ANSI code page; DispatchMessageA and IsDialogMessageA take them back. */
#include "ansi.h"

#include <stdlib.h>

typedef LRESULT(WINAPI *WideCall)(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

static int IsCharacterMessage(UINT message) {
  return message == WM_CHAR || message == WM_SYSCHAR || message == 0x0103 /* WM_DEADCHAR */ ||
         message == 0x0107 /* WM_SYSDEADCHAR */;
}

/* The list and combo box messages whose lParam is a string, and those that
   copy an item's string out (into a buffer the caller sized by the
   item's length). */
static int TakesText(UINT message) {
  switch (message) {
    case WM_SETTEXT:
    case 0x00C2: /* EM_REPLACESEL */
    case 0x0180: /* LB_ADDSTRING */
    case 0x0181: /* LB_INSERTSTRING */
    case 0x018C: /* LB_SELECTSTRING */
    case 0x018F: /* LB_FINDSTRING */
    case 0x01A2: /* LB_FINDSTRINGEXACT */
    case 0x0143: /* CB_ADDSTRING */
    case 0x014A: /* CB_INSERTSTRING */
    case 0x014C: /* CB_FINDSTRING */
    case 0x014D: /* CB_SELECTSTRING */
    case 0x0158: /* CB_FINDSTRINGEXACT */
      return 1;
    default: return 0;
  }
}

static UINT LengthMessageOfItemText(UINT message) {
  if (message == 0x0189) return 0x018A; /* LB_GETTEXT: LB_GETTEXTLEN */
  if (message == 0x0148) return 0x0149; /* CB_GETLBTEXT: CB_GETLBTEXTLEN */
  return 0;
}

static LRESULT CallWide(WideCall call, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (LengthMessageOfItemText(message) != 0 && lParam != 0) {
    const LRESULT length = call(window, LengthMessageOfItemText(message), wParam, 0);
    if (length < 0) return length;
    LPWSTR wide = malloc(((size_t)length + 1) * sizeof(WCHAR));
    if (wide == NULL) return -1;
    const LRESULT result = call(window, message, wParam, (LPARAM)wide);
    if (result >= 0) ToAnsi(wide, (LPSTR)lParam, (int)length + 1);
    free(wide);
    return result;
  }
  if (TakesText(message) && lParam != 0) {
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

LRESULT WINAPI DefDlgProcA(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  return CallWide(DefDlgProcW, dialog, message, wParam, lParam);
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

/* The program's copy of a character message in the ANSI code page. */
static void NarrowCharacterMessage(LPMSG message) {
  if (IsCharacterMessage(message->message)) message->wParam = AnsiOfWide((WCHAR)message->wParam);
}

/* A wide copy of an ANSI character message, for the wide calls. */
static const MSG *WideCharacterMessage(const MSG *message, MSG *copy) {
  if (message == NULL || !IsCharacterMessage(message->message)) return message;
  *copy = *message;
  copy->wParam = WideOfAnsi((BYTE)message->wParam);
  return copy;
}

BOOL WINAPI GetMessageA(LPMSG message, HWND window, UINT first, UINT last) {
  const BOOL got = GetMessageW(message, window, first, last);
  if (got != -1 && message != NULL) NarrowCharacterMessage(message);
  return got;
}

BOOL WINAPI PeekMessageA(LPMSG message, HWND window, UINT first, UINT last, UINT remove) {
  const BOOL got = PeekMessageW(message, window, first, last, remove);
  if (got && message != NULL) NarrowCharacterMessage(message);
  return got;
}

LRESULT WINAPI DispatchMessageA(const MSG *message) {
  MSG copy;
  return DispatchMessageW(WideCharacterMessage(message, &copy));
}

BOOL WINAPI IsDialogMessageA(HWND dialog, LPMSG message) {
  MSG copy;
  return IsDialogMessageW(dialog, (LPMSG)WideCharacterMessage(message, &copy));
}
