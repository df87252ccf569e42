#include <string>

#include <gtest/gtest.h>

#include "platform/winapi.h"
#include "tests/platform/user/test_windows_fixture.h"

namespace {

using namespace windows_test;

COLORREF ScreenPixel(int x, int y) {
  HDC screen = GetDC(nullptr);
  const COLORREF color = GetPixel(screen, x, y);
  ReleaseDC(nullptr, screen);
  return color;
}

std::u16string TextOf(HWND window) {
  WCHAR text[64];
  GetWindowTextW(window, text, 64);
  return text;
}

HWND CreateMain() {
  RegisterRecordingClass(u"Main", 0, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
  return CreateTopLevel(u"Main", WS_VISIBLE, RECT{0, 0, 240, 320});
}

TEST(Controls, ButtonsPaintThemselves) {
  RunEnvironment env;
  const HWND main = CreateMain();
  const HWND push = CreateChild(u"BUTTON", main, 1, RECT{20, 20, 100, 50}, WS_VISIBLE | BS_DEFPUSHBUTTON, u"OK");
  const HWND check = CreateChild(u"BUTTON", main, 2, RECT{20, 60, 150, 80}, WS_VISIBLE | BS_AUTOCHECKBOX, u"Sound");
  PumpWaiting();
  EXPECT_EQ(ScreenPixel(20, 20), GetSysColor(COLOR_WINDOWFRAME)) << "the border";
  EXPECT_EQ(ScreenPixel(21, 21), GetSysColor(COLOR_WINDOWFRAME)) << "a default button's border is two pixels";
  EXPECT_EQ(ScreenPixel(24, 24), GetSysColor(COLOR_BTNFACE)) << "the face";
  EXPECT_EQ(ScreenPixel(26, 70), GetSysColor(COLOR_WINDOW)) << "an empty check box";

  SendMessageW(push, BM_SETSTATE, TRUE, 0);
  SendMessageW(check, BM_SETCHECK, BST_CHECKED, 0);
  PumpWaiting();
  EXPECT_EQ(ScreenPixel(24, 24), GetSysColor(COLOR_BTNTEXT)) << "pressed, the face turns dark";
  EXPECT_EQ(ScreenPixel(26, 70), GetSysColor(COLOR_WINDOWTEXT)) << "a checked box";
  EXPECT_EQ(SendMessageW(push, BM_GETSTATE, 0, 0) & BST_PUSHED, static_cast<LRESULT>(BST_PUSHED));
  EXPECT_EQ(SendMessageW(push, BM_SETCHECK, BST_CHECKED, 0), 0);
  EXPECT_EQ(SendMessageW(push, BM_GETCHECK, 0, 0), static_cast<LRESULT>(BST_UNCHECKED)) << "a push button has no check";

  Log().clear();
  SendMessageW(check, BM_CLICK, 0, 0);
  EXPECT_EQ(SendMessageW(check, BM_GETCHECK, 0, 0), static_cast<LRESULT>(BST_UNCHECKED));
  ASSERT_EQ(Messages(WM_COMMAND, main).size(), 1u);
  EXPECT_EQ(Messages(WM_COMMAND, main)[0].wParam, MAKEWPARAM(2, BN_CLICKED));
}

TEST(Controls, AutomaticRadioButtonsLetGoOfEachOther) {
  RunEnvironment env;
  const HWND main = CreateMain();
  const HWND a = CreateChild(u"BUTTON", main, 1, RECT{0, 0, 80, 20}, WS_VISIBLE | BS_AUTORADIOBUTTON, u"A");
  const HWND b = CreateChild(u"BUTTON", main, 2, RECT{0, 20, 80, 40}, WS_VISIBLE | BS_AUTORADIOBUTTON, u"B");
  SendMessageW(a, BM_CLICK, 0, 0);
  EXPECT_EQ(SendMessageW(a, BM_GETCHECK, 0, 0), static_cast<LRESULT>(BST_CHECKED));
  SendMessageW(b, BM_CLICK, 0, 0);
  EXPECT_EQ(SendMessageW(a, BM_GETCHECK, 0, 0), static_cast<LRESULT>(BST_UNCHECKED));
  EXPECT_EQ(SendMessageW(b, BM_GETCHECK, 0, 0), static_cast<LRESULT>(BST_CHECKED));
}

TEST(Controls, StaticTextTakesItsParentsColours) {
  RunEnvironment env;
  const HWND main = CreateMain();
  const HBRUSH green = CreateSolidBrush(RGB(0, 128, 0));
  CurrentHandler() = [&](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (message == WM_CTLCOLORSTATIC) return reinterpret_cast<LRESULT>(green);
    return std::nullopt;
  };
  const HWND label = CreateChild(u"STATIC", main, 3, RECT{10, 100, 200, 130}, WS_VISIBLE | SS_CENTER, u"Hello");
  PumpWaiting();
  EXPECT_EQ(ScreenPixel(12, 102), RGB(0, 128, 0));
  EXPECT_TRUE(SetWindowTextW(label, u"Bye"));
  EXPECT_EQ(TextOf(label), u"Bye");
  const HWND black = CreateChild(u"STATIC", main, 4, RECT{10, 140, 20, 150}, WS_VISIBLE | SS_BLACKRECT);
  PumpWaiting();
  EXPECT_EQ(ScreenPixel(15, 145), GetSysColor(COLOR_WINDOWFRAME));
  (void)black;
  CurrentHandler() = nullptr;
  DestroyWindow(main);
  DeleteObject(green);
}

TEST(Controls, EditRulesForTyping) {
  RunEnvironment env;
  const HWND main = CreateMain();
  struct Case {
    DWORD style;
    const char16_t* typed;
    const char16_t* expected;
    const char* why;
  };
  // clang-format off
  const Case cases[] = {
      {0, u"ab\bc", u"ac", "backspace takes the last"},
      {0, u"\b\ba", u"a", "backspace on nothing"},
      {0, u"a\rb\tc\x1B", u"abc", "control characters type nothing"},
      {ES_NUMBER, u"1a2-3", u"123", "digits only"},
      {ES_UPPERCASE, u"aBc", u"ABC", "upper case"},
      {ES_LOWERCASE, u"aBc", u"abc", "lower case"},
      {ES_READONLY, u"abc", u"", "read-only"},
  };
  // clang-format on
  int id = 10;
  for (const Case& c : cases) {
    const HWND edit = CreateChild(u"EDIT", main, id++, RECT{0, 0, 100, 20}, WS_VISIBLE | c.style);
    for (const char16_t* p = c.typed; *p != 0; ++p) SendMessageW(edit, WM_CHAR, *p, 1);
    EXPECT_EQ(TextOf(edit), std::u16string(c.expected)) << c.why;
  }
  const HWND limited = CreateChild(u"EDIT", main, 30, RECT{0, 0, 100, 20});
  SendMessageW(limited, EM_LIMITTEXT, 3, 0);
  Log().clear();
  for (char16_t c : std::u16string(u"abcd")) SendMessageW(limited, WM_CHAR, c, 1);
  EXPECT_EQ(TextOf(limited), u"abc");
  int changes = 0;
  int maxed = 0;
  for (const Received& r : Messages(WM_COMMAND, main)) {
    changes += HIWORD(r.wParam) == EN_CHANGE;
    maxed += HIWORD(r.wParam) == EN_MAXTEXT;
  }
  EXPECT_EQ(changes, 3);
  EXPECT_EQ(maxed, 1);
  // Selecting everything makes the next character replace the text.
  SendMessageW(limited, EM_SETSEL, 0, -1);
  SendMessageW(limited, WM_CHAR, u'z', 1);
  EXPECT_EQ(TextOf(limited), u"z");
  EXPECT_EQ(SendMessageW(limited, EM_GETLIMITTEXT, 0, 0), 3);
}

}  // namespace
