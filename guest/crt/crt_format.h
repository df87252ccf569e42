/* Shared by the runtime's formatting functions, which hand a va_list to the
   system's variadic formatters (8-bit sprintf, wsprintfW). Those read their
   arguments from the stack slots after the format, so the slots the format
   reads are copied onto the stack below a fresh call. */
#ifndef TARN_CRT_FORMAT_H
#define TARN_CRT_FORMAT_H

#include <stddef.h>
#include <stdint.h>

/* The most argument slots one call hands on: 256 bytes of the guest's 4096
   bytes of stack. */
#define CRT_MAX_FORMAT_SLOTS 64

/* formatter(buffer, format, slots[0], ..., slots[count - 1]), a cdecl call. */
int CrtCallFormatter(const void *formatter, void *buffer, const void *format, const uint32_t *slots, uint32_t count);

/* How much of a va_list one format reads, and how long its text can get. */
typedef struct {
  uint32_t slots; /* 32-bit argument slots read */
  size_t longest; /* upper bound of the text's length, without terminator */
} FormatNeeds;

/* 0, or -1 when the format needs more than CRT_MAX_FORMAT_SLOTS slots or
   its text could exceed 2^31 bytes. */
int MeasureNarrowFormat(const char *format, const uint32_t *slots, FormatNeeds *needs);
int MeasureWideFormat(const uint16_t *format, FormatNeeds *needs);

#endif
