// StretchDIBits, SetDIBits and GetDIBits, the brush origin and
// GetCurrentObject.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/winapi.h"
#include "tests/platform/gdi/test_gdi_fixture.h"

namespace {

using gdi_test::Blue;
using gdi_test::Canvas;
using gdi_test::Green;
using gdi_test::Red;
using gdi_test::White;
using Picture = std::vector<std::string>;

// 2x2 at 24 bits, bottom-up: the bottom row (blue, green) first, then the
// top row (red, white); 6 bytes padded to 8.
struct TwoByTwo {
  BITMAPINFO info{};
  const BYTE bits[16] = {255, 0, 0, 0, 255, 0, 0, 0, 0, 0, 255, 255, 255, 255, 0, 0};
  TwoByTwo() { info.bmiHeader = {sizeof(BITMAPINFOHEADER), 2, 2, 1, 24, BI_RGB, 0, 0, 0, 0, 0}; }
};

TEST(GdiStretchDIBits, StretchesAndCountsSourceRowsFromTheBottom) {
  const TwoByTwo dib;
  Canvas canvas(4, 4);
  EXPECT_EQ(StretchDIBits(canvas.dc, 0, 0, 4, 4, 0, 0, 2, 2, dib.bits, &dib.info, DIB_RGB_COLORS, SRCCOPY), 2);
  EXPECT_EQ(canvas.Picture(), (Picture{"rr..", "rr..", "bbgg", "bbgg"}));
  Canvas row(2, 1);
  EXPECT_EQ(StretchDIBits(row.dc, 0, 0, 2, 1, 0, 0, 2, 1, dib.bits, &dib.info, DIB_RGB_COLORS, SRCCOPY), 1);
  EXPECT_EQ(row.Picture(), (Picture{"bg"})) << "source row 0 of a bottom-up DIB is its bottom row";
  EXPECT_EQ(StretchDIBits(row.dc, 0, 0, 2, 1, 0, 0, 2, 1, nullptr, &dib.info, DIB_RGB_COLORS, SRCCOPY), 0);
  EXPECT_EQ(StretchDIBits(nullptr, 0, 0, 2, 1, 0, 0, 2, 1, dib.bits, &dib.info, DIB_RGB_COLORS, SRCCOPY), 0);
}

TEST(GdiSetDIBits, ScanZeroIsTheBottomRowOfABottomUpDib) {
  const TwoByTwo dib;
  Canvas canvas(2, 2);
  SelectObject(canvas.dc, canvas.original);  // the bitmap on its own
  PatBlt(canvas.dc, 0, 0, 1, 1, WHITENESS);
  EXPECT_EQ(SetDIBits(nullptr, canvas.bitmap, 0, 1, dib.bits, &dib.info, DIB_RGB_COLORS), 1);
  SelectObject(canvas.dc, canvas.bitmap);
  EXPECT_EQ(canvas.Picture(), (Picture{"..", "bg"})) << "only the bottom row given";
  EXPECT_EQ(SetDIBits(nullptr, canvas.bitmap, 0, 9, dib.bits, &dib.info, DIB_RGB_COLORS), 2) << "no more than it has";
  EXPECT_EQ(canvas.Picture(), (Picture{"r.", "bg"}));
  EXPECT_EQ(SetDIBits(nullptr, canvas.bitmap, 2, 1, dib.bits, &dib.info, DIB_RGB_COLORS), 0);
  EXPECT_EQ(SetDIBits(nullptr, nullptr, 0, 1, dib.bits, &dib.info, DIB_RGB_COLORS), 0);
}

TEST(GdiGetDIBits, HeaderThenRowsAtTwentyFourAndThirtyTwoBits) {
  Canvas canvas(2, 2);
  SetPixel(canvas.dc, 0, 0, Red);
  SetPixel(canvas.dc, 1, 1, Blue);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  EXPECT_EQ(GetDIBits(canvas.dc, canvas.bitmap, 0, 0, nullptr, &info, DIB_RGB_COLORS), 1);
  EXPECT_EQ(info.bmiHeader.biWidth, 2);
  EXPECT_EQ(info.bmiHeader.biHeight, 2);
  EXPECT_EQ(info.bmiHeader.biBitCount, 32);
  EXPECT_EQ(info.bmiHeader.biSizeImage, 16u);

  BYTE rows[16] = {};
  info.bmiHeader.biBitCount = 24;
  EXPECT_EQ(GetDIBits(canvas.dc, canvas.bitmap, 0, 2, rows, &info, DIB_RGB_COLORS), 2);
  // Bottom-up: the bottom row (white, blue) first, in blue-green-red order.
  const BYTE expected[16] = {255, 255, 255, 255, 0, 0, 0, 0, 0, 0, 255, 255, 255, 255, 0, 0};
  EXPECT_EQ(std::vector<BYTE>(rows, rows + 16), std::vector<BYTE>(expected, expected + 16));

  DWORD pixels[4] = {};
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biHeight = -2;
  EXPECT_EQ(GetDIBits(canvas.dc, canvas.bitmap, 0, 2, pixels, &info, DIB_RGB_COLORS), 2);
  EXPECT_EQ(pixels[0], 0x00FF0000u) << "top-down: red first";
  EXPECT_EQ(pixels[3], 0x000000FFu);
  info.bmiHeader.biBitCount = 8;
  EXPECT_EQ(GetDIBits(canvas.dc, canvas.bitmap, 0, 2, pixels, &info, DIB_RGB_COLORS), 0) << "no palette to match";
}

TEST(GdiBrushOrigin, MovesWhereHatchesStart) {
  Canvas canvas(9, 1);
  HBRUSH hatch = CreateHatchBrush(HS_VERTICAL, Blue);
  const RECT r{0, 0, 9, 1};
  POINT previous{-1, -1};
  EXPECT_TRUE(SetBrushOrgEx(canvas.dc, 3, 0, &previous));
  EXPECT_EQ(previous.x, 0);
  FillRect(canvas.dc, &r, hatch);
  EXPECT_EQ(canvas.Picture(), (Picture{".......b."})) << "column 4 of the hatch, 3 to the right";
  SelectObject(canvas.dc, hatch);
  EXPECT_EQ(GetCurrentObject(canvas.dc, OBJ_BRUSH), hatch);
  EXPECT_EQ(GetCurrentObject(canvas.dc, OBJ_BITMAP), canvas.bitmap);
  EXPECT_EQ(GetCurrentObject(canvas.dc, OBJ_PEN), GetStockObject(BLACK_PEN));
  EXPECT_EQ(GetCurrentObject(canvas.dc, OBJ_REGION), nullptr);
  SelectObject(canvas.dc, GetStockObject(WHITE_BRUSH));
  DeleteObject(hatch);
  (void)Green, (void)Red, (void)White;
}

}  // namespace
