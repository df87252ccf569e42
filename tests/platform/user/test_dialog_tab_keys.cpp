// Tab through a dialog whose radio buttons all carry WS_TABSTOP, as a
// resource compiler's AUTORADIOBUTTON does: Tab enters the group at its
// checked button and leaves it at the next item after the group.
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

}  // namespace
