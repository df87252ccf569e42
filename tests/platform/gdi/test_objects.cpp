#include <set>

#include <gtest/gtest.h>

#include "platform/device/display.h"
#include "platform/gdi/device_context.h"
#include "platform/winapi.h"
#include "tests/platform/gdi/test_gdi_fixture.h"

namespace {

using gdi_test::Black;
using gdi_test::Canvas;
using gdi_test::Red;

TEST(GdiObjects, StockObjectsAreDistinctAndUndeletable) {
  const int indices[] = {
      WHITE_BRUSH, LTGRAY_BRUSH,        GRAY_BRUSH,      DKGRAY_BRUSH,      BLACK_BRUSH,     NULL_BRUSH,
      WHITE_PEN,   BLACK_PEN,           NULL_PEN,        OEM_FIXED_FONT,    ANSI_FIXED_FONT, ANSI_VAR_FONT,
      SYSTEM_FONT, DEVICE_DEFAULT_FONT, DEFAULT_PALETTE, SYSTEM_FIXED_FONT, DEFAULT_GUI_FONT};
  std::set<HGDIOBJ> seen;
  for (int index : indices) {
    HGDIOBJ object = GetStockObject(index);
    ASSERT_NE(object, nullptr) << index;
    EXPECT_EQ(GetStockObject(index), object) << "the same object every time";
    seen.insert(object);
    EXPECT_FALSE(DeleteObject(object)) << index;
  }
  EXPECT_EQ(seen.size(), std::size(indices));
  EXPECT_EQ(GetStockObject(HOLLOW_BRUSH), GetStockObject(NULL_BRUSH));
  for (int bad : {-1, 9, 18, 19, 1000}) {
    SetLastError(0);
    EXPECT_EQ(GetStockObject(bad), nullptr) << bad;
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  }
}

TEST(GdiObjects, StockBrushColours) {
  struct Case {
    int index;
    COLORREF color;
  };
  const Case cases[] = {{WHITE_BRUSH, RGB(255, 255, 255)},
                        {LTGRAY_BRUSH, RGB(192, 192, 192)},
                        {GRAY_BRUSH, RGB(128, 128, 128)},
                        {DKGRAY_BRUSH, RGB(64, 64, 64)},
                        {BLACK_BRUSH, RGB(0, 0, 0)}};
  for (const Case& c : cases) {
    Canvas canvas(2, 2);
    SelectObject(canvas.dc, GetStockObject(c.index));
    PatBlt(canvas.dc, 0, 0, 2, 2, PATCOPY);
    EXPECT_EQ(GetPixel(canvas.dc, 1, 1), c.color) << c.index;
  }
}

TEST(GdiObjects, SelectReturnsThePreviousObjectOfItsKind) {
  HDC dc = CreateCompatibleDC(nullptr);
  HPEN pen = CreatePen(PS_SOLID, 1, Red);
  HBRUSH brush = CreateSolidBrush(Red);
  LOGFONTW logFont{};
  logFont.lfHeight = -9;
  HFONT font = CreateFontIndirectW(&logFont);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, 4, 4);
  // A new DC starts with the black pen, the white brush and the system font.
  EXPECT_EQ(SelectObject(dc, pen), GetStockObject(BLACK_PEN));
  EXPECT_EQ(SelectObject(dc, brush), GetStockObject(WHITE_BRUSH));
  EXPECT_EQ(SelectObject(dc, font), GetStockObject(SYSTEM_FONT));
  HGDIOBJ firstBitmap = SelectObject(dc, bitmap);
  EXPECT_NE(firstBitmap, nullptr) << "the DC's own 1x1 bitmap";
  EXPECT_EQ(SelectObject(dc, GetStockObject(NULL_PEN)), pen);
  EXPECT_EQ(SelectObject(dc, GetStockObject(NULL_BRUSH)), brush);
  EXPECT_EQ(SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT)), font);
  EXPECT_EQ(SelectObject(dc, firstBitmap), bitmap);
  SetLastError(0);
  EXPECT_EQ(SelectObject(dc, GetStockObject(DEFAULT_PALETTE)), nullptr) << "palettes have their own call";
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(SelectObject(dc, reinterpret_cast<HGDIOBJ>(0x777)), nullptr);
  EXPECT_EQ(SelectObject(dc, dc), nullptr) << "a DC is not an object";
  for (HGDIOBJ object : {static_cast<HGDIOBJ>(pen), static_cast<HGDIOBJ>(brush), static_cast<HGDIOBJ>(font),
                         static_cast<HGDIOBJ>(bitmap)}) {
    EXPECT_TRUE(DeleteObject(object));
  }
  EXPECT_TRUE(DeleteDC(dc));
}

TEST(GdiObjects, SelectedObjectsCannotBeDeleted) {
  HDC dc = CreateCompatibleDC(nullptr);
  HPEN pen = CreatePen(PS_DASH, 1, Red);
  SelectObject(dc, pen);
  SetLastError(0);
  EXPECT_FALSE(DeleteObject(pen));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  SelectObject(dc, GetStockObject(BLACK_PEN));
  EXPECT_TRUE(DeleteObject(pen));
  SetLastError(0);
  EXPECT_FALSE(DeleteObject(pen)) << "deleted once";
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  EXPECT_EQ(SelectObject(dc, pen), nullptr) << "a deleted pen cannot be selected";
  // Deleting the DC releases what it held.
  HBRUSH brush = CreateSolidBrush(Red);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, 2, 2);
  SelectObject(dc, brush);
  SelectObject(dc, bitmap);
  EXPECT_TRUE(DeleteDC(dc));
  EXPECT_TRUE(DeleteObject(brush));
  EXPECT_TRUE(DeleteObject(bitmap));
}

TEST(GdiObjects, ABitmapGoesIntoOneMemoryDcAtATime) {
  HDC first = CreateCompatibleDC(nullptr);
  HDC second = CreateCompatibleDC(first);
  HBITMAP bitmap = CreateCompatibleBitmap(first, 3, 3);
  HGDIOBJ original = SelectObject(first, bitmap);
  ASSERT_NE(original, nullptr);
  SetLastError(0);
  EXPECT_EQ(SelectObject(second, bitmap), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(SelectObject(first, bitmap), bitmap) << "selecting it again where it is changes nothing";
  EXPECT_EQ(SelectObject(first, original), bitmap);
  EXPECT_NE(SelectObject(second, bitmap), nullptr) << "free again once the first DC let go";
  HDC window = CreateWindowDC(POINT{0, 0}, RECT{0, 0, 10, 10});
  HBITMAP other = CreateCompatibleBitmap(window, 3, 3);
  EXPECT_EQ(SelectObject(window, other), nullptr) << "a window DC draws on the screen";
  DestroyWindowDC(window);
  DeleteDC(second);
  DeleteDC(first);
  EXPECT_TRUE(DeleteObject(bitmap));
  EXPECT_TRUE(DeleteObject(other));
}

TEST(GdiObjects, BitmapAndPenArguments) {
  HDC dc = CreateCompatibleDC(nullptr);
  struct Case {
    int width, height;
    bool made;
  };
  const Case cases[] = {{1, 1, true},   {0, 0, true},      {5, 0, true},         {-1, 4, false},
                        {4, -1, false}, {32768, 1, false}, {32767, 32767, false}};
  for (const Case& c : cases) {
    HBITMAP bitmap = CreateCompatibleBitmap(dc, c.width, c.height);
    EXPECT_EQ(bitmap != nullptr, c.made) << c.width << "x" << c.height;
    if (bitmap != nullptr) DeleteObject(bitmap);
  }
  EXPECT_EQ(CreateCompatibleBitmap(reinterpret_cast<HDC>(0x999), 2, 2), nullptr);
  SetLastError(0);
  EXPECT_EQ(CreatePen(7, 1, Black), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(CreatePen(-1, 1, Black), nullptr);
  HPEN huge = CreatePen(PS_SOLID, 2000000000, Black);
  EXPECT_NE(huge, nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, 4, 4);
  SelectObject(dc, bitmap);
  SelectObject(dc, huge);
  MoveToEx(dc, 0, 0, nullptr);
  EXPECT_TRUE(LineTo(dc, 3, 3)) << "a pen wider than any surface is safe";
  EXPECT_EQ(GetPixel(dc, 3, 0), Black);
  SelectObject(dc, GetStockObject(BLACK_PEN));
  DeleteObject(huge);
  DeleteDC(dc);
  DeleteObject(bitmap);
}

TEST(GdiObjects, DeviceContextsAndStaleHandles) {
  HDC window = CreateWindowDC(POINT{0, 0}, RECT{0, 0, 5, 5});
  SetLastError(0);
  EXPECT_FALSE(DeleteDC(window)) << "the window system releases its DCs";
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  DestroyWindowDC(window);
  DestroyWindowDC(window);  // twice is harmless
  HDC memory = CreateCompatibleDC(nullptr);
  DestroyWindowDC(memory);  // not a window DC: left alone
  EXPECT_TRUE(DeleteDC(memory));
  EXPECT_FALSE(DeleteDC(memory));
  EXPECT_EQ(CreateCompatibleDC(reinterpret_cast<HDC>(0x12345678)), nullptr);
  for (HDC stale : {window, memory, static_cast<HDC>(nullptr)}) {
    POINT p{};
    RECT r{0, 0, 1, 1};
    EXPECT_EQ(SetTextColor(stale, 0), CLR_INVALID);
    EXPECT_EQ(SetBkColor(stale, 0), CLR_INVALID);
    EXPECT_EQ(SetBkMode(stale, OPAQUE), 0);
    EXPECT_EQ(SetTextAlign(stale, TA_LEFT), GDI_ERROR);
    EXPECT_EQ(SetROP2(stale, R2_COPYPEN), 0);
    EXPECT_FALSE(MoveToEx(stale, 0, 0, &p));
    EXPECT_FALSE(LineTo(stale, 1, 1));
    EXPECT_FALSE(Rectangle(stale, 0, 0, 1, 1));
    EXPECT_FALSE(FillRect(stale, &r, GetStockObject(BLACK_BRUSH)));
    EXPECT_FALSE(PatBlt(stale, 0, 0, 1, 1, BLACKNESS));
    EXPECT_EQ(GetDeviceCaps(stale, HORZRES), 0);
    EXPECT_EQ(GetNearestColor(stale, 0), CLR_INVALID);
    EXPECT_EQ(SelectObject(stale, GetStockObject(BLACK_PEN)), nullptr);
    EXPECT_EQ(DrawTextW(stale, u"x", 1, &r, 0), 0);
    TEXTMETRICW metrics{};
    EXPECT_FALSE(GetTextMetricsW(stale, &metrics));
  }
}

TEST(GdiObjects, AttributesReturnTheirPreviousValues) {
  Canvas canvas(1, 1);
  EXPECT_EQ(SetTextColor(canvas.dc, Red), Black);
  EXPECT_EQ(SetTextColor(canvas.dc, 0x01000010), Red);
  EXPECT_EQ(SetTextColor(canvas.dc, 0), 0x000010u) << "kept without the top byte";
  EXPECT_EQ(SetBkColor(canvas.dc, Red), RGB(255, 255, 255));
  EXPECT_EQ(SetBkMode(canvas.dc, TRANSPARENT), OPAQUE);
  EXPECT_EQ(SetBkMode(canvas.dc, 3), 0) << "no such mode";
  EXPECT_EQ(SetBkMode(canvas.dc, OPAQUE), TRANSPARENT);
  EXPECT_EQ(SetTextAlign(canvas.dc, TA_RIGHT | TA_BASELINE), TA_LEFT | TA_TOP);
  EXPECT_EQ(SetTextAlign(canvas.dc, TA_LEFT), TA_RIGHT | TA_BASELINE);
  EXPECT_EQ(SetROP2(canvas.dc, R2_XORPEN), R2_COPYPEN);
  EXPECT_EQ(SetROP2(canvas.dc, 0), 0);
  EXPECT_EQ(SetROP2(canvas.dc, 17), 0);
  EXPECT_EQ(SetROP2(canvas.dc, R2_COPYPEN), R2_XORPEN);
  EXPECT_EQ(GetNearestColor(canvas.dc, 0xFF123456), 0x123456u);
}

TEST(GdiObjects, DeviceCapabilities) {
  HDC dc = CreateCompatibleDC(nullptr);
  struct Case {
    int index;
    int value;
  };
  // clang-format off
  const Case cases[] = {
      {HORZRES, ScreenWidth()}, {VERTRES, ScreenHeight()}, {BITSPIXEL, 32},    {PLANES, 1},
      {LOGPIXELSX, 96},         {LOGPIXELSY, 96},          {NUMCOLORS, -1},    {TECHNOLOGY, DT_RASDISPLAY},
      {SIZEPALETTE, 0},         {9999, 0},
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(GetDeviceCaps(dc, c.index), c.value) << c.index;
  EXPECT_NE(GetDeviceCaps(dc, RASTERCAPS) & RC_BITBLT, 0);
  EXPECT_NE(GetDeviceCaps(dc, RASTERCAPS) & RC_DIBTODEV, 0);
  EXPECT_EQ(GetDeviceCaps(dc, HORZSIZE), (ScreenWidth() * 254 + 480) / 960);
  DeleteDC(dc);
}

TEST(GdiObjects, SystemColours) {
  EXPECT_EQ(GetSysColor(COLOR_WINDOW), RGB(255, 255, 255));
  EXPECT_EQ(GetSysColor(COLOR_WINDOWTEXT), RGB(0, 0, 0));
  EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(192, 192, 192));
  EXPECT_EQ(GetSysColor(SYS_COLOR_INDEX_FLAG | COLOR_HIGHLIGHT), GetSysColor(COLOR_HIGHLIGHT));
  EXPECT_EQ(GetSysColor(-1), 0u);
  EXPECT_EQ(GetSysColor(29), 0u);
  HBRUSH face = GetSysColorBrush(COLOR_BTNFACE);
  ASSERT_NE(face, nullptr);
  EXPECT_EQ(GetSysColorBrush(COLOR_BTNFACE), face);
  EXPECT_FALSE(DeleteObject(face)) << "system colour brushes belong to the system";
  EXPECT_EQ(GetSysColorBrush(40), nullptr);
}

}  // namespace
