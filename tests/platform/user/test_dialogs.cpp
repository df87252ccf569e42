// Dialogs from templates: reading both formats, making the dialog and its
// controls, the dialog procedure's return conventions, the modal loop, and
// the dialog manager's keys.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/user/dialog_template.h"
#include "tests/platform/user/dialog_template_builder.h"
#include "platform/winapi.h"
#include "tests/platform/platform_test_util.h"
#include "tests/platform/user/test_windows_fixture.h"

namespace {

using windows_test::RunEnvironment;
using namespace dialog_test;

// Name, Sound, Music, OK, Cancel; Sound and Music are one group.
TemplateBuilder SettingsTemplate(DWORD style = DialogStyle) {
  TemplateBuilder t;
  t.Head(style, 6, 10, 40, 100, 80, u"Settings");
  t.Item(SS_LEFT, 4, 4, 30, 10, 100, Static, u"Name");
  t.Item(WS_TABSTOP | ES_LEFT, 36, 4, 60, 12, 101, Edit, u"");
  t.Item(WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON, 4, 20, 40, 10, 102, Button, u"Sound");
  t.Item(BS_AUTORADIOBUTTON, 4, 32, 40, 10, 103, Button, u"Music");
  t.Item(WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON, 4, 60, 40, 14, IDOK, Button, u"OK");
  t.Item(WS_TABSTOP | BS_PUSHBUTTON, 50, 60, 40, 14, IDCANCEL, Button, u"Cancel");
  return t;
}

TEST(DialogTemplate, BothFormatsGiveTheSameFieldsAndItemsStartOnFourByteBoundaries) {
  TemplateBuilder old;
  old.Head(DialogStyle | DS_SETFONT, 2, 1, 2, 30, 40, u"Odd");  // an odd title length misaligns the first item
  old.Item(WS_TABSTOP, 3, 4, 5, 6, 77, Button, u"Go");
  old.AlignToDword();
  old.Dword(SS_LEFT);
  old.Dword(WS_EX_CLIENTEDGE);
  for (int16_t v : {7, 8, 9, 10}) old.Word(static_cast<WORD>(v));
  old.Word(78);
  old.Text(u"MyControl");
  old.Ordinal(5);  // a resource as title
  old.Word(2);
  old.Word(0xBEEF);

  TemplateBuilder ex;
  ex.Word(1);
  ex.Word(0xFFFF);
  ex.Dword(0);  // help id
  ex.Dword(0);
  ex.Dword(DialogStyle | DS_SETFONT);
  ex.Word(2);
  for (int16_t v : {1, 2, 30, 40}) ex.Word(static_cast<WORD>(v));
  ex.Word(0);
  ex.Word(0);
  ex.Text(u"Odd");
  ex.Word(8);
  ex.Word(700);  // weight
  ex.Word(1);    // italic, character set 0
  ex.Text(u"Tahoma");
  ex.AlignToDword();
  ex.Dword(0);
  ex.Dword(0);
  ex.Dword(WS_TABSTOP | WS_CHILD | WS_VISIBLE);
  for (int16_t v : {3, 4, 5, 6}) ex.Word(static_cast<WORD>(v));
  ex.Dword(77);
  ex.Ordinal(Button);
  ex.Text(u"Go");
  ex.Word(0);
  ex.AlignToDword();
  ex.Dword(0);
  ex.Dword(WS_EX_CLIENTEDGE);
  ex.Dword(SS_LEFT);
  for (int16_t v : {7, 8, 9, 10}) ex.Word(static_cast<WORD>(v));
  ex.Dword(78);
  ex.Text(u"MyControl");
  ex.Ordinal(5);
  ex.Word(2);
  ex.Word(0xBEEF);

  for (const TemplateBuilder* builder : {&old, &ex}) {
    const DialogTemplate t = ReadDialogTemplate(builder->Get());
    SCOPED_TRACE(t.extended ? "DLGTEMPLATEEX" : "DLGTEMPLATE");
    EXPECT_EQ(t.extended, builder == &ex);
    EXPECT_EQ(t.style, DialogStyle | DS_SETFONT);
    EXPECT_EQ(t.x, 1);
    EXPECT_EQ(t.cy, 40);
    EXPECT_EQ(t.title, u"Odd");
    EXPECT_TRUE(t.hasFont);
    EXPECT_EQ(t.pointSize, 8);
    EXPECT_EQ(t.weight, builder == &ex ? 700 : FW_NORMAL);
    EXPECT_EQ(t.italic, builder == &ex);
    EXPECT_EQ(t.faceName, u"Tahoma");
    ASSERT_EQ(t.items.size(), 2u);
    EXPECT_EQ(t.items[0].id, 77u);
    EXPECT_TRUE(t.items[0].className.isOrdinal);
    EXPECT_EQ(t.items[0].className.ordinal, Button);
    EXPECT_EQ(t.items[0].title.text, u"Go");
    EXPECT_EQ(t.items[0].creationData, nullptr);
    EXPECT_EQ(t.items[1].exStyle, static_cast<DWORD>(WS_EX_CLIENTEDGE));
    EXPECT_EQ(t.items[1].cx, 9);
    EXPECT_EQ(t.items[1].id, 78u);
    EXPECT_EQ(t.items[1].className.text, u"MyControl");
    EXPECT_TRUE(t.items[1].title.isOrdinal);
    EXPECT_EQ(t.items[1].title.ordinal, 5);
    ASSERT_NE(t.items[1].creationData, nullptr);
    WORD data;
    std::memcpy(&data, t.items[1].creationData, 2);
    EXPECT_EQ(data, 0xBEEF);
  }
}

// ---- Dialog procedures of the tests ----------------------------------------------

struct DialogLog {
  std::vector<UINT> messages;
  std::vector<WPARAM> commands;
  LPARAM initParameter = 0;
  HWND initFocus = nullptr;
  bool ownerEnabledDuring = true;
  HWND owner = nullptr;
};

DialogLog& TheLog() {
  static DialogLog log;
  return log;
}

// Ends the dialog with the id of IDOK and IDCANCEL commands; answers TRUE
// with DWL_MSGRESULT 55 for WM_APP and a brush of its own for
// WM_CTLCOLORDLG.
INT_PTR WINAPI TestDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  DialogLog& log = TheLog();
  log.messages.push_back(message);
  switch (message) {
    case WM_INITDIALOG:
      log.initParameter = lParam;
      log.initFocus = reinterpret_cast<HWND>(wParam);
      if (log.owner != nullptr) log.ownerEnabledDuring = IsWindowEnabled(log.owner);
      return TRUE;
    case WM_COMMAND:
      log.commands.push_back(wParam);
      if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) EndDialog(dialog, 1000 + LOWORD(wParam));
      return TRUE;
    case WM_APP:
      SetWindowLongW(dialog, DWL_MSGRESULT, 55);
      return TRUE;
    case WM_CTLCOLORDLG: return reinterpret_cast<INT_PTR>(GetStockObject(BLACK_BRUSH));
    default: return FALSE;
  }
}

class Dialogs : public ::testing::Test {
 protected:
  Dialogs() { TheLog() = DialogLog{}; }
  RunEnvironment environment;
};

TEST_F(Dialogs, AModelessDialogMakesItsItemsSendsInitDialogAndFocusesTheFirstTabStop) {
  const TemplateBuilder t = SettingsTemplate(DialogStyle | WS_VISIBLE);
  HWND dialog = CreateDialogIndirectParamW(nullptr, t.Get(), nullptr, TestDialogProc, 1234);
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(IsWindowVisible(dialog));
  EXPECT_EQ(TheLog().initParameter, 1234);
  EXPECT_EQ(TheLog().initFocus, GetDlgItem(dialog, 101)) << "the edit is the first tab stop";
  EXPECT_EQ(GetFocus(), GetDlgItem(dialog, 101));
  WCHAR text[16];
  GetWindowTextW(GetDlgItem(dialog, 100), text, 16);
  EXPECT_EQ(std::u16string(text), u"Name");
  EXPECT_EQ(GetDlgCtrlID(GetDlgItem(dialog, IDCANCEL)), IDCANCEL);
  EXPECT_EQ(SendMessageW(dialog, DM_GETDEFID, 0, 0), MAKELONG(IDOK, DC_HASDEFID)) << "the first BS_DEFPUSHBUTTON";
  // Dialog units: 10 horizontal units are 10 * x / 4 pixels from the screen's edge.
  RECT rect{10, 40, 110, 120};
  ASSERT_TRUE(MapDialogRect(dialog, &rect));
  RECT client;
  GetClientRect(dialog, &client);
  EXPECT_EQ(client.right, rect.right - rect.left);
  EXPECT_EQ(client.bottom, rect.bottom - rect.top);
  POINT origin{0, 0};
  ClientToScreen(dialog, &origin);
  EXPECT_EQ(origin.x, rect.left);
  EXPECT_EQ(origin.y, rect.top);
}

TEST_F(Dialogs, TheProcedureAnswersThroughDwlMsgResultExceptForItsOwnResultMessages) {
  const TemplateBuilder t = SettingsTemplate();
  HWND dialog = CreateDialogIndirectParamW(nullptr, t.Get(), nullptr, TestDialogProc, 0);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(SendMessageW(dialog, WM_APP, 0, 0), 55);
  EXPECT_EQ(SendMessageW(dialog, WM_CTLCOLORDLG, 0, 0), reinterpret_cast<LRESULT>(GetStockObject(BLACK_BRUSH)));
  EXPECT_EQ(SendMessageW(dialog, WM_APP + 1, 0, 0), 0) << "FALSE: the dialog's own default";
  // WM_CLOSE becomes Cancel, posted.
  SendMessageW(dialog, WM_CLOSE, 0, 0);
  EXPECT_TRUE(IsWindow(dialog));
  MSG message;
  ASSERT_TRUE(PeekMessageW(&message, dialog, 0, 0, PM_REMOVE));
  EXPECT_EQ(message.message, WM_COMMAND);
  EXPECT_EQ(message.wParam, MAKEWPARAM(IDCANCEL, BN_CLICKED));
  EXPECT_EQ(reinterpret_cast<HWND>(message.lParam), GetDlgItem(dialog, IDCANCEL));
}

struct KeyCase {
  const char* why;
  const char* script;  // keys reach the focus as they are taken
  INT_PTR result;
  WPARAM lastCommand;
};

// clang-format off
const KeyCase KeyCases[] = {
    {"Escape is Cancel", "key ESCAPE\n", 1000 + IDCANCEL, MAKEWPARAM(IDCANCEL, BN_CLICKED)},
    {"Enter in the edit is the default button", "key RETURN\n", 1000 + IDOK, MAKEWPARAM(IDOK, BN_CLICKED)},
    {"Enter on a focused push button is that button", "key TAB\nkey TAB\nkey TAB\nkey RETURN\n", 1000 + IDCANCEL,
     MAKEWPARAM(IDCANCEL, BN_CLICKED)},
    {"Shift+Tab from the edit goes round to Cancel", "keydown SHIFT\nkey TAB\nkeyup SHIFT\nkey RETURN\n",
     1000 + IDCANCEL, MAKEWPARAM(IDCANCEL, BN_CLICKED)},
    {"Space on a focused push button clicks it", "key TAB\nkey TAB\nkey SPACE\n", 1000 + IDOK,
     MAKEWPARAM(IDOK, BN_CLICKED)},
};
// clang-format on

TEST(ModalDialogs, TheModalLoopEndsAtEndDialogAndTheKeysPressTheButtonsTheyShould) {
  for (const KeyCase& row : KeyCases) {
    SCOPED_TRACE(row.why);
    platform_test::TempDir dir;
    const std::string path = dir / "input.txt";
    platform_test::WriteHostFile(path, row.script);
    RunEnvironment environment(path.c_str());
    TheLog() = DialogLog{};
    windows_test::RegisterRecordingClass(u"Owner");
    HWND owner = CreateWindowExW(0, u"Owner", u"", WS_POPUP | WS_VISIBLE, 0, 0, 240, 320, nullptr, nullptr, nullptr,
                                 nullptr);
    TheLog().owner = owner;
    const TemplateBuilder t = SettingsTemplate();
    const INT_PTR result = DialogBoxIndirectParamW(nullptr, t.Get(), owner, TestDialogProc, 7);
    EXPECT_EQ(result, row.result);
    const std::vector<WPARAM>& commands = TheLog().commands;
    EXPECT_NE(std::find(commands.begin(), commands.end(), row.lastCommand), commands.end());
    EXPECT_FALSE(TheLog().ownerEnabledDuring);
    EXPECT_TRUE(IsWindowEnabled(owner)) << "enabled again afterwards";
    EXPECT_EQ(GetActiveWindow(), owner);
    DestroyWindow(owner);
    UnregisterClassW(u"Owner", nullptr);
  }
}

TEST_F(Dialogs, TabAndTheArrowsSkipDisabledItemsAndGoRoundTheEnd) {
  const TemplateBuilder t = SettingsTemplate();
  HWND dialog = CreateDialogIndirectParamW(nullptr, t.Get(), nullptr, TestDialogProc, 0);
  ASSERT_NE(dialog, nullptr);
  HWND edit = GetDlgItem(dialog, 101);
  HWND sound = GetDlgItem(dialog, 102);
  HWND music = GetDlgItem(dialog, 103);
  HWND ok = GetDlgItem(dialog, IDOK);
  HWND cancel = GetDlgItem(dialog, IDCANCEL);
  EXPECT_EQ(GetNextDlgTabItem(dialog, edit, FALSE), sound);
  EXPECT_EQ(GetNextDlgTabItem(dialog, sound, FALSE), ok) << "Music has no WS_TABSTOP";
  EXPECT_EQ(GetNextDlgTabItem(dialog, cancel, FALSE), edit) << "round the end";
  EXPECT_EQ(GetNextDlgTabItem(dialog, edit, TRUE), cancel);
  EnableWindow(ok, FALSE);
  EXPECT_EQ(GetNextDlgTabItem(dialog, sound, FALSE), cancel);
  EXPECT_EQ(GetNextDlgGroupItem(dialog, sound, FALSE), music);
  EXPECT_EQ(GetNextDlgGroupItem(dialog, music, FALSE), sound) << "round the group";
  EXPECT_EQ(GetNextDlgGroupItem(dialog, sound, TRUE), music);
  // Moving onto an automatic radio button with an arrow checks it.
  SetFocus(sound);
  MSG down{sound, WM_KEYDOWN, VK_DOWN, 0, 0, {0, 0}};
  EXPECT_TRUE(IsDialogMessageW(dialog, &down));
  EXPECT_EQ(GetFocus(), music);
  EXPECT_EQ(IsDlgButtonChecked(dialog, 103), BST_CHECKED);
  // A disabled default button cannot be pressed by Enter.
  SetFocus(edit);
  TheLog().commands.clear();
  MSG enter{edit, WM_KEYDOWN, VK_RETURN, 0, 0, {0, 0}};
  EXPECT_TRUE(IsDialogMessageW(dialog, &enter));
  EXPECT_TRUE(TheLog().commands.empty());
  // A message of another window is none of the dialog's business.
  windows_test::RegisterRecordingClass(u"Other");
  HWND other = CreateWindowExW(0, u"Other", u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  MSG elsewhere{other, WM_KEYDOWN, VK_ESCAPE, 0, 0, {0, 0}};
  EXPECT_FALSE(IsDialogMessageW(dialog, &elsewhere));
  DestroyWindow(other);
  UnregisterClassW(u"Other", nullptr);
}

TEST_F(Dialogs, TheDialogItemCallsCheckAndReadButtons) {
  const TemplateBuilder t = SettingsTemplate();
  HWND dialog = CreateDialogIndirectParamW(nullptr, t.Get(), nullptr, TestDialogProc, 0);
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(CheckRadioButton(dialog, 102, 103, 103));
  EXPECT_EQ(IsDlgButtonChecked(dialog, 102), BST_UNCHECKED);
  EXPECT_EQ(IsDlgButtonChecked(dialog, 103), BST_CHECKED);
  EXPECT_TRUE(CheckDlgButton(dialog, 102, BST_CHECKED));
  EXPECT_EQ(SendDlgItemMessageW(dialog, 102, BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_FALSE(CheckDlgButton(dialog, 999, BST_CHECKED)) << "no such item";
  EXPECT_EQ(IsDlgButtonChecked(dialog, 999), 0u);
  EXPECT_FALSE(CheckRadioButton(dialog, 500, 510, 505)) << "no item of the range";
}

TEST_F(Dialogs, AControlThatCannotBeMadeFailsTheDialogUnlessItSaysNotTo) {
  for (DWORD extra : {0u, static_cast<unsigned>(DS_NOFAILCREATE)}) {
    TemplateBuilder t;
    t.Head(DialogStyle | extra, 2, 0, 0, 50, 50, u"");
    t.Item(BS_PUSHBUTTON, 0, 0, 20, 10, 1, Button, u"OK");
    t.Item(0, 0, 20, 20, 10, 2, 0x84, u"");  // SCROLLBAR, which the host does not have
    HWND dialog = CreateDialogIndirectParamW(nullptr, t.Get(), nullptr, TestDialogProc, 0);
    EXPECT_EQ(dialog != nullptr, extra != 0);
    if (dialog != nullptr) {
      EXPECT_NE(GetDlgItem(dialog, 1), nullptr);
      DestroyWindow(dialog);
    }
  }
  EXPECT_EQ(DialogBoxIndirectParamW(nullptr, nullptr, nullptr, TestDialogProc, 0), -1);
}

TEST_F(Dialogs, AWmQuitEndsTheModalLoopAndIsPostedAgain) {
  const TemplateBuilder t = SettingsTemplate();
  windows_test::CurrentHandler() = nullptr;
  PostQuitMessage(9);
  EXPECT_EQ(DialogBoxIndirectParamW(nullptr, t.Get(), nullptr, TestDialogProc, 0), -1);
  MSG message;
  ASSERT_TRUE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(message.message, WM_QUIT);
  EXPECT_EQ(message.wParam, 9u);
}

TEST_F(Dialogs, EnterInAMultiLineEditIsALineBreakOnlyWithEsWantReturn) {
  for (DWORD wantReturn : {0u, static_cast<unsigned>(ES_WANTRETURN)}) {
    SCOPED_TRACE(wantReturn ? "ES_WANTRETURN" : "without ES_WANTRETURN");
    TheLog() = DialogLog{};
    TemplateBuilder t;
    t.Head(DialogStyle, 2, 10, 40, 100, 80, u"Notes");
    t.Item(WS_TABSTOP | ES_MULTILINE | wantReturn, 4, 4, 90, 40, 101, Edit, u"");
    t.Item(WS_TABSTOP | BS_DEFPUSHBUTTON, 4, 60, 40, 14, IDOK, Button, u"OK");
    HWND dialog = CreateDialogIndirectParamW(nullptr, t.Get(), nullptr, TestDialogProc, 0);
    ASSERT_NE(dialog, nullptr);
    HWND edit = GetDlgItem(dialog, 101);
    ASSERT_EQ(GetFocus(), edit);
    MSG typed{edit, WM_CHAR, u'a', 0, 0, {0, 0}};
    IsDialogMessageW(dialog, &typed);
    MSG enter{edit, WM_KEYDOWN, VK_RETURN, 0, 0, {0, 0}};
    IsDialogMessageW(dialog, &enter);  // translated into WM_CHAR '\r' when the edit wants it
    MSG posted;
    while (PeekMessageW(&posted, nullptr, 0, 0, PM_REMOVE)) IsDialogMessageW(dialog, &posted);
    WCHAR text[16];
    GetWindowTextW(edit, text, 16);
    EXPECT_EQ(std::u16string(text), wantReturn ? u"a\r\n" : u"a");
    const std::vector<WPARAM>& commands = TheLog().commands;
    const bool pressed = std::find(commands.begin(), commands.end(), MAKEWPARAM(IDOK, BN_CLICKED)) != commands.end();
    EXPECT_EQ(pressed, wantReturn == 0) << "the default button pressed, or not";
    if (wantReturn) {
      SendMessageW(edit, WM_CHAR, u'\b', 0);
      GetWindowTextW(edit, text, 16);
      EXPECT_EQ(std::u16string(text), u"a") << "one backspace takes the whole line break";
    }
    if (IsWindow(dialog)) DestroyWindow(dialog);
  }
}

TEST(WindowGeometry, AdjustWindowRectExAddsTheFrameTheCaptionAndTheMenuBar) {
  struct Case {
    DWORD style;
    DWORD exStyle;
    BOOL menu;
    RECT expected;
  };
  const LONG caption = GetSystemMetrics(SM_CYCAPTION);
  const LONG menu = GetSystemMetrics(SM_CYMENU);
  const Case cases[] = {
      {WS_POPUP, 0, FALSE, {10, 20, 110, 70}},
      {WS_POPUP | WS_BORDER, 0, FALSE, {9, 19, 111, 71}},
      {WS_POPUP | WS_CAPTION, 0, FALSE, {9, 19 - caption, 111, 71}},
      {WS_POPUP, WS_EX_CLIENTEDGE, TRUE, {8, 18 - menu, 112, 72}},
  };
  for (const Case& row : cases) {
    RECT rect{10, 20, 110, 70};
    ASSERT_TRUE(AdjustWindowRectEx(&rect, row.style, row.menu, row.exStyle));
    EXPECT_EQ(rect.left, row.expected.left);
    EXPECT_EQ(rect.top, row.expected.top);
    EXPECT_EQ(rect.right, row.expected.right);
    EXPECT_EQ(rect.bottom, row.expected.bottom);
  }
  EXPECT_FALSE(AdjustWindowRectEx(nullptr, 0, FALSE, 0));
}

TEST(WindowDCs, WindowFromDCNamesTheWindowOfGetDCAndBeginPaintOnly) {
  RunEnvironment environment;
  windows_test::RegisterRecordingClass(u"Painted");
  HWND window = CreateWindowExW(0, u"Painted", u"", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr, nullptr,
                                nullptr);
  HDC dc = GetDC(window);
  EXPECT_EQ(WindowFromDC(dc), window);
  ReleaseDC(window, dc);
  EXPECT_EQ(WindowFromDC(dc), nullptr) << "released";
  HDC screen = GetDC(nullptr);
  EXPECT_EQ(WindowFromDC(screen), nullptr);
  ReleaseDC(nullptr, screen);
  HDC memory = CreateCompatibleDC(nullptr);
  EXPECT_EQ(WindowFromDC(memory), nullptr);
  DeleteDC(memory);
  DestroyWindow(window);
  UnregisterClassW(u"Painted", nullptr);
}

}  // namespace
