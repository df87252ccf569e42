// The user32 and gdi32 rows of the stub table against the Win32 signatures
// of their names: the service each names must exist, and its RET must
// remove exactly the arguments of the Win32 function.
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "stub_table.h"
#include "bridge/window_rows.h"

namespace {

using test_support::ReadStubTable;
using test_support::StubRow;

struct Export {
  const char* name;
  const char* dll;
  uint32_t service;
  int words;  // argument words of the Win32 function
};

// clang-format off
constexpr Export Exports[] = {
    {"MessageBoxW", "user32.dll", 1, 4},        {"MessageBeep", "user32.dll", 2, 1},
    {"SetTimer", "user32.dll", 3, 4},           {"KillTimer", "user32.dll", 4, 2},
    {"GetSystemMetrics", "user32.dll", 5, 1},   {"SetWindowLongW", "user32.dll", 6, 3},
    {"GetWindowLongW", "user32.dll", 7, 2},     {"SetWindowLongA", "user32.dll", 8, 3},
    {"GetWindowLongA", "user32.dll", 9, 2},     {"SetWindowTextW", "user32.dll", 14, 2},
    {"PostQuitMessage", "user32.dll", 16, 1},   {"UpdateWindow", "user32.dll", 17, 1},
    {"BeginPaint", "user32.dll", 18, 2},        {"EndPaint", "user32.dll", 19, 2},
    {"GetClientRect", "user32.dll", 20, 2},     {"GetSysColor", "user32.dll", 21, 1},
    {"FillRect", "user32.dll", 22, 3},          {"GetAsyncKeyState", "user32.dll", 23, 1},
    {"GetDialogBaseUnits", "user32.dll", 25, 0}, {"InvalidateRect", "user32.dll", 27, 3},
    {"PostMessageW", "user32.dll", 29, 4},      {"DefWindowProcW", "user32.dll", 31, 4},
    {"RegisterClassW", "user32.dll", 33, 1},    {"GetDC", "user32.dll", 34, 1},
    {"ReleaseDC", "user32.dll", 35, 2},         {"CreateWindowExW", "user32.dll", 36, 12},
    {"SetWindowPos", "user32.dll", 42, 7},      {"GetWindowRect", "user32.dll", 44, 2},
    {"ShowWindow", "user32.dll", 45, 2},        {"GetMessageW", "user32.dll", 46, 4},
    {"TranslateMessage", "user32.dll", 47, 1},  {"DispatchMessageW", "user32.dll", 48, 1},
    {"CreateWindowExA", "user32.dll", 50, 12},  {"RegisterClassA", "user32.dll", 51, 1},
    {"PeekMessageW", "user32.dll", 54, 5},
    {"ClientToScreen", "user32.dll", 56, 2},    {"SendMessageW", "user32.dll", 60, 4},
    {"EndDialog", "user32.dll", 63, 2},
    {"SetDlgItemInt", "user32.dll", 64, 4},     {"GetDlgItemInt", "user32.dll", 65, 4},
    {"SetDlgItemTextA", "user32.dll", 66, 3},   {"SetDlgItemTextW", "user32.dll", 67, 3},
    {"GetDlgItemTextA", "user32.dll", 69, 4},   {"GetDlgItemTextW", "user32.dll", 70, 4},
    {"MoveWindow", "user32.dll", 74, 6},
    {"PostMessageA", "user32.dll", 81, 4},
    {"Rectangle", "gdi32.dll", 0x20000, 5},     {"ExtTextOutW", "gdi32.dll", 0x20001, 8},
    {"SetTextColor", "gdi32.dll", 0x20002, 2},  {"GetTextExtentExPointW", "gdi32.dll", 0x20003, 7},
    {"BitBlt", "gdi32.dll", 0x20004, 9},        {"GetTextExtentPoint32W", "gdi32.dll", 0x20005, 4},
    {"GetTextExtentPointW", "gdi32.dll", 0x20005, 4}, {"CreateFontIndirectW", "gdi32.dll", 0x20006, 1},
    {"LineTo", "gdi32.dll", 0x20007, 3},        {"PatBlt", "gdi32.dll", 0x20008, 6},
    {"SetROP2", "gdi32.dll", 0x20009, 2},       {"GetStockObject", "gdi32.dll", 0x2000A, 1},
    {"Polygon", "gdi32.dll", 0x2000B, 3},       {"CreateCompatibleDC", "gdi32.dll", 0x2000C, 1},
    {"CreateCompatibleBitmap", "gdi32.dll", 0x2000D, 3}, {"SetBkMode", "gdi32.dll", 0x2000E, 2},
    {"SetTextAlign", "gdi32.dll", 0x2000F, 2},  {"DeleteDC", "gdi32.dll", 0x20010, 1},
    {"SelectObject", "gdi32.dll", 0x20011, 2},  {"CreatePen", "gdi32.dll", 0x20012, 3},
    {"GetNearestColor", "gdi32.dll", 0x20014, 2}, {"CreateSolidBrush", "gdi32.dll", 0x20015, 1},
    {"DeleteObject", "gdi32.dll", 0x20016, 1},  {"MoveToEx", "gdi32.dll", 0x20017, 4},
    {"GetDeviceCaps", "gdi32.dll", 0x20018, 2}, {"SetDIBitsToDevice", "gdi32.dll", 0x2001A, 12},
    {"SetPixel", "gdi32.dll", 0x2001B, 4},
};
// clang-format on

TEST(WindowStubTable, EachExportHasItsServiceDllAndTheArgumentBytesOfItsWin32Signature) {
  const std::map<std::string, StubRow> rows = ReadStubTable(TARN_STUB_TABLE);
  ASSERT_FALSE(rows.empty()) << TARN_STUB_TABLE;
  for (const Export& expected : Exports) {
    SCOPED_TRACE(expected.name);
    const auto row = rows.find(expected.name);
    ASSERT_NE(row, rows.end()) << "no row in " << TARN_STUB_TABLE;
    SCOPED_TRACE("line " + std::to_string(row->second.line));
    EXPECT_EQ(row->second.dll, expected.dll);
    EXPECT_EQ(row->second.service, expected.service);
    EXPECT_EQ(row->second.bytes, std::to_string(4 * expected.words));
    const ServiceIndex& index = expected.service < 0x10000 ? WindowServiceIndex() : DrawingServiceIndex();
    EXPECT_NE(FindServiceRow(index, expected.service), nullptr) << "service 0x" << std::hex << expected.service;
  }
}

TEST(WindowStubTable, TheDrawingTableServesEveryNumberOfItsRangeOnce) {
  const ServiceIndex& index = DrawingServiceIndex();
  EXPECT_TRUE(index.misplaced.empty());
  for (uint32_t number = 0x20000; number <= 0x2001B; ++number)
    EXPECT_NE(FindServiceRow(index, number), nullptr) << std::hex << number;
}

}  // namespace
