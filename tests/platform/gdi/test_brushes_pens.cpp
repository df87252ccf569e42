// Hatched and pattern brushes, ExtCreatePen, and what GetObject says of
// each.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/winapi.h"
#include "tests/platform/gdi/test_gdi_fixture.h"

namespace {

using gdi_test::Black;
using gdi_test::Blue;
using gdi_test::Canvas;
using gdi_test::Red;
using gdi_test::White;
using Picture = std::vector<std::string>;

TEST(GdiHatchBrush, LinesFromTheOriginGapsByBackgroundMode) {
  struct Case {
    int style;
    int mode;
    Picture picture;
    const char* why;
  };
  // clang-format off
  const Case cases[] = {
      {HS_CROSS, OPAQUE,
       {"....#....", "....#....", "....#....", "#########", "....#....", "....#....", "....#....", "....#....",
        "....#...."},
       "row 3 and column 4 of every 8x8 cell; the gaps in the white background colour"},
      {HS_CROSS, TRANSPARENT,
       {"rrrr#rrrr", "rrrr#rrrr", "rrrr#rrrr", "#########", "rrrr#rrrr", "rrrr#rrrr", "rrrr#rrrr", "rrrr#rrrr",
        "rrrr#rrrr"},
       "transparent gaps keep the red underneath"},
      {HS_FDIAGONAL, OPAQUE,
       {"#.......#", ".#.......", "..#......", "...#.....", "....#....", ".....#...", "......#..", ".......#.",
        "#.......#"},
       "a backslash, repeating after 8"},
  };
  // clang-format on
  for (const Case& c : cases) {
    Canvas canvas(9, 9);
    HBRUSH red = CreateSolidBrush(Red);
    const RECT all{0, 0, 9, 9};
    FillRect(canvas.dc, &all, red);
    DeleteObject(red);
    HBRUSH hatch = CreateHatchBrush(c.style, Black);
    ASSERT_NE(hatch, nullptr);
    SetBkMode(canvas.dc, c.mode);
    EXPECT_TRUE(FillRect(canvas.dc, &all, hatch));
    EXPECT_EQ(canvas.Picture(), c.picture) << c.why;
    EXPECT_TRUE(DeleteObject(hatch));
  }
  EXPECT_EQ(CreateHatchBrush(6, Black), nullptr);
}

TEST(GdiHatchBrush, FillsShapesAndPatBlt) {
  Canvas canvas(8, 8);
  HBRUSH hatch = CreateHatchBrush(HS_HORIZONTAL, Blue);
  SelectObject(canvas.dc, hatch);
  SelectObject(canvas.dc, GetStockObject(NULL_PEN));
  Rectangle(canvas.dc, 0, 0, 9, 9);
  EXPECT_EQ(canvas.Picture()[3], "bbbbbbbb");
  EXPECT_EQ(canvas.Count(Blue), 8);
  PatBlt(canvas.dc, 0, 0, 8, 8, PATINVERT);
  EXPECT_EQ(canvas.Count(Black), 64) << "blue XOR blue and the white gaps XOR white: black everywhere";
  SelectObject(canvas.dc, GetStockObject(WHITE_BRUSH));
  DeleteObject(hatch);
}

TEST(GdiPatternBrush, MonochromeTakesTheTextAndBackgroundColours) {
  // Rows padded to 2 bytes, the high bit first, 1 white.
  const BYTE bits[] = {0x80, 0x00, 0x40, 0x00};
  HBITMAP mono = CreateBitmap(2, 2, 1, 1, bits);
  ASSERT_NE(mono, nullptr);
  HBRUSH pattern = CreatePatternBrush(mono);
  ASSERT_NE(pattern, nullptr);
  EXPECT_TRUE(DeleteObject(mono)) << "the brush keeps its own copy";
  Canvas canvas(5, 2);
  SetTextColor(canvas.dc, Red);
  SetBkColor(canvas.dc, Blue);
  const RECT r{0, 0, 5, 2};
  FillRect(canvas.dc, &r, pattern);
  EXPECT_EQ(canvas.Picture(), (Picture{"brbrb", "rbrbr"}));
  LOGBRUSH record{};
  EXPECT_EQ(GetObjectW(pattern, sizeof(record), &record), static_cast<int>(sizeof(LOGBRUSH)));
  EXPECT_EQ(record.lbStyle, BS_PATTERN);
  DeleteObject(pattern);
}

TEST(GdiPatternBrush, ColourBitmapRepeatsFromTheOrigin) {
  Canvas tileCanvas(2, 1);
  SetPixel(tileCanvas.dc, 0, 0, Red);
  SetPixel(tileCanvas.dc, 1, 0, Blue);
  HBRUSH pattern = CreatePatternBrush(tileCanvas.bitmap);
  Canvas canvas(5, 2);
  const RECT r{1, 0, 5, 2};
  FillRect(canvas.dc, &r, pattern);
  EXPECT_EQ(canvas.Picture(), (Picture{".brbr", ".brbr"})) << "column 1 is the tile's second pixel";
  DeleteObject(pattern);
}

TEST(GdiBrushIndirect, EachStyle) {
  LOGBRUSH solid{BS_SOLID, Red, 0};
  HBRUSH brush = CreateBrushIndirect(&solid);
  LOGBRUSH back{};
  ASSERT_EQ(GetObjectW(brush, sizeof(back), &back), 12);
  EXPECT_EQ(back.lbStyle, BS_SOLID);
  EXPECT_EQ(back.lbColor, Red);
  DeleteObject(brush);
  LOGBRUSH hollow{BS_NULL, 0, 0};
  EXPECT_EQ(CreateBrushIndirect(&hollow), GetStockObject(NULL_BRUSH));
  LOGBRUSH hatched{BS_HATCHED, Blue, HS_DIAGCROSS};
  brush = CreateBrushIndirect(&hatched);
  ASSERT_EQ(GetObjectW(brush, sizeof(back), &back), 12);
  EXPECT_EQ(back.lbHatch, static_cast<ULONG_PTR>(HS_DIAGCROSS));
  DeleteObject(brush);
  LOGBRUSH dib{BS_DIBPATTERNPT, 0, 0};
  SetLastError(0);
  EXPECT_EQ(CreateBrushIndirect(&dib), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_NOT_SUPPORTED);
}

// A line from (0, 0) to (7, 0): seven pixels.
std::string LineWith(HPEN pen) {
  Canvas canvas(8, 1);
  SetBkMode(canvas.dc, TRANSPARENT);
  HGDIOBJ old = SelectObject(canvas.dc, pen);
  MoveToEx(canvas.dc, 0, 0, nullptr);
  LineTo(canvas.dc, 7, 0);
  SelectObject(canvas.dc, old);
  DeleteObject(pen);
  return canvas.Picture()[0];
}

TEST(GdiExtCreatePen, CosmeticStyles) {
  const LOGBRUSH black{BS_SOLID, Black, 0};
  const DWORD dashes[] = {2, 1};
  EXPECT_EQ(LineWith(ExtCreatePen(PS_COSMETIC | PS_SOLID, 1, &black, 0, nullptr)), "#######.");
  EXPECT_EQ(LineWith(ExtCreatePen(PS_COSMETIC | PS_ALTERNATE, 1, &black, 0, nullptr)), "#.#.#.#.");
  EXPECT_EQ(LineWith(ExtCreatePen(PS_COSMETIC | PS_USERSTYLE, 1, &black, 2, dashes)), "##.##.#.");
  EXPECT_EQ(LineWith(ExtCreatePen(PS_COSMETIC | PS_DOT, 1, &black, 0, nullptr)), "###...#.");
  EXPECT_EQ(LineWith(ExtCreatePen(PS_GEOMETRIC | PS_NULL, 1, &black, 0, nullptr)), "........");
  const LOGBRUSH hollow{BS_NULL, Black, 0};
  EXPECT_EQ(LineWith(ExtCreatePen(PS_GEOMETRIC | PS_SOLID, 1, &hollow, 0, nullptr)), "........");
}

TEST(GdiExtCreatePen, RefusesWhatItCannotDraw) {
  const LOGBRUSH solid{BS_SOLID, Black, 0};
  const LOGBRUSH hatched{BS_HATCHED, Black, HS_CROSS};
  const DWORD dashes[] = {2, 1};
  struct Case {
    DWORD style;
    DWORD width;
    const LOGBRUSH* brush;
    DWORD count;
    const DWORD* styles;
    DWORD error;
    const char* why;
  };
  // clang-format off
  const Case cases[] = {
      {PS_COSMETIC | PS_SOLID, 2, &solid, 0, nullptr, ERROR_INVALID_PARAMETER, "a cosmetic pen is one pixel wide"},
      {PS_COSMETIC | PS_SOLID, 1, &hatched, 0, nullptr, ERROR_INVALID_PARAMETER, "a cosmetic pen's brush is solid"},
      {PS_GEOMETRIC | PS_DASH, 3, &solid, 0, nullptr, ERROR_NOT_SUPPORTED, "wide built-in dashes have no lengths"},
      {PS_GEOMETRIC | PS_SOLID, 3, &hatched, 0, nullptr, ERROR_NOT_SUPPORTED, "a patterned geometric pen"},
      {PS_COSMETIC | PS_USERSTYLE, 1, &solid, 0, nullptr, ERROR_INVALID_PARAMETER, "a user style needs its lengths"},
      {PS_COSMETIC | PS_SOLID, 1, &solid, 2, dashes, ERROR_INVALID_PARAMETER, "lengths only for a user style"},
      {PS_GEOMETRIC | PS_ALTERNATE, 1, &solid, 0, nullptr, ERROR_INVALID_PARAMETER, "alternate is cosmetic only"},
      {0x00300000 | PS_SOLID, 1, &solid, 0, nullptr, ERROR_INVALID_PARAMETER, "an unknown pen type"},
      {PS_COSMETIC | PS_SOLID, 1, nullptr, 0, nullptr, ERROR_INVALID_PARAMETER, "no brush"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SetLastError(0);
    EXPECT_EQ(ExtCreatePen(c.style, c.width, c.brush, c.count, c.styles), nullptr) << c.why;
    EXPECT_EQ(GetLastError(), c.error) << c.why;
  }
}

TEST(GdiGetObject, PensBrushesFontsAndTheirTypes) {
  HPEN pen = CreatePen(PS_DASH, 0, Red);
  LOGPEN logPen{};
  EXPECT_EQ(GetObjectW(pen, 0, nullptr), 16) << "a null buffer asks for the size";
  ASSERT_EQ(GetObjectW(pen, sizeof(logPen), &logPen), 16);
  EXPECT_EQ(logPen.lopnStyle, static_cast<UINT>(PS_DASH));
  EXPECT_EQ(logPen.lopnWidth.x, 0);
  EXPECT_EQ(logPen.lopnColor, Red);
  EXPECT_EQ(GetObjectW(pen, 8, &logPen), 0) << "too small";
  EXPECT_EQ(GetObjectType(pen), OBJ_PEN);
  DeleteObject(pen);
  HPEN wideDash = CreatePen(PS_DASH, 3, Red);
  ASSERT_EQ(GetObjectW(wideDash, sizeof(logPen), &logPen), 16);
  EXPECT_EQ(logPen.lopnStyle, static_cast<UINT>(PS_SOLID)) << "a dashed pen wider than one is made solid";
  EXPECT_EQ(logPen.lopnWidth.x, 3);
  DeleteObject(wideDash);

  const LOGBRUSH blue{BS_SOLID, Blue, 0};
  const DWORD dashes[] = {3, 2};
  HPEN extended = ExtCreatePen(PS_COSMETIC | PS_USERSTYLE, 1, &blue, 2, dashes);
  DWORD words[8] = {};
  ASSERT_EQ(GetObjectW(extended, sizeof(words), words), 32) << "EXTLOGPEN with its two entries";
  EXPECT_EQ(words[0], PS_COSMETIC | PS_USERSTYLE);
  EXPECT_EQ(words[1], 1u);
  EXPECT_EQ(words[3], Blue);
  EXPECT_EQ(words[5], 2u);
  EXPECT_EQ(words[6], 3u);
  EXPECT_EQ(words[7], 2u);
  EXPECT_EQ(GetObjectType(extended), OBJ_EXTPEN);
  DeleteObject(extended);

  LOGFONTW font{};
  font.lfHeight = -13;
  font.lfFaceName[0] = u'A';
  HFONT created = CreateFontIndirectW(&font);
  LOGFONTW back{};
  EXPECT_EQ(GetObjectW(created, sizeof(back), &back), static_cast<int>(sizeof(LOGFONTW)));
  EXPECT_EQ(back.lfHeight, -13);
  EXPECT_EQ(back.lfFaceName[0], u'A');
  LONG height = 0;
  EXPECT_EQ(GetObjectW(created, sizeof(height), &height), 4) << "a font's record may be read in part";
  EXPECT_EQ(height, -13);
  EXPECT_EQ(GetObjectType(created), OBJ_FONT);
  DeleteObject(created);

  HDC memory = CreateCompatibleDC(nullptr);
  EXPECT_EQ(GetObjectType(memory), OBJ_MEMDC);
  EXPECT_EQ(GetObjectType(GetStockObject(WHITE_BRUSH)), OBJ_BRUSH);
  EXPECT_EQ(GetObjectType(GetStockObject(DEFAULT_PALETTE)), OBJ_PAL);
  DeleteDC(memory);
  SetLastError(0);
  EXPECT_EQ(GetObjectType(memory), 0u) << "deleted";
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  HRGN region = CreateRectRgn(0, 0, 1, 1);
  EXPECT_EQ(GetObjectType(region), OBJ_REGION);
  EXPECT_EQ(GetObjectW(region, 16, words), 0) << "regions have no record";
  DeleteObject(region);
}

}  // namespace
