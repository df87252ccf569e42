// The platform's 8-bit vsprintf: the formatter engine in its 8-bit C library
// dialect. The format is read through Windows-1252, which gives every byte a
// character and takes it back unchanged, so 8-bit text passes through as it
// is and only wide text can meet a character 1252 lacks.
#include <climits>
#include <string>

#include "platform/text/cp1252.h"
#include "platform/text/slot_args.h"
#include "platform/text/wide_format_spec.h"
#include "platform/winapi.h"

int PlatformVsprintf(char* buffer, const char* format, const void* argumentSlots) {
  if (buffer == nullptr || format == nullptr) return -1;
  std::u16string wideFormat;
  for (const char* p = format; *p != 0; ++p) wideFormat.push_back(Cp1252ToUnicode(static_cast<uint8_t>(*p)));

  SlotCursor cursor{static_cast<const uint8_t*>(argumentSlots)};
  FormatArgs args = SlotFormatArgs(cursor);
  // Unbounded, as vsprintf is: the guest's buffer must hold what it asks for.
  WideSink out{nullptr, UINT64_MAX, 0, buffer};
  FormatInto(out, FormatDialect::NarrowCrt, wideFormat.c_str(), args);
  buffer[out.length] = 0;
  return out.length > INT_MAX ? -1 : static_cast<int>(out.length);
}
