// The menu records, the menu bar's layout and the popup's tracking loop.
// Internal to platform/user.
#pragma once

#include <string>
#include <vector>

#include "platform/user/window_tree.h"

struct MenuItem {
  UINT flags;  // MF_* of the item: state, MF_POPUP, MF_SEPARATOR, MFT_RADIOCHECK
  UINT id;
  HMENU popup;
  std::u16string text;
  uint32_t data = 0;  // the program's own value (MIIM_DATA)
};

struct Menu {
  HMENU handle;
  bool isPopup;
  std::vector<MenuItem> items;
};

Menu* LookUpMenu(HMENU menu);
// The item by position (MF_BYPOSITION) or by command, the popups searched
// too; its menu in *owner.
MenuItem* FindMenuItem(HMENU menu, UINT item, UINT flags, Menu** owner = nullptr);
// A change to a bar's items repaints the frames that show it.
void NoteMenuBarChange(HMENU menu);

// The text as the menu shows it: without its '&' marks, and the part after a
// tab (the accelerator's name) apart.
std::u16string ShownText(const std::u16string& text);
std::u16string AcceleratorText(const std::u16string& text);
// The letter after the text's '&', lower case; 0 when it has none.
char16_t MnemonicOf(const std::u16string& text);

// The width of a menu's text in a DC.
LONG MenuTextWidth(HDC dc, const std::u16string& text);
// The menu bar of a window: its height, the rectangle of each item in
// window coordinates, and its painting into a DC of the window's frame.
LONG MenuBarHeight(const Window& window);
std::vector<RECT> MenuBarItems(const Window& window);
void PaintMenuBar(HDC dc, const Window& window);

// A tap on the menu bar at a screen point: the item's popup, tracked.
void TrackMenuBar(HWND window, POINT screen);
// The menu bar from the keyboard: the item of a mnemonic with its popup
// open, or for 0 (Alt or F10 alone) the first item highlighted.
void TrackMenuBarByKey(HWND window, char16_t character);
// DefWindowProcW's keys of the system: Alt and F10 to the menu bar, Alt+F4
// to close, and WM_SYSCOMMAND's SC_KEYMENU and SC_CLOSE.
LRESULT MenuSystemKey(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The popup at a screen point until a tap chooses or dismisses: the chosen id, or 0.
UINT TrackPopup(HMENU menu, POINT at, HWND owner, UINT flags);
// The window procedure of the popup menus' class "#32768".
LRESULT WINAPI MenuPopupWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// What a window's destruction takes along.
void DestroyWindowMenu(HWND window);
