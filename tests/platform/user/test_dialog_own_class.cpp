// A dialog whose template names a class of the program's own: the window
// is of that class, its procedure hears the dialog's messages and leaves
// the rest to DefDlgProcW, which runs the dialog procedure and does what
// every dialog does (the default button, Escape, the modal loop's end).
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/winapi.h"
#include "tests/platform/platform_test_util.h"
#include "tests/platform/user/dialog_template_builder.h"
#include "tests/platform/user/test_windows_fixture.h"

namespace {

using namespace dialog_test;

std::vector<UINT>& ClassHeard() {
  static std::vector<UINT> heard;
  return heard;
}
std::vector<WPARAM>& ProcCommands() {
  static std::vector<WPARAM> commands;
  return commands;
}

LRESULT WINAPI OwnDialogClassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  ClassHeard().push_back(message);
  return DefDlgProcW(window, message, wParam, lParam);
}

INT_PTR WINAPI EndingDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_INITDIALOG) return TRUE;
  if (message != WM_COMMAND || (LOWORD(wParam) != IDOK && LOWORD(wParam) != IDCANCEL)) return FALSE;
  ProcCommands().push_back(wParam);
  EndDialog(dialog, 500 + LOWORD(wParam));
  return TRUE;
}

// A class of the program's own for dialogs: the dialog manager's bytes, and
// a procedure that leaves to DefDlgProcW what it does not handle.
void RegisterOwnDialogClass(const char16_t* name) {
  WNDCLASSW record{};
  record.lpfnWndProc = OwnDialogClassProc;
  record.cbWndExtra = DLGWINDOWEXTRA;
  record.lpszClassName = name;
  RegisterClassW(&record);
}

class DialogOwnClass : public ::testing::Test {
 protected:
  DialogOwnClass() {
    ClassHeard().clear();
    ProcCommands().clear();
    RegisterOwnDialogClass(u"OwnDialog");
    t.Head(WS_POPUP | WS_CAPTION | DS_MODALFRAME, 2, 10, 40, 100, 60, u"Own", u"OwnDialog");
    t.Item(WS_TABSTOP | ES_LEFT, 4, 4, 60, 12, 101, Edit, u"");
    t.Item(WS_TABSTOP | BS_DEFPUSHBUTTON, 4, 30, 40, 14, IDOK, Button, u"OK");
  }
  ~DialogOwnClass() override { UnregisterClassW(u"OwnDialog", nullptr); }
  windows_test::RunEnvironment environment;
  TemplateBuilder t;
};

TEST_F(DialogOwnClass, TheWindowIsOfTheNamedClassAndItsProcedureHearsTheDialogFirst) {
  HWND dialog = CreateDialogIndirectParamW(nullptr, t.Get(), nullptr, EndingDialogProc, 0);
  ASSERT_NE(dialog, nullptr);
  WCHAR name[16] = {};
  GetClassNameW(dialog, name, 16);
  EXPECT_EQ(std::u16string(name), u"OwnDialog");
  const std::vector<UINT>& heard = ClassHeard();
  EXPECT_NE(std::find(heard.begin(), heard.end(), static_cast<UINT>(WM_INITDIALOG)), heard.end());
  EXPECT_EQ(GetDlgCtrlID(GetFocus()), 101) << "the first tab stop, as in any dialog";
  EXPECT_EQ(SendMessageW(dialog, DM_GETDEFID, 0, 0), MAKELONG(IDOK, DC_HASDEFID));
  // Enter in the edit presses the default button; the dialog procedure hears it.
  MSG enter{GetFocus(), WM_KEYDOWN, VK_RETURN, 0, 0, {0, 0}};
  EXPECT_TRUE(IsDialogMessageW(dialog, &enter));
  EXPECT_EQ(ProcCommands(), std::vector<WPARAM>{MAKEWPARAM(IDOK, BN_CLICKED)});
  DestroyWindow(dialog);
}

TEST_F(DialogOwnClass, AClassNobodyRegisteredFailsTheDialog) {
  TemplateBuilder missing;
  missing.Head(WS_POPUP, 0, 0, 0, 40, 30, u"", u"NobodysClass");
  SetLastError(0);
  EXPECT_EQ(CreateDialogIndirectParamW(nullptr, missing.Get(), nullptr, EndingDialogProc, 0), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CANNOT_FIND_WND_CLASS));
}

TEST(DialogOwnClassModal, TheModalLoopEndsAtEndDialogFromEscape) {
  platform_test::TempDir dir;
  const std::string path = dir / "input.txt";
  platform_test::WriteHostFile(path, "key ESCAPE\n");
  windows_test::RunEnvironment environment(path.c_str());
  ProcCommands().clear();
  RegisterOwnDialogClass(u"OwnModal");
  TemplateBuilder t;
  t.Head(WS_POPUP | WS_CAPTION, 1, 10, 40, 100, 60, u"Own", u"OwnModal");
  t.Item(WS_TABSTOP | BS_DEFPUSHBUTTON, 4, 30, 40, 14, IDOK, Button, u"OK");
  EXPECT_EQ(DialogBoxIndirectParamW(nullptr, t.Get(), nullptr, EndingDialogProc, 0), 500 + IDCANCEL);
  EXPECT_EQ(ProcCommands(), std::vector<WPARAM>{MAKEWPARAM(IDCANCEL, BN_CLICKED)});
  UnregisterClassW(u"OwnModal", nullptr);
}

}  // namespace
