// The caret of an edit: where keys, taps and EM_SETSEL put it, what typing
// and erasing at it do, the lines of a multi-line edit and its scrolling.
#include <string>

#include <gtest/gtest.h>

#include "platform/winapi.h"
#include "tests/platform/user/test_windows_fixture.h"

namespace {

using namespace windows_test;

// In an action string, a character from Key(0) up is a key pressed, any
// other is typed.
constexpr char16_t KeyBase = 0xE000;
constexpr char16_t Key(int vk) { return static_cast<char16_t>(KeyBase + vk); }
constexpr char16_t Left = Key(VK_LEFT), Right = Key(VK_RIGHT), Up = Key(VK_UP), Down = Key(VK_DOWN),
                   Home = Key(VK_HOME), End = Key(VK_END), Delete = Key(VK_DELETE);

std::u16string TextOf(HWND window) {
  WCHAR text[128] = {};
  GetWindowTextW(window, text, 128);
  return text;
}

DWORD Caret(HWND edit) {
  DWORD start = 0, end = 0;
  SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  return end;
}

void Act(HWND edit, const std::u16string& actions) {
  for (char16_t c : actions) {
    if (c >= KeyBase) {
      SendMessageW(edit, WM_KEYDOWN, c - KeyBase, 0);
    } else {
      SendMessageW(edit, WM_CHAR, c, 1);
    }
  }
}

class EditCaret : public ::testing::Test {
 protected:
  EditCaret() {
    RegisterRecordingClass(u"EditMain", 0, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
    main = CreateTopLevel(u"EditMain", WS_VISIBLE, RECT{0, 0, 240, 320});
  }
  ~EditCaret() override {
    DestroyWindow(main);
    UnregisterClassW(u"EditMain", nullptr);
  }
  HWND Make(DWORD style, const char16_t* text, RECT rect = {0, 0, 200, 24}) {
    const HWND edit = CreateChild(u"EDIT", main, ++id, rect, WS_VISIBLE | style, text);
    SetFocus(edit);
    return edit;
  }
  RunEnvironment env;
  HWND main = nullptr;
  int id = 0;
};

struct CaretCase {
  DWORD style;
  const char16_t* text;  // set at creation: the caret starts at 0
  std::u16string actions;
  const char16_t* expected;
  DWORD caret;
  const char* why;
};

constexpr DWORD Multi = ES_MULTILINE | ES_AUTOHSCROLL;  // no wrapping: the lines are the text's

// clang-format off
const CaretCase CaretCases[] = {
    {0,     u"abc",         {u'x'},                          u"xabc",          1, "a new text's caret is at its start"},
    {0,     u"abcd",        {End, Left, Left, Delete},       u"abd",           2, "Delete takes the character after"},
    {0,     u"abcd",        {End, Left, u'\b'},              u"abd",           2, "backspace the one before"},
    {0,     u"abcd",        {Right, Right, u'-', Home, u'>'}, u">ab-cd",       1, "typing goes in at the caret"},
    {0,     u"ab",          {Left, u'\b'},                   u"ab",            0, "nothing before the start"},
    {0,     u"ab",          {End, Right, Delete},            u"ab",            2, "nor after the end"},
    {Multi, u"one\r\ntwo",  {Down, End, u'!'},               u"one\r\ntwo!",   9, "down a line, to its end"},
    {Multi, u"one\r\ntwo",  {End, Delete},                   u"onetwo",        3, "a line break goes as one"},
    {Multi, u"one\r\ntwo",  {Down, u'\b'},                   u"onetwo",        3, "backwards too"},
    {Multi, u"one\r\ntwo",  {End, Right, u'<'},              u"one\r\n<two",   6, "right steps over the break"},
    {Multi, u"abcdef\r\nx", {End, Down, Up},                 u"abcdef\r\nx",   1, "up keeps the distance from the left"},
    {Multi, u"ab\r\ncd",    {Down, Down, Right, Up, Up},     u"ab\r\ncd",      1, "and stays on the first or last line"},
    {Multi, u"a",           {End, u'\r', u'b'},              u"a\r\nb",        4, "Enter breaks the line"},
};
// clang-format on

TEST_F(EditCaret, KeysMoveTheCaretAndTypingAndErasingHappenAtIt) {
  for (const CaretCase& row : CaretCases) {
    SCOPED_TRACE(row.why);
    const HWND edit = Make(row.style, row.text, RECT{0, 0, 200, 60});
    Act(edit, row.actions);
    EXPECT_EQ(TextOf(edit), std::u16string(row.expected));
    EXPECT_EQ(Caret(edit), row.caret);
    DestroyWindow(edit);
  }
}

TEST_F(EditCaret, ASelectionIsReplacedByWhatIsTypedAndAnArrowEndsIt) {
  const HWND edit = Make(0, u"abcdef");
  SendMessageW(edit, EM_SETSEL, 1, 3);
  EXPECT_EQ(SendMessageW(edit, EM_GETSEL, 0, 0), MAKELONG(1, 3));
  Act(edit, u"X");
  EXPECT_EQ(TextOf(edit), u"aXdef");
  SendMessageW(edit, EM_SETSEL, 4, 1);  // the caret at 1, the other end at 4
  EXPECT_EQ(SendMessageW(edit, EM_GETSEL, 0, 0), MAKELONG(1, 4)) << "the lower end first";
  Act(edit, {Right});
  EXPECT_EQ(SendMessageW(edit, EM_GETSEL, 0, 0), MAKELONG(4, 4)) << "right: to the selection's end";
  SendMessageW(edit, EM_SETSEL, 1, 4);
  Act(edit, {Delete});
  EXPECT_EQ(TextOf(edit), u"af");
  SendMessageW(edit, EM_SETSEL, 1, 1);
  SendMessageW(edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(u"123"));
  EXPECT_EQ(TextOf(edit), u"a123f");
  EXPECT_EQ(Caret(edit), 4u);
  SendMessageW(edit, EM_SETSEL, 0, -1);
  EXPECT_EQ(SendMessageW(edit, EM_GETSEL, 0, 0), MAKELONG(0, 5)) << "-1: to the end";
  SendMessageW(edit, EM_SETSEL, static_cast<WPARAM>(-1), 0);
  EXPECT_EQ(SendMessageW(edit, EM_GETSEL, 0, 0), MAKELONG(5, 5)) << "a start of -1: nothing selected";
  SendMessageW(edit, EM_LIMITTEXT, 6, 0);
  SendMessageW(edit, EM_SETSEL, 0, 0);
  SendMessageW(edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(u"xy"));
  EXPECT_EQ(TextOf(edit), u"a123f") << "beyond the limit: nothing goes in";
}

TEST_F(EditCaret, ATapPutsTheCaretAtTheNearestCharacter) {
  const HWND edit = Make(0, u"abcdef", RECT{0, 0, 200, 24});
  SendMessageW(edit, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 10));
  EXPECT_EQ(Caret(edit), 0u);
  SendMessageW(edit, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(190, 10));
  EXPECT_EQ(Caret(edit), 6u) << "right of the text: its end";
  SendMessageW(edit, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 10));
  const DWORD start = Caret(edit);
  LONG x = 2;
  while (Caret(edit) < 3 && x < 190) SendMessageW(edit, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(++x, 10));
  EXPECT_EQ(start, 0u);
  EXPECT_EQ(Caret(edit), 3u) << "each place between two characters can be tapped";
  SendMessageW(edit, WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, MAKELPARAM(190, 10));
  EXPECT_EQ(SendMessageW(edit, EM_GETSEL, 0, 0), MAKELONG(3, 6)) << "with Shift: a selection";
  SendMessageW(edit, WM_LBUTTONUP, 0, MAKELPARAM(190, 10));
  // A drag selects from where it began; the edit lets go at the release.
  SendMessageW(edit, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(190, 10));
  EXPECT_EQ(GetCapture(), edit);
  SendMessageW(edit, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(1, 10));
  EXPECT_EQ(SendMessageW(edit, EM_GETSEL, 0, 0), MAKELONG(0, 6));
  SendMessageW(edit, WM_LBUTTONUP, 0, MAKELPARAM(1, 10));
  EXPECT_EQ(GetCapture(), nullptr);
  SendMessageW(edit, WM_MOUSEMOVE, 0, MAKELPARAM(190, 10));
  EXPECT_EQ(SendMessageW(edit, EM_GETSEL, 0, 0), MAKELONG(0, 6)) << "a move without the button selects nothing";
  Act(edit, u"Z");
  EXPECT_EQ(TextOf(edit), u"Z");
  // A multi-line edit: the tapped line.
  const HWND lines = Make(Multi, u"one\r\ntwo\r\nthree", RECT{0, 30, 200, 120});
  SendMessageW(lines, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(190, 2));
  EXPECT_EQ(Caret(lines), 3u);
  const LONG height = [&] {
    HDC dc = GetDC(lines);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    ReleaseDC(lines, dc);
    return metrics.tmHeight;
  }();
  SendMessageW(lines, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(190, 2 + 2 * height));
  EXPECT_EQ(Caret(lines), 15u) << "the third line's end";
}

TEST_F(EditCaret, AMultiLineEditWrapsItsLinesAndScrollsToTheCaret) {
  // Narrow enough that "alpha beta gamma" takes more than one line.
  const HWND wrapped = Make(ES_MULTILINE, u"alpha beta gamma", RECT{0, 0, 60, 80});
  EXPECT_GT(SendMessageW(wrapped, EM_GETLINECOUNT, 0, 0), 1);
  EXPECT_EQ(SendMessageW(wrapped, EM_LINEINDEX, 1, 0), 6) << "after the blank";
  EXPECT_EQ(SendMessageW(wrapped, EM_LINEFROMCHAR, 7, 0), 1);
  EXPECT_EQ(SendMessageW(wrapped, EM_LINEINDEX, 9, 0), -1);
  // Ten lines in a box of two or three: the caret's line comes into view.
  std::u16string ten;
  for (int i = 0; i < 10; ++i) ten += (i == 0 ? u"" : u"\r\n") + std::u16string(1, static_cast<char16_t>(u'0' + i));
  const HWND tall = Make(Multi, ten.c_str(), RECT{0, 90, 100, 130});
  EXPECT_EQ(SendMessageW(tall, EM_GETLINECOUNT, 0, 0), 10);
  EXPECT_EQ(SendMessageW(tall, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
  for (int i = 0; i < 9; ++i) Act(tall, {Down});
  EXPECT_EQ(SendMessageW(tall, EM_LINEFROMCHAR, static_cast<WPARAM>(-1), 0), 9);
  const LRESULT first = SendMessageW(tall, EM_GETFIRSTVISIBLELINE, 0, 0);
  EXPECT_GT(first, 5) << "scrolled down to the last line";
  EXPECT_LE(first, 9);
  for (int i = 0; i < 9; ++i) Act(tall, {Up});
  EXPECT_EQ(SendMessageW(tall, EM_GETFIRSTVISIBLELINE, 0, 0), 0) << "and back up";
  EXPECT_EQ(SendMessageW(tall, EM_LINEINDEX, 3, 0), 9);
}

}  // namespace
