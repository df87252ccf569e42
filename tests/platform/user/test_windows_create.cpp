#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "platform/device/display.h"
#include "platform/winapi.h"
#include "tests/platform/user/test_windows_fixture.h"

namespace {

using namespace windows_test;

struct SeenCreate {
  CREATESTRUCTW create;
  std::u16string name;
  std::u16string className;
  BOOL visibleThen;
};

TEST(CreateWindow, SendsCreationMessagesWithTheCreationBlock) {
  RunEnvironment env;
  RegisterRecordingClass(u"Main");
  int parameter = 42;
  SeenCreate seen{};
  CurrentHandler() = [&](HWND window, UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
    if (message == WM_CREATE) {
      seen.create = *reinterpret_cast<CREATESTRUCTW*>(lParam);
      seen.name = seen.create.lpszName;
      seen.className = seen.create.lpszClass;
      seen.visibleThen = IsWindowVisible(window);
      return 0;
    }
    return std::nullopt;
  };
  const HWND window = CreateWindowExW(WS_EX_TOPMOST, u"Main", u"Title", WS_VISIBLE | WS_BORDER, 5, 6, 100, 80, nullptr,
                                      nullptr, nullptr, &parameter);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(seen.create.lpCreateParams, &parameter);
  EXPECT_EQ(seen.create.x, 5);
  EXPECT_EQ(seen.create.y, 6);
  EXPECT_EQ(seen.create.cx, 100);
  EXPECT_EQ(seen.create.cy, 80);
  EXPECT_EQ(static_cast<DWORD>(seen.create.style), WS_VISIBLE | WS_BORDER);
  EXPECT_EQ(seen.create.dwExStyle, WS_EX_TOPMOST);
  EXPECT_EQ(seen.name, u"Title");
  EXPECT_EQ(seen.className, u"Main");
  EXPECT_FALSE(seen.visibleThen) << "a window is shown after WM_CREATE";
  EXPECT_TRUE(IsWindowVisible(window));
  const std::vector<UINT> expected = {WM_NCCREATE,   WM_CREATE,   WM_SIZE,    WM_MOVE,
                                      WM_SHOWWINDOW, WM_ACTIVATE, WM_SETFOCUS};
  EXPECT_EQ(Sequence(window), expected);
  EXPECT_EQ(GetFocus(), window) << "DefWindowProcW's WM_ACTIVATE gives the focus";
  // WM_SIZE carries the client size, WM_MOVE the client origin.
  EXPECT_EQ(Messages(WM_SIZE, window)[0].lParam, MAKELPARAM(98, 78));
  EXPECT_EQ(Messages(WM_MOVE, window)[0].lParam, MAKELPARAM(6, 7));
  WCHAR text[8];
  EXPECT_EQ(GetWindowTextW(window, text, 8), 5);
  EXPECT_EQ(std::u16string(text), u"Title");
}

TEST(CreateWindow, AFailedCreateDestroysTheWindow) {
  RunEnvironment env;
  RegisterRecordingClass(u"Refusing");
  struct Case {
    UINT message;
    LRESULT result;
    bool destroySent;
  };
  // WM_CREATE's -1 destroys the window, WM_DESTROY included; after a FALSE
  // WM_NCCREATE there was never a window to hear WM_DESTROY.
  const Case cases[] = {{WM_CREATE, -1, true}, {WM_NCCREATE, FALSE, false}};
  for (const Case& c : cases) {
    Log().clear();
    CurrentHandler() = [&](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
      if (message == c.message) return c.result;
      return std::nullopt;
    };
    EXPECT_EQ(CreateTopLevel(u"Refusing"), nullptr) << c.message;
    ASSERT_FALSE(Log().empty());
    const HWND attempted = Log()[0].window;
    EXPECT_FALSE(IsWindow(attempted));
    EXPECT_EQ(Messages(WM_DESTROY).size(), c.destroySent ? 1u : 0u);
    EXPECT_TRUE(Messages(WM_SHOWWINDOW).empty());
  }
  // A window that destroys itself while it is created is no window either.
  CurrentHandler() = [](HWND window, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (message == WM_CREATE) DestroyWindow(window);
    return std::nullopt;
  };
  EXPECT_EQ(CreateTopLevel(u"Refusing"), nullptr);
}

TEST(CreateWindow, TheBridgeKeepsItsProcedureInAProperty) {
  RunEnvironment env;
  RegisterRecordingClass(u"Bridged");
  // As the window bridge does: a two-word creation block, read on WM_CREATE.
  uint32_t block[2] = {0x00401234, 7};
  CurrentHandler() = [](HWND window, UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
    if (message == WM_CREATE) {
      const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
      const auto* words = static_cast<const uint32_t*>(create->lpCreateParams);
      SetPropW(window, u"TarnWndProc", reinterpret_cast<HANDLE>(static_cast<uintptr_t>(words[0])));
    }
    return std::nullopt;
  };
  const HWND window = CreateTopLevel(u"Bridged", WS_VISIBLE, RECT{10, 30, 110, 130}, block);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(GetPropW(window, u"TarnWndProc"), reinterpret_cast<HANDLE>(0x00401234));
  EXPECT_EQ(GetPropW(window, u"tarnwndproc"), reinterpret_cast<HANDLE>(0x00401234));
}

TEST(CreateWindow, DefaultSizeIsTheWholeScreen) {
  RunEnvironment env;
  RegisterRecordingClass(u"Default");
  const HWND window =
      CreateWindowExW(0, u"Default", u"", 0, CW_USEDEFAULT, 99, CW_USEDEFAULT, 99, nullptr, nullptr, nullptr, nullptr);
  RECT rect;
  ASSERT_TRUE(GetWindowRect(window, &rect));
  EXPECT_EQ(rect.left, 0);
  EXPECT_EQ(rect.top, 0);
  EXPECT_EQ(rect.right, ScreenWidth());
  EXPECT_EQ(rect.bottom, ScreenHeight());
  const HWND child = CreateWindowExW(0, u"Default", u"", WS_CHILD, CW_USEDEFAULT, 0, CW_USEDEFAULT, 0, window, nullptr,
                                     nullptr, nullptr);
  ASSERT_TRUE(GetWindowRect(child, &rect));
  EXPECT_EQ(rect.right - rect.left, 0) << "a child of default size has none";

  SetLastError(0);
  EXPECT_EQ(CreateWindowExW(0, u"Default", u"", WS_CHILD, 0, 0, 5, 5, nullptr, nullptr, nullptr, nullptr), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_TLW_WITH_WSCHILD);
  EXPECT_EQ(CreateWindowExW(0, u"Default", u"", WS_CHILD, 0, 0, 5, 5, reinterpret_cast<HWND>(0x1234), nullptr, nullptr,
                            nullptr),
            nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
}

TEST(DestroyWindow, ParentHearsFirstChildrenFinishFirst) {
  RunEnvironment env;
  RegisterRecordingClass(u"Tree");
  const HWND parent = CreateTopLevel(u"Tree");
  const HWND child = CreateChild(u"Tree", parent, 1, RECT{0, 0, 50, 50});
  const HWND grandchild = CreateChild(u"Tree", child, 2, RECT{0, 0, 10, 10});
  SetTimer(child, 9, 100, nullptr);
  PostMessageW(child, WM_USER, 0, 0);
  PostMessageW(parent, WM_USER + 1, 0, 0);
  std::vector<bool> childAliveDuringParentDestroy;
  CurrentHandler() = [&](HWND window, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (window == parent && message == WM_DESTROY) childAliveDuringParentDestroy.push_back(IsWindow(child));
    return std::nullopt;
  };
  Log().clear();
  ASSERT_TRUE(DestroyWindow(parent));
  std::vector<std::pair<HWND, UINT>> order;
  for (const Received& r : Log()) {
    if (r.message == WM_DESTROY || r.message == WM_NCDESTROY) order.emplace_back(r.window, r.message);
  }
  // clang-format off
  const std::vector<std::pair<HWND, UINT>> expected = {
      {parent, WM_DESTROY},         {child, WM_DESTROY},   {grandchild, WM_DESTROY},
      {grandchild, WM_NCDESTROY}, {child, WM_NCDESTROY}, {parent, WM_NCDESTROY},
  };
  // clang-format on
  EXPECT_EQ(order, expected);
  EXPECT_EQ(childAliveDuringParentDestroy, std::vector<bool>{true});
  EXPECT_FALSE(IsWindow(parent));
  EXPECT_FALSE(IsWindow(child));
  EXPECT_FALSE(IsWindow(grandchild));
  EXPECT_FALSE(DestroyWindow(parent));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
  EXPECT_FALSE(KillTimer(child, 9)) << "the child's timer went with it";
  MSG message;
  EXPECT_FALSE(PeekMessageW(&message, nullptr, WM_USER, WM_USER + 1, PM_REMOVE)) << "and its posted messages";
  EXPECT_EQ(GetFocus(), nullptr);
}

TEST(DestroyWindow, DestroyingAgainFromWmDestroyIsHarmless) {
  RunEnvironment env;
  RegisterRecordingClass(u"Again");
  const HWND window = CreateTopLevel(u"Again");
  CurrentHandler() = [](HWND self, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (message == WM_DESTROY) {
      EXPECT_TRUE(DestroyWindow(self));
    }
    return std::nullopt;
  };
  EXPECT_TRUE(DestroyWindow(window));
  EXPECT_EQ(Messages(WM_DESTROY).size(), 1u);
  EXPECT_FALSE(IsWindow(window));
}

TEST(DestroyWindow, WmCloseByDefaultDestroys) {
  RunEnvironment env;
  RegisterRecordingClass(u"Closing");
  const HWND window = CreateTopLevel(u"Closing");
  SendMessageW(window, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(GetActiveWindow(), nullptr);
}

}  // namespace
