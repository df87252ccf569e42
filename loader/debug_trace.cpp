#include "loader/debug_trace.h"

namespace {
constexpr size_t TraceCapacity = 512;
}

void DebugTrace(LPCWSTR format, ...) {
  // Zeroed, so that whatever the formatter leaves unterminated (output cut at
  // 511 characters, or a failed conversion) still ends inside the buffer.
  WCHAR text[TraceCapacity] = {};
  va_list args;
  va_start(args, format);
  _vsnwprintf(text, TraceCapacity - 1, format, args);
  va_end(args);
  text[TraceCapacity - 1] = 0;
  OutputDebugStringW(text);
}
