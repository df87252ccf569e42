/* The profile (INI) calls the host does not serve itself: the ANSI twins,
   the integer reads, the section-name list and the win.ini family, all over
   the wide calls. */
#include "common_calls.h"

#define HEAP_ZERO_MEMORY_FLAG 0x00000008

static const WCHAR WinIni[] = {'w', 'i', 'n', '.', 'i', 'n', 'i', 0};

/* The length of a list of strings ended by an empty one, both NULs included. */
static int ListLength(LPCSTR list) {
  int n = 0;
  while (list[n] != 0) n += lstrlenA(list + n) + 1;
  return n + 1;
}

/* Runs a wide read into a zeroed buffer of `size` characters and hands the
   text back as ANSI, the one or two terminators of a list included. */
typedef DWORD(WINAPI *WideRead)(LPCWSTR a, LPCWSTR b, LPCWSTR c, LPWSTR out, DWORD size, LPCWSTR file);

static DWORD ReadNarrow(WideRead read, LPCSTR a, LPCSTR b, LPCSTR c, LPSTR out, DWORD size, LPCSTR file) {
  if (out == NULL || size == 0) return 0;
  int n;
  LPWSTR wa = TarnWideCopy(a, -1, &n), wb = TarnWideCopy(b, -1, &n), wc = TarnWideCopy(c, -1, &n);
  LPWSTR wfile = TarnWideCopy(file, -1, &n);
  LPWSTR wide = HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY_FLAG, (size + 1) * sizeof(WCHAR));
  DWORD result = 0;
  if (wide != NULL) {
    result = read(wa, wb, wc, wide, size, wfile);
    DWORD kept = GetLastError();
    DWORD count = result + 2 <= size ? result + 2 : size;
    TarnNarrowInto(wide, (int)count, out, (int)size);
    SetLastError(kept);
  }
  TarnFree(wa);
  TarnFree(wb);
  TarnFree(wc);
  TarnFree(wfile);
  TarnFree(wide);
  return result;
}

static DWORD WINAPI ReadString(LPCWSTR section, LPCWSTR key, LPCWSTR fallback, LPWSTR out, DWORD size, LPCWSTR file) {
  return GetPrivateProfileStringW(section, key, fallback, out, size, file);
}

static DWORD WINAPI ReadSection(LPCWSTR section, LPCWSTR unused1, LPCWSTR unused2, LPWSTR out, DWORD size,
                                LPCWSTR file) {
  (void)unused1;
  (void)unused2;
  return GetPrivateProfileSectionW(section, out, size, file);
}

DWORD WINAPI GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR fallback, LPSTR out, DWORD size, LPCSTR file) {
  return ReadNarrow(ReadString, section, key, fallback, out, size, file);
}

DWORD WINAPI GetPrivateProfileSectionA(LPCSTR section, LPSTR out, DWORD size, LPCSTR file) {
  return ReadNarrow(ReadSection, section, NULL, NULL, out, size, file);
}

DWORD WINAPI GetPrivateProfileSectionNamesW(LPWSTR out, DWORD size, LPCWSTR file) {
  return GetPrivateProfileStringW(NULL, NULL, NULL, out, size, file);
}

DWORD WINAPI GetPrivateProfileSectionNamesA(LPSTR out, DWORD size, LPCSTR file) {
  return GetPrivateProfileStringA(NULL, NULL, NULL, out, size, file);
}

BOOL WINAPI WritePrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file) {
  int n;
  LPWSTR ws = TarnWideCopy(section, -1, &n), wk = TarnWideCopy(key, -1, &n), wv = TarnWideCopy(value, -1, &n);
  LPWSTR wfile = TarnWideCopy(file, -1, &n);
  BOOL done = WritePrivateProfileStringW(ws, wk, wv, wfile);
  TarnFree(ws);
  TarnFree(wk);
  TarnFree(wv);
  TarnFree(wfile);
  return done;
}

BOOL WINAPI WritePrivateProfileSectionA(LPCSTR section, LPCSTR lines, LPCSTR file) {
  int n;
  LPWSTR ws = TarnWideCopy(section, -1, &n), wfile = TarnWideCopy(file, -1, &n);
  LPWSTR wl = lines == NULL ? NULL : TarnWideCopy(lines, ListLength(lines), &n);
  BOOL done = WritePrivateProfileSectionW(ws, wl, wfile);
  TarnFree(ws);
  TarnFree(wl);
  TarnFree(wfile);
  return done;
}

/* A decimal number with an optional sign, or 0x and hexadecimal digits,
   up to the first other character; a key that is missing or empty gives
   the fallback. */
UINT WINAPI GetPrivateProfileIntW(LPCWSTR section, LPCWSTR key, INT fallback, LPCWSTR file) {
  WCHAR text[64];
  static const WCHAR Empty[] = {0};
  if (GetPrivateProfileStringW(section, key, Empty, text, 64, file) == 0) return (UINT)fallback;
  const WCHAR *p = text;
  BOOL negative = *p == '-';
  if (*p == '-' || *p == '+') ++p;
  unsigned value = 0;
  if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
    for (p += 2;; ++p) {
      unsigned digit = *p >= '0' && *p <= '9'                     ? *p - '0'
                       : (*p | 0x20) >= 'a' && (*p | 0x20) <= 'f' ? (*p | 0x20) - 'a' + 10
                                                                  : 16;
      if (digit == 16) break;
      value = value * 16 + digit;
    }
  } else {
    for (; *p >= '0' && *p <= '9'; ++p) value = value * 10 + (unsigned)(*p - '0');
  }
  return negative ? 0u - value : value;
}

UINT WINAPI GetPrivateProfileIntA(LPCSTR section, LPCSTR key, INT fallback, LPCSTR file) {
  int n;
  LPWSTR ws = TarnWideCopy(section, -1, &n), wk = TarnWideCopy(key, -1, &n), wfile = TarnWideCopy(file, -1, &n);
  UINT value = GetPrivateProfileIntW(ws, wk, fallback, wfile);
  TarnFree(ws);
  TarnFree(wk);
  TarnFree(wfile);
  return value;
}

DWORD WINAPI GetProfileStringW(LPCWSTR section, LPCWSTR key, LPCWSTR fallback, LPWSTR out, DWORD size) {
  return GetPrivateProfileStringW(section, key, fallback, out, size, WinIni);
}

DWORD WINAPI GetProfileStringA(LPCSTR section, LPCSTR key, LPCSTR fallback, LPSTR out, DWORD size) {
  return GetPrivateProfileStringA(section, key, fallback, out, size, "win.ini");
}

UINT WINAPI GetProfileIntW(LPCWSTR section, LPCWSTR key, INT fallback) {
  return GetPrivateProfileIntW(section, key, fallback, WinIni);
}

UINT WINAPI GetProfileIntA(LPCSTR section, LPCSTR key, INT fallback) {
  return GetPrivateProfileIntA(section, key, fallback, "win.ini");
}

BOOL WINAPI WriteProfileStringW(LPCWSTR section, LPCWSTR key, LPCWSTR value) {
  return WritePrivateProfileStringW(section, key, value, WinIni);
}

BOOL WINAPI WriteProfileStringA(LPCSTR section, LPCSTR key, LPCSTR value) {
  return WritePrivateProfileStringA(section, key, value, "win.ini");
}
