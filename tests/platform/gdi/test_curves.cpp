// Ellipses, rounded rectangles, arcs, pies, chords, polylines and the focus
// rectangle at their exact pixels. A pixel is in an ellipse when its centre
// is: in doubled coordinates from the box's centre, X^2/W^2 + Y^2/H^2 <= 1.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/winapi.h"
#include "tests/platform/gdi/test_gdi_fixture.h"

namespace {

using gdi_test::Black;
using gdi_test::Canvas;
using gdi_test::Red;
using gdi_test::White;
using Picture = std::vector<std::string>;

// A red brush and a black pen of `width` (0 for no pen).
void UseTools(Canvas& canvas, int penWidth, bool brush = true) {
  SelectObject(canvas.dc, brush ? CreateSolidBrush(Red) : GetStockObject(NULL_BRUSH));
  SelectObject(canvas.dc, penWidth == 0 ? GetStockObject(NULL_PEN) : CreatePen(PS_SOLID, penWidth, Black));
}

TEST(GdiEllipse, PenRingAndBrushInside) {
  struct Case {
    RECT box;
    int pen;
    Picture picture;
    const char* why;
  };
  // clang-format off
  const Case cases[] = {
      {{0, 0, 7, 7}, 1,
       {"..###..", ".#rrr#.", "#rrrrr#", "#rrrrr#", "#rrrrr#", ".#rrr#.", "..###.."},
       "7x7: X^2 + Y^2 <= 49 on the odd doubled offsets; the inner 5x5 is red"},
      {{0, 0, 6, 6}, 0,
       {".rrr...", "rrrrr..", "rrrrr..", "rrrrr..", ".rrr...", ".......", "......."},
       "no pen: the 5x5 ellipse, one smaller as Rectangle's fill"},
      {{7, 7, 0, 0}, 1,
       {"..###..", ".#rrr#.", "#rrrrr#", "#rrrrr#", "#rrrrr#", ".#rrr#.", "..###.."},
       "corners given the other way round"},
      {{0, 0, 7, 3}, 1,
       {".#####.", "#rrrrr#", ".#####.", ".......", ".......", ".......", "......."},
       "flat: one row inside, as a rectangle three high has"},
  };
  // clang-format on
  for (const Case& c : cases) {
    Canvas canvas(7, 7);
    UseTools(canvas, c.pen);
    EXPECT_TRUE(Ellipse(canvas.dc, c.box.left, c.box.top, c.box.right, c.box.bottom));
    EXPECT_EQ(canvas.Picture(), c.picture) << c.why;
  }
}

TEST(GdiRoundRect, QuarterEllipseCornersJoinedByStraightEdges) {
  Canvas canvas(8, 6);
  UseTools(canvas, 1);
  // Corners of the 4x4 ellipse: its top row holds columns 1 and 2 only.
  EXPECT_TRUE(RoundRect(canvas.dc, 0, 0, 8, 6, 4, 4));
  EXPECT_EQ(canvas.Picture(),
            (Picture{".######.", "#rrrrrr#", "#rrrrrr#", "#rrrrrr#", "#rrrrrr#", ".######."}));
  Canvas square(8, 6);
  UseTools(square, 1);
  EXPECT_TRUE(RoundRect(square.dc, 0, 0, 8, 6, 0, 0));
  EXPECT_EQ(square.Count(Black), 2 * 8 + 2 * 4) << "no corners: a rectangle";
}

// The box 0,0,7,7 from the ray through (7, 3), just above east, round to
// the one through (3, 0), just left of north: the upper right quarter.
TEST(GdiArc, OutlinePixelsWithinTheSweep) {
  Canvas canvas(7, 7);
  UseTools(canvas, 1);
  EXPECT_TRUE(Arc(canvas.dc, 0, 0, 7, 7, 7, 3, 3, 0));
  EXPECT_EQ(canvas.Picture(),
            (Picture{"...##..", ".....#.", "......#", ".......", ".......", ".......", "......."}));
  Canvas whole(7, 7);
  UseTools(whole, 1);
  EXPECT_TRUE(Arc(whole.dc, 0, 0, 7, 7, 7, 3, 7, 3)) << "the same ray twice";
  EXPECT_EQ(whole.Count(Black), 16) << "the whole ring, and no fill";
  Canvas back(7, 7);
  UseTools(back, 1);
  EXPECT_TRUE(Arc(back.dc, 0, 0, 7, 7, 3, 0, 7, 3)) << "the other way round: the other three quarters";
  EXPECT_EQ(back.Count(Black), 16 - 4) << "no ring pixel lies on either ray";
}

TEST(GdiPie, WedgeFilledWithBothRadii) {
  Canvas canvas(7, 7);
  UseTools(canvas, 1);
  EXPECT_TRUE(Pie(canvas.dc, 0, 0, 7, 7, 7, 3, 3, 0));
  // The radii run from the ends' pixels (6, 3) and (3, 0) to the centre's (3, 3).
  EXPECT_EQ(canvas.Picture(),
            (Picture{"...##..", "...#r#.", "...#rr#", "...####", ".......", ".......", "......."}));
}

TEST(GdiChord, LineBetweenTheEnds) {
  Canvas canvas(7, 7);
  UseTools(canvas, 1);
  EXPECT_TRUE(Chord(canvas.dc, 0, 0, 7, 7, 7, 3, 3, 0));
  EXPECT_EQ(canvas.Picture(),
            (Picture{"...##..", "....##.", ".....##", "......#", ".......", ".......", "......."}))
      << "the segment this chord cuts off holds no inner pixel";
  Canvas half(7, 7);
  UseTools(half, 1);
  EXPECT_TRUE(Chord(half.dc, 0, 0, 7, 7, 7, 4, 0, 4)) << "from just below east to just below west";
  for (int y = 0; y < 3; ++y) EXPECT_NE(GetPixel(half.dc, 3, y), White) << "the upper half, row " << y;
  for (int y = 5; y < 7; ++y) EXPECT_EQ(GetPixel(half.dc, 3, y), White) << "below the chord, row " << y;
}

TEST(GdiCurves, RasterModesBadHandlesAndFarBoxes) {
  Canvas canvas(7, 7);
  SelectObject(canvas.dc, GetStockObject(WHITE_BRUSH));
  SelectObject(canvas.dc, GetStockObject(WHITE_PEN));
  SetROP2(canvas.dc, R2_XORPEN);
  Ellipse(canvas.dc, 0, 0, 7, 7);
  EXPECT_EQ(canvas.Count(Black), 37) << "ring and inside each inverted once";
  Ellipse(canvas.dc, 0, 0, 7, 7);
  EXPECT_EQ(canvas.Count(White), 49);
  EXPECT_FALSE(Ellipse(nullptr, 0, 0, 5, 5));
  EXPECT_FALSE(Pie(nullptr, 0, 0, 5, 5, 0, 0, 1, 1));
  SetROP2(canvas.dc, R2_COPYPEN);
  SelectObject(canvas.dc, GetStockObject(BLACK_BRUSH));
  EXPECT_TRUE(Ellipse(canvas.dc, -(1 << 30), -(1 << 30), 1 << 30, 1 << 30));
  EXPECT_EQ(canvas.Count(Black), 49) << "the middle of a huge ellipse covers the canvas";
  EXPECT_TRUE(Arc(canvas.dc, -(1 << 30), -(1 << 30), 1 << 30, 1 << 30, 0, 0, 0, 0));
}

TEST(GdiPolyline, OpenPathWithoutItsLastPoint) {
  Canvas canvas(6, 4);
  const POINT points[] = {{0, 0}, {5, 0}, {5, 3}};
  MoveToEx(canvas.dc, 2, 2, nullptr);
  EXPECT_TRUE(Polyline(canvas.dc, points, 3));
  EXPECT_EQ(canvas.Picture(), (Picture{"######", ".....#", ".....#", "......"}));
  POINT now{};
  MoveToEx(canvas.dc, 0, 0, &now);
  EXPECT_EQ(now.x, 2) << "the current position stays";
  EXPECT_FALSE(Polyline(canvas.dc, points, 1));
  EXPECT_FALSE(Polyline(canvas.dc, nullptr, 3));
}

TEST(GdiFocusRect, EveryOtherBorderPixelInvertedAndBackAgain) {
  Canvas canvas(6, 4);
  const RECT r{0, 0, 6, 4};
  EXPECT_TRUE(DrawFocusRect(canvas.dc, &r));
  EXPECT_EQ(canvas.Picture(), (Picture{"#.#.#.", ".....#", "#.....", ".#.#.#"}));
  EXPECT_TRUE(DrawFocusRect(canvas.dc, &r));
  EXPECT_EQ(canvas.Count(White), 24);
  EXPECT_FALSE(DrawFocusRect(canvas.dc, nullptr));
}

}  // namespace
