// Services 0x30100 to 0x301FF: the kernel32 calls that the C start-up of
// ordinary programs and the guest's msvcrt.dll need the host for (standard
// handles, file positions, the last error, waits on the clock, local
// memory, the state of guest memory, files by name, TLS slots, resource sizes) and the wide formatter
// of msvcrt.dll, whose only export with a trap it is. Everything else they call is guest C in the stub DLLs.
#include "bridge/module_handles.h"
#include "bridge/service_rows.h"
#include "bridge/text_buffers.h"
#include "loader/resources.h"
#include "platform/winapi.h"
#include "run/thread_block.h"

namespace {

uint32_t ServeGetStdHandle(CpuState& cpu) { return FromHost(GetStdHandle(Arg(cpu, 1))); }

uint32_t ServeSetFilePointer(CpuState& cpu) {
  return SetFilePointer(ArgHandle(cpu, 1), static_cast<LONG>(Arg(cpu, 2)), ArgPointer<LONG>(cpu, 3), Arg(cpu, 4));
}

uint32_t ServeSetLastError(CpuState& cpu) {
  SetLastError(Arg(cpu, 1));
  return 0;
}

// On the virtual clock: a wait moves it on at once.
uint32_t ServeSleep(CpuState& cpu) {
  Sleep(Arg(cpu, 1));
  return 0;
}

uint32_t ServeLocalFree(CpuState& cpu) { return FromHost(LocalFree(ArgHandle(cpu, 1))); }

// The guest's images, stacks, heaps and thread block are all regions of
// the host's VirtualAlloc, so these see exactly what the guest has.
uint32_t ServeVirtualQuery(CpuState& cpu) {
  return VirtualQuery(ArgHandle(cpu, 1), ArgPointer<MEMORY_BASIC_INFORMATION>(cpu, 2), Arg(cpu, 3));
}

uint32_t ServeVirtualProtect(CpuState& cpu) {
  return FromHost(VirtualProtect(ArgHandle(cpu, 1), Arg(cpu, 2), Arg(cpu, 3), ArgPointer<DWORD>(cpu, 4)));
}

uint32_t ServeDeleteFile(CpuState& cpu) { return FromHost(DeleteFileW(ArgPointer<const WCHAR>(cpu, 1))); }

// A name that does not convert names no file.
uint32_t ServeDeleteFileNarrow(CpuState& cpu) {
  if (ToWide(ArgPointer<const char>(cpu, 1), WideBuffer, SharedBufferCount) == 0) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return FALSE;
  }
  return FromHost(DeleteFileW(WideBuffer));
}

uint32_t ServeMoveFile(CpuState& cpu) {
  return FromHost(MoveFileW(ArgPointer<const WCHAR>(cpu, 1), ArgPointer<const WCHAR>(cpu, 2)));
}

// Two names: the second goes into a buffer of its own.
uint32_t ServeMoveFileNarrow(CpuState& cpu) {
  WCHAR newName[SharedBufferSize];
  if (ToWide(ArgPointer<const char>(cpu, 1), WideBuffer, SharedBufferCount) == 0 ||
      ToWide(ArgPointer<const char>(cpu, 2), newName, SharedBufferCount) == 0) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return FALSE;
  }
  return FromHost(MoveFileW(WideBuffer, newName));
}

// msvcrt's _vsnwprintf: slot 4 is the guest's va_list, the address of its
// first argument slot.
uint32_t ServeWideFormat(CpuState& cpu) {
  return FromHost(PlatformVsnwprintf(ArgPointer<WCHAR>(cpu, 1), Arg(cpu, 2), ArgPointer<const WCHAR>(cpu, 3),
                                     GuestPointer(Arg(cpu, 4))));
}

// The TLS slots are shared with the loader, which takes one for each module
// with a TLS directory: both take them through the thread block's records.
constexpr uint32_t TlsOutOfIndexes = 0xFFFFFFFF;

uint32_t ServeTlsAlloc(CpuState&) {
  uint32_t index = 0;
  if (TakeTlsSlot(TlsSlotUse::Program, index)) return index;
  SetLastError(ERROR_NO_MORE_ITEMS);
  return TlsOutOfIndexes;
}

// A slot TlsAlloc did not give (a free one, or a module's) is refused.
uint32_t ServeTlsFree(CpuState& cpu) {
  if (ReleaseTlsSlot(TlsSlotUse::Program, Arg(cpu, 1))) return TRUE;
  SetLastError(ERROR_INVALID_PARAMETER);
  return FALSE;
}

// A null module is the program, as for FindResource; a failure sets no error.
uint32_t ServeSizeofResource(CpuState& cpu) { return ResourceSize(ModuleOrMain(Arg(cpu, 1)), Arg(cpu, 2)); }

// clang-format off
constexpr ServiceRow Rows[] = {
    {Service::GetStdHandle, ServeGetStdHandle, Eax::Result},
    {Service::SetFilePointer, ServeSetFilePointer, Eax::Result},
    {Service::SetLastError, ServeSetLastError, Eax::Unchanged},
    {Service::Sleep, ServeSleep, Eax::Unchanged},
    {Service::Unexported30104, ServeLocalFree, Eax::Result},
    {Service::VirtualQuery, ServeVirtualQuery, Eax::Result},
    {Service::VirtualProtect, ServeVirtualProtect, Eax::Result},
    {Service::DeleteFileA, ServeDeleteFileNarrow, Eax::Result},
    {Service::DeleteFileW, ServeDeleteFile, Eax::Result},
    {Service::MoveFileA, ServeMoveFileNarrow, Eax::Result},
    {Service::MoveFileW, ServeMoveFile, Eax::Result},
    {Service::_vsnwprintf, ServeWideFormat, Eax::Result},
    {Service::TlsAlloc, ServeTlsAlloc, Eax::Result},
    {Service::TlsFree, ServeTlsFree, Eax::Result},
    {Service::SizeofResource, ServeSizeofResource, Eax::Result},
};
// clang-format on

}  // namespace

const ServiceIndex& RuntimeServiceIndex() {
  static const ServiceIndex index = BuildServiceIndex(RuntimeServiceNumbers, {Rows});
  return index;
}

void RuntimeServices(CpuState& cpu, uint32_t serviceNumber) {
  if (const ServiceRow* row = FindServiceRow(RuntimeServiceIndex(), serviceNumber)) ServeRow(cpu, *row);
}
