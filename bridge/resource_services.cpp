// Resources of mapped guest modules: finding a resource, its bytes, and
// strings of string tables, wide and 8-bit.
#include <cstring>

#include "bridge/module_handles.h"
#include "bridge/service_rows.h"
#include "bridge/text_buffers.h"
#include "loader/resources.h"

namespace {

// A miss sets the error Windows gives for it.
uint32_t ServeFindResource(CpuState& cpu) {
  // clang-format off
  constexpr uint32_t MissErrors[] = {
      /* None        */ ERROR_SUCCESS,
      /* NoResources */ ERROR_RESOURCE_DATA_NOT_FOUND,
      /* Type        */ ERROR_RESOURCE_TYPE_NOT_FOUND,
      /* Name        */ ERROR_RESOURCE_NAME_NOT_FOUND,
      /* Language    */ ERROR_RESOURCE_LANG_NOT_FOUND,
  };
  // clang-format on
  ResourceMiss miss = ResourceMiss::None;
  const uint32_t entry = FindResourceEntry(ModuleOrMain(Arg(cpu, 1)), Arg(cpu, 2), Arg(cpu, 3), &miss);
  if (entry == 0) SetLastError(MissErrors[static_cast<int>(miss)]);
  return entry;
}

uint32_t ServeResourceData(CpuState& cpu) { return ResourceData(ModuleOrMain(Arg(cpu, 1)), Arg(cpu, 2)); }

// The resource's bytes are already mapped: the data address is the pointer.
uint32_t ServeLockResource(CpuState& cpu) { return Arg(cpu, 1); }

// String loading has no fall-back to the main module: a null handle, like
// one that is no registered module, finds nothing.
uint32_t ServeLoadString(CpuState& cpu) {
  const GuestModule* module = RegisteredModule(Arg(cpu, 1));
  if (module == nullptr) return 0;
  return FromHost(
      LoadStringResource(module, Arg(cpu, 2), ArgPointer<WCHAR>(cpu, 3), static_cast<int32_t>(Arg(cpu, 4))));
}

// Through WideBuffer, then converted into the guest's bytes; EAX is the
// length of the 8-bit text there. A string that fits neither WideBuffer nor
// the guest's buffer fails with ERROR_INSUFFICIENT_BUFFER and an empty
// string, never with a part of the text.
uint32_t ServeLoadStringNarrow(CpuState& cpu) {
  const GuestModule* module = RegisteredModule(Arg(cpu, 1));
  char* buffer = ArgPointer<char>(cpu, 3);
  const int32_t size = static_cast<int32_t>(Arg(cpu, 4));
  if (module == nullptr || size <= 0) return 0;
  const int32_t length = LoadStringResource(module, Arg(cpu, 2), WideBuffer, SharedBufferCount);
  if (length >= SharedBufferCount) {
    buffer[0] = 0;
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  if (ToNarrow(WideBuffer, buffer, size) == 0) {
    buffer[0] = 0;
    return 0;
  }
  return static_cast<uint32_t>(std::strlen(buffer));
}

// clang-format off
constexpr ServiceRow SystemRows[] = {
    {Service::LoadResource, ServeResourceData, Eax::Result},
    {Service::FindResourceW, ServeFindResource, Eax::Result},
    {Service::LockResource, ServeLockResource, Eax::Result},
};
// clang-format on

// clang-format off
constexpr ServiceRow WindowRows[] = {
    {Service::LoadStringW, ServeLoadString, Eax::Result},
    {Service::LoadStringA, ServeLoadStringNarrow, Eax::Result},
};
// clang-format on

}  // namespace

std::span<const ServiceRow> ResourceServiceRows() { return SystemRows; }
std::span<const ServiceRow> StringResourceServiceRows() { return WindowRows; }
