// The dialog manager's keys: Tab through a dialog whose radio buttons all
// carry WS_TABSTOP, as a resource compiler's AUTORADIOBUTTON does (Tab
// enters the group at its checked button and leaves it at the next item
// after the group), and the items' mnemonics.
#include <gtest/gtest.h>

#include "platform/winapi.h"
#include "tests/platform/user/dialog_template_builder.h"
#include "tests/platform/user/test_windows_fixture.h"

namespace {

using namespace dialog_test;

INT_PTR WINAPI QuietDialogProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

constexpr WORD NameId = 101, EasyId = 102, NormalId = 103, HardId = 104;

// Name; Easy, Normal, Hard (one group, each a tab stop); OK.
TemplateBuilder LevelTemplate() {
  TemplateBuilder t;
  t.Head(DialogStyle, 5, 10, 40, 100, 80, u"Level");
  t.Item(WS_TABSTOP | ES_LEFT, 4, 4, 60, 12, NameId, Edit, u"");
  t.Item(WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON, 4, 20, 40, 10, EasyId, Button, u"Easy");
  t.Item(WS_TABSTOP | BS_AUTORADIOBUTTON, 4, 32, 40, 10, NormalId, Button, u"Normal");
  t.Item(WS_TABSTOP | BS_AUTORADIOBUTTON, 4, 44, 40, 10, HardId, Button, u"Hard");
  t.Item(WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON, 4, 60, 40, 14, IDOK, Button, u"OK");
  return t;
}

struct TabCase {
  int checked;  // the radio button checked, or 0 for none
  int from;     // the item with the focus
  int to;       // the item Tab moves it to
  const char* why;
};

// clang-format off
const TabCase TabCases[] = {
    {NormalId, NameId,   NormalId, "into the group at its checked button"},
    {NormalId, NormalId, IDOK,     "out of the group past the unchecked Hard"},
    {EasyId,   NameId,   EasyId,   "the checked one is also the group's first"},
    {HardId,   EasyId,   HardId,   "from an unchecked one the arrows reached, to the checked one"},
    {0,        NameId,   EasyId,   "none checked: every radio button is a tab stop"},
    {0,        EasyId,   NormalId, "none checked: the next one"},
    {0,        HardId,   IDOK,     "none checked: out of the group"},
};
// clang-format on

TEST(DialogTabKeys, TabVisitsOnlyTheCheckedRadioButtonOfAGroup) {
  windows_test::RunEnvironment environment;
  const TemplateBuilder t = LevelTemplate();
  for (const TabCase& row : TabCases) {
    SCOPED_TRACE(row.why);
    HWND dialog = CreateDialogIndirectParamW(nullptr, t.Get(), nullptr, QuietDialogProc, 0);
    ASSERT_NE(dialog, nullptr);
    if (row.checked != 0) CheckRadioButton(dialog, EasyId, HardId, row.checked);
    HWND from = GetDlgItem(dialog, row.from);
    SetFocus(from);
    MSG tab{from, WM_KEYDOWN, VK_TAB, 0, 0, {0, 0}};
    EXPECT_TRUE(IsDialogMessageW(dialog, &tab));
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), row.to);
    if (row.checked != 0) {
      EXPECT_EQ(IsDlgButtonChecked(dialog, row.checked), BST_CHECKED) << "Tab checks nothing";
    }
    DestroyWindow(dialog);
  }
}

int Commands = 0;

INT_PTR WINAPI CountingDialogProc(HWND, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_COMMAND && LOWORD(wParam) == IDOK) ++Commands;
  return message == WM_INITDIALOG;
}

constexpr WORD SoundId = 105, GroupId = 106;

// "&Name:" before an edit, "&Sound", a group box "&Level" before Easy and
// Hard, and "&Go" (IDOK); "Rock && roll" has no mnemonic.
TemplateBuilder MnemonicTemplate() {
  TemplateBuilder t;
  t.Head(DialogStyle, 8, 10, 40, 100, 100, u"Keys");
  t.Item(SS_LEFT, 4, 4, 30, 10, 100, Static, u"&Name:");
  t.Item(WS_TABSTOP | ES_LEFT, 36, 4, 60, 12, NameId, Edit, u"");
  t.Item(WS_TABSTOP | BS_AUTOCHECKBOX, 4, 20, 40, 10, SoundId, Button, u"&Sound");
  t.Item(BS_GROUPBOX, 4, 32, 90, 30, GroupId, Button, u"&Level");
  t.Item(WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON, 8, 40, 40, 10, EasyId, Button, u"&Easy");
  t.Item(WS_TABSTOP | BS_AUTORADIOBUTTON, 8, 50, 40, 10, HardId, Button, u"&Hard");
  t.Item(WS_TABSTOP | BS_PUSHBUTTON, 4, 70, 40, 14, 108, Button, u"Rock && roll");
  t.Item(WS_TABSTOP | WS_GROUP | BS_PUSHBUTTON, 50, 70, 40, 14, IDOK, Button, u"&Go");
  return t;
}

struct MnemonicCase {
  int focus;     // the item with the focus
  UINT message;  // WM_CHAR, or WM_SYSCHAR for Alt held
  char16_t typed;
  int focusAfter;
  bool soundChecked, hardChecked;
  int commands;  // IDOK commands the dialog got
  const char* why;
};

// clang-format off
const MnemonicCase MnemonicCases[] = {
    {SoundId, WM_CHAR,    u'n', NameId,  false, false, 0, "a label's letter: the item after it"},
    {SoundId, WM_CHAR,    u'S', SoundId, true,  false, 0, "a check box's: pressed, in either case"},
    {SoundId, WM_CHAR,    u'h', HardId,  false, true,  0, "a radio button's: focused and checked"},
    {SoundId, WM_CHAR,    u'l', EasyId,  false, false, 0, "a group box's: the item after it"},
    {SoundId, WM_CHAR,    u'g', SoundId, false, false, 1, "a push button's: pressed, the focus left where it was"},
    {SoundId, WM_CHAR,    u'r', SoundId, false, false, 0, "a doubled ampersand marks nothing"},
    {NameId,  WM_CHAR,    u's', NameId,  false, false, 0, "an edit takes its characters"},
    {NameId,  WM_SYSCHAR, u's', SoundId, true,  false, 0, "but with Alt the mnemonic works there too"},
};
// clang-format on

TEST(DialogMnemonics, ALetterOfAnItemsTextReachesThatItem) {
  windows_test::RunEnvironment environment;
  const TemplateBuilder t = MnemonicTemplate();
  for (const MnemonicCase& row : MnemonicCases) {
    SCOPED_TRACE(row.why);
    Commands = 0;
    HWND dialog = CreateDialogIndirectParamW(nullptr, t.Get(), nullptr, CountingDialogProc, 0);
    ASSERT_NE(dialog, nullptr);
    HWND focus = GetDlgItem(dialog, row.focus);
    SetFocus(focus);
    MSG typed{focus, row.message, row.typed, 0, 0, {0, 0}};
    EXPECT_TRUE(IsDialogMessageW(dialog, &typed));
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), row.focusAfter);
    EXPECT_EQ(IsDlgButtonChecked(dialog, SoundId) == BST_CHECKED, row.soundChecked);
    EXPECT_EQ(IsDlgButtonChecked(dialog, HardId) == BST_CHECKED, row.hardChecked);
    EXPECT_EQ(Commands, row.commands);
    DestroyWindow(dialog);
  }
}

}  // namespace
