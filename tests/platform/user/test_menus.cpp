// Menus: templates, the item calls by command and by position, the menu bar
// in a window's frame, and popups chosen by taps of the input script.
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/winapi.h"
#include "tests/platform/platform_test_util.h"
#include "tests/platform/user/test_windows_fixture.h"

namespace {

using namespace windows_test;

// File (New 11, Open 12, a separator, a Recent popup with 21), View (Big 31,
// Small 32, Tiny 33 grayed).
std::vector<WORD> MenuTemplate() {
  std::vector<WORD> words{0, 0};
  auto text = [&](std::u16string_view value) {
    for (char16_t c : value) words.push_back(c);
    words.push_back(0);
  };
  words.push_back(MF_POPUP);
  text(u"&File");
  words.push_back(0);
  words.push_back(11);
  text(u"&New\tCtrl+N");
  words.push_back(0);
  words.push_back(12);
  text(u"Open");
  words.push_back(0);
  words.push_back(0);
  text(u"");  // a separator
  words.push_back(MF_POPUP | MF_END);
  text(u"Recent");
  words.push_back(MF_END);
  words.push_back(21);
  text(u"one.txt");
  words.push_back(MF_POPUP | MF_END);
  text(u"&View");
  words.push_back(0);
  words.push_back(31);
  text(u"Big");
  words.push_back(0);
  words.push_back(32);
  text(u"Small");
  words.push_back(MF_GRAYED | MF_END);
  words.push_back(33);
  text(u"Tiny");
  return words;
}

TEST(Menus, ATemplateGivesPopupsSeparatorsAndStatesAndTheCallsFindItemsInThePopups) {
  const std::vector<WORD> words = MenuTemplate();
  const HMENU bar = LoadMenuIndirectW(words.data());
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(GetMenuItemCount(bar), 2);
  const HMENU file = GetSubMenu(bar, 0);
  const HMENU view = GetSubMenu(bar, 1);
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(GetMenuItemCount(file), 4);
  EXPECT_EQ(GetMenuItemID(file, 1), 12u);
  EXPECT_EQ(GetMenuItemID(file, 3), 0xFFFFFFFFu) << "a popup has no id";
  EXPECT_EQ(GetMenuState(file, 2, MF_BYPOSITION), MF_SEPARATOR);
  EXPECT_EQ(GetMenuState(bar, 0, MF_BYPOSITION), MF_POPUP | (4u << 8)) << "a popup's count in the high byte";
  EXPECT_EQ(GetMenuState(bar, 33, MF_BYCOMMAND), MF_GRAYED) << "by command, found in a popup";
  EXPECT_EQ(GetMenuState(bar, 21, MF_BYCOMMAND), 0u) << "two popups down";
  EXPECT_EQ(GetMenuState(bar, 99, MF_BYCOMMAND), 0xFFFFFFFFu);
  WCHAR text[32];
  EXPECT_EQ(GetMenuStringW(bar, 11, text, 32, MF_BYCOMMAND), 11);
  EXPECT_EQ(std::u16string(text), u"&New\tCtrl+N");
  EXPECT_EQ(GetMenuStringW(bar, 11, text, 4, MF_BYCOMMAND), 3) << "cut to the buffer";

  EXPECT_EQ(CheckMenuItem(bar, 12, MF_BYCOMMAND | MF_CHECKED), static_cast<DWORD>(MF_UNCHECKED));
  EXPECT_EQ(CheckMenuItem(bar, 12, MF_BYCOMMAND | MF_UNCHECKED), static_cast<DWORD>(MF_CHECKED));
  EXPECT_EQ(CheckMenuItem(bar, 99, MF_CHECKED), 0xFFFFFFFFu);
  EXPECT_EQ(EnableMenuItem(bar, 33, MF_BYCOMMAND | MF_ENABLED), static_cast<BOOL>(MF_GRAYED));
  EXPECT_EQ(EnableMenuItem(view, 0, MF_BYPOSITION | MF_GRAYED | MF_DISABLED), static_cast<BOOL>(MF_ENABLED));
  EXPECT_EQ(EnableMenuItem(bar, 99, MF_GRAYED), -1);

  EXPECT_TRUE(CheckMenuRadioItem(bar, 31, 33, 32, MF_BYCOMMAND));
  EXPECT_EQ(GetMenuState(bar, 31, MF_BYCOMMAND) & MF_CHECKED, 0u);
  EXPECT_EQ(GetMenuState(bar, 32, MF_BYCOMMAND) & MF_CHECKED, MF_CHECKED);
  EXPECT_TRUE(CheckMenuRadioItem(view, 0, 2, 2, MF_BYPOSITION));
  EXPECT_EQ(GetMenuState(view, 1, MF_BYPOSITION) & MF_CHECKED, 0u);
  EXPECT_EQ(GetMenuState(view, 2, MF_BYPOSITION) & MF_CHECKED, MF_CHECKED);
  EXPECT_FALSE(CheckMenuRadioItem(bar, 31, 99, 32, MF_BYCOMMAND)) << "the range's end is no item";

  EXPECT_TRUE(DestroyMenu(bar));
  EXPECT_FALSE(IsMenu(bar));
  EXPECT_FALSE(IsMenu(file)) << "the popups go with their menu";
  EXPECT_EQ(GetMenuItemCount(file), -1);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_MENU_HANDLE);
}

// The extended template as resource compilers write it: a 4-byte header
// with the offset of the first item after a help id, each item aligned to
// 32 bits from the template's start. Pen (a popup, id 200: Black 211
// radio and checked, Red 212 radio, a separator, Clear 201 grayed), then
// Quit 300 on the bar itself.
std::vector<BYTE> ExtendedTemplate() {
  std::vector<BYTE> bytes{1, 0, 4, 0, 0, 0, 0, 0};
  auto dword = [&](DWORD value) {
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<BYTE>(value >> (8 * i)));
  };
  auto item = [&](DWORD type, DWORD state, DWORD id, WORD flags, std::u16string_view text) {
    dword(type);
    dword(state);
    dword(id);
    bytes.push_back(static_cast<BYTE>(flags));
    bytes.push_back(static_cast<BYTE>(flags >> 8));
    for (char16_t c : text) {
      bytes.push_back(static_cast<BYTE>(c));
      bytes.push_back(static_cast<BYTE>(c >> 8));
    }
    bytes.push_back(0);
    bytes.push_back(0);
    while (bytes.size() % 4 != 0) bytes.push_back(0);
    if (flags & 1) dword(0);  // a popup's help id
  };
  item(0, 0, 200, 0x01, u"&Pen");
  item(MFT_RADIOCHECK, MF_CHECKED, 211, 0, u"&Black");
  item(MFT_RADIOCHECK, 0, 212, 0, u"&Red");
  item(MF_SEPARATOR, 0, 0, 0, u"");
  item(0, MF_GRAYED, 201, 0x80, u"&Clear");
  item(0, 0, 300, 0x80, u"&Quit");
  return bytes;
}

TEST(Menus, AnExtendedTemplateGivesTypesStatesAndNestedPopups) {
  const std::vector<BYTE> bytes = ExtendedTemplate();
  const HMENU bar = LoadMenuIndirectW(bytes.data());
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(GetMenuItemCount(bar), 2) << "the popup's last item ends only the popup";
  const HMENU pen = GetSubMenu(bar, 0);
  ASSERT_NE(pen, nullptr);
  EXPECT_EQ(GetMenuItemCount(pen), 4);
  EXPECT_EQ(GetMenuItemID(pen, 0), 211u);
  EXPECT_EQ(GetMenuState(pen, 0, MF_BYPOSITION), MF_CHECKED) << "the state word's check";
  EXPECT_EQ(GetMenuState(pen, 2, MF_BYPOSITION), MF_SEPARATOR);
  EXPECT_EQ(GetMenuState(bar, 201, MF_BYCOMMAND), MF_GRAYED);
  EXPECT_EQ(GetMenuItemID(bar, 1), 300u) << "the bar's own command after the popup";
  WCHAR text[16];
  EXPECT_EQ(GetMenuStringW(bar, 212, text, 16, MF_BYCOMMAND), 4);
  EXPECT_EQ(std::u16string(text), u"&Red");
  DestroyMenu(bar);

  std::vector<BYTE> unknown = bytes;
  unknown[0] = 2;
  EXPECT_EQ(LoadMenuIndirectW(unknown.data()), nullptr) << "a template version beyond 1";
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST(Menus, ItemsAreAppendedInsertedModifiedAndDeleted) {
  const HMENU menu = CreatePopupMenu();
  const HMENU inner = CreatePopupMenu();
  EXPECT_TRUE(AppendMenuW(menu, MF_STRING, 1, u"One"));
  EXPECT_TRUE(AppendMenuW(menu, MF_STRING, 3, u"Three"));
  EXPECT_TRUE(InsertMenuW(menu, 3, MF_BYCOMMAND | MF_STRING, 2, u"Two")) << "before the item of command 3";
  EXPECT_TRUE(InsertMenuW(menu, 0, MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(inner), u"Inner"));
  EXPECT_FALSE(AppendMenuW(menu, MF_POPUP, 0x1234, u"Bad")) << "a popup must be a menu";
  ASSERT_EQ(GetMenuItemCount(menu), 4);
  EXPECT_EQ(GetSubMenu(menu, 0), inner);
  EXPECT_EQ(GetMenuItemID(menu, 2), 2u);
  EXPECT_TRUE(ModifyMenuW(menu, 2, MF_BYCOMMAND | MF_STRING, 22, u"Twenty-two"));
  EXPECT_EQ(GetMenuItemID(menu, 2), 22u);
  EXPECT_TRUE(RemoveMenu(menu, 0, MF_BYPOSITION));
  EXPECT_TRUE(IsMenu(inner)) << "RemoveMenu keeps the popup";
  EXPECT_TRUE(InsertMenuW(menu, 0, MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(inner), u"Inner"));
  EXPECT_TRUE(DeleteMenu(menu, 0, MF_BYPOSITION));
  EXPECT_FALSE(IsMenu(inner)) << "DeleteMenu destroys it";
  EXPECT_EQ(GetMenuItemCount(menu), 3);
  DestroyMenu(menu);
}

// A script file for one test.
struct Script {
  platform_test::TempDir dir;
  std::string path;
  explicit Script(const std::string& text) : path(dir / "input.txt") { platform_test::WriteHostFile(path, text); }
};

TEST(MenuBar, TheBarTakesItsHeightFromTheClientAreaAndTapsOnItsPopupsPostCommands) {
  // The window at (0, 0) has no frame: the bar runs from y 0 to SM_CYMENU.
  // File's popup opens below File, its items 20 pixels each, from 1 below
  // its top: New at y bar + 11.
  const int bar = GetSystemMetrics(SM_CYMENU);
  const std::string script = "wait 10\ntap 5 5\ntap 30 " + std::to_string(bar + 11) + "\n" +  // File, New
                             "tap 5 5\ntap 200 300\n" +                                       // File, away
                             "wait 10\n";
  Script file(script);
  RunEnvironment env(file.path.c_str(), "10");
  const std::vector<WORD> words = MenuTemplate();
  const HMENU menu = LoadMenuIndirectW(words.data());
  RegisterRecordingClass(u"MenuMain", 0, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
  const HWND main =
      CreateWindowExW(0, u"MenuMain", u"", WS_POPUP | WS_VISIBLE, 0, 0, 240, 320, nullptr, menu, nullptr, nullptr);
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(GetMenu(main), menu);
  RECT client;
  GetClientRect(main, &client);
  EXPECT_EQ(client.bottom, 320 - bar);
  RECT adjusted{0, 0, 240, 320 - bar};
  AdjustWindowRectEx(&adjusted, WS_POPUP, TRUE, 0);
  EXPECT_EQ(adjusted.top, -bar) << "AdjustWindowRectEx agrees";
  std::vector<WPARAM> commands;
  int popups = 0;
  CurrentHandler() = [&](HWND window, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
    if (window == main && message == WM_COMMAND) commands.push_back(wParam);
    if (window == main && message == WM_INITMENUPOPUP) ++popups;
    if (window == main && message == WM_DESTROY) PostQuitMessage(0);
    return std::nullopt;
  };
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
  EXPECT_EQ(popups, 2);
  ASSERT_EQ(commands.size(), 1u) << "the tap away chose nothing";
  EXPECT_EQ(commands[0], MAKEWPARAM(11, 0));
  EXPECT_FALSE(IsMenu(menu)) << "the window's menu goes with it";
  UnregisterClassW(u"MenuMain", nullptr);
}

// The bar of MenuTemplate from the keyboard: File (&New 11, Open 12, a
// separator, Recent with 21), View (Big 31, Small 32, Tiny 33 grayed).
struct MenuKeysCase {
  const char* keys;  // script lines
  std::vector<WPARAM> commands;
  const char* why;
};

// clang-format off
const MenuKeysCase MenuKeysCases[] = {
    {"keydown ALT\nkey F\nkeyup ALT\nkey RETURN\n", {11}, "Alt+F opens File with its first item lit"},
    {"key F10\nkey DOWN\nkey DOWN\nkey RETURN\n", {12}, "F10 lights the bar, Down opens the popup and moves"},
    {"key ALT\nkey RIGHT\nkey RETURN\nkey DOWN\nkey RETURN\n", {32}, "Alt alone, then along the bar to View"},
    {"keydown ALT\nkey F\nkeyup ALT\nkey ESCAPE\nkey RIGHT\nkey DOWN\nkey RETURN\n", {31},
     "Escape closes the popup but keeps the bar lit"},
    {"keydown ALT\nkey F\nkeyup ALT\nkey UP\nkey RIGHT\nkey RETURN\n", {21}, "Up wraps to Recent, Right opens it"},
    {"keydown ALT\nkey F\nkeyup ALT\nkey UP\nkey RIGHT\nkey LEFT\nkey DOWN\nkey RETURN\n", {11},
     "Left closes the submenu only"},
    {"keydown ALT\nkey F\nkeyup ALT\nkey RIGHT\nkey DOWN\nkey RETURN\n", {32}, "Right on a plain item opens View"},
    {"keydown ALT\nkey V\nkeyup ALT\nkey UP\nkey RETURN\nkey ESCAPE\nkey ESCAPE\n", {},
     "a grayed item is lit but not chosen"},
    {"keydown ALT\nkey F\nkeyup ALT\nkey N\n", {11}, "a mnemonic in the popup chooses"},
    {"keydown ALT\nkey X\nkeyup ALT\nkey DOWN\n", {}, "no item has that letter: no menu"},
    {"key ALT\nkey ALT\nkey DOWN\n", {}, "a second Alt leaves the bar"},
};
// clang-format on

TEST(MenuBar, TheKeyboardOpensTheBarAndMovesThroughItsPopups) {
  for (const MenuKeysCase& c : MenuKeysCases) {
    Script file(std::string("wait 10\n") + c.keys + "wait 10\n");
    RunEnvironment env(file.path.c_str(), "10");
    const std::vector<WORD> words = MenuTemplate();
    RegisterRecordingClass(u"MenuKeys", 0, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
    const HWND main = CreateWindowExW(0, u"MenuKeys", u"", WS_POPUP | WS_VISIBLE, 0, 0, 240, 320, nullptr,
                                      LoadMenuIndirectW(words.data()), nullptr, nullptr);
    ASSERT_NE(main, nullptr);
    SetFocus(main);
    std::vector<WPARAM> commands;
    CurrentHandler() = [&](HWND window, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
      if (window == main && message == WM_COMMAND) commands.push_back(LOWORD(wParam));
      if (window == main && message == WM_DESTROY) PostQuitMessage(0);
      return std::nullopt;
    };
    RunMessageLoop();
    EXPECT_EQ(commands, c.commands) << c.why;
    UnregisterClassW(u"MenuKeys", nullptr);
  }
}

TEST(MenuBar, TheOwnerHearsTheMenuLoopAndEachItemLit) {
  Script file("wait 10\nkeydown ALT\nkey F\nkeyup ALT\nkey DOWN\nkey ESCAPE\nkey ESCAPE\nwait 10\n");
  RunEnvironment env(file.path.c_str(), "10");
  const std::vector<WORD> words = MenuTemplate();
  const HMENU bar = LoadMenuIndirectW(words.data());
  RegisterRecordingClass(u"MenuLoop", 0, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
  const HWND main =
      CreateWindowExW(0, u"MenuLoop", u"", WS_POPUP | WS_VISIBLE, 0, 0, 240, 320, nullptr, bar, nullptr, nullptr);
  SetFocus(main);
  const LPARAM popup = reinterpret_cast<LPARAM>(GetSubMenu(bar, 0));  // before the window takes it along
  const LPARAM onBar = reinterpret_cast<LPARAM>(bar);
  struct Heard {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
  };
  std::vector<Heard> heard;
  CurrentHandler() = [&](HWND window, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
    if (window == main && (message == WM_ENTERMENULOOP || message == WM_EXITMENULOOP || message == WM_MENUSELECT ||
                           message == WM_INITMENU))
      heard.push_back({message, wParam, lParam});
    if (window == main && message == WM_DESTROY) PostQuitMessage(0);
    return std::nullopt;
  };
  RunMessageLoop();
  const Heard expected[] = {
      {WM_ENTERMENULOOP, FALSE, 0},
      {WM_INITMENU, reinterpret_cast<WPARAM>(bar), 0},
      {WM_MENUSELECT, MAKEWPARAM(0, MF_POPUP | MF_HILITE), onBar},  // File, by its index
      {WM_MENUSELECT, MAKEWPARAM(11, MF_HILITE), popup},            // New, lit at once
      {WM_MENUSELECT, MAKEWPARAM(12, MF_HILITE), popup},            // Down: Open
      {WM_MENUSELECT, MAKEWPARAM(0, MF_POPUP | MF_HILITE), onBar},  // Escape: back on the bar
      {WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0},                    // Escape again: closed
      {WM_EXITMENULOOP, FALSE, 0},
  };
  EXPECT_EQ(heard.size(), std::size(expected));
  for (size_t i = 0; i < heard.size() && i < std::size(expected); ++i) {
    EXPECT_EQ(heard[i].message, expected[i].message) << "message " << i;
    EXPECT_EQ(heard[i].wParam, expected[i].wParam) << "message " << i;
    EXPECT_EQ(heard[i].lParam, expected[i].lParam) << "message " << i;
  }
  UnregisterClassW(u"MenuLoop", nullptr);
}

TEST(MenuBar, AltKeysArriveAsSystemKeysAndAltF4Closes) {
  Script file("wait 10\nkey A\nkeydown ALT\nkey F4\nkeyup ALT\nwait 10\n");
  RunEnvironment env(file.path.c_str(), "1000000");
  RegisterRecordingClass(u"AltKeys");
  const HWND main =
      CreateWindowExW(0, u"AltKeys", u"", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
  SetFocus(main);
  std::vector<std::pair<UINT, WPARAM>> keys;
  CurrentHandler() = [&](HWND window, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
    if (window != main) return std::nullopt;
    if (message == WM_KEYDOWN || message == WM_SYSKEYDOWN || message == WM_SYSCOMMAND) {
      keys.emplace_back(message, wParam);
      if (message == WM_SYSKEYDOWN) {
        EXPECT_NE(lParam & (1 << 29), 0) << "the context bit";
      }
    }
    if (message == WM_DESTROY) PostQuitMessage(0);
    return std::nullopt;
  };
  RunMessageLoop();
  const std::vector<std::pair<UINT, WPARAM>> expected{
      {WM_KEYDOWN, 'A'}, {WM_SYSKEYDOWN, VK_MENU}, {WM_SYSKEYDOWN, VK_F4}, {WM_SYSCOMMAND, SC_CLOSE}};
  EXPECT_EQ(keys, expected) << "the window closed on Alt+F4, before the run's end could close it";
  UnregisterClassW(u"AltKeys", nullptr);
}

TEST(MenuBar, SetMenuResizesTheClientAreaAndAChildHasNoMenu) {
  RunEnvironment env;
  RegisterRecordingClass(u"Plain");
  const HWND main =
      CreateWindowExW(0, u"Plain", u"", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
  const HMENU menu = CreateMenu();
  AppendMenuW(menu, MF_STRING, 5, u"Go");
  EXPECT_TRUE(SetMenu(main, menu));
  RECT client;
  GetClientRect(main, &client);
  EXPECT_EQ(client.bottom, 100 - GetSystemMetrics(SM_CYMENU));
  EXPECT_EQ(Messages(WM_SIZE, main).back().lParam, MAKELPARAM(100, client.bottom));
  EXPECT_TRUE(SetMenu(main, nullptr));
  GetClientRect(main, &client);
  EXPECT_EQ(client.bottom, 100);
  const HWND child = CreateWindowExW(0, u"Plain", u"", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, main,
                                     reinterpret_cast<HMENU>(7), nullptr, nullptr);
  EXPECT_FALSE(SetMenu(child, menu));
  EXPECT_EQ(GetMenu(child), nullptr) << "its menu is its id";
  EXPECT_EQ(CreateWindowExW(0, u"Plain", u"", WS_POPUP, 0, 0, 10, 10, nullptr, reinterpret_cast<HMENU>(0x1234), nullptr,
                            nullptr),
            nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_MENU_HANDLE);
  DestroyWindow(main);
  DestroyMenu(menu);
  UnregisterClassW(u"Plain", nullptr);
}

TEST(MenuBar, TrackPopupMenuReturnsTheTappedCommandOrZero) {
  // The popup at (50, 50): its first item from y 51, the second from 71.
  Script file("wait 10\ntap 60 80\nwait 10\ntap 5 5\n");
  RunEnvironment env(file.path.c_str());
  RegisterRecordingClass(u"Owner");
  const HWND owner =
      CreateWindowExW(0, u"Owner", u"", WS_POPUP | WS_VISIBLE, 0, 0, 240, 320, nullptr, nullptr, nullptr, nullptr);
  const HMENU menu = CreatePopupMenu();
  AppendMenuW(menu, MF_STRING, 41, u"Red");
  AppendMenuW(menu, MF_STRING, 42, u"Blue");
  EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 50, 50, 0, owner, nullptr), 42);
  EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 50, 50, 0, owner, nullptr), 0) << "a tap outside";
  EXPECT_FALSE(TrackPopupMenu(reinterpret_cast<HMENU>(0x999), 0, 0, 0, 0, owner, nullptr));
  EXPECT_EQ(GetCapture(), nullptr);
  DestroyMenu(menu);
  DestroyWindow(owner);
  UnregisterClassW(u"Owner", nullptr);
}

}  // namespace
