// RedrawWindow, InvalidateRgn and ValidateRgn: which windows get which
// update areas, and what is painted before RedrawWindow returns.
#include <vector>

#include <gtest/gtest.h>

#include "platform/winapi.h"
#include "tests/platform/user/test_windows_fixture.h"

namespace {

using namespace windows_test;

struct Painted {
  HWND window;
  RECT area;
};

RECT UpdateOf(HWND window) {
  RECT area{-1, -1, -1, -1};
  GetUpdateRect(window, &area, FALSE);
  return area;
}

bool Same(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

class Redraw : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterRecordingClass(u"Redraw");
    parent = CreateTopLevel(u"Redraw", WS_VISIBLE, RECT{0, 0, 100, 100});
    child =
        CreateWindowExW(0, u"Redraw", u"", WS_CHILD | WS_VISIBLE, 50, 50, 40, 40, parent, nullptr, nullptr, nullptr);
    PumpWaiting();
    CurrentHandler() = [this](HWND window, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
      if (message != WM_PAINT) return std::nullopt;
      PAINTSTRUCT paint;
      BeginPaint(window, &paint);
      painted.push_back({window, paint.rcPaint});
      EndPaint(window, &paint);
      return 0;
    };
  }
  RunEnvironment env;
  HWND parent = nullptr, child = nullptr;
  std::vector<Painted> painted;
};

TEST_F(Redraw, UpdateNowPaintsTheWindowAndTheChildrenTheAreaTakesBeforeReturning) {
  const RECT area{40, 40, 60, 60};
  ASSERT_TRUE(RedrawWindow(parent, &area, nullptr, RDW_INVALIDATE | RDW_UPDATENOW));
  ASSERT_EQ(painted.size(), 2u);
  EXPECT_EQ(painted[0].window, parent);
  EXPECT_TRUE(Same(painted[0].area, area));
  EXPECT_EQ(painted[1].window, child);
  EXPECT_TRUE(Same(painted[1].area, RECT{0, 0, 10, 10})) << "the area in the child's own coordinates";
}

TEST_F(Redraw, NoChildrenAndClipChildrenLeaveTheChildAlone) {
  ASSERT_TRUE(RedrawWindow(parent, nullptr, nullptr, RDW_INVALIDATE | RDW_NOCHILDREN));
  EXPECT_FALSE(GetUpdateRect(child, nullptr, FALSE));
  EXPECT_TRUE(GetUpdateRect(parent, nullptr, FALSE));
  ValidateRect(parent, nullptr);
  SetWindowLongW(parent, GWL_STYLE, GetWindowLongW(parent, GWL_STYLE) | WS_CLIPCHILDREN);
  ASSERT_TRUE(RedrawWindow(parent, nullptr, nullptr, RDW_INVALIDATE));
  EXPECT_FALSE(GetUpdateRect(child, nullptr, FALSE));
  ASSERT_TRUE(RedrawWindow(parent, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN));
  EXPECT_TRUE(GetUpdateRect(child, nullptr, FALSE)) << "RDW_ALLCHILDREN over WS_CLIPCHILDREN";
  EXPECT_TRUE(painted.empty()) << "nothing painted without RDW_UPDATENOW";
}

TEST_F(Redraw, RegionsGiveAndTakeTheirRectangles) {
  const HRGN box = CreateRectRgn(10, 10, 30, 20);
  ASSERT_TRUE(InvalidateRgn(parent, box, FALSE));
  EXPECT_TRUE(Same(UpdateOf(parent), RECT{10, 10, 30, 20}));
  const HRGN top = CreateRectRgn(0, 0, 100, 15);
  ASSERT_TRUE(ValidateRgn(parent, top));
  EXPECT_TRUE(Same(UpdateOf(parent), RECT{10, 15, 30, 20})) << "a band across takes the top away";
  const HRGN empty = CreateRectRgn(0, 0, 0, 0);
  ASSERT_TRUE(InvalidateRgn(parent, empty, FALSE));
  EXPECT_TRUE(Same(UpdateOf(parent), RECT{10, 15, 30, 20})) << "an empty region adds nothing";
  ASSERT_TRUE(ValidateRgn(parent, nullptr));
  EXPECT_FALSE(GetUpdateRect(parent, nullptr, FALSE));
  EXPECT_FALSE(InvalidateRgn(reinterpret_cast<HWND>(0x1234), nullptr, FALSE));
  for (HRGN region : {box, top, empty}) DeleteObject(region);
}

TEST_F(Redraw, InternalPaintGivesAPaintWithoutAnUpdateArea) {
  ASSERT_TRUE(RedrawWindow(parent, nullptr, nullptr, RDW_INTERNALPAINT | RDW_NOCHILDREN | RDW_UPDATENOW));
  ASSERT_EQ(painted.size(), 1u);
  EXPECT_EQ(painted[0].window, parent);
}

}  // namespace
