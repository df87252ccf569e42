/* The ANSI twins of the text calls: message boxes, window text, class
   names, and the case of characters. */
#include "ansi.h"

#include <stdlib.h>

int WINAPI MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  LPWSTR wideText = WideCopy(text);
  LPWSTR wideCaption = WideCopy(caption);
  const int result = MessageBoxW(owner, wideText, wideCaption, type);
  FreeWide(wideText);
  FreeWide(wideCaption);
  return result;
}

BOOL WINAPI SetWindowTextA(HWND window, LPCSTR text) {
  LPWSTR wide = WideCopy(text);
  if (text != NULL && wide == NULL) return FALSE;
  const BOOL result = SetWindowTextW(window, wide);
  FreeWide(wide);
  return result;
}

int WINAPI GetWindowTextA(HWND window, LPSTR text, int count) {
  if (text == NULL || count <= 0) return 0;
  LPWSTR wide = malloc((size_t)count * sizeof(WCHAR));
  if (wide == NULL) {
    text[0] = 0;
    return 0;
  }
  wide[0] = 0;
  GetWindowTextW(window, wide, count);
  const int length = ToAnsi(wide, text, count);
  free(wide);
  return length;
}

/* Windows-1252 has one byte for each character it holds. */
int WINAPI GetWindowTextLengthA(HWND window) { return GetWindowTextLengthW(window); }

int WINAPI GetClassNameA(HWND window, LPSTR className, int count) {
  WCHAR wide[257];
  if (className == NULL || count <= 0) return GetClassNameW(window, wide, 0);
  if (GetClassNameW(window, wide, 257) == 0) {
    className[0] = 0;
    return 0;
  }
  return ToAnsi(wide, className, count);
}

/* ---- Letter case: ASCII, Latin-1 and the letters Windows-1252 adds -------- */

static WCHAR UpperOf(WCHAR c) {
  if ((c >= 'a' && c <= 'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7)) return (WCHAR)(c - 0x20);
  if (c == 0xFF) return 0x0178;
  if (c == 0x0161 || c == 0x0153 || c == 0x017E) return (WCHAR)(c - 1); /* s, oe, z with marks */
  return c;
}

static WCHAR LowerOf(WCHAR c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) return (WCHAR)(c + 0x20);
  if (c == 0x0178) return 0xFF;
  if (c == 0x0160 || c == 0x0152 || c == 0x017D) return (WCHAR)(c + 1);
  return c;
}

static BYTE ConvertAnsi(BYTE c, WCHAR (*convert)(WCHAR)) {
  if (c < 0x80) return (BYTE)convert(c);
  return AnsiOfWide(convert(WideOfAnsi(c)));
}

static LPSTR ConvertAnsiText(LPSTR text, WCHAR (*convert)(WCHAR)) {
  if (IS_INTRESOURCE(text)) return (LPSTR)(ULONG_PTR)ConvertAnsi((BYTE)(ULONG_PTR)text, convert);
  for (char *c = text; *c != 0; ++c) *c = (char)ConvertAnsi((BYTE)*c, convert);
  return text;
}

static LPWSTR ConvertWideText(LPWSTR text, WCHAR (*convert)(WCHAR)) {
  if (IS_INTRESOURCE(text)) return (LPWSTR)(ULONG_PTR)convert((WCHAR)(ULONG_PTR)text);
  for (WCHAR *c = text; *c != 0; ++c) *c = convert(*c);
  return text;
}

LPSTR WINAPI CharUpperA(LPSTR text) { return ConvertAnsiText(text, UpperOf); }
LPSTR WINAPI CharLowerA(LPSTR text) { return ConvertAnsiText(text, LowerOf); }
LPWSTR WINAPI CharUpperW(LPWSTR text) { return ConvertWideText(text, UpperOf); }
LPWSTR WINAPI CharLowerW(LPWSTR text) { return ConvertWideText(text, LowerOf); }

/* One byte or character on, but never past the terminator. */
LPSTR WINAPI CharNextA(LPCSTR text) { return (LPSTR)(*text != 0 ? text + 1 : text); }
LPWSTR WINAPI CharNextW(LPCWSTR text) { return (LPWSTR)(*text != 0 ? text + 1 : text); }
