#include <climits>
#include <set>
#include <string>
#include <utility>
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
using Pixels = std::set<std::pair<int, int>>;

// The textbook incremental loop, written independently of the platform's
// closed form: step the major axis, move the minor one when the error is
// past half a pixel.
Pixels ReferenceLine(int x0, int y0, int x1, int y1) {
  Pixels pixels;
  const int dx = x1 > x0 ? x1 - x0 : x0 - x1;
  const int dy = y1 > y0 ? y1 - y0 : y0 - y1;
  const int sx = x1 >= x0 ? 1 : -1;
  const int sy = y1 >= y0 ? 1 : -1;
  int x = x0;
  int y = y0;
  if (dx >= dy) {
    int d = 2 * dy - dx;
    for (int i = 0; i < dx; ++i, x += sx) {
      pixels.insert({x, y});
      if (d > 0) y += sy, d -= 2 * dx;
      d += 2 * dy;
    }
  } else {
    int d = 2 * dx - dy;
    for (int i = 0; i < dy; ++i, y += sy) {
      pixels.insert({x, y});
      if (d > 0) x += sx, d -= 2 * dy;
      d += 2 * dx;
    }
  }
  return pixels;
}

Pixels Drawn(const Canvas& canvas, COLORREF color = Black) {
  Pixels pixels;
  for (int y = 0; y < canvas.height; ++y) {
    for (int x = 0; x < canvas.width; ++x) {
      if (GetPixel(canvas.dc, x, y) == color) pixels.insert({x, y});
    }
  }
  return pixels;
}

void Line(HDC dc, int x0, int y0, int x1, int y1) {
  MoveToEx(dc, x0, y0, nullptr);
  LineTo(dc, x1, y1);
}

TEST(GdiLines, PixelsOfTypicalLines) {
  struct Case {
    POINT from, to;
    std::vector<std::string> picture;
    const char* why;
  };
  // clang-format off
  const Case cases[] = {
      {{1, 1}, {5, 1}, {"......", ".####.", "......", "......", "......", "......"}, "horizontal, end excluded"},
      {{4, 5}, {4, 0}, {"......", "....#.", "....#.", "....#.", "....#.", "....#."}, "vertical upwards"},
      {{0, 0}, {5, 5}, {"#.....", ".#....", "..#...", "...#..", "....#.", "......"}, "diagonal"},
      {{0, 0}, {2, 5}, {"#.....", "#.....", ".#....", ".#....", "..#...", "......"}, "steep"},
      {{0, 0}, {4, 2}, {"##....", "..##..", "......", "......", "......", "......"}, "a tie stays on the start's side"},
      {{4, 2}, {0, 0}, {"......", ".##...", "...##.", "......", "......", "......"}, "the same tie drawn backwards"},
      {{3, 3}, {3, 3}, {"......", "......", "......", "......", "......", "......"}, "zero length draws nothing"},
  };
  // clang-format on
  for (const Case& c : cases) {
    Canvas canvas(6, 6);
    Line(canvas.dc, c.from.x, c.from.y, c.to.x, c.to.y);
    EXPECT_EQ(canvas.Picture(), c.picture) << c.why;
  }
}

TEST(GdiLines, EveryOctantMatchesTheIncrementalLoop) {
  // Every end point on the border of a 17x17 square around the centre
  // covers all eight octants and the axes and diagonals between them.
  constexpr int Centre = 8;
  for (int i = 0; i <= 16; ++i) {
    const POINT ends[] = {{i, 0}, {i, 16}, {0, i}, {16, i}};
    for (const POINT& end : ends) {
      Canvas canvas(17, 17);
      Line(canvas.dc, Centre, Centre, end.x, end.y);
      EXPECT_EQ(Drawn(canvas), ReferenceLine(Centre, Centre, end.x, end.y)) << "to " << end.x << "," << end.y;
      EXPECT_EQ(GetPixel(canvas.dc, end.x, end.y), White) << "the end point is never drawn";
    }
  }
}

TEST(GdiLines, LinesStartingFarOffTheSurfaceKeepTheirPixels) {
  // The visible part of a long line is the part of the whole line, not a
  // line started afresh at the edge.
  // clang-format off
  const POINT cases[][2] = {
      {{-3000, -1000}, {40, 12}},
      {{25, -5000}, {3, 900}},
      {{-700, 31}, {900, -2}},
  };
  // clang-format on
  for (const auto& c : cases) {
    Canvas canvas(20, 20);
    Line(canvas.dc, c[0].x, c[0].y, c[1].x, c[1].y);
    Pixels expected;
    for (const auto& p : ReferenceLine(c[0].x, c[0].y, c[1].x, c[1].y)) {
      if (p.first >= 0 && p.first < 20 && p.second >= 0 && p.second < 20) expected.insert(p);
    }
    EXPECT_FALSE(expected.empty());
    EXPECT_EQ(Drawn(canvas), expected) << c[0].x << "," << c[0].y << " to " << c[1].x << "," << c[1].y;
  }
}

TEST(GdiLines, ExtremeCoordinatesAreSafe) {
  Canvas canvas(8, 8);
  Line(canvas.dc, INT_MIN, 3, INT_MAX, 3);
  EXPECT_EQ(canvas.Picture()[3], "########");
  // Both ends are clamped alike, so the line stays the diagonal.
  Line(canvas.dc, INT_MIN, INT_MIN, INT_MAX, INT_MAX);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(GetPixel(canvas.dc, i, i), Black) << i;
  Line(canvas.dc, INT_MAX, INT_MIN, INT_MAX, INT_MAX);  // wholly off the surface
  EXPECT_EQ(canvas.Count(Black), 8 + 7);
}

TEST(GdiLines, CurrentPositionFollowsTheLines) {
  Canvas canvas(6, 6);
  POINT previous{-1, -1};
  EXPECT_TRUE(MoveToEx(canvas.dc, 1, 1, &previous));
  EXPECT_EQ(previous.x, 0);
  EXPECT_EQ(previous.y, 0);
  EXPECT_TRUE(LineTo(canvas.dc, 4, 1));
  EXPECT_TRUE(LineTo(canvas.dc, 4, 4));
  EXPECT_TRUE(MoveToEx(canvas.dc, 0, 5, &previous));
  EXPECT_EQ(previous.x, 4);
  EXPECT_EQ(previous.y, 4);
  EXPECT_EQ(canvas.Picture(), (std::vector<std::string>{"......", ".####.", "....#.", "....#.", "......", "......"}));
}

TEST(GdiLines, BinaryRasterOperationsOfThePen) {
  // Pen red on a blue pixel: each mode's result, channel by channel.
  const uint32_t p = 0x0000FF;  // RGB(255, 0, 0) as a COLORREF
  const uint32_t d = 0xFF0000;  // RGB(0, 0, 255)
  const uint32_t m = 0xFFFFFF;
  struct Case {
    int mode;
    uint32_t result;
  };
  // clang-format off
  const Case cases[] = {
      {R2_BLACK, 0},
      {R2_NOTMERGEPEN, ~(p | d) & m},
      {R2_MASKNOTPEN, ~p & d & m},
      {R2_NOTCOPYPEN, ~p & m},
      {R2_MASKPENNOT, p & ~d & m},
      {R2_NOT, ~d & m},
      {R2_XORPEN, (p ^ d) & m},
      {R2_NOTMASKPEN, ~(p & d) & m},
      {R2_MASKPEN, p & d},
      {R2_NOTXORPEN, ~(p ^ d) & m},
      {R2_NOP, d},
      {R2_MERGENOTPEN, (~p | d) & m},
      {R2_COPYPEN, p},
      {R2_MERGEPENNOT, (p | ~d) & m},
      {R2_MERGEPEN, p | d},
      {R2_WHITE, m},
  };
  // clang-format on
  for (const Case& c : cases) {
    Canvas canvas(3, 1);
    HBRUSH blue = CreateSolidBrush(Blue);
    const RECT all{0, 0, 3, 1};
    FillRect(canvas.dc, &all, blue);
    HPEN red = CreatePen(PS_SOLID, 1, Red);
    HGDIOBJ old = SelectObject(canvas.dc, red);
    EXPECT_EQ(SetROP2(canvas.dc, c.mode), R2_COPYPEN);
    Line(canvas.dc, 1, 0, 2, 0);
    EXPECT_EQ(GetPixel(canvas.dc, 1, 0), c.result) << "mode " << c.mode;
    EXPECT_EQ(GetPixel(canvas.dc, 0, 0), Blue) << "mode " << c.mode;
    SelectObject(canvas.dc, old);
    DeleteObject(red);
    DeleteObject(blue);
  }
}

TEST(GdiLines, DashedPenAndItsGaps) {
  Canvas canvas(30, 2);
  HPEN dash = CreatePen(PS_DASH, 1, Black);
  SelectObject(canvas.dc, dash);
  SetBkColor(canvas.dc, Red);
  SetBkMode(canvas.dc, TRANSPARENT);
  Line(canvas.dc, 0, 0, 30, 0);
  SetBkMode(canvas.dc, OPAQUE);
  Line(canvas.dc, 0, 1, 30, 1);
  const std::string dashes(18, '#');
  EXPECT_EQ(canvas.Picture()[0], dashes + "......" + "######") << "transparent gaps stay";
  EXPECT_EQ(canvas.Picture()[1], dashes + "rrrrrr" + "######") << "opaque gaps take the background";
  SelectObject(canvas.dc, GetStockObject(BLACK_PEN));
  DeleteObject(dash);
}

TEST(GdiLines, NullPenDrawsNothingAndWidePensAreWide) {
  Canvas canvas(10, 9);
  SelectObject(canvas.dc, GetStockObject(NULL_PEN));
  Line(canvas.dc, 0, 0, 9, 8);
  EXPECT_EQ(canvas.Count(Black), 0);
  HPEN wide = CreatePen(PS_SOLID, 3, Black);
  SelectObject(canvas.dc, wide);
  Line(canvas.dc, 2, 4, 8, 4);
  // Three pixels across; the round ends reach half the width past both
  // points, the last one included.
  EXPECT_EQ(canvas.Picture(), (std::vector<std::string>{
                                  "..........",
                                  "..........",
                                  "..........",
                                  ".#########",
                                  ".#########",
                                  ".#########",
                                  "..........",
                                  "..........",
                                  "..........",
                              }));
  SelectObject(canvas.dc, GetStockObject(BLACK_PEN));
  DeleteObject(wide);
}

TEST(GdiLines, WidePenWithXorTouchesEachPixelOnce) {
  // A closed wide outline overlaps itself at the corners; XOR applied twice
  // there would leave white holes.
  Canvas canvas(12, 12);
  HPEN wide = CreatePen(PS_SOLID, 3, White);
  SelectObject(canvas.dc, wide);
  SelectObject(canvas.dc, GetStockObject(NULL_BRUSH));
  SetROP2(canvas.dc, R2_XORPEN);
  const POINT square[] = {{3, 3}, {8, 3}, {8, 8}, {3, 8}};
  Polygon(canvas.dc, square, 4);
  for (int y = 2; y <= 4; ++y) {
    for (int x = 2; x <= 9; ++x) EXPECT_EQ(GetPixel(canvas.dc, x, y), Black) << x << "," << y;
  }
  EXPECT_EQ(GetPixel(canvas.dc, 5, 6), White) << "the inside is untouched";
  SelectObject(canvas.dc, GetStockObject(BLACK_PEN));
  DeleteObject(wide);
}

}  // namespace
