// Services 0x37000 to 0x370FF: the everyday kernel32 calls whose work the
// host does (locale compares and case maps, heap block sizes, the time
// zone, date and time text, profile files, file types, disk space, the
// per-user Windows folder). Their ANSI twins and everything else of the
// family are guest C in kernel32.dll.
#include <cstring>

#include "bridge/service_rows.h"
#include "platform/winapi.h"

namespace {

LCID ArgLocale(const CpuState& cpu) { return Arg(cpu, 1); }

uint32_t ServeCompareString(CpuState& cpu) {
  return FromHost(CompareStringW(ArgLocale(cpu), Arg(cpu, 2), ArgPointer<const WCHAR>(cpu, 3),
                                 static_cast<int>(Arg(cpu, 4)), ArgPointer<const WCHAR>(cpu, 5),
                                 static_cast<int>(Arg(cpu, 6))));
}

uint32_t ServeLCMapString(CpuState& cpu) {
  return FromHost(LCMapStringW(ArgLocale(cpu), Arg(cpu, 2), ArgPointer<const WCHAR>(cpu, 3),
                               static_cast<int>(Arg(cpu, 4)), ArgPointer<WCHAR>(cpu, 5),
                               static_cast<int>(Arg(cpu, 6))));
}

uint32_t ServeHeapReAlloc(CpuState& cpu) {
  return FromHost(HeapReAlloc(ArgHandle(cpu, 1), Arg(cpu, 2), ArgHandle(cpu, 3), Arg(cpu, 4)));
}

uint32_t ServeHeapSize(CpuState& cpu) { return HeapSize(ArgHandle(cpu, 1), Arg(cpu, 2), ArgHandle(cpu, 3)); }

// A null block asks about the heap itself: HeapSize tells a heap it does
// not know (ERROR_INVALID_HANDLE) from a block it does not know. The
// allocator keeps its records outside guest memory, so a live heap is
// always sound.
bool HeapIsKnown(HANDLE heap) {
  const DWORD kept = GetLastError();
  HeapSize(heap, 0, nullptr);
  const bool known = GetLastError() != ERROR_INVALID_HANDLE;
  SetLastError(kept);
  return known;
}

uint32_t ServeHeapValidate(CpuState& cpu) {
  HANDLE heap = ArgHandle(cpu, 1);
  if (Arg(cpu, 3) == 0) return FromHost(HeapIsKnown(heap) ? TRUE : FALSE);
  const DWORD kept = GetLastError();
  const bool live = HeapSize(heap, 0, ArgHandle(cpu, 3)) != static_cast<SIZE_T>(-1);
  SetLastError(kept);
  return FromHost(live ? TRUE : FALSE);
}

// Freed blocks stay in the allocator's lists for reuse and are not
// reported: 0 with no error, which Windows documents as "no free block".
uint32_t ServeHeapCompact(CpuState& cpu) {
  if (!HeapIsKnown(ArgHandle(cpu, 1))) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  SetLastError(ERROR_SUCCESS);
  return 0;
}

uint32_t ServeGetTimeZoneInformation(CpuState& cpu) {
  return GetTimeZoneInformation(ArgPointer<TIME_ZONE_INFORMATION>(cpu, 1));
}

uint32_t ServeGetDateFormat(CpuState& cpu) {
  return FromHost(GetDateFormatW(ArgLocale(cpu), Arg(cpu, 2), ArgPointer<const SYSTEMTIME>(cpu, 3),
                                 ArgPointer<const WCHAR>(cpu, 4), ArgPointer<WCHAR>(cpu, 5),
                                 static_cast<int>(Arg(cpu, 6))));
}

uint32_t ServeGetTimeFormat(CpuState& cpu) {
  return FromHost(GetTimeFormatW(ArgLocale(cpu), Arg(cpu, 2), ArgPointer<const SYSTEMTIME>(cpu, 3),
                                 ArgPointer<const WCHAR>(cpu, 4), ArgPointer<WCHAR>(cpu, 5),
                                 static_cast<int>(Arg(cpu, 6))));
}

uint32_t ServeGetPrivateProfileString(CpuState& cpu) {
  return GetPrivateProfileStringW(ArgPointer<const WCHAR>(cpu, 1), ArgPointer<const WCHAR>(cpu, 2),
                                  ArgPointer<const WCHAR>(cpu, 3), ArgPointer<WCHAR>(cpu, 4), Arg(cpu, 5),
                                  ArgPointer<const WCHAR>(cpu, 6));
}

uint32_t ServeWritePrivateProfileString(CpuState& cpu) {
  return FromHost(WritePrivateProfileStringW(ArgPointer<const WCHAR>(cpu, 1), ArgPointer<const WCHAR>(cpu, 2),
                                             ArgPointer<const WCHAR>(cpu, 3), ArgPointer<const WCHAR>(cpu, 4)));
}

uint32_t ServeGetPrivateProfileSection(CpuState& cpu) {
  return GetPrivateProfileSectionW(ArgPointer<const WCHAR>(cpu, 1), ArgPointer<WCHAR>(cpu, 2), Arg(cpu, 3),
                                   ArgPointer<const WCHAR>(cpu, 4));
}

uint32_t ServeWritePrivateProfileSection(CpuState& cpu) {
  return FromHost(WritePrivateProfileSectionW(ArgPointer<const WCHAR>(cpu, 1), ArgPointer<const WCHAR>(cpu, 2),
                                              ArgPointer<const WCHAR>(cpu, 3)));
}

uint32_t ServeGetFileType(CpuState& cpu) { return GetFileType(ArgHandle(cpu, 1)); }

// The guest's ULARGE_INTEGERs need not be 8-byte aligned.
void StoreLarge(const CpuState& cpu, uint32_t k, uint64_t value) {
  if (Arg(cpu, k) != 0) std::memcpy(ArgPointer<void>(cpu, k), &value, sizeof value);
}

uint32_t ServeGetDiskFreeSpaceEx(CpuState& cpu) {
  uint64_t freeToCaller = 0, total = 0, free = 0;
  if (!GetDiskFreeSpaceExW(ArgPointer<const WCHAR>(cpu, 1), &freeToCaller, &total, &free)) return FALSE;
  StoreLarge(cpu, 2, freeToCaller);
  StoreLarge(cpu, 3, total);
  StoreLarge(cpu, 4, free);
  return TRUE;
}

uint32_t ServeGetDiskFreeSpace(CpuState& cpu) {
  return FromHost(GetDiskFreeSpaceW(ArgPointer<const WCHAR>(cpu, 1), ArgPointer<DWORD>(cpu, 2),
                                    ArgPointer<DWORD>(cpu, 3), ArgPointer<DWORD>(cpu, 4), ArgPointer<DWORD>(cpu, 5)));
}

uint32_t ServeGetDriveType(CpuState& cpu) { return GetDriveTypeW(ArgPointer<const WCHAR>(cpu, 1)); }

uint32_t ServeGetWindowsDirectory(CpuState& cpu) {
  return GetWindowsDirectoryW(ArgPointer<WCHAR>(cpu, 1), Arg(cpu, 2));
}

uint32_t ServeDuplicateHandle(CpuState& cpu) {
  return FromHost(DuplicateHandle(ArgHandle(cpu, 1), ArgHandle(cpu, 2), ArgHandle(cpu, 3), ArgPointer<HANDLE>(cpu, 4),
                                  Arg(cpu, 5), static_cast<BOOL>(Arg(cpu, 6)), Arg(cpu, 7)));
}

uint32_t ServeGetNumberFormat(CpuState& cpu) {
  return FromHost(GetNumberFormatW(ArgLocale(cpu), Arg(cpu, 2), ArgPointer<const WCHAR>(cpu, 3),
                                   ArgPointer<const NUMBERFMTW>(cpu, 4), ArgPointer<WCHAR>(cpu, 5),
                                   static_cast<int>(Arg(cpu, 6))));
}

// clang-format off
constexpr ServiceRow Rows[] = {
    {Service::CompareStringW, ServeCompareString, Eax::Result},
    {Service::LCMapStringW, ServeLCMapString, Eax::Result},
    {Service::HeapReAlloc, ServeHeapReAlloc, Eax::Result},
    {Service::HeapSize, ServeHeapSize, Eax::Result},
    {Service::HeapValidate, ServeHeapValidate, Eax::Result},
    {Service::HeapCompact, ServeHeapCompact, Eax::Result},
    {Service::GetTimeZoneInformation, ServeGetTimeZoneInformation, Eax::Result},
    {Service::GetDateFormatW, ServeGetDateFormat, Eax::Result},
    {Service::GetTimeFormatW, ServeGetTimeFormat, Eax::Result},
    {Service::GetPrivateProfileStringW, ServeGetPrivateProfileString, Eax::Result},
    {Service::WritePrivateProfileStringW, ServeWritePrivateProfileString, Eax::Result},
    {Service::GetPrivateProfileSectionW, ServeGetPrivateProfileSection, Eax::Result},
    {Service::WritePrivateProfileSectionW, ServeWritePrivateProfileSection, Eax::Result},
    {Service::GetFileType, ServeGetFileType, Eax::Result},
    {Service::GetDiskFreeSpaceExW, ServeGetDiskFreeSpaceEx, Eax::Result},
    {Service::GetDiskFreeSpaceW, ServeGetDiskFreeSpace, Eax::Result},
    {Service::GetDriveTypeW, ServeGetDriveType, Eax::Result},
    {Service::GetWindowsDirectoryW, ServeGetWindowsDirectory, Eax::Result},
    {Service::DuplicateHandle, ServeDuplicateHandle, Eax::Result},
    {Service::GetNumberFormatW, ServeGetNumberFormat, Eax::Result},
};
// clang-format on

}  // namespace

const ServiceIndex& KernelCommonServiceIndex() {
  static const ServiceIndex index = BuildServiceIndex(KernelCommonServiceNumbers, {Rows});
  return index;
}

void KernelCommonServices(CpuState& cpu, uint32_t serviceNumber) {
  if (const ServiceRow* row = FindServiceRow(KernelCommonServiceIndex(), serviceNumber)) ServeRow(cpu, *row);
}
