// String length, copy and concatenation on guest text, and the code-page
// conversions. Like the Win32 string calls, a null string is refused (0)
// instead of faulting the host.
#include "bridge/service_rows.h"
#include "bridge/text_buffers.h"

namespace {

template <typename Char>
uint32_t Length(const Char* text) {
  if (text == nullptr) return 0;
  uint32_t n = 0;
  while (text[n] != 0) ++n;
  return n;
}

// Copies `source` with its terminator to `destination`, character by
// character from the first: defined for any guest buffers.
template <typename Char>
void CopyText(Char* destination, const Char* source) {
  while ((*destination++ = *source++) != 0) {
  }
}

template <typename Char>
uint32_t ServeLength(CpuState& cpu) {
  return Length(ArgPointer<const Char>(cpu, 1));
}

template <typename Char>
uint32_t ServeCopy(CpuState& cpu) {
  Char* destination = ArgPointer<Char>(cpu, 1);
  const Char* source = ArgPointer<const Char>(cpu, 2);
  if (destination == nullptr || source == nullptr) return 0;
  CopyText(destination, source);
  return Arg(cpu, 1);
}

template <typename Char>
uint32_t ServeAppend(CpuState& cpu) {
  Char* destination = ArgPointer<Char>(cpu, 1);
  const Char* source = ArgPointer<const Char>(cpu, 2);
  if (destination == nullptr || source == nullptr) return 0;
  CopyText(destination + Length(destination), source);
  return Arg(cpu, 1);
}

uint32_t ServeMultiByteToWideChar(CpuState& cpu) {
  return FromHost(MultiByteToWideChar(Arg(cpu, 1), Arg(cpu, 2), ArgPointer<const char>(cpu, 3),
                                      static_cast<int>(Arg(cpu, 4)), ArgPointer<WCHAR>(cpu, 5),
                                      static_cast<int>(Arg(cpu, 6))));
}

uint32_t ServeWideCharToMultiByte(CpuState& cpu) {
  return FromHost(WideCharToMultiByte(Arg(cpu, 1), Arg(cpu, 2), ArgPointer<const WCHAR>(cpu, 3),
                                      static_cast<int>(Arg(cpu, 4)), ArgPointer<char>(cpu, 5),
                                      static_cast<int>(Arg(cpu, 6)), ArgPointer<const char>(cpu, 7),
                                      ArgPointer<BOOL>(cpu, 8)));
}

// clang-format off
constexpr ServiceRow Rows[] = {
    {Service::lstrlenA, ServeLength<char>, Eax::Result},
    {Service::lstrlenW, ServeLength<WCHAR>, Eax::Result},
    {Service::lstrcatA, ServeAppend<char>, Eax::Result},
    {Service::lstrcatW, ServeAppend<WCHAR>, Eax::Result},
    {Service::lstrcpyA, ServeCopy<char>, Eax::Result},
    {Service::lstrcpyW, ServeCopy<WCHAR>, Eax::Result},
    {Service::MultiByteToWideChar, ServeMultiByteToWideChar, Eax::Result},
    {Service::WideCharToMultiByte, ServeWideCharToMultiByte, Eax::Result},
};
// clang-format on

}  // namespace

std::span<const ServiceRow> StringServiceRows() { return Rows; }
