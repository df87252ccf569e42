// The guest's library calls over the module registry: load, find and free a
// module, look up an export, and the module's file name. Every handle the
// guest passes in is checked against the registry first.
#include <algorithm>
#include <cstring>

#include "bridge/module_handles.h"
#include "bridge/service_rows.h"
#include "bridge/text_buffers.h"

namespace {

constexpr DWORD ErrorModuleNotFound = 126;  // ERROR_MOD_NOT_FOUND

uint32_t ServeLoadModuleWide(CpuState& cpu) {
  if (ToNarrow(ArgPointer<const WCHAR>(cpu, 1), NarrowBuffer, SharedBufferCount) == 0) return 0;
  return ModuleHandle(LoadModule(NarrowBuffer));
}

uint32_t ServeLoadModule(CpuState& cpu) { return ModuleHandle(LoadModule(ArgPointer<const char>(cpu, 1))); }

uint32_t ServeFreeModule(CpuState& cpu) {
  FreeModule(RegisteredModule(Arg(cpu, 1)));
  return 0;
}

// A name below 0x10000 is an ordinal, as GetProcAddress takes it; reading
// it as a string would fault.
uint32_t ServeFindExport(CpuState& cpu) {
  const GuestModule* module = RegisteredModule(Arg(cpu, 1));
  const uint32_t name = Arg(cpu, 2);
  if (module == nullptr || name == 0) return 0;
  if (name < 0x10000) return FindExportByOrdinal(module, name);
  return FindExport(module, ArgPointer<const char>(cpu, 2));
}

uint32_t ServeFindModule(CpuState& cpu) { return ModuleHandle(FindModule(ArgPointer<const char>(cpu, 1))); }

uint32_t ServeFindModuleWide(CpuState& cpu) {
  const WCHAR* name = ArgPointer<const WCHAR>(cpu, 1);
  if (name == nullptr) return ModuleHandle(FindModule(nullptr));
  // 511 bytes: the most a registered module's name can convert back to.
  if (ToNarrow(name, NarrowBuffer, 511) == 0) return 0;
  return ModuleHandle(FindModule(NarrowBuffer));
}

// Copies the first size - 1 characters of `path` and a terminator. EAX is
// not written by these services, so the last error is their only report:
// ERROR_INSUFFICIENT_BUFFER when the path was cut.
template <typename Char>
void CopyPath(const Char* path, uint32_t length, Char* buffer, uint32_t size) {
  if (size == 0) return;
  const uint32_t n = std::min(length, size - 1);
  std::memcpy(buffer, path, n * sizeof(Char));
  buffer[n] = 0;
  if (n < length) SetLastError(ERROR_INSUFFICIENT_BUFFER);
}

template <typename Char>
void CopyEmpty(Char* buffer, uint32_t size, DWORD error) {
  if (size != 0) buffer[0] = 0;
  SetLastError(error);
}

const WCHAR* ModulePath(const GuestModule& module) { return module.path != nullptr ? module.path : u""; }

uint32_t ServeModulePathNarrow(CpuState& cpu) {
  const GuestModule* module = ModuleOrMain(Arg(cpu, 1));
  char* buffer = ArgPointer<char>(cpu, 2);
  const uint32_t size = Arg(cpu, 3);
  if (module == nullptr) {
    CopyEmpty(buffer, size, ErrorModuleNotFound);
  } else if (ToNarrow(ModulePath(*module), NarrowBuffer, SharedBufferCount) == 0) {
    // A path too long for the shared buffer: no stale text reaches the guest.
    CopyEmpty(buffer, size, ERROR_INSUFFICIENT_BUFFER);
  } else {
    CopyPath(NarrowBuffer, static_cast<uint32_t>(std::strlen(NarrowBuffer)), buffer, size);
  }
  return 0;
}

uint32_t ServeModulePathWide(CpuState& cpu) {
  const GuestModule* module = ModuleOrMain(Arg(cpu, 1));
  WCHAR* buffer = ArgPointer<WCHAR>(cpu, 2);
  const uint32_t size = Arg(cpu, 3);
  if (module == nullptr) {
    CopyEmpty(buffer, size, ErrorModuleNotFound);
  } else {
    const WCHAR* path = ModulePath(*module);
    CopyPath(path, WideLength(path), buffer, size);
  }
  return 0;
}

// clang-format off
constexpr ServiceRow Rows[] = {
    {Service::LoadLibraryW, ServeLoadModuleWide, Eax::Result},
    {Service::LoadLibraryA, ServeLoadModule, Eax::Result},
    {Service::FreeLibrary, ServeFreeModule, Eax::Unchanged},
    {Service::GetProcAddress, ServeFindExport, Eax::Result},
    {Service::GetModuleHandleA, ServeFindModule, Eax::Result},
    {Service::GetModuleHandleW, ServeFindModuleWide, Eax::Result},
    {Service::GetModuleFileNameA, ServeModulePathNarrow, Eax::Unchanged},
    {Service::GetModuleFileNameW, ServeModulePathWide, Eax::Unchanged},
};
// clang-format on

}  // namespace

std::span<const ServiceRow> ModuleServiceRows() { return Rows; }
