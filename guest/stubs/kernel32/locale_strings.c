/* The compares, copies and case maps of text, the code pages and the
   locale and language ids. The compares are CompareStringW's word sort in
   the user's locale, as lstrcmp and lstrcmpi are on Windows. */
#include "common_calls.h"

#define NORM_IGNORECASE_FLAG 0x00000001
#define LCMAP_SORTKEY_FLAG 0x00000400
#define CP_OEMCP_VALUE 1
#define CP_437 437
#define CP_1252 1252

LPWSTR TarnWideCopy(LPCSTR text, int count, int *length) {
  if (text == NULL) {
    *length = 0;
    return NULL;
  }
  int bytes = count < 0 ? lstrlenA(text) : count;
  int wide = bytes == 0 ? 0 : MultiByteToWideChar(CP_ACP, 0, text, bytes, NULL, 0);
  LPWSTR copy = HeapAlloc(GetProcessHeap(), 0, (wide + 1) * sizeof(WCHAR));
  if (copy == NULL) return NULL;
  if (wide > 0) MultiByteToWideChar(CP_ACP, 0, text, bytes, copy, wide);
  copy[wide] = 0;
  *length = wide;
  return copy;
}

int TarnNarrowInto(LPCWSTR text, int count, LPSTR out, int size) {
  if (count == 0) return 0;
  return WideCharToMultiByte(CP_ACP, 0, text, count, out, size, NULL, NULL);
}

void TarnFree(void *block) {
  if (block != NULL) HeapFree(GetProcessHeap(), 0, block);
}

/* Null sorts before any string, as on Windows. */
static int CompareWide(LPCWSTR a, LPCWSTR b, DWORD flags) {
  if (a == NULL || b == NULL) return a == b ? 0 : (a == NULL ? -1 : 1);
  return CompareStringW(LOCALE_USER_DEFAULT, flags, a, -1, b, -1) - 2;
}

static int CompareNarrow(LPCSTR a, LPCSTR b, DWORD flags) {
  if (a == NULL || b == NULL) return a == b ? 0 : (a == NULL ? -1 : 1);
  int n;
  LPWSTR wa = TarnWideCopy(a, -1, &n);
  LPWSTR wb = TarnWideCopy(b, -1, &n);
  int order = wa != NULL && wb != NULL ? CompareWide(wa, wb, flags) : 0;
  TarnFree(wa);
  TarnFree(wb);
  return order;
}

int WINAPI lstrcmpW(LPCWSTR a, LPCWSTR b) { return CompareWide(a, b, 0); }
int WINAPI lstrcmpiW(LPCWSTR a, LPCWSTR b) { return CompareWide(a, b, NORM_IGNORECASE_FLAG); }
int WINAPI lstrcmpA(LPCSTR a, LPCSTR b) { return CompareNarrow(a, b, 0); }
int WINAPI lstrcmpiA(LPCSTR a, LPCSTR b) { return CompareNarrow(a, b, NORM_IGNORECASE_FLAG); }

/* At most n - 1 characters and always a terminator (n > 0). */
LPWSTR WINAPI lstrcpynW(LPWSTR out, LPCWSTR text, int n) {
  if (out == NULL || text == NULL || n <= 0) return out == NULL || text == NULL ? NULL : out;
  int i = 0;
  for (; i < n - 1 && text[i] != 0; ++i) out[i] = text[i];
  out[i] = 0;
  return out;
}

LPSTR WINAPI lstrcpynA(LPSTR out, LPCSTR text, int n) {
  if (out == NULL || text == NULL || n <= 0) return out == NULL || text == NULL ? NULL : out;
  int i = 0;
  for (; i < n - 1 && text[i] != 0; ++i) out[i] = text[i];
  out[i] = 0;
  return out;
}

int WINAPI CompareStringA(LCID locale, DWORD flags, LPCSTR a, int aCount, LPCSTR b, int bCount) {
  if (a == NULL || b == NULL) {
    SetLastError(ERROR_INVALID_PARAMETER_CODE);
    return 0;
  }
  int na, nb;
  LPWSTR wa = TarnWideCopy(a, aCount < 0 ? -1 : aCount, &na);
  LPWSTR wb = TarnWideCopy(b, bCount < 0 ? -1 : bCount, &nb);
  int result = 0;
  if (wa == NULL || wb == NULL)
    SetLastError(ERROR_NOT_ENOUGH_MEMORY_CODE);
  else
    result = CompareStringW(locale, flags, wa, na, wb, nb);
  TarnFree(wa);
  TarnFree(wb);
  return result;
}

/* Case maps convert there and back; a sort key is bytes either way. */
int WINAPI LCMapStringA(LCID locale, DWORD flags, LPCSTR source, int sourceCount, LPSTR out, int outCount) {
  if (source == NULL || sourceCount == 0 || outCount < 0) {
    SetLastError(ERROR_INVALID_PARAMETER_CODE);
    return 0;
  }
  int n;
  LPWSTR wide = TarnWideCopy(source, sourceCount < 0 ? -1 : sourceCount, &n);
  if (wide == NULL) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY_CODE);
    return 0;
  }
  int count = n + (sourceCount < 0 ? 1 : 0); /* the terminator is mapped too */
  int result;
  if (flags & LCMAP_SORTKEY_FLAG) {
    result = LCMapStringW(locale, flags, wide, count, (LPWSTR)out, outCount);
  } else {
    result = LCMapStringW(locale, flags, wide, count, wide, count);
    if (result > 0) {
      int bytes = TarnNarrowInto(wide, count, NULL, 0);
      if (outCount == 0)
        result = bytes;
      else if (outCount < bytes) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER_CODE);
        result = 0;
      } else
        result = TarnNarrowInto(wide, count, out, outCount);
    }
  }
  TarnFree(wide);
  return result;
}

UINT WINAPI GetACP(void) { return CP_1252; }
UINT WINAPI GetOEMCP(void) { return CP_437; }

/* The pages MultiByteToWideChar converts. */
BOOL WINAPI IsValidCodePage(UINT page) { return page == CP_1252 || page == CP_UTF8; }

typedef struct {
  UINT MaxCharSize;
  BYTE DefaultChar[2];
  BYTE LeadByte[12];
} CodePageInfo;

BOOL WINAPI GetCPInfo(UINT page, CodePageInfo *info) {
  if (info == NULL) {
    SetLastError(ERROR_INVALID_PARAMETER_CODE);
    return FALSE;
  }
  if (page == CP_ACP) page = CP_1252;
  if (page == CP_OEMCP_VALUE) page = CP_437;
  if (page != CP_1252 && page != CP_437 && page != CP_UTF8) {
    SetLastError(ERROR_INVALID_PARAMETER_CODE);
    return FALSE;
  }
  for (int i = 0; i < 12; ++i) info->LeadByte[i] = 0;
  info->MaxCharSize = page == CP_UTF8 ? 4 : 1;
  info->DefaultChar[0] = '?';
  info->DefaultChar[1] = 0;
  return TRUE;
}

/* One locale, the user's: every id below is GetUserDefaultLCID's. */
LCID WINAPI GetThreadLocale(void) { return GetUserDefaultLCID(); }
LCID WINAPI GetSystemDefaultLCID(void) { return GetUserDefaultLCID(); }
WORD WINAPI GetUserDefaultLangID(void) { return (WORD)GetUserDefaultLCID(); }
WORD WINAPI GetSystemDefaultLangID(void) { return (WORD)GetUserDefaultLCID(); }
WORD WINAPI GetUserDefaultUILanguage(void) { return (WORD)GetUserDefaultLCID(); }
WORD WINAPI GetSystemDefaultUILanguage(void) { return (WORD)GetUserDefaultLCID(); }

static int NarrowResult(LPWSTR wide, int wideCount, LPSTR out, int count) {
  if (wideCount <= 0) return 0;
  int bytes = TarnNarrowInto(wide, wideCount, NULL, 0);
  if (count == 0) return bytes;
  if (count < bytes) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER_CODE);
    return 0;
  }
  return TarnNarrowInto(wide, wideCount, out, count);
}

/* GetDateFormatW and GetTimeFormatW take the same arguments. */
typedef int(WINAPI *WideFormat)(LCID locale, DWORD flags, const SYSTEMTIME *when, LPCWSTR format, LPWSTR out,
                                int count);

static int FormatNarrow(WideFormat format, LCID locale, DWORD flags, const SYSTEMTIME *when, LPCSTR picture, LPSTR out,
                        int count) {
  int n;
  LPWSTR widePicture = TarnWideCopy(picture, -1, &n);
  WCHAR wide[256];
  int result = NarrowResult(wide, format(locale, flags, when, widePicture, wide, 256), out, count);
  TarnFree(widePicture);
  return result;
}

int WINAPI GetDateFormatA(LCID locale, DWORD flags, const SYSTEMTIME *date, LPCSTR format, LPSTR out, int count) {
  return FormatNarrow(GetDateFormatW, locale, flags, date, format, out, count);
}

int WINAPI GetTimeFormatA(LCID locale, DWORD flags, const SYSTEMTIME *time, LPCSTR format, LPSTR out, int count) {
  return FormatNarrow(GetTimeFormatW, locale, flags, time, format, out, count);
}

typedef struct {
  UINT NumDigits;
  UINT LeadingZero;
  UINT Grouping;
  LPWSTR lpDecimalSep;
  LPWSTR lpThousandSep;
  UINT NegativeOrder;
} NumberFormatW;

typedef struct {
  UINT NumDigits;
  UINT LeadingZero;
  UINT Grouping;
  LPSTR lpDecimalSep;
  LPSTR lpThousandSep;
  UINT NegativeOrder;
} NumberFormatA;

int WINAPI GetNumberFormatW(LCID locale, DWORD flags, LPCWSTR value, const NumberFormatW *format, LPWSTR out,
                            int count);

/* The separators of a format convert with the value. */
int WINAPI GetNumberFormatA(LCID locale, DWORD flags, LPCSTR value, const NumberFormatA *format, LPSTR out, int count) {
  int n;
  LPWSTR wideValue = TarnWideCopy(value, -1, &n);
  NumberFormatW wide;
  LPWSTR decimal = NULL, thousand = NULL;
  if (format != NULL) {
    decimal = TarnWideCopy(format->lpDecimalSep, -1, &n);
    thousand = TarnWideCopy(format->lpThousandSep, -1, &n);
    wide.NumDigits = format->NumDigits;
    wide.LeadingZero = format->LeadingZero;
    wide.Grouping = format->Grouping;
    wide.lpDecimalSep = decimal;
    wide.lpThousandSep = thousand;
    wide.NegativeOrder = format->NegativeOrder;
  }
  WCHAR text[256];
  int result = NarrowResult(text, GetNumberFormatW(locale, flags, wideValue, format != NULL ? &wide : NULL, text, 256),
                            out, count);
  TarnFree(wideValue);
  TarnFree(decimal);
  TarnFree(thousand);
  return result;
}
