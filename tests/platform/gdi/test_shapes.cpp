#include <climits>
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

// Brush and pen for one drawing, put back and deleted afterwards.
struct Tools {
  HDC dc;
  HBRUSH brush;
  HPEN pen;
  Tools(HDC d, COLORREF brushColor, HPEN p) : dc(d), brush(CreateSolidBrush(brushColor)), pen(p) {
    SelectObject(dc, brush);
    SelectObject(dc, pen);
  }
  ~Tools() {
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
    SelectObject(dc, GetStockObject(BLACK_PEN));
    DeleteObject(brush);
    DeleteObject(pen);
  }
};

TEST(GdiPolygon, FillsExactlyByTheAlternateRule) {
  struct Case {
    std::vector<POINT> points;
    Picture picture;
    const char* why;
  };
  // clang-format off
  const Case cases[] = {
      {{{0, 0}, {6, 0}, {0, 6}},
       {"######.", "#####..", "####...", "###....", "##.....", "#......", "......."},
       "a triangle: left and top edges in, the slanted right edge out"},
      {{{0, 0}, {2, 0}, {2, 4}, {4, 4}, {4, 0}, {6, 0}, {6, 6}, {0, 6}},
       {"##..##.", "##..##.", "##..##.", "##..##.", "######.", "######.", "......."},
       "a concave U"},
      {{{0, 0}, {6, 6}, {6, 0}, {0, 6}},
       {".......", "#....#.", "##..##.", "######.", "##..##.", "#....#.", "......."},
       "a bow tie crossing itself: two triangles meeting at (3, 3)"},
  };
  // clang-format on
  for (const Case& c : cases) {
    Canvas canvas(7, 7);
    SelectObject(canvas.dc, GetStockObject(BLACK_BRUSH));
    SelectObject(canvas.dc, GetStockObject(NULL_PEN));
    EXPECT_TRUE(Polygon(canvas.dc, c.points.data(), static_cast<int>(c.points.size())));
    EXPECT_EQ(canvas.Picture(), c.picture) << c.why;
  }
}

TEST(GdiPolygon, AStarLeavesItsCentreEmpty) {
  Canvas canvas(40, 40);
  SelectObject(canvas.dc, GetStockObject(BLACK_BRUSH));
  SelectObject(canvas.dc, GetStockObject(NULL_PEN));
  const POINT star[] = {{20, 0}, {32, 38}, {0, 14}, {40, 14}, {8, 38}};
  Polygon(canvas.dc, star, 5);
  EXPECT_EQ(GetPixel(canvas.dc, 20, 22), White) << "covered twice: outside by the alternate rule";
  EXPECT_EQ(GetPixel(canvas.dc, 20, 5), Black) << "the top point";
  EXPECT_EQ(GetPixel(canvas.dc, 4, 15), Black) << "the left point";
}

TEST(GdiPolygon, OutlineWithThePenAroundTheFill) {
  Canvas canvas(7, 7);
  Tools tools(canvas.dc, Red, CreatePen(PS_SOLID, 1, Black));
  const POINT square[] = {{1, 1}, {5, 1}, {5, 5}, {1, 5}};
  Polygon(canvas.dc, square, 4);
  EXPECT_EQ(canvas.Picture(), (Picture{".......", ".#####.", ".#rrr#.", ".#rrr#.", ".#rrr#.", ".#####.", "......."}));
}

TEST(GdiPolygon, XorOutlineDrawsEveryVertexOnce) {
  Canvas canvas(8, 8);
  SelectObject(canvas.dc, GetStockObject(NULL_BRUSH));
  SelectObject(canvas.dc, GetStockObject(WHITE_PEN));
  SetROP2(canvas.dc, R2_XORPEN);
  const POINT shape[] = {{1, 1}, {6, 1}, {6, 6}, {1, 6}};
  Polygon(canvas.dc, shape, 4);
  EXPECT_EQ(canvas.Picture(),
            (Picture{"........", ".######.", ".#....#.", ".#....#.", ".#....#.", ".#....#.", ".######.", "........"}));
  Polygon(canvas.dc, shape, 4);
  EXPECT_EQ(canvas.Count(White), 64) << "XOR twice restores every pixel";
}

TEST(GdiPolygon, BadArgumentsAndFarPoints) {
  Canvas canvas(6, 6);
  const POINT one[] = {{1, 1}};
  SetLastError(0);
  EXPECT_FALSE(Polygon(canvas.dc, one, 1));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_FALSE(Polygon(canvas.dc, nullptr, 3));
  EXPECT_FALSE(Polygon(canvas.dc, one, 0x40000000)) << "a count no program has points for";
  EXPECT_FALSE(Polygon(nullptr, one, 1));
  SelectObject(canvas.dc, GetStockObject(BLACK_BRUSH));
  const POINT huge[] = {{INT_MIN, INT_MIN}, {INT_MAX, INT_MIN}, {INT_MAX, INT_MAX}, {INT_MIN, INT_MAX}};
  EXPECT_TRUE(Polygon(canvas.dc, huge, 4));
  EXPECT_EQ(canvas.Count(Black), 36);
}

TEST(GdiRectangle, PenInsideBrushWithin) {
  struct Case {
    RECT r;
    int penStyle;
    int penWidth;
    Picture picture;
    const char* why;
  };
  // clang-format off
  const Case cases[] = {
      {{1, 1, 6, 6}, PS_SOLID, 1,
       {".......", ".#####.", ".#rrr#.", ".#rrr#.", ".#rrr#.", ".#####.", "......."},
       "right and bottom edges excluded"},
      {{6, 6, 1, 1}, PS_SOLID, 1,
       {".......", ".#####.", ".#rrr#.", ".#rrr#.", ".#rrr#.", ".#####.", "......."},
       "corners given the other way round"},
      {{1, 1, 6, 6}, PS_NULL, 1,
       {".......", ".rrrr..", ".rrrr..", ".rrrr..", ".rrrr..", ".......", "......."},
       "no pen: one smaller, as the path's fill"},
      {{0, 0, 7, 7}, PS_INSIDEFRAME, 2,
       {"#######", "#######", "##rrr##", "##rrr##", "##rrr##", "#######", "#######"},
       "an inside-frame pen stays inside"},
      {{0, 0, 7, 7}, PS_SOLID, 2,
       {"#######", "#rrrr##", "#rrrr##", "#rrrr##", "#rrrr##", "#######", "#######"},
       "a wide pen is centred on the outermost pixels, its extra pixel above and left, off the bitmap"},
      {{1, 1, 3, 3}, PS_SOLID, 1, {".......", ".##....", ".##....", ".......", ".......", ".......", "......."},
       "too small for an inside"},
  };
  // clang-format on
  for (const Case& c : cases) {
    Canvas canvas(7, 7);
    Tools tools(canvas.dc, Red, CreatePen(c.penStyle, c.penWidth, Black));
    EXPECT_TRUE(Rectangle(canvas.dc, c.r.left, c.r.top, c.r.right, c.r.bottom));
    EXPECT_EQ(canvas.Picture(), c.picture) << c.why;
  }
}

TEST(GdiRectangle, FollowsTheRop2ModeAndIsSafeFarOut) {
  Canvas canvas(6, 6);
  SelectObject(canvas.dc, GetStockObject(WHITE_BRUSH));
  SelectObject(canvas.dc, GetStockObject(WHITE_PEN));
  SetROP2(canvas.dc, R2_XORPEN);
  Rectangle(canvas.dc, 0, 0, 6, 6);
  EXPECT_EQ(canvas.Count(Black), 36) << "pen and brush both XOR, each pixel once";
  SetROP2(canvas.dc, R2_COPYPEN);
  SelectObject(canvas.dc, GetStockObject(BLACK_PEN));
  EXPECT_TRUE(Rectangle(canvas.dc, INT_MIN, INT_MIN, INT_MAX, INT_MAX));
  EXPECT_EQ(canvas.Count(White), 36) << "the outline is far away; the inside is white";
}

TEST(GdiFillRect, BrushesAndSystemColours) {
  struct Case {
    HBRUSH brush;
    COLORREF color;
    const char* why;
  };
  HBRUSH blue = CreateSolidBrush(Blue);
  // clang-format off
  const Case cases[] = {
      {blue, Blue, "a solid brush"},
      {GetStockObject(BLACK_BRUSH), Black, "a stock brush"},
      {reinterpret_cast<HBRUSH>(COLOR_WINDOWTEXT + 1), Black, "a system colour index plus one"},
      {reinterpret_cast<HBRUSH>(SYS_COLOR_INDEX_FLAG | (COLOR_BTNFACE + 1)), RGB(192, 192, 192), "the CE form"},
      {GetSysColorBrush(COLOR_HIGHLIGHT), RGB(0, 0, 128), "a system colour brush"},
  };
  // clang-format on
  for (const Case& c : cases) {
    Canvas canvas(5, 5);
    SetROP2(canvas.dc, R2_NOP);  // FillRect copies whatever the mode
    const RECT r{1, 1, 4, 3};
    EXPECT_TRUE(FillRect(canvas.dc, &r, c.brush)) << c.why;
    EXPECT_EQ(canvas.Count(c.color), 6) << c.why;
    EXPECT_EQ(GetPixel(canvas.dc, 1, 1), c.color) << c.why;
    EXPECT_EQ(GetPixel(canvas.dc, 4, 3), White) << c.why;
  }
  DeleteObject(blue);
}

TEST(GdiFillRect, NothingToFillAndBadBrushes) {
  Canvas canvas(4, 4);
  const RECT backwards{3, 3, 1, 1};
  EXPECT_TRUE(FillRect(canvas.dc, &backwards, GetStockObject(BLACK_BRUSH)));
  const RECT all{0, 0, 4, 4};
  EXPECT_TRUE(FillRect(canvas.dc, &all, GetStockObject(NULL_BRUSH)));
  EXPECT_EQ(canvas.Count(White), 16);
  SetLastError(0);
  EXPECT_FALSE(FillRect(canvas.dc, &all, reinterpret_cast<HBRUSH>(0x5555)));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  EXPECT_FALSE(FillRect(canvas.dc, &all, GetStockObject(BLACK_PEN))) << "a pen is not a brush";
  EXPECT_FALSE(FillRect(canvas.dc, nullptr, GetStockObject(BLACK_BRUSH)));
  EXPECT_FALSE(FillRect(canvas.dc, &all, reinterpret_cast<HBRUSH>(COLOR_GRADIENTINACTIVECAPTION + 2)));
  const RECT huge{INT_MIN, INT_MIN, INT_MAX, INT_MAX};
  EXPECT_TRUE(FillRect(canvas.dc, &huge, GetStockObject(BLACK_BRUSH)));
  EXPECT_EQ(canvas.Count(Black), 16);
}

TEST(GdiPixels, SetPixelReturnsTheColourSet) {
  Canvas canvas(3, 3);
  EXPECT_EQ(SetPixel(canvas.dc, 1, 2, RGB(10, 20, 30)), RGB(10, 20, 30));
  EXPECT_EQ(GetPixel(canvas.dc, 1, 2), RGB(10, 20, 30));
  EXPECT_EQ(SetPixel(canvas.dc, 0, 0, 0xFF123456), 0x00123456u) << "the top byte is not a colour";
  EXPECT_EQ(SetPixel(canvas.dc, 3, 0, Black), CLR_INVALID) << "outside the surface";
  EXPECT_EQ(SetPixel(canvas.dc, -1, 0, Black), CLR_INVALID);
  EXPECT_EQ(GetPixel(canvas.dc, 0, 3), CLR_INVALID);
  EXPECT_EQ(SetPixel(nullptr, 0, 0, Black), CLR_INVALID);
  EXPECT_EQ(SetPixel(canvas.dc, INT_MAX, INT_MIN, Black), CLR_INVALID);
}

}  // namespace
