/* The printf family with msvcrt's conversions (%I64d, three-digit
   exponents, %s 8-bit and %S wide): the system's 8-bit formatter does the
   formatting, into a block the measured length of the text can hold, and
   the stream functions take it from there. */
#include "crt_internal.h"
#include "../../crt/crt_format.h"

/* The system's unbounded 8-bit formatter, kernel32's sprintf, by address:
   this DLL exports a sprintf of its own. */
static const void *SystemFormatter(void) {
  static FARPROC formatter;
  if (formatter == NULL) formatter = GetProcAddress(GetModuleHandleA("kernel32.dll"), "sprintf");
  return (const void *)formatter;
}

static int FormatInto(char *buffer, const char *format, va_list args, const FormatNeeds *needs) {
  return CrtCallFormatter(SystemFormatter(), buffer, format, (const uint32_t *)args, needs->slots);
}

char *FormatToBlock(const char *format, va_list args, int *length) {
  FormatNeeds needs;
  if (format == NULL || MeasureNarrowFormat(format, (const uint32_t *)args, &needs) != 0) {
    errno = EINVAL;
    return NULL;
  }
  char *text = malloc(needs.longest + 1);
  if (text == NULL) {
    errno = ENOMEM;
    return NULL;
  }
  *length = FormatInto(text, format, args, &needs);
  if (*length < 0) {
    free(text);
    return NULL;
  }
  return text;
}

int vfprintf(FILE *stream, const char *format, va_list args) {
  int length = 0;
  char *text = FormatToBlock(format, args, &length);
  if (text == NULL) return -1;
  size_t written = fwrite(text, 1, (size_t)length, stream);
  free(text);
  return written == (size_t)length ? length : -1;
}

int fprintf(FILE *stream, const char *format, ...) {
  va_list args;
  va_start(args, format);
  int length = vfprintf(stream, format, args);
  va_end(args);
  return length;
}

int vprintf(const char *format, va_list args) { return vfprintf(&_iob[1], format, args); }

int printf(const char *format, ...) {
  va_list args;
  va_start(args, format);
  int length = vfprintf(&_iob[1], format, args);
  va_end(args);
  return length;
}

int vsprintf(char *buffer, const char *format, va_list args) {
  FormatNeeds needs;
  if (buffer == NULL || format == NULL || MeasureNarrowFormat(format, (const uint32_t *)args, &needs) != 0) {
    errno = EINVAL;
    return -1;
  }
  return FormatInto(buffer, format, args, &needs);
}

int sprintf(char *buffer, const char *format, ...) {
  va_list args;
  va_start(args, format);
  int length = vsprintf(buffer, format, args);
  va_end(args);
  return length;
}

/* msvcrt's bounded form: the length when the text and its terminator fit;
   the length without a terminator when only the text fits exactly; -1 with
   the first count bytes when it does not fit. */
int _vsnprintf(char *buffer, size_t count, const char *format, va_list args) {
  int length = 0;
  char *text = FormatToBlock(format, args, &length);
  if (text == NULL) return -1;
  size_t kept = (size_t)length < count ? (size_t)length + 1 : count;
  memcpy(buffer, text, kept);
  free(text);
  return (size_t)length <= count ? length : -1;
}

int _snprintf(char *buffer, size_t count, const char *format, ...) {
  va_list args;
  va_start(args, format);
  int length = _vsnprintf(buffer, count, format, args);
  va_end(args);
  return length;
}

/* How long the text would be. */
int _vscprintf(const char *format, va_list args) {
  int length = 0;
  char *text = FormatToBlock(format, args, &length);
  if (text == NULL) return -1;
  free(text);
  return length;
}

int _scprintf(const char *format, ...) {
  va_list args;
  va_start(args, format);
  int length = _vscprintf(format, args);
  va_end(args);
  return length;
}
