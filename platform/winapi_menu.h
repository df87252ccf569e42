// Menus, the menu bar and accelerators' command messages. A part of
// platform/winapi.h: include that header, not this one.
//
// A top-level window with a menu has a menu bar of SM_CYMENU pixels between
// its caption and its client area. A tap on a bar item opens its popup
// below it; a tap on an enabled item of a popup posts WM_COMMAND with the
// item's id to the window, a tap anywhere else closes the popup.
#pragma once

#include <cstddef>

#include "platform/winapi_user.h"

constexpr UINT MF_INSERT = 0x0000;
constexpr UINT MF_STRING = 0x0000;
constexpr UINT MF_ENABLED = 0x0000;
constexpr UINT MF_UNCHECKED = 0x0000;
constexpr UINT MF_BYCOMMAND = 0x0000;
constexpr UINT MF_GRAYED = 0x0001;
constexpr UINT MF_DISABLED = 0x0002;
constexpr UINT MF_BITMAP = 0x0004;
constexpr UINT MF_CHECKED = 0x0008;
constexpr UINT MF_POPUP = 0x0010;
constexpr UINT MF_MENUBARBREAK = 0x0020;
constexpr UINT MF_MENUBREAK = 0x0040;
constexpr UINT MF_HILITE = 0x0080;
constexpr UINT MF_END = 0x0080;  // in menu templates: the last item of its level
constexpr UINT MF_OWNERDRAW = 0x0100;
constexpr UINT MF_BYPOSITION = 0x0400;
constexpr UINT MF_SEPARATOR = 0x0800;
constexpr UINT MFT_RADIOCHECK = 0x0200;

constexpr UINT TPM_LEFTALIGN = 0x0000;
constexpr UINT TPM_CENTERALIGN = 0x0004;
constexpr UINT TPM_RIGHTALIGN = 0x0008;
constexpr UINT TPM_TOPALIGN = 0x0000;
constexpr UINT TPM_VCENTERALIGN = 0x0010;
constexpr UINT TPM_BOTTOMALIGN = 0x0020;
constexpr UINT TPM_NONOTIFY = 0x0080;
constexpr UINT TPM_RETURNCMD = 0x0100;

constexpr UINT WM_INITMENU = 0x0116;
constexpr UINT WM_INITMENUPOPUP = 0x0117;
constexpr UINT WM_MENUSELECT = 0x011F;
constexpr UINT WM_ENTERMENULOOP = 0x0211;  // wParam TRUE for TrackPopupMenu, FALSE for the bar
constexpr UINT WM_EXITMENULOOP = 0x0212;
constexpr UINT MF_MOUSESELECT = 0x8000;  // in WM_MENUSELECT: lit by the stylus
constexpr LRESULT HTMENU = 5;
// WM_SYSCOMMAND's commands (the low four bits are the system's own).
constexpr WPARAM SC_CLOSE = 0xF060;
constexpr WPARAM SC_KEYMENU = 0xF100;

HMENU CreateMenu();       // a menu bar
HMENU CreatePopupMenu();  // a popup
// Destroys the menu and its popups; a window's menu goes with the window.
BOOL DestroyMenu(HMENU menu);
BOOL IsMenu(HMENU menu);
// `item` is the id, or with MF_POPUP the popup's handle; a separator has
// neither text nor id.
BOOL AppendMenuW(HMENU menu, UINT flags, UINT_PTR item, LPCWSTR text);
BOOL InsertMenuW(HMENU menu, UINT position, UINT flags, UINT_PTR item, LPCWSTR text);
BOOL DeleteMenu(HMENU menu, UINT position, UINT flags);
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags);  // the popup of the item is kept
BOOL ModifyMenuW(HMENU menu, UINT position, UINT flags, UINT_PTR item, LPCWSTR text);
HMENU GetSubMenu(HMENU menu, int position);
int GetMenuItemCount(HMENU menu);
UINT GetMenuItemID(HMENU menu, int position);  // -1 for a popup or no item
// MF_CHECKED, MF_GRAYED, MF_DISABLED, MF_SEPARATOR, MF_POPUP (with the
// popup's item count in the high byte); -1 for no item. By command, the
// item is looked for in the popups too.
UINT GetMenuState(HMENU menu, UINT item, UINT flags);
int GetMenuStringW(HMENU menu, UINT item, LPWSTR text, int count, UINT flags);
// Both give the previous state (MF_CHECKED, or MF_GRAYED | MF_DISABLED),
// -1 for no item.
DWORD CheckMenuItem(HMENU menu, UINT item, UINT check);
BOOL EnableMenuItem(HMENU menu, UINT item, UINT enable);
// Checks `check` with a radio mark and clears the others of first..last.
BOOL CheckMenuRadioItem(HMENU menu, UINT first, UINT last, UINT check, UINT flags);
// A menu template: the header (version 0, offset), then the items, each a
// flags word, the id unless it is MF_POPUP, and its text; a popup's items
// follow it up to the one with MF_END. Version 1 is the extended template.
HMENU LoadMenuIndirectW(const void* menuTemplate);

// An item described field by field; fMask says which fields count.
struct MENUITEMINFOW {
  UINT cbSize;  // 48, or 44 without hbmpItem
  UINT fMask;
  UINT fType;   // MFT_*
  UINT fState;  // MFS_*
  UINT wID;
  HMENU hSubMenu;
  void* hbmpChecked;
  void* hbmpUnchecked;
  uint32_t dwItemData;
  LPWSTR dwTypeData;
  UINT cch;  // characters, without the terminator
  void* hbmpItem;
};
static_assert(sizeof(MENUITEMINFOW) == 48 && offsetof(MENUITEMINFOW, dwTypeData) == 36);
constexpr UINT MIIM_STATE = 0x0001;
constexpr UINT MIIM_ID = 0x0002;
constexpr UINT MIIM_SUBMENU = 0x0004;
constexpr UINT MIIM_CHECKMARKS = 0x0008;
constexpr UINT MIIM_TYPE = 0x0010;  // fType and, for a string item, the text
constexpr UINT MIIM_DATA = 0x0020;
constexpr UINT MIIM_STRING = 0x0040;
constexpr UINT MIIM_BITMAP = 0x0080;
constexpr UINT MIIM_FTYPE = 0x0100;
constexpr DWORD ERROR_MENU_ITEM_NOT_FOUND = 1456;
BOOL GetMenuItemInfoW(HMENU menu, UINT item, BOOL byPosition, MENUITEMINFOW* info);
BOOL SetMenuItemInfoW(HMENU menu, UINT item, BOOL byPosition, const MENUITEMINFOW* info);
// Inserts before the item (by position past the end: appends).
BOOL InsertMenuItemW(HMENU menu, UINT item, BOOL byPosition, const MENUITEMINFOW* info);

BOOL SetMenu(HWND window, HMENU menu);  // the bar of a top-level window; null removes it
HMENU GetMenu(HWND window);
BOOL DrawMenuBar(HWND window);
// Shows the popup at (x, y) (screen) and waits for a tap: the item's id
// posted as WM_COMMAND to `owner`, or with TPM_RETURNCMD given as the
// result. 0 when the popup is closed without a choice.
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, const RECT* rect);
