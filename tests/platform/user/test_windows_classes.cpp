#include <string>

#include <gtest/gtest.h>

#include "platform/device/display.h"
#include "platform/winapi.h"
#include "tests/platform/user/test_windows_fixture.h"

namespace {

using namespace windows_test;

LRESULT WINAPI OtherProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Log().push_back(Received{window, message | 0x10000000, wParam, lParam});
  return DefWindowProcW(window, message, wParam, lParam);
}

TEST(WindowClasses, AtomsFromC000AndNamesWithoutCase) {
  RunEnvironment env;
  const ATOM first = RegisterRecordingClass(u"Alpha");
  const ATOM second = RegisterRecordingClass(u"Beta");
  EXPECT_GE(first, 0xC000);
  EXPECT_EQ(second, first + 1);

  // The same name in other letters is the same class: the first stays.
  WNDCLASSW again{};
  again.lpfnWndProc = OtherProc;
  again.lpszClassName = u"ALPHA";
  SetLastError(0);
  EXPECT_EQ(RegisterClassW(&again), 0);
  EXPECT_EQ(GetLastError(), ERROR_CLASS_ALREADY_EXISTS);

  const HWND byOtherCase = CreateTopLevel(u"aLpHa", 0);
  ASSERT_NE(byOtherCase, nullptr);
  EXPECT_FALSE(Messages(WM_CREATE, byOtherCase).empty()) << "the first registration's procedure runs";
  const HWND byAtom = CreateTopLevel(MAKEINTATOM(second), 0);
  ASSERT_NE(byAtom, nullptr);
  WCHAR name[16];
  EXPECT_EQ(GetClassNameW(byAtom, name, 16), 4);
  EXPECT_EQ(std::u16string(name), u"Beta");
  EXPECT_EQ(GetClassNameW(byAtom, name, 3), 2);
  EXPECT_EQ(std::u16string(name), u"Be");
}

TEST(WindowClasses, BadRecordsAreRefused) {
  RunEnvironment env;
  WNDCLASSW good{};
  good.lpfnWndProc = RecordingProc;
  good.lpszClassName = u"Good";
  struct Case {
    const char* why;
    void (*spoil)(WNDCLASSW&);
  };
  // clang-format off
  const Case cases[] = {
      {"no procedure", [](WNDCLASSW& c) { c.lpfnWndProc = nullptr; }},
      {"no name", [](WNDCLASSW& c) { c.lpszClassName = nullptr; }},
      {"empty name", [](WNDCLASSW& c) { c.lpszClassName = u""; }},
      {"an atom for a name", [](WNDCLASSW& c) { c.lpszClassName = MAKEINTATOM(0xC123); }},
      {"negative class bytes", [](WNDCLASSW& c) { c.cbClsExtra = -4; }},
      {"negative window bytes", [](WNDCLASSW& c) { c.cbWndExtra = -1; }},
  };
  // clang-format on
  for (const Case& c : cases) {
    WNDCLASSW spoilt = good;
    c.spoil(spoilt);
    SetLastError(0);
    EXPECT_EQ(RegisterClassW(&spoilt), 0) << c.why;
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER) << c.why;
  }
  EXPECT_EQ(RegisterClassW(nullptr), 0);
  EXPECT_NE(RegisterClassW(&good), 0) << "nothing was registered by the failures";
}

TEST(WindowClasses, UnknownClassFailsCreation) {
  RunEnvironment env;
  SetLastError(0);
  EXPECT_EQ(CreateTopLevel(u"NoSuchClass"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_CANNOT_FIND_WND_CLASS);
  EXPECT_EQ(CreateTopLevel(MAKEINTATOM(0xC7FF)), nullptr);
}

TEST(WindowClasses, HostControlsAreSystemClassesThatAProgramMayReplace) {
  RunEnvironment env;
  WNDCLASSW info{};
  ASSERT_TRUE(GetClassInfoW(nullptr, u"button", &info));
  EXPECT_NE(info.lpfnWndProc, nullptr);
  const HWND parent = CreateTopLevel(u"Button", 0);  // a top-level button is allowed
  ASSERT_NE(parent, nullptr);
  const HWND edit = CreateWindowExW(0, MAKEINTATOM(0x81), u"", WS_CHILD, 0, 0, 10, 10, parent,
                                    reinterpret_cast<HMENU>(5), nullptr, nullptr);
  ASSERT_NE(edit, nullptr);
  WCHAR name[16];
  GetClassNameW(edit, name, 16);
  EXPECT_EQ(std::u16string(name), u"EDIT");

  ASSERT_NE(RegisterRecordingClass(u"Static"), 0) << "an application class may take a system class's name";
  const HWND own = CreateTopLevel(u"STATIC", 0);
  EXPECT_FALSE(Messages(WM_CREATE, own).empty()) << "and then it is the one created";
  DestroyWindow(own);
  EXPECT_TRUE(UnregisterClassW(u"static", nullptr)) << "which gives the system class back";
  const HWND label = CreateTopLevel(u"STATIC", 0);
  Log().clear();
  SendMessageW(label, WM_USER, 0, 0);
  EXPECT_TRUE(Log().empty());
}

TEST(WindowClasses, UnregisterOnlyWithoutWindows) {
  RunEnvironment env;
  RegisterRecordingClass(u"Passing");
  const HWND window = CreateTopLevel(u"Passing", 0);
  SetLastError(0);
  EXPECT_FALSE(UnregisterClassW(u"passing", nullptr));
  EXPECT_EQ(GetLastError(), ERROR_CLASS_HAS_WINDOWS);
  DestroyWindow(window);
  EXPECT_TRUE(UnregisterClassW(u"passing", nullptr));
  EXPECT_FALSE(UnregisterClassW(u"passing", nullptr));
  EXPECT_EQ(GetLastError(), ERROR_CLASS_DOES_NOT_EXIST);
  EXPECT_EQ(CreateTopLevel(u"Passing"), nullptr);
  EXPECT_NE(RegisterRecordingClass(u"Passing"), 0) << "the name is free again";
}

TEST(SystemMetrics, ScreenAndHandheldValues) {
  RunEnvironment env;
  struct Case {
    int index;
    int value;
  };
  // clang-format off
  const Case cases[] = {
      {SM_CXSCREEN, ScreenWidth()}, {SM_CYSCREEN, ScreenHeight()}, {SM_CXBORDER, 1},
      {SM_CYBORDER, 1}, {SM_CYCAPTION, 26}, {SM_CXVSCROLL, 13}, {SM_CXICON, 32}, {SM_CXSMICON, 16},
      {SM_CYFULLSCREEN, ScreenHeight() - 26}, {SM_MOUSEPRESENT, 0}, {SM_CMONITORS, 1}, {18, 0}, {9999, 0},
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(GetSystemMetrics(c.index), c.value) << "index " << c.index;
  EXPECT_TRUE(MessageBeep(0));
  EXPECT_TRUE(MessageBeep(0xFFFFFFFF));
}

TEST(SystemMetrics, DialogBaseUnitsFollowTheSystemFont) {
  RunEnvironment env;
  const LONG units = GetDialogBaseUnits();
  EXPECT_GT(LOWORD(units), 2);
  EXPECT_LT(LOWORD(units), 20);
  HDC dc = GetDC(nullptr);
  TEXTMETRICW metrics{};
  ASSERT_TRUE(GetTextMetricsW(dc, &metrics));
  ReleaseDC(nullptr, dc);
  EXPECT_EQ(HIWORD(units), metrics.tmHeight);
}

}  // namespace
