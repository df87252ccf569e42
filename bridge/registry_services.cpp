// Services 0x33000 to 0x330FF: advapi32's calls that need the host: the
// registry, kept by the platform in a file of the host's that outlives the
// program, and the user's name.
#include "bridge/registry_rows.h"
#include "platform/winapi.h"

namespace {

template <typename T>
uint32_t Status(T result) {
  return static_cast<uint32_t>(result);
}

uint32_t ServeRegOpenKeyExW(CpuState& cpu) {
  return Status(RegOpenKeyExW(ArgHandle(cpu, 1), ArgPointer<const WCHAR>(cpu, 2), Arg(cpu, 3), Arg(cpu, 4),
                              ArgPointer<HKEY>(cpu, 5)));
}

uint32_t ServeRegCreateKeyExW(CpuState& cpu) {
  return Status(RegCreateKeyExW(ArgHandle(cpu, 1), ArgPointer<const WCHAR>(cpu, 2), Arg(cpu, 3),
                                ArgPointer<WCHAR>(cpu, 4), Arg(cpu, 5), Arg(cpu, 6), ArgHandle(cpu, 7),
                                ArgPointer<HKEY>(cpu, 8), ArgPointer<DWORD>(cpu, 9)));
}

uint32_t ServeRegCloseKey(CpuState& cpu) { return Status(RegCloseKey(ArgHandle(cpu, 1))); }

uint32_t ServeRegFlushKey(CpuState& cpu) { return Status(RegFlushKey(ArgHandle(cpu, 1))); }

uint32_t ServeRegQueryValueExW(CpuState& cpu) {
  return Status(RegQueryValueExW(ArgHandle(cpu, 1), ArgPointer<const WCHAR>(cpu, 2), ArgPointer<DWORD>(cpu, 3),
                                 ArgPointer<DWORD>(cpu, 4), ArgPointer<BYTE>(cpu, 5), ArgPointer<DWORD>(cpu, 6)));
}

uint32_t ServeRegSetValueExW(CpuState& cpu) {
  return Status(RegSetValueExW(ArgHandle(cpu, 1), ArgPointer<const WCHAR>(cpu, 2), Arg(cpu, 3), Arg(cpu, 4),
                               ArgPointer<const BYTE>(cpu, 5), Arg(cpu, 6)));
}

uint32_t ServeRegDeleteValueW(CpuState& cpu) {
  return Status(RegDeleteValueW(ArgHandle(cpu, 1), ArgPointer<const WCHAR>(cpu, 2)));
}

uint32_t ServeRegDeleteKeyW(CpuState& cpu) {
  return Status(RegDeleteKeyW(ArgHandle(cpu, 1), ArgPointer<const WCHAR>(cpu, 2)));
}

uint32_t ServeRegEnumKeyExW(CpuState& cpu) {
  return Status(RegEnumKeyExW(ArgHandle(cpu, 1), Arg(cpu, 2), ArgPointer<WCHAR>(cpu, 3), ArgPointer<DWORD>(cpu, 4),
                              ArgPointer<DWORD>(cpu, 5), ArgPointer<WCHAR>(cpu, 6), ArgPointer<DWORD>(cpu, 7),
                              ArgPointer<FILETIME>(cpu, 8)));
}

uint32_t ServeRegEnumValueW(CpuState& cpu) {
  return Status(RegEnumValueW(ArgHandle(cpu, 1), Arg(cpu, 2), ArgPointer<WCHAR>(cpu, 3), ArgPointer<DWORD>(cpu, 4),
                              ArgPointer<DWORD>(cpu, 5), ArgPointer<DWORD>(cpu, 6), ArgPointer<BYTE>(cpu, 7),
                              ArgPointer<DWORD>(cpu, 8)));
}

uint32_t ServeRegQueryInfoKeyW(CpuState& cpu) {
  return Status(RegQueryInfoKeyW(ArgHandle(cpu, 1), ArgPointer<WCHAR>(cpu, 2), ArgPointer<DWORD>(cpu, 3),
                                 ArgPointer<DWORD>(cpu, 4), ArgPointer<DWORD>(cpu, 5), ArgPointer<DWORD>(cpu, 6),
                                 ArgPointer<DWORD>(cpu, 7), ArgPointer<DWORD>(cpu, 8), ArgPointer<DWORD>(cpu, 9),
                                 ArgPointer<DWORD>(cpu, 10), ArgPointer<DWORD>(cpu, 11),
                                 ArgPointer<FILETIME>(cpu, 12)));
}

uint32_t ServeGetUserNameW(CpuState& cpu) {
  return FromHost(GetUserNameW(ArgPointer<WCHAR>(cpu, 1), ArgPointer<DWORD>(cpu, 2)));
}

// clang-format off
constexpr ServiceRow Rows[] = {
    {Service::RegOpenKeyExW,    ServeRegOpenKeyExW,    Eax::Result},
    {Service::RegCreateKeyExW,  ServeRegCreateKeyExW,  Eax::Result},
    {Service::RegCloseKey,      ServeRegCloseKey,      Eax::Result},
    {Service::RegFlushKey,      ServeRegFlushKey,      Eax::Result},
    {Service::RegQueryValueExW, ServeRegQueryValueExW, Eax::Result},
    {Service::RegSetValueExW,   ServeRegSetValueExW,   Eax::Result},
    {Service::RegDeleteValueW,  ServeRegDeleteValueW,  Eax::Result},
    {Service::RegDeleteKeyW,    ServeRegDeleteKeyW,    Eax::Result},
    {Service::RegEnumKeyExW,    ServeRegEnumKeyExW,    Eax::Result},
    {Service::RegEnumValueW,    ServeRegEnumValueW,    Eax::Result},
    {Service::RegQueryInfoKeyW, ServeRegQueryInfoKeyW, Eax::Result},
    {Service::GetUserNameW,     ServeGetUserNameW,     Eax::Result},
};
// clang-format on

}  // namespace

const ServiceIndex& RegistryServiceIndex() {
  static const ServiceIndex index = BuildServiceIndex(RegistryServiceNumbers, {Rows});
  return index;
}

void RegistryServices(CpuState& cpu, uint32_t serviceNumber) {
  if (const ServiceRow* row = FindServiceRow(RegistryServiceIndex(), serviceNumber)) ServeRow(cpu, *row);
}
