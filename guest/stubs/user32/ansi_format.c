/* wsprintfA and wvsprintfA over wsprintfW: the format goes wide with its
   bare %s, %c, %S and %C given the sizes they have in the 8-bit dialect
   (%s and %c 8-bit, %S and %C wide), and the output comes back in the ANSI
   code page. */
#include "ansi.h"

#include <stdlib.h>

#include "../../crt/crt_format.h"

#define WSPRINTF_LIMIT 1024 /* characters, the terminator included */

static int IsFlagOrWidth(char c) { return c == '-' || c == '#' || c == '0' || c == '.' || (c >= '1' && c <= '9'); }

/* The wide format, at most four characters longer per conversion. */
static LPWSTR WideFormat(LPCSTR format) {
  size_t length = 0;
  while (format[length] != 0) ++length;
  LPWSTR wide = malloc((3 * length + 1) * sizeof(WCHAR));
  if (wide == NULL) return NULL;
  size_t out = 0;
  for (size_t i = 0; i < length;) {
    const char c = format[i];
    if (c != '%') {
      wide[out++] = WideOfAnsi((BYTE)c);
      ++i;
      continue;
    }
    wide[out++] = '%';
    ++i;
    while (i < length && IsFlagOrWidth(format[i])) wide[out++] = (WCHAR)format[i++];
    const int sized = i < length && (format[i] == 'h' || format[i] == 'l' || format[i] == 'w' || format[i] == 'I');
    if (!sized && i < length) {
      const char type = format[i];
      if (type == 's' || type == 'c') wide[out++] = 'h';
      if (type == 'S' || type == 'C') {
        wide[out++] = 'l';
        wide[out++] = (WCHAR)(type + ('a' - 'A'));
        ++i;
        continue;
      }
    }
    if (i < length) wide[out++] = (WCHAR)(BYTE)format[i++];
  }
  wide[out] = 0;
  return wide;
}

int WINAPI wvsprintfA(LPSTR buffer, LPCSTR format, va_list args) {
  if (buffer == NULL || format == NULL) return -1;
  LPWSTR wideFormat = WideFormat(format);
  LPWSTR wideOut = malloc(WSPRINTF_LIMIT * sizeof(WCHAR));
  int result = -1;
  FormatNeeds needs;
  if (wideFormat != NULL && wideOut != NULL && MeasureWideFormat((const uint16_t *)wideFormat, &needs) == 0 &&
      CrtCallFormatter((const void *)wsprintfW, wideOut, wideFormat, (const uint32_t *)args, needs.slots) >= 0) {
    result = ToAnsi(wideOut, buffer, WSPRINTF_LIMIT);
  }
  free(wideFormat);
  free(wideOut);
  return result;
}

int __cdecl wsprintfA(LPSTR buffer, LPCSTR format, ...) {
  va_list args;
  va_start(args, format);
  const int result = wvsprintfA(buffer, format, args);
  va_end(args);
  return result;
}
