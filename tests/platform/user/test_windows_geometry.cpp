#include <gtest/gtest.h>

#include "platform/winapi.h"
#include "tests/platform/user/test_windows_fixture.h"

namespace {

using namespace windows_test;

bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// clang-format off
#define EXPECT_RECT(actual, l, t, r, b) EXPECT_TRUE(SameRect(actual, RECT{l, t, r, b})) \
    << #actual " is " << (actual).left << "," << (actual).top << "," << (actual).right << "," << (actual).bottom
// clang-format on

TEST(WindowGeometry, FramesClientAreasAndScreenCoordinates) {
  RunEnvironment env;
  RegisterRecordingClass(u"Geometry");
  // A caption of 26 and a border of 1.
  const HWND main = CreateTopLevel(u"Geometry", WS_VISIBLE | WS_CAPTION, RECT{10, 20, 110, 220});
  RECT rect;
  ASSERT_TRUE(GetWindowRect(main, &rect));
  EXPECT_RECT(rect, 10, 20, 110, 220);
  ASSERT_TRUE(GetClientRect(main, &rect));
  EXPECT_RECT(rect, 0, 0, 98, 172);

  // A child is placed in its parent's client area, whose origin is (11, 47).
  const HWND child = CreateChild(u"Geometry", main, 7, RECT{5, 6, 45, 36}, WS_VISIBLE | WS_BORDER);
  ASSERT_TRUE(GetWindowRect(child, &rect));
  EXPECT_RECT(rect, 16, 53, 56, 83);
  ASSERT_TRUE(GetClientRect(child, &rect));
  EXPECT_RECT(rect, 0, 0, 38, 28);
  POINT point{0, 0};
  ASSERT_TRUE(ClientToScreen(child, &point));
  EXPECT_EQ(point.x, 17);
  EXPECT_EQ(point.y, 54);
  ASSERT_TRUE(ScreenToClient(main, &point));
  EXPECT_EQ(point.x, 6);
  EXPECT_EQ(point.y, 7);
  POINT points[2] = {{0, 0}, {1, 1}};
  EXPECT_EQ(MapWindowPoints(child, main, points, 2), static_cast<int>(MAKELONG(6, 7)));
  EXPECT_EQ(points[1].x, 7);
  EXPECT_EQ(points[1].y, 8);

  EXPECT_EQ(GetParent(child), main);
  EXPECT_EQ(GetParent(main), nullptr);
  EXPECT_TRUE(IsChild(main, child));
  EXPECT_FALSE(IsChild(child, main));
  EXPECT_EQ(GetDlgItem(main, 7), child);
  SetLastError(0);
  EXPECT_EQ(GetDlgItem(main, 8), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_CONTROL_ID_NOT_FOUND);
  EXPECT_FALSE(GetWindowRect(reinterpret_cast<HWND>(0x4444), &rect));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
}

TEST(WindowGeometry, ZOrderAndGetWindow) {
  RunEnvironment env;
  RegisterRecordingClass(u"Stack");
  const HWND main = CreateTopLevel(u"Stack");
  const HWND first = CreateChild(u"Stack", main, 1, RECT{0, 0, 50, 50});
  const HWND second = CreateChild(u"Stack", main, 2, RECT{0, 0, 50, 50});
  // A new window goes on top of its siblings.
  EXPECT_EQ(GetWindow(main, GW_CHILD), second);
  EXPECT_EQ(GetWindow(second, GW_HWNDNEXT), first);
  EXPECT_EQ(GetWindow(first, GW_HWNDPREV), second);
  EXPECT_EQ(GetWindow(first, GW_HWNDNEXT), nullptr);
  EXPECT_EQ(WindowFromPoint(POINT{10, 10}), second);
  SetWindowPos(second, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(GetWindow(main, GW_CHILD), first);
  EXPECT_EQ(WindowFromPoint(POINT{10, 10}), first);
}

TEST(WindowGeometry, MovesAndSizesSendWmMoveAndWmSize) {
  RunEnvironment env;
  RegisterRecordingClass(u"Moving");
  const HWND main = CreateTopLevel(u"Moving");
  const HWND child = CreateChild(u"Moving", main, 1, RECT{0, 0, 20, 20});
  struct Case {
    const char* why;
    UINT flags;
    int moves;
    int sizes;
    RECT expected;  // in the parent's client area
  };
  // clang-format off
  const Case cases[] = {
      {"move and size", 0, 1, 1, {5, 6, 35, 46}},
      {"the same again", 0, 0, 0, {5, 6, 35, 46}},
      {"size only", SWP_NOMOVE, 0, 1, {5, 6, 45, 56}},
      {"neither", SWP_NOMOVE | SWP_NOSIZE, 0, 0, {5, 6, 45, 56}},
  };
  // clang-format on
  const int widths[] = {30, 30, 40, 1};
  const int heights[] = {40, 40, 50, 1};
  int row = 0;
  for (const Case& c : cases) {
    Log().clear();
    ASSERT_TRUE(SetWindowPos(child, nullptr, 5, 6, widths[row], heights[row], SWP_NOZORDER | c.flags));
    ++row;
    EXPECT_EQ(Messages(WM_MOVE, child).size(), static_cast<size_t>(c.moves)) << c.why;
    EXPECT_EQ(Messages(WM_SIZE, child).size(), static_cast<size_t>(c.sizes)) << c.why;
    RECT rect;
    GetWindowRect(child, &rect);
    EXPECT_RECT(rect, c.expected.left, c.expected.top, c.expected.right, c.expected.bottom);
  }
  Log().clear();
  ASSERT_TRUE(MoveWindow(child, 1, 2, 3, 4, TRUE));
  ASSERT_EQ(Messages(WM_MOVE, child).size(), 1u);
  EXPECT_EQ(Messages(WM_MOVE, child)[0].lParam, MAKELPARAM(1, 2));
  ASSERT_EQ(Messages(WM_SIZE, child).size(), 1u);
  EXPECT_EQ(Messages(WM_SIZE, child)[0].lParam, MAKELPARAM(3, 4));
}

TEST(WindowGeometry, ShowWindowAndVisibility) {
  RunEnvironment env;
  RegisterRecordingClass(u"Showing");
  const HWND main = CreateTopLevel(u"Showing", 0);
  const HWND child = CreateChild(u"Showing", main, 1, RECT{0, 0, 20, 20});
  EXPECT_FALSE(IsWindowVisible(child)) << "a child of a hidden window is not visible";
  EXPECT_FALSE(ShowWindow(main, SW_SHOW));
  EXPECT_TRUE(IsWindowVisible(child));
  EXPECT_EQ(GetActiveWindow(), main);
  EXPECT_TRUE(ShowWindow(main, SW_SHOW)) << "the result is the visibility before";
  Log().clear();
  EXPECT_TRUE(ShowWindow(main, SW_MINIMIZE)) << "minimised is hidden on CE";
  EXPECT_FALSE(IsWindowVisible(main));
  ASSERT_EQ(Messages(WM_SHOWWINDOW, main).size(), 1u);
  EXPECT_EQ(Messages(WM_SHOWWINDOW, main)[0].wParam, static_cast<WPARAM>(FALSE));
  EXPECT_EQ(GetActiveWindow(), nullptr);
  EXPECT_FALSE(ShowWindow(main, SW_HIDE));
  EXPECT_TRUE(Messages(WM_SHOWWINDOW, main).size() == 1u) << "hiding a hidden window sends nothing";
  ShowWindow(main, SW_MAXIMIZE);
  RECT rect;
  GetWindowRect(main, &rect);
  EXPECT_RECT(rect, 0, 0, 240, 320);
}

TEST(WindowGeometry, WindowFromPointSkipsWhatTheStylusPassesThrough) {
  RunEnvironment env;
  RegisterRecordingClass(u"Under");
  const HWND main = CreateTopLevel(u"Under", WS_VISIBLE, RECT{0, 0, 200, 200});
  const HWND panel = CreateChild(u"Under", main, 1, RECT{10, 10, 110, 110});
  const HWND deep = CreateChild(u"Under", panel, 2, RECT{10, 10, 30, 30});
  const HWND hidden = CreateChild(u"Under", main, 3, RECT{150, 0, 200, 50}, 0);
  const HWND disabled = CreateChild(u"Under", main, 4, RECT{150, 50, 200, 100}, WS_VISIBLE | WS_DISABLED);
  const HWND label = CreateChild(u"STATIC", main, 5, RECT{150, 100, 200, 150}, WS_VISIBLE, u"label");
  const HWND clickable = CreateChild(u"STATIC", main, 6, RECT{150, 150, 200, 200}, WS_VISIBLE | SS_NOTIFY, u"x");
  (void)hidden;
  (void)disabled;
  (void)label;
  struct Case {
    POINT point;
    HWND expected;
    const char* why;
  };
  // clang-format off
  const Case cases[] = {
      {{25, 25}, deep, "the deepest child"},      {{15, 15}, panel, "inside the panel, beside its child"},
      {{5, 5}, main, "the main window itself"},   {{160, 10}, main, "a hidden child is not there"},
      {{160, 60}, main, "nor a disabled one"},    {{160, 110}, main, "a plain STATIC lets the stylus through"},
      {{160, 160}, clickable, "SS_NOTIFY catches it"}, {{300, 300}, nullptr, "off every window"},
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(WindowFromPoint(c.point), c.expected) << c.why;
}

}  // namespace

namespace {

// The desktop is the screen: its rectangles, mapped points, a DC of the
// screen, the parent that makes a window top-level, and its top child.
TEST(WindowGeometry, TheDesktopIsTheScreen) {
  RunEnvironment env;
  RegisterRecordingClass(u"Desktop");
  const HWND desktop = GetDesktopWindow();
  EXPECT_TRUE(IsWindow(desktop));
  EXPECT_TRUE(IsWindowVisible(desktop));
  RECT rect;
  ASSERT_TRUE(GetWindowRect(desktop, &rect));
  EXPECT_RECT(rect, 0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
  ASSERT_TRUE(GetClientRect(desktop, &rect));
  EXPECT_RECT(rect, 0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));

  const HWND main = CreateWindowExW(0, u"Desktop", u"main", WS_VISIBLE | WS_CAPTION, 10, 20, 100, 200, desktop,
                                    nullptr, nullptr, nullptr);
  ASSERT_NE(main, nullptr) << "the desktop as the parent of a top-level window";
  EXPECT_EQ(GetParent(main), nullptr) << "which then has no owner";
  EXPECT_EQ(GetWindow(desktop, GW_CHILD), main) << "the top window is the desktop's top child";

  POINT point{15, 50};
  MapWindowPoints(main, desktop, &point, 1);
  EXPECT_EQ(point.x, 15 + 11);
  EXPECT_EQ(point.y, 50 + 47);
  ASSERT_TRUE(ScreenToClient(desktop, &point));
  EXPECT_EQ(point.x, 26) << "screen and desktop coordinates are one";

  const HDC dc = GetDC(desktop);
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(WindowFromDC(dc), nullptr) << "a DC of the screen, as GetDC(NULL)";
  EXPECT_EQ(ReleaseDC(desktop, dc), 1);
}

}  // namespace
