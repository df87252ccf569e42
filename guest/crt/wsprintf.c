/* wvsprintfW over the system's variadic wsprintfW: the va_list's slots that
   the format reads are passed on as wsprintfW's own arguments. */
#include <windows.h>

#include "crt_format.h"

int WINAPI wvsprintfW(LPWSTR buffer, LPCWSTR format, va_list args) {
  FormatNeeds needs;
  if (buffer == NULL || format == NULL || MeasureWideFormat((const uint16_t *)format, &needs) != 0) return -1;
  return CrtCallFormatter((const void *)wsprintfW, buffer, format, (const uint32_t *)args, needs.slots);
}
