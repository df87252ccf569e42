// Locale items, character types, the default locale, and the clock.
#include "bridge/service_rows.h"
#include "bridge/text_buffers.h"

namespace {

// GetStringTypeW: the classification does not depend on the locale.
uint32_t ServeStringType(CpuState& cpu) {
  return FromHost(GetStringTypeExW(LOCALE_SYSTEM_DEFAULT, Arg(cpu, 1), ArgPointer<const WCHAR>(cpu, 2),
                                   static_cast<int>(Arg(cpu, 3)), ArgPointer<WORD>(cpu, 4)));
}

uint32_t ServeUserDefaultLcid(CpuState&) { return GetUserDefaultLCID(); }

uint32_t ServeLocaleInfo(CpuState& cpu) {
  return FromHost(GetLocaleInfoW(Arg(cpu, 1), Arg(cpu, 2), ArgPointer<WCHAR>(cpu, 3), static_cast<int>(Arg(cpu, 4))));
}

// The wide item through WideBuffer, then into the guest's bytes. EAX keeps
// the wide count, which for this code page is the byte count too.
uint32_t ServeLocaleInfoNarrow(CpuState& cpu) {
  const LCID locale = Arg(cpu, 1);
  const LCTYPE type = Arg(cpu, 2);
  char* data = ArgPointer<char>(cpu, 3);
  const int count = static_cast<int>(Arg(cpu, 4));
  if ((type & LOCALE_RETURN_NUMBER) != 0) {
    // A number is a DWORD, not text: converting it as a string would lose
    // it. Its four bytes go to the guest as they are, counted in bytes.
    if (count < 0) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return 0;
    }
    return FromHost(GetLocaleInfoW(locale, type, reinterpret_cast<WCHAR*>(data), count / 2) * 2);
  }
  const int wide = GetLocaleInfoW(locale, type, WideBuffer, SharedBufferSize);
  // A failed call leaves an older text in WideBuffer: nothing goes on.
  if (wide == 0) return 0;
  // A guest buffer too small fails as the 8-bit call does (0,
  // ERROR_INSUFFICIENT_BUFFER) and is left untouched; count 0 asks the size.
  if (ToNarrow(WideBuffer, data, count) == 0) return 0;
  return FromHost(wide);
}

uint32_t ServeSystemTime(CpuState& cpu) {
  GetSystemTime(ArgPointer<SYSTEMTIME>(cpu, 1));
  return 0;
}

uint32_t ServeLocalTime(CpuState& cpu) {
  GetLocalTime(ArgPointer<SYSTEMTIME>(cpu, 1));
  return 0;
}

uint32_t ServeTickCount(CpuState&) { return GetTickCount(); }

// clang-format off
constexpr ServiceRow Rows[] = {
    {Service::GetStringTypeW, ServeStringType, Eax::Result},
    {Service::GetUserDefaultLCID, ServeUserDefaultLcid, Eax::Result},
    {Service::GetLocaleInfoA, ServeLocaleInfoNarrow, Eax::Result},
    {Service::GetLocaleInfoW, ServeLocaleInfo, Eax::Result},
    {Service::GetSystemTime, ServeSystemTime, Eax::Unchanged},
    {Service::GetLocalTime, ServeLocalTime, Eax::Unchanged},
    {Service::GetTickCount, ServeTickCount, Eax::Result},
};
// clang-format on

}  // namespace

std::span<const ServiceRow> LocaleTimeServiceRows() { return Rows; }
