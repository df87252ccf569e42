/* The guest's environment variables: a table of its own, empty when the
   program starts (the host's variables are Tarn's settings, not the
   program's), changed by SetEnvironmentVariable and read back by the other
   calls. Names match without regard to case. */
#include "common_calls.h"

typedef struct {
  LPWSTR name; /* "NAME=VALUE" in one block */
  int nameLength;
} Variable;

static Variable *Variables;
static int VariableCount;

static WCHAR Folded(WCHAR c) { return c >= 'a' && c <= 'z' ? (WCHAR)(c - 32) : c; }

static int WideLength(LPCWSTR text) {
  int n = 0;
  while (text[n] != 0) ++n;
  return n;
}

static int Find(LPCWSTR name, int length) {
  for (int i = 0; i < VariableCount; ++i) {
    if (Variables[i].nameLength != length) continue;
    int k = 0;
    while (k < length && Folded(Variables[i].name[k]) == Folded(name[k])) ++k;
    if (k == length) return i;
  }
  return -1;
}

DWORD WINAPI GetEnvironmentVariableW(LPCWSTR name, LPWSTR out, DWORD size) {
  int at = name == NULL ? -1 : Find(name, WideLength(name));
  if (at < 0) {
    SetLastError(ERROR_ENVVAR_NOT_FOUND_CODE);
    return 0;
  }
  LPCWSTR value = Variables[at].name + Variables[at].nameLength + 1;
  DWORD length = (DWORD)WideLength(value);
  if (out == NULL || size <= length) return length + 1; /* the size it needs */
  for (DWORD i = 0; i <= length; ++i) out[i] = value[i];
  return length;
}

/* Room for 16 more variables. */
static BOOL GrowTable(void) {
  Variable *grown = HeapAlloc(GetProcessHeap(), 0, (VariableCount + 16) * sizeof(Variable));
  if (grown == NULL) return FALSE;
  for (int i = 0; i < VariableCount; ++i) grown[i] = Variables[i];
  TarnFree(Variables);
  Variables = grown;
  return TRUE;
}

/* An empty name, or one with '=' after its first character, is refused. */
BOOL WINAPI SetEnvironmentVariableW(LPCWSTR name, LPCWSTR value) {
  int length = name == NULL ? 0 : WideLength(name);
  for (int i = 1; i < length; ++i) {
    if (name[i] == '=') length = 0;
  }
  if (length == 0) {
    SetLastError(ERROR_INVALID_PARAMETER_CODE);
    return FALSE;
  }
  int at = Find(name, length);
  if (value == NULL) {
    if (at >= 0) {
      TarnFree(Variables[at].name);
      Variables[at] = Variables[--VariableCount];
    }
    return TRUE;
  }
  int valueLength = WideLength(value);
  LPWSTR entry = HeapAlloc(GetProcessHeap(), 0, (length + valueLength + 2) * sizeof(WCHAR));
  if (entry == NULL || (at < 0 && VariableCount % 16 == 0 && !GrowTable())) {
    TarnFree(entry);
    SetLastError(ERROR_NOT_ENOUGH_MEMORY_CODE);
    return FALSE;
  }
  for (int i = 0; i < length; ++i) entry[i] = name[i];
  entry[length] = '=';
  for (int i = 0; i <= valueLength; ++i) entry[length + 1 + i] = value[i];
  if (at >= 0)
    TarnFree(Variables[at].name);
  else
    at = VariableCount++;
  Variables[at].name = entry;
  Variables[at].nameLength = length;
  return TRUE;
}

DWORD WINAPI GetEnvironmentVariableA(LPCSTR name, LPSTR out, DWORD size) {
  int n;
  LPWSTR wide = TarnWideCopy(name, -1, &n);
  WCHAR value[1024];
  DWORD length = GetEnvironmentVariableW(wide, value, 1024);
  TarnFree(wide);
  if (length == 0 || length >= 1024) return length;
  int bytes = TarnNarrowInto(value, (int)length + 1, NULL, 0);
  if (out == NULL || size < (DWORD)bytes) return (DWORD)bytes;
  return (DWORD)TarnNarrowInto(value, (int)length + 1, out, (int)size) - 1;
}

BOOL WINAPI SetEnvironmentVariableA(LPCSTR name, LPCSTR value) {
  int n;
  LPWSTR wname = TarnWideCopy(name, -1, &n), wvalue = TarnWideCopy(value, -1, &n);
  BOOL done = SetEnvironmentVariableW(wname, wvalue);
  TarnFree(wname);
  TarnFree(wvalue);
  return done;
}

/* %NAME% of a variable becomes its value; any other % text stays as it
   is. The count, terminator included, is what the whole result needs. */
DWORD WINAPI ExpandEnvironmentStringsW(LPCWSTR text, LPWSTR out, DWORD size) {
  if (text == NULL) {
    SetLastError(ERROR_INVALID_PARAMETER_CODE);
    return 0;
  }
  DWORD n = 0;
  for (int i = 0; text[i] != 0;) {
    LPCWSTR piece = text + i;
    int pieceLength = 1;
    if (text[i] == '%') {
      int end = i + 1;
      while (text[end] != 0 && text[end] != '%') ++end;
      int at = text[end] == '%' && end > i + 1 ? Find(text + i + 1, end - i - 1) : -1;
      if (at >= 0) {
        piece = Variables[at].name + Variables[at].nameLength + 1;
        pieceLength = WideLength(piece);
        i = end + 1;
      } else {
        pieceLength = end - i;
        i += pieceLength;
      }
    } else {
      ++i;
    }
    for (int k = 0; k < pieceLength; ++k, ++n) {
      if (out != NULL && n < size) out[n] = piece[k];
    }
  }
  if (out != NULL && n < size)
    out[n] = 0;
  else if (out != NULL && size > 0)
    out[size - 1] = 0;
  return n + 1;
}

DWORD WINAPI ExpandEnvironmentStringsA(LPCSTR text, LPSTR out, DWORD size) {
  int n;
  LPWSTR wide = TarnWideCopy(text, -1, &n);
  if (wide == NULL) {
    SetLastError(ERROR_INVALID_PARAMETER_CODE);
    return 0;
  }
  DWORD needed = ExpandEnvironmentStringsW(wide, NULL, 0);
  LPWSTR expanded = HeapAlloc(GetProcessHeap(), 0, needed * sizeof(WCHAR));
  DWORD result = 0;
  if (expanded != NULL) {
    ExpandEnvironmentStringsW(wide, expanded, needed);
    result = (DWORD)TarnNarrowInto(expanded, (int)needed, NULL, 0);
    if (out != NULL && size >= result) TarnNarrowInto(expanded, (int)needed, out, (int)size);
  }
  TarnFree(wide);
  TarnFree(expanded);
  return result;
}

/* ---- The block of all variables --------------------------------------------- */

/* "NAME=VALUE" strings one after another, each with its terminator, and one
   more terminator after the last; a copy in the process heap, which
   FreeEnvironmentStrings gives back. With no variables it is two zero
   characters, the block of an empty environment. */
LPWSTR WINAPI GetEnvironmentStringsW(void) {
  int count = 2;
  for (int i = 0; i < VariableCount; ++i) count += WideLength(Variables[i].name) + 1;
  LPWSTR block = HeapAlloc(GetProcessHeap(), 0, count * sizeof(WCHAR));
  if (block == NULL) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY_CODE);
    return NULL;
  }
  int at = 0;
  for (int i = 0; i < VariableCount; ++i) {
    for (LPCWSTR c = Variables[i].name; *c != 0; ++c) block[at++] = *c;
    block[at++] = 0;
  }
  block[at++] = 0;
  if (at == 1) block[at] = 0;
  return block;
}

/* The same block in the ANSI code page. */
LPSTR WINAPI GetEnvironmentStringsA(void) {
  LPWSTR wide = GetEnvironmentStringsW();
  if (wide == NULL) return NULL;
  int count = 1;
  while (wide[count - 1] != 0 || wide[count] != 0) ++count;
  ++count; /* both final terminators */
  int bytes = TarnNarrowInto(wide, count, NULL, 0);
  LPSTR block = HeapAlloc(GetProcessHeap(), 0, bytes > 2 ? bytes : 2);
  if (block != NULL) {
    block[0] = block[1] = 0;
    TarnNarrowInto(wide, count, block, bytes);
  } else {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY_CODE);
  }
  TarnFree(wide);
  return block;
}

LPSTR WINAPI GetEnvironmentStrings(void) { return GetEnvironmentStringsA(); }

BOOL WINAPI FreeEnvironmentStringsW(LPWSTR block) {
  if (block == NULL) {
    SetLastError(ERROR_INVALID_PARAMETER_CODE);
    return FALSE;
  }
  return HeapFree(GetProcessHeap(), 0, block);
}

BOOL WINAPI FreeEnvironmentStringsA(LPSTR block) { return FreeEnvironmentStringsW((LPWSTR)block); }
