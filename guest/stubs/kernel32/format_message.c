/* FormatMessage for the system's own messages (the common error codes, in
   English, each ending in \r\n as on Windows) and for a caller's message
   string, with %1 to %99 inserts taken as strings, %n, %%, %0 and the
   other escapes Windows gives. */
#include "kernel32_internal.h"

#define FORMAT_MESSAGE_ALLOCATE_BUFFER 0x0100
#define FORMAT_MESSAGE_IGNORE_INSERTS 0x0200
#define FORMAT_MESSAGE_FROM_STRING 0x0400
#define FORMAT_MESSAGE_FROM_HMODULE 0x0800
#define FORMAT_MESSAGE_FROM_SYSTEM 0x1000
#define FORMAT_MESSAGE_ARGUMENT_ARRAY 0x2000
#define FORMAT_MESSAGE_MAX_WIDTH_MASK 0x00FF
#define ERROR_INVALID_PARAMETER_CODE 87
#define ERROR_INSUFFICIENT_BUFFER_CODE 122
#define ERROR_MR_MID_NOT_FOUND_CODE 317
#define ERROR_NOT_ENOUGH_MEMORY_CODE 8

/* clang-format off */
static const struct { DWORD code; const char *text; } SystemMessages[] = {
    /*    0 */ {0, "The operation completed successfully."},
    /*    1 */ {1, "Incorrect function."},
    /*    2 */ {2, "The system cannot find the file specified."},
    /*    3 */ {3, "The system cannot find the path specified."},
    /*    4 */ {4, "The system cannot open the file."},
    /*    5 */ {5, "Access is denied."},
    /*    6 */ {6, "The handle is invalid."},
    /*    8 */ {8, "Not enough storage is available to process this command."},
    /*   14 */ {14, "Not enough storage is available to complete this operation."},
    /*   32 */ {32, "The process cannot access the file because it is being used by another process."},
    /*   80 */ {80, "The file exists."},
    /*   87 */ {87, "The parameter is incorrect."},
    /*  109 */ {109, "The pipe has been ended."},
    /*  112 */ {112, "There is not enough space on the disk."},
    /*  122 */ {122, "The data area passed to a system call is too small."},
    /*  123 */ {123, "The filename, directory name, or volume label syntax is incorrect."},
    /*  126 */ {126, "The specified module could not be found."},
    /*  127 */ {127, "The specified procedure could not be found."},
    /*  131 */ {131, "An attempt was made to move the file pointer before the beginning of the file."},
    /*  183 */ {183, "Cannot create a file when that file already exists."},
    /*  206 */ {206, "The filename or extension is too long."},
    /*  258 */ {258, "The wait operation timed out."},
    /*  298 */ {298, "Too many posts were made to a semaphore."},
    /*  487 */ {487, "Attempt to access invalid address."},
    /*  998 */ {998, "Invalid access to memory location."},
    /* 1004 */ {1004, "Invalid flags."},
    /* 1113 */ {1113, "No mapping for the Unicode character exists in the target multi-byte code page."},
    /* 1131 */ {1131, "A potential deadlock condition has been detected."},
};
/* clang-format on */

/* The system message of `code` with its "%0"-free line end, or NULL. */
static const char *SystemMessage(DWORD code) {
  for (unsigned i = 0; i < sizeof SystemMessages / sizeof SystemMessages[0]; ++i)
    if (SystemMessages[i].code == code) return SystemMessages[i].text;
  return NULL;
}

typedef struct {
  char *out;
  DWORD size;
  DWORD used;
} Text;

static void Put(Text *t, char c) {
  if (t->out != NULL && t->used < t->size) t->out[t->used] = c;
  ++t->used;
}

static void PutString(Text *t, const char *s) {
  while (*s) Put(t, *s++);
}

/* Expands `message` into t. Inserts are strings: the n-th entry of `array`,
   or the n-th argument of the va_list. False for an insert with a printf
   format other than !s!, which this system does not format. */
static BOOL Expand(Text *t, const char *message, BOOL inserts, const char *const *array, va_list *args) {
  for (const char *p = message; *p != 0; ++p) {
    if (*p != '%') {
      Put(t, *p);
      continue;
    }
    char c = *++p;
    if (c == 0) break;
    if (c == '0') return TRUE; /* ends the message, without a line end */
    if (!inserts || c < '1' || c > '9') {
      if (!inserts) {
        Put(t, '%');
        Put(t, c);
      } else if (c == 'n') {
        Put(t, '\r');
        Put(t, '\n');
      } else if (c == 'r') {
        Put(t, '\r');
      } else if (c == 't') {
        Put(t, '\t');
      } else if (c == 'b') {
        Put(t, ' ');
      } else {
        Put(t, c); /* %% %. %! and the like give the character itself */
      }
      continue;
    }
    unsigned n = (unsigned)(c - '0');
    if (p[1] >= '0' && p[1] <= '9') n = n * 10 + (unsigned)(*++p - '0');
    if (p[1] == '!') {
      if (p[2] != 's' || p[3] != '!') return FALSE;
      p += 3;
    }
    const char *value = NULL;
    if (array != NULL) {
      value = array[n - 1];
    } else if (args != NULL) {
      /* The n-th argument: walk a copy of the list from its start. */
      va_list walk;
      va_copy(walk, *args);
      for (unsigned i = 0; i < n; ++i) value = va_arg(walk, const char *);
      va_end(walk);
    }
    if (value == NULL) return FALSE;
    PutString(t, value);
  }
  return TRUE;
}

DWORD WINAPI FormatMessageA(DWORD flags, LPCVOID source, DWORD id, DWORD language, LPSTR buffer, DWORD size,
                            va_list *args) {
  (void)language;
  const char *message = NULL;
  char system[160];
  if (flags & FORMAT_MESSAGE_FROM_STRING) {
    message = source;
  } else if (flags & FORMAT_MESSAGE_FROM_SYSTEM) {
    const char *text = SystemMessage(id);
    if (text == NULL) {
      SetLastError(ERROR_MR_MID_NOT_FOUND_CODE);
      return 0;
    }
    lstrcpyA(system, text);
    lstrcatA(system, "\r\n");
    message = system;
  }
  if (message == NULL) {
    SetLastError(flags & FORMAT_MESSAGE_FROM_HMODULE ? ERROR_MR_MID_NOT_FOUND_CODE : ERROR_INVALID_PARAMETER_CODE);
    return 0;
  }
  BOOL inserts = !(flags & FORMAT_MESSAGE_IGNORE_INSERTS);
  const char *const *array = (flags & FORMAT_MESSAGE_ARGUMENT_ARRAY) ? (const char *const *)args : NULL;
  va_list *list = (flags & FORMAT_MESSAGE_ARGUMENT_ARRAY) ? NULL : args;
  Text measure = {NULL, 0, 0};
  if (!Expand(&measure, message, inserts, array, list)) {
    SetLastError(ERROR_INVALID_PARAMETER_CODE);
    return 0;
  }
  DWORD length = measure.used;
  char *out = buffer;
  if (flags & FORMAT_MESSAGE_ALLOCATE_BUFFER) {
    DWORD room = length + 1 > size ? length + 1 : size;
    out = LocalAlloc(0, room);
    if (out == NULL) {
      SetLastError(ERROR_NOT_ENOUGH_MEMORY_CODE);
      return 0;
    }
    *(char **)buffer = out;
  } else if (length + 1 > size) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER_CODE);
    return 0;
  }
  Text t = {out, length + 1, 0};
  Expand(&t, message, inserts, array, list);
  out[length] = 0;
  return length;
}

/* The wide form: the message made as 8-bit text, then widened. */
DWORD WINAPI FormatMessageW(DWORD flags, LPCVOID source, DWORD id, DWORD language, LPWSTR buffer, DWORD size,
                            va_list *args) {
  if (flags & (FORMAT_MESSAGE_FROM_STRING | ~(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_IGNORE_INSERTS |
                                              FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_MAX_WIDTH_MASK))) {
    /* Wide message strings and wide inserts are not converted here. */
    SetLastError(ERROR_INVALID_PARAMETER_CODE);
    return 0;
  }
  char *narrow = NULL;
  DWORD length = FormatMessageA(flags | FORMAT_MESSAGE_ALLOCATE_BUFFER, source, id, language, (LPSTR)&narrow, 0, args);
  if (length == 0) return 0;
  WCHAR *out = buffer;
  if (flags & FORMAT_MESSAGE_ALLOCATE_BUFFER) {
    DWORD room = length + 1 > size ? length + 1 : size;
    out = LocalAlloc(0, room * sizeof(WCHAR));
    if (out == NULL) {
      LocalFree(narrow);
      SetLastError(ERROR_NOT_ENOUGH_MEMORY_CODE);
      return 0;
    }
    *(WCHAR **)buffer = out;
  } else if (length + 1 > size) {
    LocalFree(narrow);
    SetLastError(ERROR_INSUFFICIENT_BUFFER_CODE);
    return 0;
  }
  for (DWORD i = 0; i <= length; ++i) out[i] = (BYTE)narrow[i];
  LocalFree(narrow);
  return length;
}
