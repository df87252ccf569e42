/* The wide printf family on the system's wide formatter (_vsnwprintf, a
   trap of this DLL) and wide output to streams, which goes out as 8-bit
   text in the ANSI code page, as msvcrt writes wide text to a text stream. */
#include "crt_internal.h"

int _vsnwprintf(wchar_t *buffer, size_t count, const wchar_t *format, va_list args);

int _snwprintf(wchar_t *buffer, size_t count, const wchar_t *format, ...) {
  va_list args;
  va_start(args, format);
  int length = _vsnwprintf(buffer, count, format, args);
  va_end(args);
  return length;
}

/* msvcrt's unbounded forms: no count, as vsprintf. */
#define UNBOUNDED 0x7FFFFFFF

int vswprintf(wchar_t *buffer, const wchar_t *format, va_list args) {
  return _vsnwprintf(buffer, UNBOUNDED, format, args);
}

int swprintf(wchar_t *buffer, const wchar_t *format, ...) {
  va_list args;
  va_start(args, format);
  int length = _vsnwprintf(buffer, UNBOUNDED, format, args);
  va_end(args);
  return length;
}

/* The secure form: a text that does not fit with its terminator leaves an
   empty buffer, ERANGE and -1. */
int vswprintf_s(wchar_t *buffer, size_t count, const wchar_t *format, va_list args) {
  if (buffer == NULL || count == 0 || format == NULL) {
    errno = EINVAL;
    return -1;
  }
  int length = _vsnwprintf(buffer, count, format, args);
  if (length < 0 || (size_t)length >= count) {
    buffer[0] = 0;
    errno = ERANGE;
    return -1;
  }
  buffer[length] = 0;
  return length;
}

int swprintf_s(wchar_t *buffer, size_t count, const wchar_t *format, ...) {
  va_list args;
  va_start(args, format);
  int length = vswprintf_s(buffer, count, format, args);
  va_end(args);
  return length;
}

/* How long the text would be: formats into blocks that double until it
   fits. */
static wchar_t *WideToBlock(const wchar_t *format, va_list args, int *length) {
  for (size_t size = 256; size <= 0x4000000; size *= 2) {
    wchar_t *block = malloc(size * sizeof(wchar_t));
    if (block == NULL) return NULL;
    *length = _vsnwprintf(block, size, format, args);
    if (*length >= 0 && (size_t)*length < size) return block;
    free(block);
  }
  return NULL;
}

int _vscwprintf(const wchar_t *format, va_list args) {
  int length = 0;
  wchar_t *block = WideToBlock(format, args, &length);
  if (block == NULL) return -1;
  free(block);
  return length;
}

int vfwprintf(FILE *stream, const wchar_t *format, va_list args) {
  int length = 0;
  wchar_t *block = WideToBlock(format, args, &length);
  if (block == NULL) return -1;
  int bytes = WideCharToMultiByte(CP_ACP, 0, block, length, NULL, 0, NULL, NULL);
  char *narrow = malloc((size_t)bytes + 1);
  if (narrow == NULL) {
    free(block);
    return -1;
  }
  WideCharToMultiByte(CP_ACP, 0, block, length, narrow, bytes, NULL, NULL);
  size_t written = fwrite(narrow, 1, (size_t)bytes, stream);
  free(narrow);
  free(block);
  return written == (size_t)bytes ? length : -1;
}

int fwprintf(FILE *stream, const wchar_t *format, ...) {
  va_list args;
  va_start(args, format);
  int length = vfwprintf(stream, format, args);
  va_end(args);
  return length;
}

int wprintf(const wchar_t *format, ...) {
  va_list args;
  va_start(args, format);
  int length = vfwprintf(&_iob[1], format, args);
  va_end(args);
  return length;
}

int vwprintf(const wchar_t *format, va_list args) { return vfwprintf(&_iob[1], format, args); }
