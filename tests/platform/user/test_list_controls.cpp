// The LISTBOX and COMBOBOX controls: their strings, sorting, finding,
// selection, item data, and what a tap and the arrows do.
#include <string>

#include <gtest/gtest.h>

#include "platform/winapi.h"
#include "tests/platform/user/test_windows_fixture.h"

namespace {

using namespace windows_test;

struct ListMessages {
  const char16_t* className;
  UINT add, insert, remove, reset, count, getSelection, setSelection, text, textLength, find, findExact, select,
      getData, setData;
};

// clang-format off
constexpr ListMessages Kinds[] = {
    {u"LISTBOX", LB_ADDSTRING, LB_INSERTSTRING, LB_DELETESTRING, LB_RESETCONTENT, LB_GETCOUNT, LB_GETCURSEL,
     LB_SETCURSEL, LB_GETTEXT, LB_GETTEXTLEN, LB_FINDSTRING, LB_FINDSTRINGEXACT, LB_SELECTSTRING, LB_GETITEMDATA,
     LB_SETITEMDATA},
    {u"COMBOBOX", CB_ADDSTRING, CB_INSERTSTRING, CB_DELETESTRING, CB_RESETCONTENT, CB_GETCOUNT, CB_GETCURSEL,
     CB_SETCURSEL, CB_GETLBTEXT, CB_GETLBTEXTLEN, CB_FINDSTRING, CB_FINDSTRINGEXACT, CB_SELECTSTRING,
     CB_GETITEMDATA, CB_SETITEMDATA},
};
// clang-format on

LPARAM Text(const char16_t* text) { return reinterpret_cast<LPARAM>(text); }

TEST(ListControls, BothKeepSortedStringsFindThemWithoutCaseAndTrackTheSelection) {
  RunEnvironment env;
  RegisterRecordingClass(u"ListParent");
  const HWND parent =
      CreateWindowExW(0, u"ListParent", u"", WS_POPUP | WS_VISIBLE, 0, 0, 200, 200, nullptr, nullptr, nullptr, nullptr);
  for (const ListMessages& kind : Kinds) {
    SCOPED_TRACE(std::string(kind.className, kind.className + std::char_traits<char16_t>::length(kind.className)));
    const DWORD sort = kind.add == LB_ADDSTRING ? LBS_SORT : CBS_SORT | CBS_DROPDOWNLIST;
    const HWND list = CreateWindowExW(0, kind.className, u"", WS_CHILD | WS_VISIBLE | sort, 10, 10, 100, 80, parent,
                                      reinterpret_cast<HMENU>(5), nullptr, nullptr);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(SendMessageW(list, kind.add, 0, Text(u"pear")), 0);
    EXPECT_EQ(SendMessageW(list, kind.add, 0, Text(u"Apple")), 0) << "sorted in front";
    EXPECT_EQ(SendMessageW(list, kind.add, 0, Text(u"fig")), 1);
    EXPECT_EQ(SendMessageW(list, kind.insert, 0, Text(u"zucchini")), 0) << "inserting does not sort";
    EXPECT_EQ(SendMessageW(list, kind.insert, 9, Text(u"x")), -1);
    EXPECT_EQ(SendMessageW(list, kind.count, 0, 0), 4);
    EXPECT_EQ(SendMessageW(list, kind.getSelection, 0, 0), -1);
    EXPECT_EQ(SendMessageW(list, kind.setSelection, 2, 0), 2);
    EXPECT_EQ(SendMessageW(list, kind.textLength, 2, 0), 3);
    WCHAR text[16];
    EXPECT_EQ(SendMessageW(list, kind.text, 2, reinterpret_cast<LPARAM>(text)), 3);
    EXPECT_EQ(std::u16string(text), u"fig");
    EXPECT_EQ(SendMessageW(list, kind.textLength, 7, 0), -1);
    EXPECT_EQ(SendMessageW(list, kind.find, static_cast<WPARAM>(-1), Text(u"AP")), 1) << "a prefix, any case";
    EXPECT_EQ(SendMessageW(list, kind.findExact, static_cast<WPARAM>(-1), Text(u"AP")), -1);
    EXPECT_EQ(SendMessageW(list, kind.findExact, static_cast<WPARAM>(-1), Text(u"PEAR")), 3);
    EXPECT_EQ(SendMessageW(list, kind.find, 3, Text(u"z")), 0) << "from after the start, round the end";
    EXPECT_EQ(SendMessageW(list, kind.select, static_cast<WPARAM>(-1), Text(u"pe")), 3);
    EXPECT_EQ(SendMessageW(list, kind.getSelection, 0, 0), 3);
    EXPECT_EQ(SendMessageW(list, kind.setData, 1, 0x1234), 0);
    EXPECT_EQ(SendMessageW(list, kind.getData, 1, 0), 0x1234);
    EXPECT_EQ(SendMessageW(list, kind.remove, 0, 0), 3) << "the items left";
    EXPECT_EQ(SendMessageW(list, kind.getSelection, 0, 0), 2) << "the selection moves with its item";
    EXPECT_EQ(SendMessageW(list, kind.remove, 2, 0), 2);
    EXPECT_EQ(SendMessageW(list, kind.getSelection, 0, 0), -1) << "and goes with it";
    SendMessageW(list, kind.reset, 0, 0);
    EXPECT_EQ(SendMessageW(list, kind.count, 0, 0), 0);
    DestroyWindow(list);
  }
  DestroyWindow(parent);
  UnregisterClassW(u"ListParent", nullptr);
}

TEST(ListControls, ATapAndTheArrowsSelectInAListBoxAndNotifyWithLbsNotify) {
  RunEnvironment env;
  RegisterRecordingClass(u"ListParent");
  const HWND parent =
      CreateWindowExW(0, u"ListParent", u"", WS_POPUP | WS_VISIBLE, 0, 0, 200, 200, nullptr, nullptr, nullptr, nullptr);
  const HWND list = CreateWindowExW(0, u"LISTBOX", u"", WS_CHILD | WS_VISIBLE | LBS_NOTIFY, 0, 0, 100, 100, parent,
                                    reinterpret_cast<HMENU>(9), nullptr, nullptr);
  for (const char16_t* item : {u"a", u"b", u"c"}) SendMessageW(list, LB_ADDSTRING, 0, Text(item));
  const LRESULT height = SendMessageW(list, LB_GETITEMHEIGHT, 0, 0);
  ASSERT_GT(height, 0);
  SendMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, static_cast<DWORD>(height + 1)));
  EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), 1);
  EXPECT_EQ(GetFocus(), list);
  SendMessageW(list, WM_KEYDOWN, VK_DOWN, 0);
  SendMessageW(list, WM_KEYDOWN, VK_DOWN, 0);  // stays on the last
  EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), 2);
  SendMessageW(list, WM_KEYDOWN, VK_HOME, 0);
  EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), 0);
  int notes = 0;
  for (const Received& command : Messages(WM_COMMAND, parent))
    if (command.wParam == MAKEWPARAM(9, LBN_SELCHANGE)) ++notes;
  EXPECT_EQ(notes, 3) << "one for each change, none for the move that changed nothing";
  EXPECT_EQ(SendMessageW(list, WM_GETDLGCODE, 0, 0), DLGC_WANTARROWS | DLGC_WANTCHARS);
  DestroyWindow(parent);
  UnregisterClassW(u"ListParent", nullptr);
}

TEST(ListControls, ADropDownListIsOneLineHighWhateverHeightItWasGiven) {
  RunEnvironment env;
  RegisterRecordingClass(u"ListParent");
  const HWND parent =
      CreateWindowExW(0, u"ListParent", u"", WS_POPUP | WS_VISIBLE, 0, 0, 200, 200, nullptr, nullptr, nullptr, nullptr);
  const HWND combo = CreateWindowExW(0, u"COMBOBOX", u"", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, 0, 0, 100, 120,
                                     parent, reinterpret_cast<HMENU>(9), nullptr, nullptr);
  RECT rect;
  GetClientRect(combo, &rect);
  EXPECT_LT(rect.bottom, 40);
  EXPECT_GT(rect.bottom, 10);
  DestroyWindow(parent);
  UnregisterClassW(u"ListParent", nullptr);
}

TEST(ListControls, AListBoxShowsWholeItemsUnlessItSaysNotTo) {
  RunEnvironment env;
  RegisterRecordingClass(u"ListParent");
  const HWND parent =
      CreateWindowExW(0, u"ListParent", u"", WS_POPUP | WS_VISIBLE, 0, 0, 200, 200, nullptr, nullptr, nullptr, nullptr);
  const HWND whole = CreateWindowExW(0, u"LISTBOX", u"", WS_CHILD | WS_VISIBLE | WS_BORDER, 0, 0, 100, 83, parent,
                                     reinterpret_cast<HMENU>(9), nullptr, nullptr);
  const HWND any = CreateWindowExW(0, u"LISTBOX", u"", WS_CHILD | WS_VISIBLE | WS_BORDER | LBS_NOINTEGRALHEIGHT, 0, 0,
                                   100, 83, parent, reinterpret_cast<HMENU>(10), nullptr, nullptr);
  const LRESULT item = SendMessageW(whole, LB_GETITEMHEIGHT, 0, 0);
  ASSERT_GT(item, 0);
  RECT rect;
  GetClientRect(whole, &rect);
  EXPECT_EQ(rect.bottom % item, 0) << "a height of " << rect.bottom;
  EXPECT_GT(rect.bottom + item, 81) << "as many items as fitted";
  GetWindowRect(any, &rect);
  EXPECT_EQ(rect.bottom - rect.top, 83);
  DestroyWindow(parent);
  UnregisterClassW(u"ListParent", nullptr);
}

}  // namespace
