/* The conversions of the ANSI twins. */
#include "ansi.h"

#include <stdlib.h>

LPWSTR WideCopy(LPCSTR text) {
  if (IS_INTRESOURCE(text)) return NULL;
  const int count = MultiByteToWideChar(CP_ACP, 0, text, -1, NULL, 0);
  if (count <= 0) return NULL;
  LPWSTR copy = malloc((size_t)count * sizeof(WCHAR));
  if (copy != NULL) MultiByteToWideChar(CP_ACP, 0, text, -1, copy, count);
  return copy;
}

void FreeWide(LPWSTR text) { free(text); }

LPCWSTR WideOrAtom(LPCSTR text, LPWSTR copy) { return IS_INTRESOURCE(text) ? (LPCWSTR)text : copy; }

int ToAnsi(LPCWSTR text, LPSTR buffer, int count) {
  if (buffer == NULL || count <= 0) return 0;
  int length = 0;
  for (; text != NULL && text[length] != 0 && length < count - 1; ++length) buffer[length] = (char)AnsiOfWide(text[length]);
  buffer[length] = 0;
  return length;
}

WCHAR WideOfAnsi(BYTE c) {
  WCHAR wide = c;
  const char narrow[2] = {(char)c, 0};
  WCHAR out[2];
  if (MultiByteToWideChar(CP_ACP, 0, narrow, 2, out, 2) == 2) wide = out[0];
  return wide;
}

BYTE AnsiOfWide(WCHAR c) {
  if (c < 0x80) return (BYTE)c;
  const WCHAR wide[2] = {c, 0};
  char out[2];
  if (WideCharToMultiByte(CP_ACP, 0, wide, 2, out, 2, NULL, NULL) == 2) return (BYTE)out[0];
  return '?';
}
