/* Character classes of the ANSI code page and of wide text, from the
   locale's character types, and stepping back through text. */
#include "ansi.h"

#define CT_CTYPE1_INFO 1
#define C1_UPPER_BIT 0x0001
#define C1_LOWER_BIT 0x0002
#define C1_DIGIT_BIT 0x0004
#define C1_ALPHA_BIT 0x0100

static WORD TypeOf(WCHAR c) {
  WORD type = 0;
  if (!GetStringTypeW(CT_CTYPE1_INFO, &c, 1, &type)) return 0;
  return type;
}

BOOL WINAPI IsCharAlphaW(WCHAR c) { return (TypeOf(c) & C1_ALPHA_BIT) != 0; }
BOOL WINAPI IsCharAlphaNumericW(WCHAR c) { return (TypeOf(c) & (C1_ALPHA_BIT | C1_DIGIT_BIT)) != 0; }
BOOL WINAPI IsCharUpperW(WCHAR c) { return (TypeOf(c) & C1_UPPER_BIT) != 0; }
BOOL WINAPI IsCharLowerW(WCHAR c) { return (TypeOf(c) & C1_LOWER_BIT) != 0; }

BOOL WINAPI IsCharAlphaA(CHAR c) { return IsCharAlphaW(WideOfAnsi((BYTE)c)); }
BOOL WINAPI IsCharAlphaNumericA(CHAR c) { return IsCharAlphaNumericW(WideOfAnsi((BYTE)c)); }
BOOL WINAPI IsCharUpperA(CHAR c) { return IsCharUpperW(WideOfAnsi((BYTE)c)); }
BOOL WINAPI IsCharLowerA(CHAR c) { return IsCharLowerW(WideOfAnsi((BYTE)c)); }

/* One byte or character back, but never before the start. The ANSI code
   page has no lead bytes. */
LPSTR WINAPI CharPrevA(LPCSTR start, LPCSTR current) { return (LPSTR)(current > start ? current - 1 : start); }
LPWSTR WINAPI CharPrevW(LPCWSTR start, LPCWSTR current) { return (LPWSTR)(current > start ? current - 1 : start); }
