// Geometric pens wider than a pixel: end caps, joins, the miter limit, and
// the centred outline of a rectangle.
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

HPEN Geometric(DWORD style, DWORD width) {
  const LOGBRUSH black{BS_SOLID, Black, 0};
  return ExtCreatePen(PS_GEOMETRIC | PS_SOLID | style, width, &black, 0, nullptr);
}

struct PenCase {
  HPEN pen;
  Picture picture;
  const char* why;
};

void ExpectDrawn(int width, int height, const PenCase& c, void (*draw)(HDC)) {
  ASSERT_NE(c.pen, nullptr) << c.why;
  Canvas canvas(width, height);
  HGDIOBJ old = SelectObject(canvas.dc, c.pen);
  draw(canvas.dc);
  EXPECT_EQ(canvas.Picture(), c.picture) << c.why;
  SelectObject(canvas.dc, old);
  DeleteObject(c.pen);
}

// A line from (4, 4) to (8, 4), five pixels wide: the band covers rows 2 to
// 6 and columns 4 to 7 (the last point's column is a right edge); a round
// end is a disc of radius 2.5 around each point, a square one runs on by
// 2.5.
TEST(GdiWidePen, EndCaps) {
  // clang-format off
  const PenCase cases[] = {
      {CreatePen(PS_SOLID, 5, Black),
       {".............", ".............", "...#######...", "..#########..", "..#########..", "..#########..",
        "...#######...", ".............", "............."},
       "CreatePen's wide pens have round ends"},
      {Geometric(PS_ENDCAP_SQUARE, 5),
       {".............", ".............", "..#########..", "..#########..", "..#########..", "..#########..",
        "..#########..", ".............", "............."},
       "square ends run on by half the width"},
      {Geometric(PS_ENDCAP_FLAT, 5),
       {".............", ".............", "....####.....", "....####.....", "....####.....", "....####.....",
        "....####.....", ".............", "............."},
       "flat ends stop at the points"},
      {Geometric(PS_ENDCAP_FLAT, 4),
       {".............", ".............", "....####.....", "....####.....", "....####.....", "....####.....",
        ".............", ".............", "............."},
       "an even width has its extra row above"},
  };
  // clang-format on
  for (const PenCase& c : cases) {
    ExpectDrawn(13, 9, c, [](HDC dc) {
      MoveToEx(dc, 4, 4, nullptr);
      LineTo(dc, 8, 4);
    });
  }
}

// An L from (3, 10) up to (3, 3) and right to (10, 3), five wide with flat
// ends: the two bands leave the outer corner, columns 1-2 of rows 1-2, to
// the join.
TEST(GdiWidePen, Joins) {
  const std::string top = "...#######...", middle = ".#########...", leg = ".#####.......", none(13, '.');
  // clang-format off
  const PenCase cases[] = {
      {Geometric(PS_ENDCAP_FLAT | PS_JOIN_MITER, 5),
       {none, middle, middle, middle, middle, middle, leg, leg, leg, leg, none, none, none},
       "a miter fills the square corner"},
      {Geometric(PS_ENDCAP_FLAT | PS_JOIN_BEVEL, 5),
       {none, top, "..########...", middle, middle, middle, leg, leg, leg, leg, none, none, none},
       "a bevel cuts the corner from (0.5, 3) to (3, 0.5)"},
      {Geometric(PS_ENDCAP_FLAT | PS_JOIN_ROUND, 5),
       {none, "..########...", middle, middle, middle, middle, leg, leg, leg, leg, none, none, none},
       "a round join leaves the one pixel farther than 2.5 from the corner"},
  };
  // clang-format on
  for (const PenCase& c : cases) {
    ExpectDrawn(13, 13, c, [](HDC dc) {
      const POINT l[] = {{3, 10}, {3, 3}, {10, 3}};
      Polyline(dc, l, 3);
    });
  }
}

// A miter longer than ten times the width turns into a bevel.
TEST(GdiWidePen, MiterLimit) {
  struct Case {
    int tipX;
    bool pastTheTip;
    const char* why;
  };
  const Case cases[] = {
      {28, true, "about 20 degrees: a miter about 5.8 widths long"},
      {60, false, "about 9.5 degrees: longer than ten widths, bevelled"},
  };
  for (const Case& c : cases) {
    Canvas canvas(110, 11);
    HPEN pen = Geometric(PS_ENDCAP_FLAT | PS_JOIN_MITER, 5);
    SelectObject(canvas.dc, pen);
    const POINT spike[] = {{0, 10}, {c.tipX, 5}, {0, 0}};
    Polyline(canvas.dc, spike, 3);
    int farthest = 0;
    for (int y = 0; y < 11; ++y) {
      for (int x = 0; x < 110; ++x) {
        if (GetPixel(canvas.dc, x, y) == Black && x > farthest) farthest = x;
      }
    }
    if (c.pastTheTip) {
      EXPECT_GT(farthest, c.tipX + 10) << c.why;
    } else {
      EXPECT_LE(farthest, c.tipX + 3) << c.why;
    }
    SelectObject(canvas.dc, GetStockObject(BLACK_PEN));
    DeleteObject(pen);
  }
}

// Rectangle (3, 3, 12, 12) with a pen five wide: the path runs through
// (3, 3) and (11, 11), the pen covers 2.5 either side, and the brush fills
// columns and rows 6 to 8.
TEST(GdiWidePen, RectangleOutlineIsCentredWithThePensJoins) {
  const std::string none(15, '.'), full = ".#############.", rounded = "..###########..", inside = ".#####rrr#####.";
  // clang-format off
  const PenCase cases[] = {
      {CreatePen(PS_SOLID, 5, Black),
       {none, rounded, full, full, full, full, inside, inside, inside, full, full, full, full, rounded, none},
       "round joins take the outermost corner pixels"},
      {Geometric(PS_JOIN_MITER, 5),
       {none, full, full, full, full, full, inside, inside, inside, full, full, full, full, full, none},
       "mitred corners are square"},
      {CreatePen(PS_INSIDEFRAME, 5, Black),
       {none, none, none, "...#########...", "...#########...", "...#########...", "...#########...",
        "...#########...", "...#########...", "...#########...", "...#########...", "...#########...",
        none, none, none},
       "an inside-frame pen stays in the box, leaving nothing for the brush"},
  };
  // clang-format on
  for (const PenCase& c : cases) {
    ExpectDrawn(15, 15, c, [](HDC dc) {
      HBRUSH red = CreateSolidBrush(Red);
      HGDIOBJ old = SelectObject(dc, red);
      Rectangle(dc, 3, 3, 12, 12);
      SelectObject(dc, old);
      DeleteObject(red);
    });
  }
}

// An ellipse's wide outline lies across its path as the rectangle's does.
TEST(GdiWidePen, EllipseOutlineIsCentred) {
  Canvas centred(15, 15), inside(15, 15);
  HPEN solid = CreatePen(PS_SOLID, 3, Black);
  HPEN frame = CreatePen(PS_INSIDEFRAME, 3, Black);
  SelectObject(centred.dc, solid);
  SelectObject(inside.dc, frame);
  Ellipse(centred.dc, 3, 3, 12, 12);
  Ellipse(inside.dc, 3, 3, 12, 12);
  EXPECT_EQ(centred.Picture()[7], "..###.....###..") << "one pixel of the pen outside the box on both sides";
  EXPECT_EQ(inside.Picture()[7], "...###...###...");
  EXPECT_EQ(GetPixel(centred.dc, 7, 2), Black) << "above the box";
  EXPECT_EQ(GetPixel(inside.dc, 7, 2), gdi_test::White);
  SelectObject(centred.dc, GetStockObject(BLACK_PEN));
  SelectObject(inside.dc, GetStockObject(BLACK_PEN));
  DeleteObject(solid);
  DeleteObject(frame);
}

// A quarter arc from the east (22, 12) to the north (12, 2) of the box
// (2, 2, 23, 23), five wide: a round cap reaches below the east end, past
// the sweep, a square one runs on downwards by half the width, a flat one
// stops at the sweep. With XOR each pixel is met once, cap and ring alike.
TEST(GdiWidePen, ArcEndsTakeThePensCaps) {
  struct Case {
    DWORD cap;
    COLORREF belowTheEnd;   // (22, 14): two below the east end
    COLORREF squareCorner;  // (24, 14): only a square cap's corner
    const char* why;
  };
  const Case cases[] = {
      {PS_ENDCAP_ROUND, Black, gdi_test::White, "round: within 2.5 of the end"},
      {PS_ENDCAP_SQUARE, Black, Black, "square: the whole half-width box"},
      {PS_ENDCAP_FLAT, gdi_test::White, gdi_test::White, "flat: nothing past the sweep"},
  };
  for (const Case& c : cases) {
    Canvas copied(26, 26), xored(26, 26);
    HPEN pen = Geometric(c.cap, 5);
    const LOGBRUSH white{BS_SOLID, gdi_test::White, 0};
    HPEN whitePen = ExtCreatePen(PS_GEOMETRIC | PS_SOLID | c.cap, 5, &white, 0, nullptr);
    SelectObject(copied.dc, pen);
    SelectObject(xored.dc, whitePen);
    SetROP2(xored.dc, R2_XORPEN);
    EXPECT_TRUE(Arc(copied.dc, 2, 2, 23, 23, 23, 12, 12, 2));
    EXPECT_TRUE(Arc(xored.dc, 2, 2, 23, 23, 23, 12, 12, 2));
    EXPECT_EQ(GetPixel(copied.dc, 22, 14), c.belowTheEnd) << c.why;
    EXPECT_EQ(GetPixel(copied.dc, 24, 14), c.squareCorner) << c.why;
    EXPECT_EQ(GetPixel(copied.dc, 12, 14), gdi_test::White) << c.why << ": the arc's inside";
    EXPECT_EQ(xored.Count(Black), copied.Count(Black)) << c.why;
    SelectObject(copied.dc, GetStockObject(BLACK_PEN));
    SelectObject(xored.dc, GetStockObject(BLACK_PEN));
    DeleteObject(pen);
    DeleteObject(whitePen);
  }
}

// A geometric user style measures its dashes and gaps in logical units
// along the path; each dash takes the pen's caps, and a dash of no length
// is its caps alone. From (2, 4) to (22, 4), three wide.
TEST(GdiWidePen, UserStyleDashesWithTheirCaps) {
  struct Case {
    DWORD cap;
    std::vector<DWORD> style;
    std::string row;  // rows 3 to 5; the rest stay white
    const char* why;
  };
  const Case cases[] = {
      {PS_ENDCAP_FLAT,
       {4, 2},
       "..####..####..####..##..",
       "dashes of 4 from x 2, 8, 14 and 20, the last cut at the end"},
      {PS_ENDCAP_ROUND, {0, 6}, ".###...###...###...###..", "dots every 6 pixels: discs of radius 1.5"},
  };
  for (const Case& c : cases) {
    const LOGBRUSH black{BS_SOLID, Black, 0};
    HPEN pen = ExtCreatePen(PS_GEOMETRIC | PS_USERSTYLE | c.cap, 3, &black, static_cast<DWORD>(c.style.size()),
                            c.style.data());
    ASSERT_NE(pen, nullptr) << c.why;
    Canvas canvas(24, 9);
    SelectObject(canvas.dc, pen);
    MoveToEx(canvas.dc, 2, 4, nullptr);
    LineTo(canvas.dc, 22, 4);
    const Picture picture = canvas.Picture();
    for (int y = 0; y < 9; ++y) {
      EXPECT_EQ(picture[y], y >= 3 && y <= 5 ? c.row : std::string(24, '.')) << c.why << ", row " << y;
    }
    SelectObject(canvas.dc, GetStockObject(BLACK_PEN));
    DeleteObject(pen);
  }
}

// The style runs on round a corner: a dash of 5 along the top, a gap of 3
// that ends on the corner, the next dash straight down from it, a gap, and
// the last dash cut at the end: 2 of its 5.
TEST(GdiWidePen, UserStyleRunsOnAcrossCorners) {
  const LOGBRUSH black{BS_SOLID, Black, 0};
  const DWORD style[] = {5, 3};
  HPEN pen = ExtCreatePen(PS_GEOMETRIC | PS_USERSTYLE | PS_ENDCAP_FLAT, 3, &black, 2, style);
  ASSERT_NE(pen, nullptr);
  Canvas canvas(14, 16);
  SelectObject(canvas.dc, pen);
  const POINT corner[] = {{2, 2}, {10, 2}, {10, 12}};
  EXPECT_TRUE(Polyline(canvas.dc, corner, 3));
  const Picture picture = canvas.Picture();
  EXPECT_EQ(picture[2], "..#####..###..") << "the first dash, x 2 to 6, and the top of the second, three wide";
  std::string column;
  for (int y = 0; y < 16; ++y) column += picture[y][10];
  EXPECT_EQ(column, "..#####...##....") << "the second dash, y 2 to 6, and the third, y 10 and 11";
  SelectObject(canvas.dc, GetStockObject(BLACK_PEN));
  DeleteObject(pen);
}

}  // namespace
