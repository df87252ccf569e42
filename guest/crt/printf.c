/* vsprintf, snprintf, vsnprintf, printf and vprintf over the system's 8-bit
   sprintf, whose output is not bounded. A bounded call measures the longest
   text the format can make and formats into a heap block of that size when
   the caller's buffer might be too small, then copies what fits. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <windows.h>

#include "crt_format.h"

/* Debug output takes at most 1022 bytes a call. */
#define DEBUG_PIECE 1022

static int Format(char *buffer, const char *format, va_list args, const FormatNeeds *needs) {
  return CrtCallFormatter((const void *)sprintf, buffer, format, (const uint32_t *)args, needs->slots);
}

int vsprintf(char *buffer, const char *format, va_list args) {
  FormatNeeds needs;
  if (buffer == NULL || format == NULL || MeasureNarrowFormat(format, (const uint32_t *)args, &needs) != 0) {
    return -1;
  }
  return Format(buffer, format, args, &needs);
}

/* The whole text in a heap block of its own, or NULL; the length goes to
 *length. */
static char *FormatToHeap(const char *format, va_list args, const FormatNeeds *needs, int *length) {
  char *text = malloc(needs->longest + 1);
  if (text == NULL) return NULL;
  *length = Format(text, format, args, needs);
  if (*length < 0) {
    free(text);
    return NULL;
  }
  return text;
}

int vsnprintf(char *buffer, size_t size, const char *format, va_list args) {
  FormatNeeds needs;
  if (format == NULL || (buffer == NULL && size != 0)) return -1;
  if (MeasureNarrowFormat(format, (const uint32_t *)args, &needs) != 0) return -1;
  if (needs.longest < size) return Format(buffer, format, args, &needs);
  int length = 0;
  char *text = FormatToHeap(format, args, &needs, &length);
  if (text == NULL) return -1;
  if (size != 0) {
    size_t kept = (size_t)length < size ? (size_t)length : size - 1;
    memcpy(buffer, text, kept);
    buffer[kept] = 0;
  }
  free(text);
  return length;
}

int snprintf(char *buffer, size_t size, const char *format, ...) {
  va_list args;
  va_start(args, format);
  int length = vsnprintf(buffer, size, format, args);
  va_end(args);
  return length;
}

int vprintf(const char *format, va_list args) {
  FormatNeeds needs;
  if (format == NULL || MeasureNarrowFormat(format, (const uint32_t *)args, &needs) != 0) return -1;
  int length = 0;
  char *text = FormatToHeap(format, args, &needs, &length);
  if (text == NULL) return -1;
  for (int at = 0; at < length; at += DEBUG_PIECE) {
    char *piece = text + at;
    int n = length - at < DEBUG_PIECE ? length - at : DEBUG_PIECE;
    char kept = piece[n];
    piece[n] = 0;
    OutputDebugStringA(piece);
    piece[n] = kept;
  }
  free(text);
  return length;
}

int printf(const char *format, ...) {
  va_list args;
  va_start(args, format);
  int length = vprintf(format, args);
  va_end(args);
  return length;
}
