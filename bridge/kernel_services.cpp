// Services 0x34000 to 0x340FF: the kernel32 calls of small programs that
// need the host: reservations of guest memory, the wait for queued input,
// and files and folders by name. Their ANSI forms, the global and local
// memory handles and the synchronisation objects are guest C in
// kernel32.dll over these.
#include "bridge/service_rows.h"
#include "platform/winapi.h"

namespace {

uint32_t ServeVirtualAlloc(CpuState& cpu) {
  return FromHost(GuestVirtualAlloc(ArgHandle(cpu, 1), Arg(cpu, 2), Arg(cpu, 3), Arg(cpu, 4)));
}

uint32_t ServeVirtualFree(CpuState& cpu) { return FromHost(VirtualFree(ArgHandle(cpu, 1), Arg(cpu, 2), Arg(cpu, 3))); }

uint32_t ServeWaitForInput(CpuState& cpu) { return FromHost(WaitForQueuedInput(Arg(cpu, 1), Arg(cpu, 2))); }

uint32_t ServeFindFirstFile(CpuState& cpu) {
  return FromHost(FindFirstFileW(ArgPointer<const WCHAR>(cpu, 1), ArgPointer<WIN32_FIND_DATAW>(cpu, 2)));
}

uint32_t ServeFindNextFile(CpuState& cpu) {
  return FromHost(FindNextFileW(ArgHandle(cpu, 1), ArgPointer<WIN32_FIND_DATAW>(cpu, 2)));
}

uint32_t ServeFindClose(CpuState& cpu) { return FromHost(FindClose(ArgHandle(cpu, 1))); }

uint32_t ServeCreateDirectory(CpuState& cpu) {
  return FromHost(CreateDirectoryW(ArgPointer<const WCHAR>(cpu, 1), ArgHandle(cpu, 2)));
}

uint32_t ServeRemoveDirectory(CpuState& cpu) { return FromHost(RemoveDirectoryW(ArgPointer<const WCHAR>(cpu, 1))); }

uint32_t ServeMoveFileEx(CpuState& cpu) {
  return FromHost(MoveFileExW(ArgPointer<const WCHAR>(cpu, 1), ArgPointer<const WCHAR>(cpu, 2), Arg(cpu, 3)));
}

uint32_t ServeCopyFile(CpuState& cpu) {
  return FromHost(CopyFileW(ArgPointer<const WCHAR>(cpu, 1), ArgPointer<const WCHAR>(cpu, 2), Arg(cpu, 3)));
}

uint32_t ServeGetFileAttributes(CpuState& cpu) { return FromHost(GetFileAttributesW(ArgPointer<const WCHAR>(cpu, 1))); }

uint32_t ServeGetFileAttributesEx(CpuState& cpu) {
  return FromHost(GetFileAttributesExW(ArgPointer<const WCHAR>(cpu, 1), Arg(cpu, 2), ArgHandle(cpu, 3)));
}

uint32_t ServeSetFileAttributes(CpuState& cpu) {
  return FromHost(SetFileAttributesW(ArgPointer<const WCHAR>(cpu, 1), Arg(cpu, 2)));
}

uint32_t ServeGetFullPathName(CpuState& cpu) {
  return FromHost(GetFullPathNameW(ArgPointer<const WCHAR>(cpu, 1), Arg(cpu, 2), ArgPointer<WCHAR>(cpu, 3),
                                   ArgPointer<LPWSTR>(cpu, 4)));
}

uint32_t ServeGetCurrentDirectory(CpuState& cpu) {
  return FromHost(GetCurrentDirectoryW(Arg(cpu, 1), ArgPointer<WCHAR>(cpu, 2)));
}

uint32_t ServeSetCurrentDirectory(CpuState& cpu) {
  return FromHost(SetCurrentDirectoryW(ArgPointer<const WCHAR>(cpu, 1)));
}

uint32_t ServeSetEndOfFile(CpuState& cpu) { return FromHost(SetEndOfFile(ArgHandle(cpu, 1))); }

uint32_t ServeFlushFileBuffers(CpuState& cpu) { return FromHost(FlushFileBuffers(ArgHandle(cpu, 1))); }

uint32_t ServeGetTempPath(CpuState& cpu) { return FromHost(GetTempPathW(Arg(cpu, 1), ArgPointer<WCHAR>(cpu, 2))); }

// clang-format off
constexpr ServiceRow Rows[] = {
    {Service::VirtualAlloc,         ServeVirtualAlloc,        Eax::Result},
    {Service::VirtualFree,          ServeVirtualFree,         Eax::Result},
    {Service::TarnWaitForInput,     ServeWaitForInput,        Eax::Result},
    {Service::FindFirstFileW,       ServeFindFirstFile,       Eax::Result},
    {Service::FindNextFileW,        ServeFindNextFile,        Eax::Result},
    {Service::FindClose,            ServeFindClose,           Eax::Result},
    {Service::CreateDirectoryW,     ServeCreateDirectory,     Eax::Result},
    {Service::RemoveDirectoryW,     ServeRemoveDirectory,     Eax::Result},
    {Service::MoveFileExW,          ServeMoveFileEx,          Eax::Result},
    {Service::CopyFileW,            ServeCopyFile,            Eax::Result},
    {Service::GetFileAttributesW,   ServeGetFileAttributes,   Eax::Result},
    {Service::GetFileAttributesExW, ServeGetFileAttributesEx, Eax::Result},
    {Service::SetFileAttributesW,   ServeSetFileAttributes,   Eax::Result},
    {Service::GetFullPathNameW,     ServeGetFullPathName,     Eax::Result},
    {Service::GetCurrentDirectoryW, ServeGetCurrentDirectory, Eax::Result},
    {Service::SetCurrentDirectoryW, ServeSetCurrentDirectory, Eax::Result},
    {Service::SetEndOfFile,         ServeSetEndOfFile,        Eax::Result},
    {Service::FlushFileBuffers,     ServeFlushFileBuffers,    Eax::Result},
    {Service::GetTempPathW,         ServeGetTempPath,         Eax::Result},
};
// clang-format on

}  // namespace

const ServiceIndex& KernelServiceIndex() {
  static const ServiceIndex index = BuildServiceIndex(KernelServiceNumbers, {Rows});
  return index;
}

void KernelServices(CpuState& cpu, uint32_t serviceNumber) {
  if (const ServiceRow* row = FindServiceRow(KernelServiceIndex(), serviceNumber)) ServeRow(cpu, *row);
}
