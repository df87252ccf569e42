// The wide printf family fed from a guest's stack slots, for the guest's C
// runtime: _vsnwprintf's conversions and results, its va_list a guest's.
#include "platform/text/slot_args.h"
#include "platform/winapi.h"

int PlatformVsnwprintf(LPWSTR buffer, size_t count, LPCWSTR format, const void* argumentSlots) {
  if (format == nullptr || (buffer == nullptr && count != 0)) return -1;
  SlotCursor cursor{static_cast<const uint8_t*>(argumentSlots)};
  FormatArgs args = SlotFormatArgs(cursor);
  return FormatWide(buffer, count, format, args);
}
