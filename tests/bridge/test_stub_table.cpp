// The stub table's rows for the system services against the Win32
// signatures of their names: a RET that removes the wrong number of bytes
// leaves every caller's stack off by the difference.
#include <map>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "stub_table.h"
#include "bridge/service_rows.h"
#include "bridge/tarn_drawing_rows.h"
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
};
// clang-format on

bool Served(uint32_t number) {
  if (number == 0x10000) return true;  // the exit service has no table
  // Nor have the exception services.
  if (number >= Service::RaiseException && number <= Service::TarnUnhandledException) return true;
  if (number >= TarnDrawingServiceNumbers.first && number <= TarnDrawingServiceNumbers.last) {
    return FindServiceRow(TarnDrawingServiceIndex(), number) != nullptr;
  }
  const ServiceIndex& index = number < 0x10000   ? WindowServiceIndex()
                              : number < 0x20000 ? SystemServiceIndex()
                              : number < 0x30000 ? DrawingServiceIndex()
                                                 : RuntimeServiceIndex();
  return FindServiceRow(index, number) != nullptr;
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
      EXPECT_EQ(row->second.dll, "kernel32.dll");
      continue;  // the DLL's own C: no trap to serve
    }
    EXPECT_TRUE(Served(row->second.service)) << "service 0x" << std::hex << row->second.service;
    // The C runtime's sprintf sits in kernel32.dll beside the system calls;
    // msvcrt.dll's one trap is its wide formatter.
    const bool kernel32 = row->second.service >= 0x10000 || name == "sprintf";
    EXPECT_EQ(row->second.dll, name == "_vsnwprintf" ? "msvcrt.dll" : kernel32 ? "kernel32.dll" : "user32.dll");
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
