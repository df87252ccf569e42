#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/winapi.h"
#include "tests/platform/gdi/test_gdi_fixture.h"

namespace {

using gdi_test::Black;
using gdi_test::Blue;
using gdi_test::Canvas;
using gdi_test::Green;
using gdi_test::Red;
using gdi_test::White;
using Picture = std::vector<std::string>;

constexpr uint32_t Mask = 0xFFFFFF;

void Fill(HDC dc, const RECT& r, COLORREF color) {
  HBRUSH brush = CreateSolidBrush(color);
  FillRect(dc, &r, brush);
  DeleteObject(brush);
}

TEST(GdiPatBlt, PatternOperations) {
  // Pattern, destination and the result, as COLORREFs (bitwise alike).
  const uint32_t p = RGB(200, 100, 50);
  const uint32_t d = RGB(10, 170, 240);
  struct Case {
    DWORD rop;
    uint32_t result;
    const char* name;
  };
  // clang-format off
  const Case cases[] = {
      {PATCOPY, p, "PATCOPY"},     {PATINVERT, p ^ d, "PATINVERT"}, {DSTINVERT, ~d & Mask, "DSTINVERT"},
      {BLACKNESS, 0, "BLACKNESS"}, {WHITENESS, Mask, "WHITENESS"},  {0x000A0329, ~p & d & Mask, "PDna"},
  };
  // clang-format on
  for (const Case& c : cases) {
    Canvas canvas(4, 4);
    Fill(canvas.dc, RECT{0, 0, 4, 4}, d);
    HBRUSH brush = CreateSolidBrush(p);
    SelectObject(canvas.dc, brush);
    EXPECT_TRUE(PatBlt(canvas.dc, 1, 1, 2, 2, c.rop)) << c.name;
    EXPECT_EQ(GetPixel(canvas.dc, 1, 1), c.result) << c.name;
    EXPECT_EQ(GetPixel(canvas.dc, 2, 2), c.result) << c.name;
    EXPECT_EQ(GetPixel(canvas.dc, 3, 3), d) << c.name;
    SelectObject(canvas.dc, GetStockObject(WHITE_BRUSH));
    DeleteObject(brush);
  }
}

TEST(GdiPatBlt, NegativeExtentsAndSourceOperations) {
  Canvas canvas(5, 5);
  SelectObject(canvas.dc, GetStockObject(BLACK_BRUSH));
  EXPECT_TRUE(PatBlt(canvas.dc, 4, 4, -2, -3, PATCOPY));
  EXPECT_EQ(canvas.Picture(), (Picture{".....", "..##.", "..##.", "..##.", "....."}));
  SetLastError(0);
  EXPECT_FALSE(PatBlt(canvas.dc, 0, 0, 5, 5, SRCCOPY)) << "PatBlt has no source";
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  SelectObject(canvas.dc, GetStockObject(NULL_BRUSH));
  EXPECT_TRUE(PatBlt(canvas.dc, 0, 0, 5, 5, PATCOPY));
  EXPECT_EQ(canvas.Count(Black), 6) << "a hollow pattern draws nothing";
  EXPECT_FALSE(PatBlt(nullptr, 0, 0, 1, 1, PATCOPY));
}

TEST(GdiBitBlt, RasterOperationsBetweenMemoryDcs) {
  const uint32_t s = RGB(0xF0, 0x0F, 0x55);
  const uint32_t d = RGB(0xCC, 0x33, 0x0F);
  const uint32_t p = RGB(0xAA, 0x99, 0x11);
  struct Case {
    DWORD rop;
    uint32_t result;
    const char* name;
  };
  // clang-format off
  const Case cases[] = {
      {SRCCOPY, s, "SRCCOPY"},
      {SRCPAINT, s | d, "SRCPAINT"},
      {SRCAND, s & d, "SRCAND"},
      {SRCINVERT, s ^ d, "SRCINVERT"},
      {SRCERASE, s & ~d & Mask, "SRCERASE"},
      {NOTSRCCOPY, ~s & Mask, "NOTSRCCOPY"},
      {NOTSRCERASE, ~(s | d) & Mask, "NOTSRCERASE"},
      {MERGECOPY, p & s, "MERGECOPY"},
      {MERGEPAINT, (~s | d) & Mask, "MERGEPAINT"},
      {PATCOPY, p, "PATCOPY"},
      {PATPAINT, (p | ~s | d) & Mask, "PATPAINT"},
      {PATINVERT, p ^ d, "PATINVERT"},
      {DSTINVERT, ~d & Mask, "DSTINVERT"},
      {BLACKNESS, 0, "BLACKNESS"},
      {WHITENESS, Mask, "WHITENESS"},
  };
  // clang-format on
  for (const Case& c : cases) {
    Canvas source(3, 3);
    Canvas dest(3, 3);
    Fill(source.dc, RECT{0, 0, 3, 3}, s);
    Fill(dest.dc, RECT{0, 0, 3, 3}, d);
    HBRUSH brush = CreateSolidBrush(p);
    SelectObject(dest.dc, brush);
    EXPECT_TRUE(BitBlt(dest.dc, 1, 1, 2, 2, source.dc, 0, 0, c.rop)) << c.name;
    EXPECT_EQ(GetPixel(dest.dc, 1, 2), c.result) << c.name;
    EXPECT_EQ(GetPixel(dest.dc, 0, 0), d) << c.name;
    SelectObject(dest.dc, GetStockObject(WHITE_BRUSH));
    DeleteObject(brush);
  }
}

TEST(GdiBitBlt, CopiesWithOffsetsAndLeavesPixelsWithoutASource) {
  Canvas source(3, 2);
  SetPixel(source.dc, 0, 0, Red);
  SetPixel(source.dc, 1, 0, Green);
  SetPixel(source.dc, 2, 0, Blue);
  SetPixel(source.dc, 0, 1, Black);
  Canvas dest(6, 4);
  Fill(dest.dc, RECT{0, 0, 6, 4}, Blue);
  // The source rectangle starts one column left of the bitmap, and runs
  // past its right and bottom edges.
  EXPECT_TRUE(BitBlt(dest.dc, 1, 1, 5, 3, source.dc, -1, 0, SRCCOPY));
  EXPECT_EQ(dest.Picture(), (Picture{"bbbbbb", "bbrgbb", "bb#..b", "bbbbbb"}));
}

TEST(GdiBitBlt, OverlappingMovesWithinOneBitmap) {
  Canvas canvas(6, 1);
  const COLORREF row[] = {Red, Green, Blue, Black, White, Red};
  for (int x = 0; x < 6; ++x) SetPixel(canvas.dc, x, 0, row[x]);
  EXPECT_TRUE(BitBlt(canvas.dc, 1, 0, 5, 1, canvas.dc, 0, 0, SRCCOPY));
  EXPECT_EQ(canvas.Picture()[0], "rrgb#.");
  EXPECT_TRUE(BitBlt(canvas.dc, 0, 0, 5, 1, canvas.dc, 1, 0, SRCCOPY));
  EXPECT_EQ(canvas.Picture()[0], "rgb#..");
}

TEST(GdiBitBlt, SourceHandlesAndEmptyExtents) {
  Canvas canvas(3, 3);
  SetLastError(0);
  EXPECT_FALSE(BitBlt(canvas.dc, 0, 0, 3, 3, nullptr, 0, 0, SRCCOPY));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  EXPECT_TRUE(BitBlt(canvas.dc, 0, 0, 3, 3, nullptr, 0, 0, DSTINVERT)) << "no source needed";
  EXPECT_EQ(canvas.Count(Black), 9);
  EXPECT_TRUE(BitBlt(canvas.dc, 0, 0, 0, 3, canvas.dc, 0, 0, WHITENESS));
  EXPECT_TRUE(BitBlt(canvas.dc, 0, 0, 3, -3, canvas.dc, 0, 0, WHITENESS));
  EXPECT_EQ(canvas.Count(Black), 9) << "an empty or negative extent draws nothing";
  EXPECT_FALSE(BitBlt(nullptr, 0, 0, 3, 3, canvas.dc, 0, 0, SRCCOPY));
  EXPECT_TRUE(BitBlt(canvas.dc, -2000000000, 2000000000, 2000000000, 100, canvas.dc, 2000000000, -5, SRCCOPY));
}

}  // namespace
