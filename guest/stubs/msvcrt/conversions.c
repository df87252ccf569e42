/* Conversions msvcrt adds to the standard ones: integers to text in any
   base (_itoa and its kin), wide text to numbers, and multibyte text, which
   in the "C" locale is one byte a character of the ANSI code page. */
#include "crt_internal.h"

long strtol(const char *text, char **end, int base);
unsigned long strtoul(const char *text, char **end, int base);
double strtod(const char *text, char **end);

/* The digits of `value` in `base`, minus first when `negative`. */
static char *UnsignedToText(unsigned long long value, int negative, char *out, int base) {
  char digits[66];
  int n = 0;
  if (base < 2 || base > 36) {
    *out = 0;
    return out;
  }
  do {
    unsigned digit = (unsigned)(value % (unsigned)base);
    digits[n++] = (char)(digit < 10 ? '0' + digit : 'a' + digit - 10);
    value /= (unsigned)base;
  } while (value != 0);
  char *p = out;
  if (negative) *p++ = '-';
  while (n > 0) *p++ = digits[--n];
  *p = 0;
  return out;
}

/* Only base 10 has a sign, as in msvcrt: -1 in base 16 is ffffffff. */
char *_itoa(int value, char *out, int base) {
  int negative = base == 10 && value < 0;
  return UnsignedToText(negative ? 0u - (unsigned)value : (unsigned)value, negative, out, base);
}
char *_ltoa(long value, char *out, int base) { return _itoa((int)value, out, base); }
char *_ultoa(unsigned long value, char *out, int base) { return UnsignedToText(value, 0, out, base); }

char *_i64toa(long long value, char *out, int base) {
  int negative = base == 10 && value < 0;
  return UnsignedToText(negative ? 0ull - (unsigned long long)value : (unsigned long long)value, negative, out, base);
}
char *_ui64toa(unsigned long long value, char *out, int base) { return UnsignedToText(value, 0, out, base); }

static wchar_t *Widen(const char *text, wchar_t *out) {
  wchar_t *p = out;
  while ((*p++ = (unsigned char)*text++) != 0) {
  }
  return out;
}

wchar_t *_itow(int value, wchar_t *out, int base) {
  char text[34];
  return Widen(_itoa(value, text, base), out);
}
wchar_t *_ltow(long value, wchar_t *out, int base) { return _itow((int)value, out, base); }
wchar_t *_ultow(unsigned long value, wchar_t *out, int base) {
  char text[34];
  return Widen(_ultoa(value, text, base), out);
}

/* Wide numbers through their ASCII text: a number's characters are ASCII,
   and the first other character ends it as it would. */
static size_t Narrowed(const wchar_t *text, char *out, size_t size) {
  size_t n = 0;
  for (; n + 1 < size && text[n] != 0 && text[n] < 0x80; ++n) out[n] = (char)text[n];
  out[n] = 0;
  return n;
}

long wcstol(const wchar_t *text, wchar_t **end, int base) {
  char narrow[128];
  Narrowed(text, narrow, sizeof narrow);
  char *stop;
  long value = strtol(narrow, &stop, base);
  if (end) *end = (wchar_t *)text + (stop - narrow);
  return value;
}

unsigned long wcstoul(const wchar_t *text, wchar_t **end, int base) {
  char narrow[128];
  Narrowed(text, narrow, sizeof narrow);
  char *stop;
  unsigned long value = strtoul(narrow, &stop, base);
  if (end) *end = (wchar_t *)text + (stop - narrow);
  return value;
}

double wcstod(const wchar_t *text, wchar_t **end) {
  char narrow[512];
  Narrowed(text, narrow, sizeof narrow);
  char *stop;
  double value = strtod(narrow, &stop);
  if (end) *end = (wchar_t *)text + (stop - narrow);
  return value;
}

int _wtoi(const wchar_t *text) { return (int)wcstol(text, NULL, 10); }
long _wtol(const wchar_t *text) { return wcstol(text, NULL, 10); }
double _wtof(const wchar_t *text) { return wcstod(text, NULL); }

/* ---- multibyte text: one byte, one character ------------------------------ */

int mblen(const char *text, size_t count) {
  if (text == NULL) return 0; /* no shift states */
  if (count == 0) return -1;
  return *text != 0;
}

int mbtowc(wchar_t *out, const char *text, size_t count) {
  if (text == NULL) return 0;
  if (count == 0) return -1;
  wchar_t c = 0;
  if (*text != 0 && MultiByteToWideChar(CP_ACP, 0, text, 1, &c, 1) != 1) {
    errno = 42; /* EILSEQ */
    return -1;
  }
  if (out) *out = c;
  return *text != 0;
}

int wctomb(char *out, wchar_t c) {
  if (out == NULL) return 0;
  BOOL lost = FALSE;
  if (WideCharToMultiByte(CP_ACP, 0, &c, 1, out, 1, NULL, &lost) != 1 || lost) {
    errno = 42;
    return -1;
  }
  return 1;
}

/* The count of characters converted, without the terminator; (size_t)-1
   for a character the code page cannot take. */
size_t mbstowcs(wchar_t *out, const char *text, size_t count) {
  size_t n = 0;
  for (; out == NULL || n < count; ++n) {
    if (text[n] == 0) {
      if (out) out[n] = 0;
      return n;
    }
    wchar_t c;
    if (mbtowc(&c, text + n, 1) < 0) return (size_t)-1;
    if (out) out[n] = c;
  }
  return n;
}

size_t wcstombs(char *out, const wchar_t *text, size_t count) {
  size_t n = 0;
  for (; out == NULL || n < count; ++n) {
    if (text[n] == 0) {
      if (out) out[n] = 0;
      return n;
    }
    char c;
    if (wctomb(&c, text[n]) < 0) return (size_t)-1;
    if (out) out[n] = c;
  }
  return n;
}
