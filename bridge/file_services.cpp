// Files: open, read, write, size and close. File handles are the host's own.
// Security attributes and overlapped records are never passed on: the host
// has neither.
#include "bridge/call_trace.h"
#include "bridge/service_rows.h"
#include "bridge/text_buffers.h"
#include "loader/trace.h"

namespace {

HANDLE OpenFile(CpuState& cpu, LPCWSTR name) {
  const HANDLE file = CreateFileW(name, Arg(cpu, 2), Arg(cpu, 3), nullptr, Arg(cpu, 5), Arg(cpu, 6), ArgHandle(cpu, 7));
  if (Tracing(TraceFiles)) TraceFileOpen(name, Arg(cpu, 2), Arg(cpu, 5), file);
  return file;
}

uint32_t ServeCreateFileNarrow(CpuState& cpu) {
  // A name that does not convert (too long, or null) opens nothing.
  if (ToWide(ArgPointer<const char>(cpu, 1), WideBuffer, SharedBufferCount) == 0) return FromHost(INVALID_HANDLE_VALUE);
  return FromHost(OpenFile(cpu, WideBuffer));
}

uint32_t ServeCreateFile(CpuState& cpu) { return FromHost(OpenFile(cpu, ArgPointer<const WCHAR>(cpu, 1))); }

uint32_t ServeWriteFile(CpuState& cpu) {
  return FromHost(WriteFile(ArgHandle(cpu, 1), ArgHandle(cpu, 2), Arg(cpu, 3), ArgPointer<DWORD>(cpu, 4), nullptr));
}

uint32_t ServeReadFile(CpuState& cpu) {
  return FromHost(ReadFile(ArgHandle(cpu, 1), ArgHandle(cpu, 2), Arg(cpu, 3), ArgPointer<DWORD>(cpu, 4), nullptr));
}

uint32_t ServeGetFileSize(CpuState& cpu) { return GetFileSize(ArgHandle(cpu, 1), ArgPointer<DWORD>(cpu, 2)); }

uint32_t ServeCloseHandle(CpuState& cpu) { return FromHost(CloseHandle(ArgHandle(cpu, 1))); }

// clang-format off
constexpr ServiceRow Rows[] = {
    {Service::TarnCloseHandle, ServeCloseHandle, Eax::Result},
    {Service::CreateFileA, ServeCreateFileNarrow, Eax::Result},
    {Service::CreateFileW, ServeCreateFile, Eax::Result},
    {Service::WriteFile, ServeWriteFile, Eax::Result},
    {Service::ReadFile, ServeReadFile, Eax::Result},
    {Service::GetFileSize, ServeGetFileSize, Eax::Result},
};
// clang-format on

}  // namespace

std::span<const ServiceRow> FileServiceRows() { return Rows; }
