#include <climits>

#include <gtest/gtest.h>

#include "platform/winapi.h"

namespace {

bool Same(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

struct MoveCase {
  RECT start;
  int dx, dy;
  RECT offset;    // after OffsetRect
  RECT inflated;  // after InflateRect
  const char* why;
};

// clang-format off
const MoveCase Moves[] = {
    {{10, 20, 30, 40}, 5, -3, {15, 17, 35, 37}, {5, 23, 35, 37}, "both directions"},
    {{0, 0, 0, 0}, 0, 0, {0, 0, 0, 0}, {0, 0, 0, 0}, "no movement"},
    {{10, 10, 20, 20}, -6, -6, {4, 4, 14, 14}, {16, 16, 14, 14}, "shrinking past empty leaves left > right"},
    {{INT_MAX, 0, INT_MAX, 0}, 1, 0, {INT_MIN, 0, INT_MIN, 0}, {INT_MAX - 1, 0, INT_MIN, 0},
     "coordinates wrap instead of overflowing"},
};
// clang-format on

TEST(Rectangles, OffsetAndInflateMoveTheEdges) {
  for (const MoveCase& row : Moves) {
    SCOPED_TRACE(row.why);
    RECT r = row.start;
    EXPECT_EQ(OffsetRect(&r, row.dx, row.dy), TRUE);
    EXPECT_TRUE(Same(r, row.offset)) << r.left << "," << r.top << "," << r.right << "," << r.bottom;
    r = row.start;
    EXPECT_EQ(InflateRect(&r, row.dx, row.dy), TRUE);
    EXPECT_TRUE(Same(r, row.inflated)) << r.left << "," << r.top << "," << r.right << "," << r.bottom;
  }
}

TEST(Rectangles, SetRectStoresTheFourEdgesAsGiven) {
  RECT r{1, 2, 3, 4};
  EXPECT_EQ(SetRect(&r, 50, -60, 10, 20), TRUE);  // not normalised
  EXPECT_TRUE(Same(r, RECT{50, -60, 10, 20}));
}

struct PointCase {
  POINT point;
  BOOL inside;
  const char* why;
};

// clang-format off
const PointCase Points[] = {
    {{10, 20}, TRUE, "top-left corner is inside"},
    {{29, 39}, TRUE, "last pixel before right and bottom"},
    {{30, 25}, FALSE, "right edge is outside"},
    {{15, 40}, FALSE, "bottom edge is outside"},
    {{9, 25}, FALSE, "left of the rectangle"},
    {{15, 19}, FALSE, "above the rectangle"},
};
// clang-format on

TEST(Rectangles, PtInRectIncludesLeftAndTopButNotRightAndBottom) {
  const RECT r{10, 20, 30, 40};
  for (const PointCase& row : Points) {
    SCOPED_TRACE(row.why);
    EXPECT_EQ(PtInRect(&r, row.point), row.inside);
  }
  const RECT empty{10, 10, 10, 10};
  EXPECT_EQ(PtInRect(&empty, POINT{10, 10}), FALSE);
}

TEST(Rectangles, NullRectangleFailsEveryCall) {
  EXPECT_EQ(SetRect(nullptr, 1, 2, 3, 4), FALSE);
  EXPECT_EQ(OffsetRect(nullptr, 1, 1), FALSE);
  EXPECT_EQ(InflateRect(nullptr, 1, 1), FALSE);
  EXPECT_EQ(PtInRect(nullptr, POINT{0, 0}), FALSE);
}

}  // namespace
