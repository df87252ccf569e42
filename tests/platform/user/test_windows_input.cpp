#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/winapi.h"
#include "tests/platform/platform_test_util.h"
#include "tests/platform/user/test_windows_fixture.h"

namespace {

using namespace windows_test;
using platform_test::CaptureStderr;
using platform_test::ReadHostFile;
using platform_test::TempDir;
using platform_test::WriteHostFile;

// A script file for one test.
struct Script {
  TempDir dir;
  std::string path;
  explicit Script(const std::string& text) : path(dir / "input.txt") { WriteHostFile(path, text); }
};

// The main window quits the loop when it is destroyed, so that a test that
// goes wrong ends through the run end instead of hanging.
HWND CreateMainWindow() {
  RegisterRecordingClass(u"Main", 0, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
  return CreateTopLevel(u"Main", WS_VISIBLE, RECT{0, 0, 240, 320});
}

std::optional<LRESULT> QuitOnDestroy(HWND window, UINT message, HWND main) {
  if (window == main && message == WM_DESTROY) PostQuitMessage(0);
  return std::nullopt;
}

TEST(ScriptInput, ATapOnAButtonClicksIt) {
  Script script("wait 100\ntap 50 30\n");
  RunEnvironment env(script.path.c_str());
  const HWND main = CreateMainWindow();
  const HWND button = CreateChild(u"BUTTON", main, 101, RECT{20, 20, 100, 50}, WS_VISIBLE | BS_PUSHBUTTON, u"OK");
  DWORD clickedAt = 0;
  CurrentHandler() = [&](HWND window, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (message == WM_COMMAND) {
      clickedAt = GetTickCount();
      PostQuitMessage(0);
    }
    return QuitOnDestroy(window, message, main);
  };
  RunMessageLoop();
  const std::vector<Received> commands = Messages(WM_COMMAND, main);
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(commands[0].wParam, MAKEWPARAM(101, BN_CLICKED));
  EXPECT_EQ(commands[0].lParam, reinterpret_cast<LPARAM>(button));
  EXPECT_EQ(clickedAt, 100u) << "after the script's wait, on the virtual clock";
  EXPECT_EQ(GetFocus(), button) << "a tapped button takes the focus";
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST(ScriptInput, OnlyATapThatEndsInsideClicks) {
  Script script(
      "drag 30 30 150 150 4\n"  // pressed, then let go outside
      "tap 200 200\n"           // beside every control
      "tap 30 80\n"             // the check box, twice
      "tap 30 80\n"
      "tap 30 110\n"  // a plain check box: the program checks it
      "close\n");
  RunEnvironment env(script.path.c_str());
  const HWND main = CreateMainWindow();
  CreateChild(u"BUTTON", main, 1, RECT{20, 20, 100, 50}, WS_VISIBLE, u"Push");
  const HWND check = CreateChild(u"BUTTON", main, 2, RECT{20, 70, 150, 90}, WS_VISIBLE | BS_AUTOCHECKBOX, u"Auto");
  const HWND manual = CreateChild(u"BUTTON", main, 3, RECT{20, 100, 150, 120}, WS_VISIBLE | BS_CHECKBOX, u"Manual");
  std::vector<std::pair<WORD, LRESULT>> clicks;
  CurrentHandler() = [&](HWND window, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
    if (message == WM_COMMAND) {
      const HWND control = reinterpret_cast<HWND>(lParam);
      clicks.emplace_back(LOWORD(wParam), SendMessageW(control, BM_GETCHECK, 0, 0));
    }
    return QuitOnDestroy(window, message, main);
  };
  RunMessageLoop();
  const std::vector<std::pair<WORD, LRESULT>> expected = {{2, BST_CHECKED}, {2, BST_UNCHECKED}, {3, BST_UNCHECKED}};
  EXPECT_EQ(clicks, expected);
  (void)check;
  (void)manual;
}

TEST(ScriptInput, KeysReachTheFocusAsCharacters) {
  Script script("key A\nkeydown SHIFT\nkey B\nkeyup SHIFT\nkey RETURN\nkey LEFT\ntext \"\xC3\xA9!\"\nclose\n");
  RunEnvironment env(script.path.c_str());
  const HWND main = CreateMainWindow();
  ASSERT_EQ(GetFocus(), main);
  bool shiftHeldForB = false;
  CurrentHandler() = [&](HWND window, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
    if (message == WM_KEYDOWN && wParam == 'B') shiftHeldForB = (GetAsyncKeyState(VK_SHIFT) & 0x8000) != 0;
    return QuitOnDestroy(window, message, main);
  };
  RunMessageLoop();
  std::u16string typed;
  for (const Received& r : Messages(WM_CHAR, main)) typed += static_cast<char16_t>(r.wParam);
  EXPECT_EQ(typed, u"aB\r\u00E9!");
  std::vector<WPARAM> keys;
  for (const Received& r : Messages(WM_KEYDOWN, main)) keys.push_back(r.wParam);
  const std::vector<WPARAM> expectedKeys = {'A', VK_SHIFT, 'B', VK_RETURN, VK_LEFT};
  EXPECT_EQ(keys, expectedKeys);
  EXPECT_EQ(Messages(WM_KEYUP, main).size(), 5u);
  EXPECT_TRUE(shiftHeldForB);
  EXPECT_EQ(GetAsyncKeyState(VK_SHIFT) & 0x8000, 0);
  EXPECT_EQ(GetAsyncKeyState('A'), 1) << "pressed since the last question, up now";
  EXPECT_EQ(GetAsyncKeyState('A'), 0);
}

TEST(ScriptInput, AnEditTakesTypingAndTellsItsParent) {
  Script script("tap 30 30\ntext \"12x\"\nkey BACK\ntext \"3\"\nclose\n");
  RunEnvironment env(script.path.c_str());
  const HWND main = CreateMainWindow();
  const HWND edit = CreateChild(u"EDIT", main, 5, RECT{20, 20, 200, 40}, WS_VISIBLE | WS_BORDER);
  UINT valueAtEnd = 0;
  BOOL translated = FALSE;
  int changes = 0;
  CurrentHandler() = [&](HWND window, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
    if (message == WM_COMMAND && HIWORD(wParam) == EN_CHANGE) ++changes;
    if (window == main && message == WM_DESTROY) valueAtEnd = GetDlgItemInt(main, 5, &translated, FALSE);
    return QuitOnDestroy(window, message, main);
  };
  RunMessageLoop();
  EXPECT_EQ(valueAtEnd, 123u);
  EXPECT_TRUE(translated);
  EXPECT_EQ(changes, 5) << "1, 2, x, the backspace and 3";
  EXPECT_FALSE(IsWindow(edit));
  ASSERT_FALSE(Messages(WM_COMMAND, main).empty());
  EXPECT_EQ(Messages(WM_COMMAND, main)[0].wParam, MAKEWPARAM(5, EN_SETFOCUS)) << "the tap focused it first";
}

TEST(DialogItems, TextAndNumbersThroughTheIds) {
  RunEnvironment env;
  const HWND main = CreateMainWindow();
  CreateChild(u"EDIT", main, 5, RECT{0, 0, 100, 20});
  CreateChild(u"STATIC", main, 6, RECT{0, 30, 100, 50});
  ASSERT_TRUE(SetDlgItemInt(main, 5, static_cast<UINT>(-5), TRUE));
  WCHAR text[16];
  EXPECT_EQ(GetDlgItemTextW(main, 5, text, 16), 2u);
  EXPECT_EQ(std::u16string(text), u"-5");
  ASSERT_TRUE(SetDlgItemInt(main, 6, 4000000000u, FALSE));
  EXPECT_EQ(GetDlgItemTextW(main, 6, text, 16), 10u);
  EXPECT_EQ(std::u16string(text), u"4000000000");
  EXPECT_FALSE(SetDlgItemTextW(main, 99, u"x"));
  EXPECT_EQ(GetDlgItemTextW(main, 99, text, 16), 0u);
  EXPECT_EQ(text[0], 0);
  struct Case {
    const char16_t* text;
    BOOL isSigned;
    UINT value;
    BOOL translated;
  };
  // clang-format off
  const Case cases[] = {
      {u"42", FALSE, 42, TRUE},           {u"  42  ", TRUE, 42, TRUE},        {u"-42", TRUE, static_cast<UINT>(-42), TRUE},
      {u"-42", FALSE, 0, FALSE},          {u"+7", FALSE, 7, TRUE},            {u"4294967295", FALSE, 4294967295u, TRUE},
      {u"4294967296", FALSE, 0, FALSE},   {u"2147483647", TRUE, 2147483647u, TRUE},
      {u"2147483648", TRUE, 0, FALSE},    {u"-2147483648", TRUE, 0x80000000u, TRUE},
      {u"12abc", TRUE, 0, FALSE},         {u"", TRUE, 0, FALSE},              {u"-", TRUE, 0, FALSE},
      {u"1 2", FALSE, 0, FALSE},
  };
  // clang-format on
  for (const Case& c : cases) {
    SetDlgItemTextW(main, 5, c.text);
    BOOL translated = 2;
    EXPECT_EQ(GetDlgItemInt(main, 5, &translated, c.isSigned), c.value)
        << std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text));
    EXPECT_EQ(translated, c.translated);
  }
  BOOL translated = TRUE;
  EXPECT_EQ(GetDlgItemInt(main, 99, &translated, TRUE), 0u);
  EXPECT_FALSE(translated);
  EXPECT_EQ(GetDlgItemInt(main, 5, nullptr, TRUE), 0u) << "the flag may be left out";

  EXPECT_TRUE(EndDialog(main, 7));
  EXPECT_FALSE(IsWindowVisible(main)) << "an ended dialog is hidden";
  EXPECT_TRUE(IsWindow(main));
}

TEST(ScriptInput, MessageBoxesTakeTheScriptsAnswers) {
  Script script("answer IDNO\nanswer IDRETRY\n");
  RunEnvironment env(script.path.c_str());
  int first = 0;
  int second = 0;
  int third = 0;
  const std::string out = CaptureStderr([&] {
    first = MessageBoxW(nullptr, u"Save?", u"Notes", MB_YESNO);
    second = MessageBoxW(nullptr, u"Done", u"", MB_OK);
    third = MessageBoxW(nullptr, u"Again?", u"", MB_YESNOCANCEL);
  });
  EXPECT_EQ(first, IDNO) << "an answer at the head counts before the program looks for messages";
  EXPECT_EQ(second, IDOK) << "a box without that button answers with its first";
  EXPECT_EQ(third, IDYES) << "no answer left: the first button";
  EXPECT_NE(out.find("[MessageBox] Notes: Save?\n"), std::string::npos);
  EXPECT_NE(out.find("answer 4 is not a button of this MB_OK box"), std::string::npos) << out;
}

TEST(ScriptInput, AScreenshotWaitsForThePainting) {
  TempDir shots;
  const std::string file = shots / "screen.png";
  Script script("screenshot " + file + "\nclose\n");
  RunEnvironment env(script.path.c_str());
  const HWND main = CreateMainWindow();
  CurrentHandler() = [&](HWND window, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (message == WM_PAINT) {
      EXPECT_FALSE(std::filesystem::exists(file)) << "painted before the screenshot";
    }
    return QuitOnDestroy(window, message, main);
  };
  const std::string out = CaptureStderr([] { RunMessageLoop(); });
  EXPECT_EQ(ReadHostFile(file).substr(0, 8), "\x89PNG\r\n\x1A\n");
  EXPECT_NE(out.find("tarn: screenshot written to " + file), std::string::npos) << out;
}

TEST(ScriptInput, ABadScriptIsReportedWithItsLine) {
  Script script("wait 5\nfly 1 2\n");
  std::string out = CaptureStderr([&] {
    RunEnvironment env(script.path.c_str());
    MSG message;
    PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE);
  });
  EXPECT_NE(out.find("line 2: \"fly\" is not a command; the script stops there"), std::string::npos) << out;
  out = CaptureStderr([] {
    RunEnvironment env("/nonexistent/script.txt");
    MSG message;
    PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE);
  });
  EXPECT_NE(out.find("TARN_INPUT names \"/nonexistent/script.txt\", which cannot be read"), std::string::npos) << out;
}

}  // namespace
