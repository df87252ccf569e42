// _vsnwprintf and _snwprintf: the wide formatter fed from a host va_list.
#include <cstdarg>

#include "platform/text/wide_format.h"
#include "platform/winapi.h"

namespace {

struct VaListArgs {
  va_list list;
};

uint32_t NextWord(void* state) { return va_arg(static_cast<VaListArgs*>(state)->list, uint32_t); }
uint64_t NextQuad(void* state) { return va_arg(static_cast<VaListArgs*>(state)->list, uint64_t); }
double NextDouble(void* state) { return va_arg(static_cast<VaListArgs*>(state)->list, double); }

}  // namespace

int _vsnwprintf(LPWSTR buffer, size_t count, LPCWSTR format, va_list args) {
  VaListArgs state;
  va_copy(state.list, args);
  FormatArgs source{&state, NextWord, NextQuad, NextDouble};
  const int result = FormatWide(buffer, count, format, source);
  va_end(state.list);
  return result;
}

int _snwprintf(LPWSTR buffer, size_t count, LPCWSTR format, ...) {
  va_list args;
  va_start(args, format);
  const int result = _vsnwprintf(buffer, count, format, args);
  va_end(args);
  return result;
}
