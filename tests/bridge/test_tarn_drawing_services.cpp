// Tarn's own drawing services (0x32000 to 0x321FF): each stub row against
// its Win32 signature, and the rows as a stub calls them, on a memory DC.
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "stub_table.h"
#include "bridge/tarn_drawing_rows.h"
#include "platform/winapi.h"
#include "service_fixture.h"

namespace {

using test_support::ReadStubTable;
using test_support::StubRow;

constexpr uint32_t GuestC = 0;  // no trap: the DLL's own C

struct Export {
  const char* name;
  const char* dll;
  uint32_t service;  // GuestC for a C row
  int words;         // argument words of the Win32 function
};

// clang-format off
constexpr Export Exports[] = {
    {"SetBkColor", "gdi32.dll", 0x32000, 2},        {"GetBkColor", "gdi32.dll", 0x32001, 1},
    {"GetTextColor", "gdi32.dll", 0x32002, 1},      {"GetBkMode", "gdi32.dll", 0x32003, 1},
    {"GetPixel", "gdi32.dll", 0x32004, 3},          {"GetTextMetricsW", "gdi32.dll", 0x32005, 2},
    {"Ellipse", "gdi32.dll", 0x32006, 5},           {"RoundRect", "gdi32.dll", 0x32007, 7},
    {"Arc", "gdi32.dll", 0x32008, 9},               {"Pie", "gdi32.dll", 0x32009, 9},
    {"Chord", "gdi32.dll", 0x3200A, 9},             {"Polyline", "gdi32.dll", 0x3200B, 3},
    {"ExtCreatePen", "gdi32.dll", 0x3200C, 5},      {"CreateHatchBrush", "gdi32.dll", 0x3200D, 2},
    {"CreatePatternBrush", "gdi32.dll", 0x3200E, 1}, {"CreateBrushIndirect", "gdi32.dll", 0x3200F, 1},
    {"SaveDC", "gdi32.dll", 0x32010, 1},            {"RestoreDC", "gdi32.dll", 0x32011, 2},
    {"IntersectClipRect", "gdi32.dll", 0x32012, 5}, {"CreateRectRgn", "gdi32.dll", 0x32013, 4},
    {"SetRectRgn", "gdi32.dll", 0x32014, 5},        {"GetRgnBox", "gdi32.dll", 0x32015, 2},
    {"SelectClipRgn", "gdi32.dll", 0x32016, 2},     {"GetClipBox", "gdi32.dll", 0x32017, 2},
    {"CreateBitmap", "gdi32.dll", 0x32018, 5},      {"CreateDIBitmap", "gdi32.dll", 0x32019, 6},
    {"CreateDIBSection", "gdi32.dll", 0x3201A, 6},  {"GetObjectW", "gdi32.dll", 0x3201B, 3},
    {"GetObjectType", "gdi32.dll", 0x3201C, 1},     {"StretchBlt", "gdi32.dll", 0x3201D, 11},
    {"SetStretchBltMode", "gdi32.dll", 0x3201E, 2}, {"GetStretchBltMode", "gdi32.dll", 0x3201F, 1},
    {"StretchDIBits", "gdi32.dll", 0x32020, 13},    {"SetDIBits", "gdi32.dll", 0x32021, 7},
    {"GetDIBits", "gdi32.dll", 0x32022, 7},         {"SetBrushOrgEx", "gdi32.dll", 0x32023, 4},
    {"GetCurrentObject", "gdi32.dll", 0x32024, 2},  {"GdiFlush", "gdi32.dll", 0x32025, 0},
    {"TextOutW", "gdi32.dll", GuestC, 5},           {"TextOutA", "gdi32.dll", GuestC, 5},
    {"ExtTextOutA", "gdi32.dll", GuestC, 8},        {"GetTextExtentPoint32A", "gdi32.dll", GuestC, 4},
    {"GetTextExtentPointA", "gdi32.dll", GuestC, 4}, {"CreateFontW", "gdi32.dll", GuestC, 14},
    {"CreateFontA", "gdi32.dll", GuestC, 14},       {"CreateFontIndirectA", "gdi32.dll", GuestC, 1},
    {"GetTextMetricsA", "gdi32.dll", GuestC, 2},    {"CreateRectRgnIndirect", "gdi32.dll", GuestC, 1},
    {"GetObjectA", "gdi32.dll", GuestC, 3},
    {"ExcludeClipRect", "gdi32.dll", 0x32100, 5},   {"OffsetClipRgn", "gdi32.dll", 0x32101, 3},
    {"DrawTextW", "user32.dll", 0x32080, 5},        {"GetSysColorBrush", "user32.dll", 0x32081, 1},
    {"DrawFocusRect", "user32.dll", 0x32082, 2},    {"CreateIconFromResourceEx", "user32.dll", 0x32083, 7},
    {"DrawIconEx", "user32.dll", 0x32084, 9},       {"DestroyIcon", "user32.dll", 0x32085, 1},
    {"DestroyCursor", "user32.dll", 0x32085, 1},    {"TarnStockIcon", "user32.dll", 0x32086, 1},
    {"TarnStockCursor", "user32.dll", 0x32087, 1},  {"DrawTextA", "user32.dll", GuestC, 5},
    {"FrameRect", "user32.dll", GuestC, 3},         {"DrawIcon", "user32.dll", GuestC, 4},
    {"CreateIconFromResource", "user32.dll", GuestC, 4},
    {"LookupIconIdFromDirectory", "user32.dll", GuestC, 2},
    {"LookupIconIdFromDirectoryEx", "user32.dll", GuestC, 5},
    {"LoadIconW", "user32.dll", GuestC, 2},         {"LoadIconA", "user32.dll", GuestC, 2},
    {"LoadCursorW", "user32.dll", GuestC, 2},       {"LoadCursorA", "user32.dll", GuestC, 2},
    {"LoadBitmapW", "user32.dll", GuestC, 2},       {"LoadBitmapA", "user32.dll", GuestC, 2},
    {"LoadImageW", "user32.dll", GuestC, 6},        {"LoadImageA", "user32.dll", GuestC, 6},
    {"SetCursor", "user32.dll", GuestC, 1},         {"GetCursor", "user32.dll", GuestC, 0},
};
// clang-format on

TEST(TarnDrawingStubTable, EachExportHasItsDllServiceAndTheArgumentBytesOfItsWin32Signature) {
  const std::map<std::string, StubRow> rows = ReadStubTable(TARN_STUB_TABLE);
  ASSERT_FALSE(rows.empty()) << TARN_STUB_TABLE;
  for (const Export& expected : Exports) {
    SCOPED_TRACE(expected.name);
    const auto row = rows.find(expected.name);
    ASSERT_NE(row, rows.end()) << "no row in " << TARN_STUB_TABLE;
    EXPECT_EQ(row->second.dll, expected.dll);
    EXPECT_EQ(row->second.bytes, std::to_string(4 * expected.words));
    EXPECT_EQ(row->second.guestCode, expected.service == GuestC);
    if (expected.service == GuestC) continue;
    EXPECT_EQ(row->second.service, expected.service);
    EXPECT_NE(FindServiceRow(TarnDrawingServiceIndex(), expected.service), nullptr);
  }
  EXPECT_TRUE(TarnDrawingServiceIndex().misplaced.empty());
}

class TarnDrawingServices : public ServiceTest {
 protected:
  void SetUp() override {
    dc = CreateCompatibleDC(nullptr);
    bitmap = CreateCompatibleBitmap(dc, 16, 16);
    SelectObject(dc, bitmap);
    PatBlt(dc, 0, 0, 16, 16, WHITENESS);
  }
  void TearDown() override {
    DeleteDC(dc);
    DeleteObject(bitmap);
  }
  COLORREF Pixel(int x, int y) { return GetPixel(dc, x, y); }
  HDC dc = nullptr;
  HBITMAP bitmap = nullptr;
};

constexpr COLORREF White = RGB(255, 255, 255);
constexpr COLORREF Black = RGB(0, 0, 0);
constexpr COLORREF Red = RGB(255, 0, 0);

TEST_F(TarnDrawingServices, CurvesAndLinesTakeTheirSlotsInOrder) {
  EXPECT_EQ(Call(0x32006, {G(dc), 0, 0, 7, 7}), 1u) << "Ellipse";
  EXPECT_EQ(Pixel(3, 0), Black);
  EXPECT_EQ(Pixel(0, 0), White);
  EXPECT_EQ(Pixel(6, 3), Black);
  EXPECT_EQ(Call(0x32009, {G(dc), 8, 0, 15, 7, 15, 3, 11, 0}), 1u) << "Pie: box, then the two radial points";
  EXPECT_EQ(Pixel(11, 3), Black) << "the centre, on both radii";
  EXPECT_EQ(Pixel(9, 5), White) << "outside the quarter";
  const POINT points[] = {{0, 10}, {5, 10}, {5, 15}};
  EXPECT_EQ(Call(0x3200B, {G(dc), G(points), 3}), 1u) << "Polyline";
  EXPECT_EQ(Pixel(5, 12), Black);
  EXPECT_EQ(Call(0x32007, {G(dc), 8, 8, 16, 14, 4, 4}), 1u) << "RoundRect";
  EXPECT_EQ(Pixel(8, 8), White) << "a rounded corner";
  EXPECT_EQ(Pixel(9, 8), Black);
  EXPECT_EQ(Call(0x32004, {G(dc), 9, 8}), Black) << "GetPixel";
}

TEST_F(TarnDrawingServices, PensBrushesClipAndSavedStates) {
  const LOGBRUSH red{BS_SOLID, Red, 0};
  const DWORD dashes[] = {1, 1};
  HPEN pen = GuestPointer(Call(0x3200C, {PS_COSMETIC | PS_USERSTYLE, 1, G(&red), 2, G(dashes)}));
  ASSERT_NE(pen, nullptr);
  EXPECT_EQ(Call(0x3201C, {G(pen)}), OBJ_EXTPEN) << "GetObjectType";
  EXPECT_EQ(Call(0x32010, {G(dc)}), 1u) << "SaveDC";
  SelectObject(dc, pen);
  EXPECT_EQ(Call(0x32003, {G(dc)}), static_cast<uint32_t>(OPAQUE));
  EXPECT_EQ(Call(0x32000, {G(dc), Red}), White) << "SetBkColor answers the previous colour";
  EXPECT_EQ(Call(0x32001, {G(dc)}), Red);
  EXPECT_EQ(Call(0x32012, {G(dc), 0, 0, 3, 1}), static_cast<uint32_t>(SIMPLEREGION)) << "IntersectClipRect";
  MoveToEx(dc, 0, 0, nullptr);
  LineTo(dc, 6, 0);
  EXPECT_EQ(Call(0x32011, {G(dc), static_cast<uint32_t>(-1)}), 1u) << "RestoreDC";
  EXPECT_EQ(Pixel(0, 0), Red);
  EXPECT_EQ(Pixel(1, 0), Red) << "the gap in the red background colour";
  EXPECT_EQ(Pixel(3, 0), White) << "clipped";
  EXPECT_EQ(Call(0x32001, {G(dc)}), White) << "the background colour restored";
  DeleteObject(pen);
  HBRUSH hatch = GuestPointer(Call(0x3200D, {HS_HORIZONTAL, Red}));
  LOGBRUSH record{};
  EXPECT_EQ(Call(0x3201B, {G(hatch), sizeof(record), G(&record)}), sizeof(LOGBRUSH)) << "GetObjectW";
  EXPECT_EQ(record.lbStyle, BS_HATCHED);
  DeleteObject(hatch);
  HRGN region = GuestPointer(Call(0x32013, {2, 2, 4, 4}));
  EXPECT_EQ(Call(0x32016, {G(dc), G(region)}), static_cast<uint32_t>(SIMPLEREGION));
  RECT box{};
  EXPECT_EQ(Call(0x32017, {G(dc), G(&box)}), static_cast<uint32_t>(SIMPLEREGION));
  EXPECT_EQ(box.left, 2);
  EXPECT_EQ(box.bottom, 4);
  EXPECT_EQ(Call(0x32100, {G(dc), 2, 2, 3, 3}), static_cast<uint32_t>(COMPLEXREGION)) << "ExcludeClipRect";
  EXPECT_EQ(Call(0x32101, {G(dc), 10, static_cast<uint32_t>(-1)}), static_cast<uint32_t>(COMPLEXREGION))
      << "OffsetClipRgn";
  EXPECT_EQ(Call(0x32017, {G(dc), G(&box)}), static_cast<uint32_t>(COMPLEXREGION));
  EXPECT_EQ(box.left, 12);
  EXPECT_EQ(box.top, 1);
  DeleteObject(region);
}

TEST_F(TarnDrawingServices, BitmapsStretchTextAndIcons) {
  const BYTE bits[] = {0x40, 0x00};  // black, white
  HBITMAP mono = GuestPointer(Call(0x32018, {2, 1, 1, 1, G(bits)}));
  ASSERT_NE(mono, nullptr);
  HDC source = CreateCompatibleDC(nullptr);
  SelectObject(source, mono);
  SetTextColor(dc, Red);
  EXPECT_EQ(Call(0x3201D, {G(dc), 0, 0, 4, 2, G(source), 0, 0, 2, 1, SRCCOPY}), 1u) << "StretchBlt";
  EXPECT_EQ(Pixel(1, 1), Red) << "black draws the text colour, doubled";
  EXPECT_EQ(Pixel(2, 0), White);
  DeleteDC(source);
  BITMAP info{};
  EXPECT_EQ(Call(0x3201B, {G(mono), sizeof(info), G(&info)}), sizeof(BITMAP));
  EXPECT_EQ(Call(0x32024, {G(dc), OBJ_BITMAP}), G(bitmap)) << "GetCurrentObject";
  struct {
    BITMAPINFOHEADER header;
  } dib = {{sizeof(BITMAPINFOHEADER), 1, 1, 1, 32, BI_RGB, 0, 0, 0, 0, 0}};
  const DWORD blue = 0x000000FF;
  EXPECT_EQ(Call(0x32020, {G(dc), 14, 14, 2, 2, 0, 0, 1, 1, G(&blue), G(&dib), DIB_RGB_COLORS, SRCCOPY}), 1u)
      << "StretchDIBits: thirteen slots";
  EXPECT_EQ(Pixel(15, 15), RGB(0, 0, 255));
  DWORD row[16] = {};
  dib.header.biWidth = 16;
  dib.header.biHeight = -16;
  EXPECT_EQ(Call(0x32022, {G(dc), G(bitmap), 15, 1, G(row), G(&dib), DIB_RGB_COLORS}), 1u) << "GetDIBits";
  EXPECT_EQ(row[15], 0x000000FFu) << "scan 15 of a top-down DIB: the bottom row, whose last pixel is blue";
  EXPECT_EQ(info.bmBitsPixel, 1);
  DeleteObject(mono);

  RECT r{0, 4, 16, 16};
  EXPECT_GT(Call(0x32080, {G(dc), G(u"Hi"), static_cast<uint32_t>(-1), G(&r), DT_CALCRECT}), 0u) << "DrawTextW";
  EXPECT_GT(r.right, 0);
  EXPECT_EQ(Call(0x32081, {COLOR_WINDOW}), G(GetSysColorBrush(COLOR_WINDOW)));
  const RECT focus{0, 0, 4, 4};
  PatBlt(dc, 0, 0, 16, 16, WHITENESS);
  EXPECT_EQ(Call(0x32082, {G(dc), G(&focus)}), 1u) << "DrawFocusRect";
  EXPECT_EQ(Pixel(0, 0), Black);
  EXPECT_EQ(Pixel(1, 0), White);

  HICON icon = GuestPointer(Call(0x32086, {32516}));
  ASSERT_NE(icon, nullptr) << "IDI_ASTERISK";
  PatBlt(dc, 0, 0, 16, 16, WHITENESS);
  EXPECT_EQ(Call(0x32084, {G(dc), 0, 0, G(icon), 16, 16, 0, 0, DI_NORMAL}), 1u) << "DrawIconEx, halved";
  EXPECT_EQ(Pixel(0, 0), White) << "a corner shows the screen";
  EXPECT_EQ(Pixel(2, 8), RGB(0, 0, 255)) << "the blue disc";
  EXPECT_EQ(Call(0x32085, {G(icon)}), 0u) << "a shared icon stays";
  EXPECT_NE(Call(0x32087, {32512}), 0u) << "IDC_ARROW";
  EXPECT_EQ(Call(0x32087, {1}), 0u);
}

}  // namespace
