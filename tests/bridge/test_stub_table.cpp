// The stub table's rows for the system services against the Win32
// signatures of their names: a RET that removes the wrong number of bytes
// leaves every caller's stack off by the difference.
#include <map>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "stub_table.h"
#include "bridge/registry_rows.h"
#include "bridge/service_rows.h"
#include "bridge/tarn_drawing_rows.h"
#include "bridge/user_rows.h"
#include "bridge/window_rows.h"

namespace {

using test_support::ReadStubTable;
using test_support::StubRow;

constexpr int Variadic = -1;

// Argument words of each Win32 function; a POINT by value takes two.
// clang-format off
const std::map<std::string, int> Signatures = {
    {"ExitProcess", 1}, {"SetErrorMode", 1}, {"HeapCreate", 3}, {"HeapAlloc", 3}, {"HeapFree", 3},
    {"HeapDestroy", 1}, {"GetLastError", 0}, {"LoadLibraryW", 1}, {"LoadLibraryA", 1}, {"FreeLibrary", 1},
    {"GetProcAddress", 2}, {"GetCurrentProcess", 0}, {"GetCurrentThread", 0}, {"TerminateProcess", 2},
    {"CloseHandle", 1}, {"CreateFileA", 7}, {"CreateFileW", 7}, {"WriteFile", 5}, {"ReadFile", 5},
    {"GetCommandLineA", 0}, {"GetCommandLineW", 0}, {"GetEnvironmentStrings", 0}, {"GetEnvironmentStringsW", 0},
    {"FreeEnvironmentStringsA", 1}, {"FreeEnvironmentStringsW", 1}, {"lstrlenA", 1}, {"lstrlenW", 1},
    {"lstrcatA", 2}, {"lstrcatW", 2}, {"lstrcpyA", 2}, {"lstrcpyW", 2}, {"GetFileSize", 2},
    {"GetModuleHandleA", 1}, {"GetModuleHandleW", 1}, {"IsDebuggerPresent", 0}, {"GetModuleFileNameA", 3},
    {"GetModuleFileNameW", 3}, {"GetStringTypeW", 4}, {"GetProcessHeap", 0}, {"GetStartupInfoA", 1},
    {"GetStartupInfoW", 1}, {"GetUserDefaultLCID", 0}, {"GetLocaleInfoA", 4}, {"GetLocaleInfoW", 4},
    {"GetSystemTime", 1}, {"GetLocalTime", 1}, {"GetTickCount", 0}, {"MulDiv", 3}, {"MultiByteToWideChar", 6},
    {"WideCharToMultiByte", 8}, {"LocalAlloc", 2}, {"FindResourceW", 3}, {"LoadResource", 2},
    {"LockResource", 1}, {"OutputDebugStringA", 1}, {"OutputDebugStringW", 1}, {"sprintf", Variadic},
    {"OffsetRect", 3}, {"InflateRect", 3}, {"SetRect", 5}, {"PtInRect", 3}, {"LoadStringW", 4},
    {"LoadStringA", 4}, {"wsprintfW", Variadic}, {"RaiseException", 4}, {"TarnContinue", 1},
    {"TarnUnhandledException", 2}, {"TarnDispatchException", 2}, {"RtlUnwind", 4},
    {"SetUnhandledExceptionFilter", 1}, {"UnhandledExceptionFilter", 1}, {"AddVectoredExceptionHandler", 2},
    {"RemoveVectoredExceptionHandler", 1}, {"GetStdHandle", 1}, {"SetFilePointer", 4}, {"SetLastError", 1},
    {"Sleep", 1}, {"LocalFree", 1}, {"VirtualQuery", 3}, {"VirtualProtect", 4},
    {"DeleteFileA", 1}, {"DeleteFileW", 1}, {"MoveFileA", 2}, {"MoveFileW", 2},
    {"_vsnwprintf", Variadic}, {"TlsAlloc", 0}, {"TlsFree", 1},
    // kernel32.dll for small programs: SetFilePointerEx's distance is a 64-bit value in two slots
    {"VirtualAlloc", 4}, {"VirtualFree", 3}, {"HeapReAlloc", 4}, {"HeapSize", 3}, {"FindFirstFileW", 2},
    {"FindNextFileW", 2}, {"FindClose", 1}, {"CreateDirectoryW", 2}, {"RemoveDirectoryW", 1}, {"MoveFileExW", 3},
    {"CopyFileW", 3}, {"GetFileAttributesW", 1}, {"GetFileAttributesExW", 3}, {"SetFileAttributesW", 2},
    {"GetFullPathNameW", 4}, {"GetCurrentDirectoryW", 2}, {"SetCurrentDirectoryW", 1}, {"SetEndOfFile", 1},
    {"FlushFileBuffers", 1}, {"GetTempPathW", 2}, {"GlobalAlloc", 2}, {"GlobalLock", 1}, {"GlobalUnlock", 1},
    {"GlobalFree", 1}, {"GlobalReAlloc", 3}, {"GlobalSize", 1}, {"GlobalHandle", 1}, {"GlobalFlags", 1},
    {"LocalLock", 1}, {"LocalUnlock", 1}, {"LocalReAlloc", 3}, {"LocalSize", 1}, {"LocalHandle", 1},
    {"LocalFlags", 1}, {"CreateEventA", 4}, {"CreateEventW", 4}, {"SetEvent", 1}, {"ResetEvent", 1},
    {"PulseEvent", 1}, {"WaitForMultipleObjects", 4}, {"MsgWaitForMultipleObjects", 5},
    {"MsgWaitForMultipleObjectsEx", 5}, {"GetSystemInfo", 1}, {"GetNativeSystemInfo", 1},
    {"GlobalMemoryStatus", 1}, {"GlobalMemoryStatusEx", 1}, {"GetComputerNameA", 2}, {"GetComputerNameW", 2},
    {"FindFirstFileA", 2}, {"FindNextFileA", 2}, {"CreateDirectoryA", 2}, {"RemoveDirectoryA", 1},
    {"MoveFileExA", 3}, {"CopyFileA", 3}, {"GetFileAttributesA", 1}, {"GetFileAttributesExA", 3},
    {"SetFileAttributesA", 2}, {"GetFullPathNameA", 4}, {"GetCurrentDirectoryA", 2}, {"SetCurrentDirectoryA", 1},
    {"GetTempPathA", 2}, {"GetTempFileNameA", 4}, {"GetTempFileNameW", 4}, {"SetFilePointerEx", 5},
    {"GetFileSizeEx", 2},
    // user32.dll beyond the first table
    {"DestroyWindow", 1}, {"IsWindow", 1}, {"IsWindowVisible", 1}, {"IsWindowEnabled", 1}, {"EnableWindow", 2},
    {"GetParent", 1}, {"GetDlgItem", 2}, {"SetFocus", 1}, {"GetFocus", 0}, {"SetCapture", 1},
    {"ReleaseCapture", 0}, {"GetCapture", 0}, {"GetCursorPos", 1}, {"ScreenToClient", 2}, {"MapWindowPoints", 4},
    {"GetKeyState", 1}, {"GetWindowTextW", 3}, {"GetWindowTextLengthW", 1}, {"AdjustWindowRectEx", 4},
    {"WindowFromDC", 1}, {"GetActiveWindow", 0}, {"SetActiveWindow", 1}, {"GetForegroundWindow", 0},
    {"SetForegroundWindow", 1}, {"IsChild", 2}, {"GetWindow", 2}, {"GetDesktopWindow", 0}, {"ValidateRect", 2},
    {"GetUpdateRect", 3},
    {"WindowFromPoint", 2}, {"GetClassInfoW", 3}, {"GetClassNameW", 3}, {"GetDlgCtrlID", 1},
    {"CheckDlgButton", 3}, {"IsDlgButtonChecked", 2}, {"CheckRadioButton", 4}, {"SendDlgItemMessageW", 5},
    {"IsDialogMessageW", 2}, {"IsDialogMessageA", 2}, {"CreateDialogIndirectParamW", 5},
    {"CreateDialogIndirectParamA", 5}, {"DialogBoxIndirectParamW", 5}, {"DialogBoxIndirectParamA", 5},
    {"GetNextDlgTabItem", 3}, {"GetNextDlgGroupItem", 3}, {"MapDialogRect", 2}, {"CreateMenu", 0},
    {"CreatePopupMenu", 0}, {"DestroyMenu", 1}, {"IsMenu", 1}, {"AppendMenuW", 4}, {"InsertMenuW", 5},
    {"DeleteMenu", 3}, {"RemoveMenu", 3}, {"ModifyMenuW", 5}, {"GetSubMenu", 2}, {"GetMenuItemCount", 1},
    {"GetMenuItemID", 2}, {"GetMenuState", 3}, {"GetMenuStringW", 5}, {"CheckMenuItem", 3},
    {"EnableMenuItem", 3}, {"CheckMenuRadioItem", 5}, {"LoadMenuIndirectW", 1}, {"LoadMenuIndirectA", 1},
    {"SetMenu", 2}, {"GetMenu", 1}, {"DrawMenuBar", 1}, {"TrackPopupMenu", 7}, {"TrackPopupMenuEx", 6},
    {"GetMenuItemInfoW", 4}, {"SetMenuItemInfoW", 4}, {"InsertMenuItemW", 4}, {"RedrawWindow", 4},
    {"InvalidateRgn", 3}, {"ValidateRgn", 2},
    // user32.dll's own guest C
    {"GetMenuItemInfoA", 4}, {"SetMenuItemInfoA", 4}, {"InsertMenuItemA", 4}, {"IsRectEmpty", 1},
    {"SetRectEmpty", 1}, {"CopyRect", 2}, {"EqualRect", 2}, {"IntersectRect", 3}, {"UnionRect", 3},
    {"SubtractRect", 3},
    {"SendMessageA", 4}, {"DefWindowProcA", 4}, {"MessageBoxA", 4}, {"SetWindowTextA", 2}, {"GetWindowTextA", 3},
    {"GetWindowTextLengthA", 1}, {"GetClassNameA", 3}, {"SendDlgItemMessageA", 5}, {"CharUpperA", 1},
    {"CharUpperW", 1}, {"CharLowerA", 1}, {"CharLowerW", 1}, {"CharNextA", 1}, {"CharNextW", 1},
    {"wsprintfA", Variadic}, {"wvsprintfA", 3}, {"RegisterClassExA", 1}, {"RegisterClassExW", 1},
    {"GetClassInfoA", 3}, {"GetClassInfoExA", 3}, {"GetClassInfoExW", 3}, {"AdjustWindowRect", 3},
    {"DialogBoxParamA", 5}, {"DialogBoxParamW", 5}, {"CreateDialogParamA", 5}, {"CreateDialogParamW", 5},
    {"LoadMenuA", 2}, {"LoadMenuW", 2}, {"AppendMenuA", 4}, {"InsertMenuA", 5}, {"ModifyMenuA", 5},
    {"GetMenuStringA", 5}, {"LoadAcceleratorsA", 2}, {"LoadAcceleratorsW", 2}, {"CreateAcceleratorTableA", 2},
    {"CreateAcceleratorTableW", 2}, {"DestroyAcceleratorTable", 1}, {"TranslateAcceleratorA", 3},
    {"TranslateAcceleratorW", 3}, {"CallWindowProcW", 5}, {"CallWindowProcA", 5}, {"DefDlgProcW", 4},
    {"DefDlgProcA", 4}, {"GetMessageA", 4}, {"PeekMessageA", 5}, {"DispatchMessageA", 1},
    // comctl32.dll and comdlg32.dll, guest C but for the folder listing
    {"InitCommonControls", 0}, {"InitCommonControlsEx", 1}, {"CreateStatusWindowA", 4},
    {"CreateStatusWindowW", 4}, {"GetOpenFileNameA", 1}, {"GetOpenFileNameW", 1}, {"GetSaveFileNameA", 1},
    {"GetSaveFileNameW", 1}, {"ChooseColorA", 1}, {"ChooseColorW", 1}, {"ChooseFontA", 1}, {"ChooseFontW", 1},
    {"CommDlgExtendedError", 0}, {"TarnListFolder", 3},
    // advapi32.dll: the registry
    {"RegOpenKeyExW", 5}, {"RegOpenKeyExA", 5}, {"RegOpenKeyW", 3}, {"RegOpenKeyA", 3}, {"RegCreateKeyExW", 9},
    {"RegCreateKeyExA", 9}, {"RegCreateKeyW", 3}, {"RegCreateKeyA", 3}, {"RegCloseKey", 1}, {"RegFlushKey", 1},
    {"RegQueryValueExW", 6}, {"RegQueryValueExA", 6}, {"RegQueryValueW", 4}, {"RegQueryValueA", 4},
    {"RegSetValueExW", 6}, {"RegSetValueExA", 6}, {"RegSetValueW", 5}, {"RegSetValueA", 5},
    {"RegDeleteValueW", 2}, {"RegDeleteValueA", 2}, {"RegDeleteKeyW", 2}, {"RegDeleteKeyA", 2},
    {"RegEnumKeyExW", 8}, {"RegEnumKeyExA", 8}, {"RegEnumKeyW", 4}, {"RegEnumKeyA", 4}, {"RegEnumValueW", 8},
    {"RegEnumValueA", 8}, {"RegQueryInfoKeyW", 12}, {"RegQueryInfoKeyA", 12}, {"GetUserNameW", 2},
    {"GetUserNameA", 2},
};

// The DLL of a row, by its service number's range.
std::string DllOfNumber(uint32_t number) {
  if (number >= 0x10000 && number < 0x20000) return "kernel32.dll";
  if (number >= Service::RaiseException && number <= Service::TarnUnhandledException) return "kernel32.dll";
  if (number >= RuntimeServiceNumbers.first && number <= RuntimeServiceNumbers.last) return "kernel32.dll";
  if (number >= KernelServiceNumbers.first && number <= KernelServiceNumbers.last) return "kernel32.dll";
  if (number >= KernelCommonServiceNumbers.first && number <= KernelCommonServiceNumbers.last) return "kernel32.dll";
  if (number >= 0x20000 && number < 0x30000) return "gdi32.dll";
  if (number >= CommonDialogServiceNumbers.first && number <= CommonDialogServiceNumbers.last) return "comdlg32.dll";
  if (number >= RegistryServiceNumbers.first && number <= RegistryServiceNumbers.last) return "advapi32.dll";
  return "user32.dll";
}
// clang-format on

// Each table's numbers and the index its rows are found by.
struct ServedTable {
  ServiceNumbers numbers;
  const ServiceIndex& (*index)();
};
// clang-format off
const ServedTable ServedTables[] = {
    {WindowServiceNumbers, WindowServiceIndex},
    {SystemServiceNumbers, SystemServiceIndex},
    {DrawingServiceNumbers, DrawingServiceIndex},
    {RuntimeServiceNumbers, RuntimeServiceIndex},
    {UserServiceNumbers, UserServiceIndex},
    {TarnDrawingServiceNumbers, TarnDrawingServiceIndex},
    {RegistryServiceNumbers, RegistryServiceIndex},
    {KernelServiceNumbers, KernelServiceIndex},
    {ShellServiceNumbers, ShellServiceIndex},
    {CommonDialogServiceNumbers, CommonDialogServiceIndex},
    {KernelCommonServiceNumbers, KernelCommonServiceIndex},
};
// clang-format on

bool Served(uint32_t number) {
  if (number == 0x10000) return true;  // the exit service has no table
  // Nor have the exception services.
  if (number >= Service::RaiseException && number <= Service::TarnUnhandledException) return true;
  for (const ServedTable& table : ServedTables) {
    if (number >= table.numbers.first && number <= table.numbers.last)
      return FindServiceRow(table.index(), number) != nullptr;
  }
  return false;
}

TEST(StubTable, EachExportRemovesTheArgumentsOfItsWin32SignatureAndHasAService) {
  const std::map<std::string, StubRow> rows = ReadStubTable(TARN_STUB_TABLE);
  ASSERT_FALSE(rows.empty()) << TARN_STUB_TABLE;
  for (const auto& [name, words] : Signatures) {
    SCOPED_TRACE(name);
    const auto row = rows.find(name);
    ASSERT_NE(row, rows.end()) << "no row in " << TARN_STUB_TABLE;
    SCOPED_TRACE("line " + std::to_string(row->second.line));
    EXPECT_EQ(row->second.bytes, words == Variadic ? "cdecl" : std::to_string(4 * words));
    if (row->second.guestCode) {
      EXPECT_TRUE(row->second.dll == "kernel32.dll" || row->second.dll == "user32.dll" ||
                  row->second.dll == "comctl32.dll" || row->second.dll == "comdlg32.dll" ||
                  row->second.dll == "advapi32.dll")
          << row->second.dll;
      continue;  // the DLL's own C: no trap to serve
    }
    EXPECT_TRUE(Served(row->second.service)) << "service 0x" << std::hex << row->second.service;
    // The C runtime's sprintf sits in kernel32.dll beside the system calls;
    // msvcrt.dll's one trap is its wide formatter.
    EXPECT_EQ(row->second.dll, name == "sprintf"       ? "kernel32.dll"
                               : name == "_vsnwprintf" ? "msvcrt.dll"
                                                       : DllOfNumber(row->second.service));
  }
}

// The bridge's rows take their numbers from the table's names, so a served
// number without a row there was written by hand; a row whose number is not
// served is a stub that does nothing; and an Unexported row whose number an
// export carries would be a second name that hides the first.
TEST(StubTable, EveryServedNumberHasARowAndEveryRowIsServed) {
  const std::map<std::string, StubRow> rows = ReadStubTable(TARN_STUB_TABLE);
  ASSERT_FALSE(rows.empty()) << TARN_STUB_TABLE;
  std::set<uint32_t> named;
  std::set<uint32_t> exported;
  for (const auto& [name, row] : rows) {
    if (row.guestCode) continue;  // no trap, no number
    named.insert(row.service);
    if (row.dll != "-") exported.insert(row.service);
    EXPECT_TRUE(Served(row.service)) << name << " (line " << row.line << ") has no service";
  }
  for (const auto& [name, row] : rows) {
    if (row.dll != "-") continue;
    EXPECT_EQ(exported.count(row.service), 0u) << name << " (line " << row.line << ") names an exported number";
  }
  for (const ServiceRange& range : ServiceRanges) {
    for (uint32_t number = range.first; number <= range.last; ++number) {
      if (!Served(number)) continue;
      EXPECT_EQ(named.count(number), 1u) << "service " << number << " (0x" << std::hex << number << ") has no row";
    }
  }
}

}  // namespace
