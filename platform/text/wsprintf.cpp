// wvsprintfW and wsprintfW: the formatter engine in its wsprintf dialect,
// into at most 1024 characters as on Windows.
#include <cstdarg>

#include "platform/text/slot_args.h"
#include "platform/text/wide_format_spec.h"
#include "platform/winapi.h"

namespace {

constexpr uint64_t WsprintfLimit = 1024;  // characters, the terminator included

int FormatLimited(LPWSTR buffer, LPCWSTR format, FormatArgs& args) {
  if (buffer == nullptr || format == nullptr) return -1;
  WideSink out{buffer, WsprintfLimit, 0};
  FormatInto(out, FormatDialect::Wsprintf, format, args);
  const uint64_t stored = out.length < WsprintfLimit ? out.length : WsprintfLimit - 1;
  buffer[stored] = 0;
  return static_cast<int>(stored);
}

struct VaListArgs {
  va_list list;
};

uint32_t NextWord(void* state) { return va_arg(static_cast<VaListArgs*>(state)->list, uint32_t); }
uint64_t NextQuad(void* state) { return va_arg(static_cast<VaListArgs*>(state)->list, uint64_t); }
// wsprintf has no floating-point conversion, so this is never called.
double NextDouble(void* state) { return va_arg(static_cast<VaListArgs*>(state)->list, double); }

}  // namespace

int wvsprintfW(LPWSTR buffer, LPCWSTR format, const void* argumentSlots) {
  SlotCursor cursor{static_cast<const uint8_t*>(argumentSlots)};
  FormatArgs args = SlotFormatArgs(cursor);
  return FormatLimited(buffer, format, args);
}

int wsprintfW(LPWSTR buffer, LPCWSTR format, ...) {
  VaListArgs state;
  va_start(state.list, format);
  FormatArgs args{&state, NextWord, NextQuad, NextDouble};
  const int result = FormatLimited(buffer, format, args);
  va_end(state.list);
  return result;
}
