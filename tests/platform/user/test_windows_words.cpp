/*
 * Checks the data a window carries: its long values by index, its procedure, its properties and
 * its text. Each is set through one call and read back through another, with bad indexes and bad
 * handles tried beside the good ones. Text is also followed through the log, since setting and
 * reading it travel as messages to the window procedure.
 */
#include <string>

#include <gtest/gtest.h>

#include "platform/winapi.h"
#include "tests/platform/user/test_windows_fixture.h"

namespace {

using namespace windows_test;

int g_subclassCalls = 0;

// Answers WM_USER with 77, so a test can tell which procedure ran, and hands the rest to
// RecordingProc, so the window goes on working as before.
LRESULT WINAPI SubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_USER) {
    ++g_subclassCalls;
    return 77;
  }
  return RecordingProc(window, message, wParam, lParam);
}

TEST(WindowWords, StandardIndexesAndExtraBytes) {
  RunEnvironment env;
  // The 12 extra bytes belong to each window of the class. A long takes four of them, so 8 is the
  // last offset that fits, and 9 would need a byte at offset 12.
  RegisterRecordingClass(u"Words", 12);
  const HWND main = CreateTopLevel(u"Words", WS_VISIBLE);
  const HWND child = CreateChild(u"Words", main, 33, RECT{0, 0, 5, 5});
  EXPECT_EQ(GetWindowLongW(child, GWL_ID), 33);
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(child, GWL_STYLE)), WS_CHILD | WS_VISIBLE);
  EXPECT_EQ(GetWindowLongW(child, GWL_HWNDPARENT), static_cast<LONG>(reinterpret_cast<uintptr_t>(main)));
  struct Case {
    int index;
    LONG first;
    LONG second;
  };
  // clang-format off
  const Case cases[] = {
      {GWL_USERDATA, 0x12345678, -1}, {GWL_ID, 99, 100}, {GWL_EXSTYLE, WS_EX_CLIENTEDGE, 0},
      {0, 0x01020304, 5}, {4, -7, 8}, {8, 1, 2}, {3, 0x0A0B0C0D, 0} /* any offset whose four bytes fit */,
  };
  // clang-format on
  for (const Case& c : cases) {
    // The value before this call differs from case to case, so its result is not checked. The
    // second call must return what this one stored. Offset 3 overlaps the longs at 0 and 4, which
    // does no harm as no case reads another's value.
    SetWindowLongW(child, c.index, c.first);
    EXPECT_EQ(SetWindowLongW(child, c.index, c.second), c.first) << "index " << c.index;
    EXPECT_EQ(GetWindowLongW(child, c.index), c.second) << "index " << c.index;
  }
  for (int bad : {9, 12, -1, -100}) {
    // Zero is also a proper value for a long, so only the last error shows a failure; it is
    // cleared first to keep an older one from counting.
    SetLastError(0);
    EXPECT_EQ(GetWindowLongW(child, bad), 0) << bad;
    EXPECT_EQ(GetLastError(), ERROR_INVALID_INDEX) << bad;
    EXPECT_EQ(SetWindowLongW(child, bad, 5), 0) << bad;
  }
  SetLastError(0);
  EXPECT_EQ(GetWindowLongW(reinterpret_cast<HWND>(0x4000), GWL_STYLE), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
  // Changing GWL_STYLE shows nothing by itself.
  SetWindowLongW(child, GWL_STYLE, WS_CHILD);
  EXPECT_FALSE(IsWindowVisible(child));
}

TEST(WindowWords, AHostProcedureReplacesTheClassOne) {
  RunEnvironment env;
  RegisterRecordingClass(u"Subclassed");
  const HWND window = CreateTopLevel(u"Subclassed");
  const LONG previous =
      SetWindowLongW(window, GWL_WNDPROC, static_cast<LONG>(reinterpret_cast<uintptr_t>(SubclassProc)));
  // The old procedure comes back as a LONG, which a program needs to pass messages on or to
  // restore it.
  EXPECT_EQ(previous, static_cast<LONG>(reinterpret_cast<uintptr_t>(RecordingProc)));
  EXPECT_EQ(SendMessageW(window, WM_USER, 0, 0), 77);
  EXPECT_EQ(g_subclassCalls, 1);
  SetLastError(0);
  EXPECT_EQ(SetWindowLongW(window, GWL_WNDPROC, 0), 0) << "a null procedure would crash the next message";
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  // The refused change must leave SubclassProc in place.
  EXPECT_EQ(SendMessageW(window, WM_USER, 0, 0), 77);
}

TEST(WindowProperties, SetGetRemoveWithoutLetterCase) {
  RunEnvironment env;
  RegisterRecordingClass(u"Props");
  const HWND window = CreateTopLevel(u"Props");
  // Properties only store the handle value, so small made-up numbers will do.
  HANDLE one = reinterpret_cast<HANDLE>(1);
  HANDLE two = reinterpret_cast<HANDLE>(2);
  EXPECT_EQ(GetPropW(window, u"Missing"), nullptr);
  EXPECT_TRUE(SetPropW(window, u"TarnWndProc", one));
  // A property can be named by an atom instead of a string, and it is kept apart from the string
  // names.
  EXPECT_TRUE(SetPropW(window, MAKEINTATOM(0xC100), two));
  EXPECT_EQ(GetPropW(window, u"TARNWNDPROC"), one);
  EXPECT_EQ(GetPropW(window, MAKEINTATOM(0xC100)), two);
  EXPECT_TRUE(SetPropW(window, u"tarnwndproc", two)) << "the same name replaces the value";
  EXPECT_EQ(GetPropW(window, u"TarnWndProc"), two);
  EXPECT_EQ(RemovePropW(window, u"TarnWndProc"), two);
  EXPECT_EQ(GetPropW(window, u"TarnWndProc"), nullptr);
  EXPECT_EQ(RemovePropW(window, u"TarnWndProc"), nullptr);
  EXPECT_FALSE(SetPropW(reinterpret_cast<HWND>(0x8), u"x", one));
}

TEST(WindowText, GoesThroughTheTextMessages) {
  RunEnvironment env;
  RegisterRecordingClass(u"Texts");
  const HWND window = CreateTopLevel(u"Texts");
  Log().clear();
  EXPECT_TRUE(SetWindowTextW(window, u"Hello"));
  EXPECT_EQ(Messages(WM_SETTEXT, window).size(), 1u);
  EXPECT_EQ(GetWindowTextLengthW(window), 5);
  // Filled with x so that a missing terminator would show up in the comparison. With room for 4,
  // three characters and the terminator fit, giving "Hel".
  WCHAR text[8] = {u'x', u'x', u'x', u'x', u'x', u'x', u'x', u'x'};
  EXPECT_EQ(GetWindowTextW(window, text, 4), 3) << "count includes the terminator";
  EXPECT_EQ(std::u16string(text), u"Hel");
  EXPECT_EQ(GetWindowTextW(window, text, 8), 5);
  EXPECT_EQ(std::u16string(text), u"Hello");
  EXPECT_EQ(GetWindowTextW(window, text, 0), 0);
  EXPECT_TRUE(SetWindowTextW(window, nullptr));
  EXPECT_EQ(GetWindowTextLengthW(window), 0);
  // Three reads were made but only two messages sent: the one with a count of 0 returns without
  // asking the window.
  EXPECT_EQ(Messages(WM_GETTEXT, window).size(), 2u);
}

}  // namespace
