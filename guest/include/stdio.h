/* The small printf family of the guest C runtime. The conversions are those
   of the C library, with %s and %c 8-bit and %S and %C wide; text is
   Windows-1252. printf writes to the debug output. */
#ifndef TARN_GUEST_STDIO_H
#define TARN_GUEST_STDIO_H

#include <stdarg.h>
#include <stddef.h>

/* Exported by the system (kernel32.dll): unbounded, like vsprintf. */
__declspec(dllimport) int __cdecl sprintf(char *buffer, const char *format, ...);

int vsprintf(char *buffer, const char *format, va_list args);
/* At most size - 1 characters and a terminator (nothing when size is 0);
   the result is the length of the whole text, so a result of size or more
   means it was cut. -1 when the text cannot be formatted. */
int snprintf(char *buffer, size_t size, const char *format, ...);
int vsnprintf(char *buffer, size_t size, const char *format, va_list args);
int printf(const char *format, ...);
int vprintf(const char *format, va_list args);

#endif
