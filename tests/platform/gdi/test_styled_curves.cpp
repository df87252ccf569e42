// One-pixel pens with dashes on curves and polylines: the pattern runs
// along the path, counterclockwise round a curve from its start (the
// rightmost point of a closed one), and on across a polyline's corners.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/winapi.h"
#include "tests/platform/gdi/test_gdi_fixture.h"

namespace {

using gdi_test::Black;
using gdi_test::Canvas;
using gdi_test::Red;
using Picture = std::vector<std::string>;

// The 7x7 ellipse's ring, counterclockwise from the east: (6,3) (6,2)
// (5,1) (4,0) (3,0) (2,0) (1,1) (0,2) (0,3) (0,4) (1,5) (2,6) (3,6) (4,6)
// (5,5) (6,4). PS_DOT draws three, leaves three.
TEST(GdiStyledCurve, DotsRunRoundAnEllipseFromTheEast) {
  struct Case {
    int bkMode;
    Picture picture;
    const char* why;
  };
  // clang-format off
  const Case cases[] = {
      {OPAQUE, {"..rrr..", ".#...#.", "#.....#", "#.....#", "r.....r", ".r...#.", "..r##.."},
       "pixels 0-2, 6-8 and 12-14 drawn, the gaps in the background colour"},
      {TRANSPARENT, {".......", ".#...#.", "#.....#", "#.....#", ".......", ".....#.", "...##.."},
       "transparent gaps stay"},
  };
  // clang-format on
  for (const Case& c : cases) {
    Canvas canvas(7, 7);
    HPEN dot = CreatePen(PS_DOT, 1, Black);
    SelectObject(canvas.dc, dot);
    SelectObject(canvas.dc, GetStockObject(NULL_BRUSH));
    SetBkColor(canvas.dc, Red);
    SetBkMode(canvas.dc, c.bkMode);
    EXPECT_TRUE(Ellipse(canvas.dc, 0, 0, 7, 7));
    EXPECT_EQ(canvas.Picture(), c.picture) << c.why;
    SelectObject(canvas.dc, GetStockObject(BLACK_PEN));
    DeleteObject(dot);
  }
}

TEST(GdiStyledCurve, AnArcsDashesStartAtItsStart) {
  Canvas canvas(7, 7);
  HPEN dot = CreatePen(PS_DOT, 1, Black);
  SelectObject(canvas.dc, dot);
  SetBkColor(canvas.dc, Red);
  // From just above east to just past north: (6,2) (5,1) (4,0) (3,0).
  EXPECT_TRUE(Arc(canvas.dc, 0, 0, 7, 7, 7, 3, 3, 0));
  EXPECT_EQ(canvas.Picture(), (Picture{"...r#..", ".....#.", "......#", ".......", ".......", ".......", "......."}));
  SelectObject(canvas.dc, GetStockObject(BLACK_PEN));
  DeleteObject(dot);
}

// A square corner box of 6x6: its 20 ring pixels from (5,2) round to (5,3);
// PS_ALTERNATE takes every other one.
TEST(GdiStyledCurve, AlternatePenOnARoundRect) {
  Canvas canvas(6, 6);
  const LOGBRUSH black{BS_SOLID, Black, 0};
  HPEN alternate = ExtCreatePen(PS_COSMETIC | PS_ALTERNATE, 1, &black, 0, nullptr);
  ASSERT_NE(alternate, nullptr);
  SelectObject(canvas.dc, alternate);
  SetBkMode(canvas.dc, TRANSPARENT);
  EXPECT_TRUE(RoundRect(canvas.dc, 0, 0, 6, 6, 0, 0));
  EXPECT_EQ(canvas.Picture(), (Picture{".#.#.#", "#.....", ".....#", "#.....", ".....#", "#.#.#."}));
  SelectObject(canvas.dc, GetStockObject(BLACK_PEN));
  DeleteObject(alternate);
}

// PS_DASHDOT: 9 on, 6 off, 3 on, 6 off. Along (0,0)-(10,0)-(10,20) the
// pixels are numbered 0-9 on the row, then 10-29 down the column.
TEST(GdiStyledCurve, PolylineDashesGoOnAcrossTheCorner) {
  Canvas canvas(12, 21);
  HPEN dashDot = CreatePen(PS_DASHDOT, 1, Black);
  SelectObject(canvas.dc, dashDot);
  SetBkMode(canvas.dc, TRANSPARENT);
  const POINT corner[] = {{0, 0}, {10, 0}, {10, 20}};
  EXPECT_TRUE(Polyline(canvas.dc, corner, 3));
  const Picture picture = canvas.Picture();
  EXPECT_EQ(picture[0], "#########...");
  std::string column;
  for (int y = 0; y < 21; ++y) column += picture[y][10];
  EXPECT_EQ(column, ".....###......######.") << "pixels 15-17, then 24 onwards";
  SelectObject(canvas.dc, GetStockObject(BLACK_PEN));
  DeleteObject(dashDot);
}

// A pie's radii take up the arc's dashes where the arc left them.
TEST(GdiStyledCurve, PieRadiiGoOnFromTheArc) {
  Canvas dotted(7, 7), solid(7, 7);
  HPEN dot = CreatePen(PS_DOT, 1, Black);
  SelectObject(dotted.dc, dot);
  SetBkMode(dotted.dc, TRANSPARENT);
  SelectObject(dotted.dc, GetStockObject(NULL_BRUSH));
  SelectObject(solid.dc, GetStockObject(NULL_BRUSH));
  EXPECT_TRUE(Pie(dotted.dc, 0, 0, 7, 7, 7, 3, 3, 0));
  EXPECT_TRUE(Pie(solid.dc, 0, 0, 7, 7, 7, 3, 3, 0));
  // The arc's four pixels are 0-3, so the radii from (6,3) start at 4, a
  // gap, and their drawn pixels resume at 6.
  EXPECT_EQ(GetPixel(solid.dc, 6, 3), Black);
  EXPECT_EQ(GetPixel(dotted.dc, 6, 3), gdi_test::White) << "pixel 4 of the path";
  EXPECT_EQ(GetPixel(dotted.dc, 4, 3), Black) << "pixel 6";
  SelectObject(dotted.dc, GetStockObject(BLACK_PEN));
  DeleteObject(dot);
}

}  // namespace
