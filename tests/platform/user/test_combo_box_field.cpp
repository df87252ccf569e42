// The edit field of a CBS_DROPDOWN combo box: what it shows of the list,
// what the user types into it, and the notifications the parent hears of
// each; a drop-down list's text is its selection.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/winapi.h"
#include "tests/platform/user/test_windows_fixture.h"

namespace {

using namespace windows_test;

constexpr int ComboId = 7;

class ComboField : public ::testing::Test {
 protected:
  ComboField() {
    RegisterRecordingClass(u"ComboParent");
    parent = CreateWindowExW(0, u"ComboParent", u"", WS_POPUP | WS_VISIBLE, 0, 0, 200, 200, nullptr, nullptr, nullptr,
                             nullptr);
  }
  ~ComboField() override {
    DestroyWindow(parent);
    UnregisterClassW(u"ComboParent", nullptr);
  }
  HWND Make(DWORD kind) {
    const HWND combo = CreateWindowExW(0, u"COMBOBOX", u"", WS_CHILD | WS_VISIBLE | kind, 10, 10, 100, 80, parent,
                                       reinterpret_cast<HMENU>(ComboId), nullptr, nullptr);
    for (const char16_t* colour : {u"red", u"green", u"blue"})
      SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(colour));
    return combo;
  }
  // The combo box's notifications to the parent since the last call.
  std::vector<WORD> Notices() {
    std::vector<WORD> codes;
    for (const Received& command : Messages(WM_COMMAND, parent))
      if (LOWORD(command.wParam) == ComboId) codes.push_back(HIWORD(command.wParam));
    Log().clear();
    return codes;
  }
  static std::u16string TextOf(HWND window) {
    WCHAR text[64] = {};
    GetWindowTextW(window, text, 64);
    return text;
  }
  RunEnvironment env;
  HWND parent = nullptr;
};

TEST_F(ComboField, ADropDownHasAnEditFieldThatShowsTheProgramsTextAndChoice) {
  const HWND combo = Make(CBS_DROPDOWN);
  const HWND field = GetDlgItem(combo, 1001);
  ASSERT_NE(field, nullptr) << "the field's id is 1001, as on Windows";
  WCHAR className[16] = {};
  GetClassNameW(field, className, 16);
  EXPECT_EQ(std::u16string(className), u"EDIT");
  RECT fieldRect, comboRect;
  GetWindowRect(field, &fieldRect);
  GetWindowRect(combo, &comboRect);
  EXPECT_LT(fieldRect.right, comboRect.right) << "the arrow stays the combo box's";
  Notices();
  // The program's text and choices go to the field, and are no edit by the user.
  EXPECT_TRUE(SetWindowTextW(combo, u"any"));
  EXPECT_EQ(TextOf(field), u"any");
  EXPECT_EQ(TextOf(combo), u"any");
  EXPECT_EQ(GetWindowTextLengthW(combo), 3);
  EXPECT_EQ(SendMessageW(combo, CB_SETCURSEL, 1, 0), 1);
  EXPECT_EQ(TextOf(combo), u"green");
  EXPECT_EQ(SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(-1), 0), CB_ERR);
  EXPECT_EQ(TextOf(combo), u"") << "no selection empties the field";
  SendMessageW(combo, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(u"bl"));
  EXPECT_EQ(TextOf(combo), u"blue");
  SendMessageW(combo, CB_RESETCONTENT, 0, 0);
  EXPECT_EQ(TextOf(combo), u"");
  EXPECT_EQ(Notices(), std::vector<WORD>{});
}

TEST_F(ComboField, TypingInTheFieldAndItsArrowKeysNotifyTheParent) {
  const HWND combo = Make(CBS_DROPDOWN);
  const HWND field = GetDlgItem(combo, 1001);
  ASSERT_NE(field, nullptr);
  SetFocus(combo);
  EXPECT_EQ(GetFocus(), field) << "the combo box's focus is its field's";
  EXPECT_EQ(Notices(), std::vector<WORD>{CBN_SETFOCUS});
  SendMessageW(field, WM_CHAR, u'b', 0);
  SendMessageW(field, WM_CHAR, u'l', 0);
  EXPECT_EQ(TextOf(combo), u"bl");
  EXPECT_EQ(Notices(), (std::vector<WORD>{CBN_EDITUPDATE, CBN_EDITCHANGE, CBN_EDITUPDATE, CBN_EDITCHANGE}));
  EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), CB_ERR) << "typing chooses no item";
  // The arrows in the field move the list's selection, which the field then shows.
  SendMessageW(field, WM_KEYDOWN, VK_DOWN, 0);
  EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), 0);
  EXPECT_EQ(TextOf(combo), u"red") << "the first item, from none";
  EXPECT_EQ(Notices(), std::vector<WORD>{CBN_SELCHANGE});
  DWORD start = 9, end = 9;
  SendMessageW(combo, CB_GETEDITSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, 0u) << "the chosen item's text is selected";
  EXPECT_EQ(end, 3u);
  SendMessageW(field, WM_CHAR, u'x', 0);
  EXPECT_EQ(TextOf(combo), u"x") << "and typing replaces it";
  // A limit on the field holds typed text.
  EXPECT_EQ(SendMessageW(combo, CB_LIMITTEXT, 2, 0), TRUE);
  SendMessageW(field, WM_CHAR, u'y', 0);
  SendMessageW(field, WM_CHAR, u'z', 0);
  EXPECT_EQ(TextOf(combo), u"xy");
  SetFocus(parent);
  Notices();
}

TEST_F(ComboField, ADropDownListHasNoFieldAndItsTextIsItsSelection) {
  const HWND combo = Make(CBS_DROPDOWNLIST);
  EXPECT_EQ(GetDlgItem(combo, 1001), nullptr);
  EXPECT_EQ(TextOf(combo), u"");
  SendMessageW(combo, CB_SETCURSEL, 2, 0);
  EXPECT_EQ(TextOf(combo), u"blue");
  EXPECT_EQ(GetWindowTextLengthW(combo), 4);
  WCHAR small[3] = {};
  EXPECT_EQ(GetWindowTextW(combo, small, 3), 2);
  EXPECT_EQ(std::u16string(small), u"bl") << "cut to the buffer";
  EXPECT_EQ(SendMessageW(combo, CB_LIMITTEXT, 5, 0), CB_ERR);
}

}  // namespace
