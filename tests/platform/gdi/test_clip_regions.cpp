// Rectangular clip regions and SaveDC/RestoreDC.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/gdi/device_context.h"
#include "platform/winapi.h"
#include "tests/platform/gdi/test_gdi_fixture.h"

namespace {

using gdi_test::Black;
using gdi_test::Blacken;
using gdi_test::Canvas;
using gdi_test::Red;
using gdi_test::Unclipped;
using gdi_test::White;
using Picture = std::vector<std::string>;

TEST(GdiClipRegion, IntersectSelectAndRemove) {
  Canvas canvas(5, 4);
  EXPECT_EQ(IntersectClipRect(canvas.dc, 1, 1, 3, 3), SIMPLEREGION);
  EXPECT_EQ(IntersectClipRect(canvas.dc, 2, 0, 9, 9), SIMPLEREGION) << "narrows the clip again";
  Blacken(canvas);
  EXPECT_EQ(Unclipped(canvas), (Picture{".....", "..#..", "..#..", "....."}));
  EXPECT_EQ(GetPixel(canvas.dc, 0, 0), CLR_INVALID) << "outside the clip";
  RECT box{};
  EXPECT_EQ(GetClipBox(canvas.dc, &box), SIMPLEREGION);
  EXPECT_EQ(box.left, 2);
  EXPECT_EQ(box.right, 3);
  EXPECT_EQ(box.bottom, 3);

  HRGN region = CreateRectRgn(4, 3, 0, 2);  // the corners are put in order
  RECT bounds{};
  EXPECT_EQ(GetRgnBox(region, &bounds), SIMPLEREGION);
  EXPECT_EQ(bounds.left, 0);
  EXPECT_EQ(bounds.top, 2);
  EXPECT_EQ(SelectClipRgn(canvas.dc, region), SIMPLEREGION) << "replaces the clip, not narrows it";
  EXPECT_TRUE(DeleteObject(region)) << "the DC keeps a copy";
  PatBlt(canvas.dc, 0, 0, 5, 4, WHITENESS);
  EXPECT_EQ(Unclipped(canvas), (Picture{".....", "..#..", ".....", "....."}));

  EXPECT_EQ(SelectClipRgn(canvas.dc, nullptr), SIMPLEREGION);
  Blacken(canvas);
  EXPECT_EQ(canvas.Count(Black), 20) << "no clip region: the whole bitmap";
  EXPECT_EQ(IntersectClipRect(canvas.dc, 1, 1, 1, 3), NULLREGION) << "nothing left";
  PatBlt(canvas.dc, 0, 0, 5, 4, WHITENESS);
  EXPECT_EQ(Unclipped(canvas), Picture(4, "#####")) << "nothing drawn";
  EXPECT_EQ(SelectClipRgn(canvas.dc, canvas.bitmap), RGN_ERROR) << "not a region";
  EXPECT_EQ(IntersectClipRect(nullptr, 0, 0, 1, 1), RGN_ERROR);
}

TEST(GdiClipRegion, SelectObjectOfARegionSelectsTheClip) {
  Canvas canvas(4, 1);
  HRGN region = CreateRectRgn(1, 0, 3, 1);
  EXPECT_EQ(SelectObject(canvas.dc, region), reinterpret_cast<HGDIOBJ>(SIMPLEREGION));
  Blacken(canvas);
  EXPECT_EQ(Unclipped(canvas), (Picture{".##."}));
  EXPECT_TRUE(SetRectRgn(region, 0, 0, 0, 0));
  RECT bounds{};
  EXPECT_EQ(GetRgnBox(region, &bounds), NULLREGION);
  DeleteObject(region);
}

// A window DC's region is in client units and stays inside the part of the
// screen the window system lets it draw on.
TEST(GdiClipRegion, WindowDcRegionsAreClientUnitsWithinTheSystemClip) {
  HDC dc = CreateWindowDC(POINT{10, 20}, RECT{10, 20, 30, 40});
  HRGN region = CreateRectRgn(5, 5, 40, 40);
  EXPECT_EQ(SelectClipRgn(dc, region), SIMPLEREGION);
  RECT box{};
  GetClipBox(dc, &box);
  EXPECT_EQ(box.left, 5);
  EXPECT_EQ(box.top, 5);
  EXPECT_EQ(box.right, 20) << "the system clip ends at client x 20";
  EXPECT_EQ(box.bottom, 20);
  DeleteObject(region);
  DestroyWindowDC(dc);
}

TEST(GdiSaveDc, RestoresObjectsAttributesAndClip) {
  Canvas canvas(4, 1);
  HBRUSH red = CreateSolidBrush(Red);
  EXPECT_EQ(SaveDC(canvas.dc), 1);
  SelectObject(canvas.dc, red);
  SetTextColor(canvas.dc, Red);
  IntersectClipRect(canvas.dc, 0, 0, 1, 1);
  EXPECT_EQ(SaveDC(canvas.dc), 2);
  SelectObject(canvas.dc, GetStockObject(BLACK_BRUSH));
  EXPECT_FALSE(DeleteObject(red)) << "a saved state still holds it";
  EXPECT_TRUE(RestoreDC(canvas.dc, -1));
  PatBlt(canvas.dc, 0, 0, 4, 1, PATCOPY);
  EXPECT_EQ(Unclipped(canvas), (Picture{"r..."})) << "the red brush and the clip of state 2";
  EXPECT_TRUE(RestoreDC(canvas.dc, 1));
  EXPECT_EQ(GetTextColor(canvas.dc), Black);
  PatBlt(canvas.dc, 0, 0, 4, 1, PATCOPY);
  EXPECT_EQ(canvas.Picture(), (Picture{"...."})) << "the white brush and no clip of state 1";
  EXPECT_TRUE(DeleteObject(red)) << "no state holds it any more";
  EXPECT_FALSE(RestoreDC(canvas.dc, 1)) << "state 1 is gone";
  EXPECT_FALSE(RestoreDC(canvas.dc, -1));
  EXPECT_EQ(SaveDC(canvas.dc), 1);
  EXPECT_EQ(SaveDC(canvas.dc), 2);
  EXPECT_TRUE(RestoreDC(canvas.dc, 1)) << "drops state 2 with it";
  EXPECT_FALSE(RestoreDC(canvas.dc, 2));
  EXPECT_EQ(SaveDC(nullptr), 0);
}

TEST(GdiSaveDc, DeletingTheDcReleasesSavedObjects) {
  HDC dc = CreateCompatibleDC(nullptr);
  HBRUSH red = CreateSolidBrush(Red);
  SelectObject(dc, red);
  SaveDC(dc);
  SelectObject(dc, GetStockObject(WHITE_BRUSH));
  EXPECT_FALSE(DeleteObject(red));
  DeleteDC(dc);
  EXPECT_TRUE(DeleteObject(red));
  EXPECT_EQ(GetBkColor(nullptr), CLR_INVALID);
  EXPECT_EQ(GetBkMode(nullptr), 0);
  (void)White;
}

}  // namespace
