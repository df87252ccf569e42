// Menus as records: bars and popups, their items, and the calls that
// build, change and read them.
#include "platform/user/menus.h"

#include <cstring>
#include <map>
#include <memory>

namespace {

struct MenuTable {
  std::map<uintptr_t, std::unique_ptr<Menu>> menus;
  uintptr_t nextHandle = 0x00030000;
};

MenuTable& Menus() {
  static MenuTable table;
  return table;
}

HMENU NewMenu(bool isPopup) {
  MenuTable& table = Menus();
  const HMENU handle = reinterpret_cast<HMENU>(table.nextHandle);
  table.nextHandle += 4;
  table.menus[reinterpret_cast<uintptr_t>(handle)] = std::make_unique<Menu>(Menu{handle, isPopup, {}});
  return handle;
}

Menu* LookUpMenuOrFail(HMENU menu) {
  Menu* record = LookUpMenu(menu);
  if (record == nullptr) SetLastError(ERROR_INVALID_MENU_HANDLE);
  return record;
}

// The item `item` names, by position or by command; by command the popups
// are searched too, depth first, as on Windows.
MenuItem* FindItem(HMENU menu, UINT item, UINT flags, Menu** owner = nullptr) {
  Menu* record = LookUpMenu(menu);
  if (record == nullptr) return nullptr;
  if (flags & MF_BYPOSITION) {
    if (item >= record->items.size()) return nullptr;
    if (owner != nullptr) *owner = record;
    return &record->items[item];
  }
  for (MenuItem& entry : record->items) {
    if (!(entry.flags & MF_POPUP) && entry.id == item) {
      if (owner != nullptr) *owner = record;
      return &entry;
    }
    if (entry.flags & MF_POPUP) {
      if (MenuItem* inner = FindItem(entry.popup, item, flags, owner)) return inner;
    }
  }
  return nullptr;
}

MenuItem MakeItem(UINT flags, UINT_PTR item, LPCWSTR text) {
  MenuItem made{flags & ~(MF_BYPOSITION | MF_END), 0, nullptr, u""};
  if (flags & MF_POPUP) {
    made.popup = reinterpret_cast<HMENU>(item);
  } else if (!(flags & MF_SEPARATOR)) {
    made.id = static_cast<UINT>(item);
  }
  if (!(flags & (MF_SEPARATOR | MF_BITMAP | MF_OWNERDRAW)) && text != nullptr) made.text = text;
  return made;
}

bool IsValidPopupItem(UINT flags, UINT_PTR item) {
  return !(flags & MF_POPUP) || LookUpMenu(reinterpret_cast<HMENU>(item)) != nullptr;
}

void NoteBarChange(HMENU menu) {
  for (const auto& [handle, window] : TheWindowSystem().windows)
    if (window->menu == menu) window->frameDirty = true;
}

// Reads one level of a menu template into `menu`; the position after it.
const WORD* ReadLevel(HMENU menu, const WORD* at, int depth) {
  for (;;) {
    const WORD flags = *at++;
    UINT id = 0;
    if (!(flags & MF_POPUP)) id = *at++;
    std::u16string text;
    while (*at != 0) text.push_back(static_cast<char16_t>(*at++));
    ++at;
    if (flags & MF_POPUP) {
      const HMENU popup = CreatePopupMenu();
      // A template nested deeper than any menu shows is a broken one.
      if (depth < 16) at = ReadLevel(popup, at, depth + 1);
      AppendMenuW(menu, (flags & ~MF_END) | MF_POPUP, reinterpret_cast<UINT_PTR>(popup), text.c_str());
    } else {
      // An item with neither text nor id is a separator.
      const UINT kind = text.empty() && id == 0 ? MF_SEPARATOR : MF_STRING;
      AppendMenuW(menu, (flags & ~MF_END) | kind, id, text.c_str());
    }
    if (flags & MF_END) return at;
  }
}

// The extended template: each item is type, state, id (32 bits each), a
// 16-bit flags word (1: a popup follows, 0x80: the level's last item) and
// its text, aligned to 32 bits from the template's start; a popup's items
// follow its 32-bit help id.
constexpr WORD ExPopup = 0x01;
constexpr WORD ExLast = 0x80;

const BYTE* AlignFrom(const BYTE* start, const BYTE* at) { return at + ((4 - (at - start) % 4) % 4); }

const BYTE* ReadExLevel(HMENU menu, const BYTE* start, const BYTE* at, int depth) {
  for (;;) {
    DWORD type = 0, state = 0, id = 0;
    WORD flags = 0;
    std::memcpy(&type, at, 4);
    std::memcpy(&state, at + 4, 4);
    std::memcpy(&id, at + 8, 4);
    std::memcpy(&flags, at + 12, 2);
    at += 14;
    std::u16string text;
    for (;; at += 2) {
      char16_t c = 0;
      std::memcpy(&c, at, 2);
      if (c == 0) break;
      text.push_back(c);
    }
    at = AlignFrom(start, at + 2);
    // Type and state bits are the MF_ bits of the same meaning.
    const UINT itemFlags = (type | state) & ~static_cast<UINT>(MF_POPUP | MF_END);
    if (flags & ExPopup) {
      at += 4;  // the popup's help id
      const HMENU popup = CreatePopupMenu();
      if (depth < 16) at = ReadExLevel(popup, start, at, depth + 1);
      AppendMenuW(menu, itemFlags | MF_POPUP, reinterpret_cast<UINT_PTR>(popup), text.c_str());
    } else {
      AppendMenuW(menu, itemFlags, id, text.c_str());
    }
    if (flags & ExLast) return at;
  }
}

}  // namespace

MenuItem* FindMenuItem(HMENU menu, UINT item, UINT flags, Menu** owner) { return FindItem(menu, item, flags, owner); }
void NoteMenuBarChange(HMENU menu) { NoteBarChange(menu); }

Menu* LookUpMenu(HMENU menu) {
  auto it = Menus().menus.find(reinterpret_cast<uintptr_t>(menu));
  return it != Menus().menus.end() ? it->second.get() : nullptr;
}

std::u16string ShownText(const std::u16string& text) {
  std::u16string shown;
  for (size_t i = 0; i < text.size() && text[i] != u'\t'; ++i) {
    if (text[i] == u'&' && i + 1 < text.size()) ++i;  // "&&" shows one '&'
    shown.push_back(text[i]);
  }
  return shown;
}

std::u16string AcceleratorText(const std::u16string& text) {
  const size_t tab = text.find(u'\t');
  return tab == std::u16string::npos ? std::u16string() : text.substr(tab + 1);
}

char16_t MnemonicOf(const std::u16string& text) {
  for (size_t i = 0; i + 1 < text.size() && text[i] != u'\t'; ++i) {
    if (text[i] != u'&') continue;
    if (text[i + 1] == u'&') {
      ++i;  // "&&" is a plain '&'
      continue;
    }
    const char16_t c = text[i + 1];
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c;
  }
  return 0;
}

HMENU CreateMenu() { return NewMenu(false); }
HMENU CreatePopupMenu() { return NewMenu(true); }

BOOL IsMenu(HMENU menu) { return LookUpMenu(menu) != nullptr; }

BOOL DestroyMenu(HMENU menu) {
  Menu* record = LookUpMenuOrFail(menu);
  if (record == nullptr) return FALSE;
  const std::vector<MenuItem> items = record->items;
  Menus().menus.erase(reinterpret_cast<uintptr_t>(menu));
  for (const MenuItem& item : items)
    if (item.flags & MF_POPUP) DestroyMenu(item.popup);
  return TRUE;
}

BOOL InsertMenuW(HMENU menu, UINT position, UINT flags, UINT_PTR item, LPCWSTR text) {
  Menu* record = LookUpMenuOrFail(menu);
  if (record == nullptr) return FALSE;
  if (!IsValidPopupItem(flags, item)) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return FALSE;
  }
  size_t at = record->items.size();
  if (flags & MF_BYPOSITION) {
    if (position < at) at = position;
  } else {
    Menu* owner = nullptr;
    MenuItem* found = FindItem(menu, position, 0, &owner);
    if (found != nullptr) {
      record = owner;
      at = static_cast<size_t>(found - owner->items.data());
    }
  }
  record->items.insert(record->items.begin() + static_cast<std::ptrdiff_t>(at), MakeItem(flags, item, text));
  NoteBarChange(menu);
  return TRUE;
}

BOOL AppendMenuW(HMENU menu, UINT flags, UINT_PTR item, LPCWSTR text) {
  return InsertMenuW(menu, 0xFFFFFFFF, flags | MF_BYPOSITION, item, text);
}

BOOL RemoveMenu(HMENU menu, UINT position, UINT flags) {
  Menu* owner = nullptr;
  MenuItem* found = FindItem(menu, position, flags, &owner);
  if (found == nullptr) return FALSE;
  owner->items.erase(owner->items.begin() + (found - owner->items.data()));
  NoteBarChange(menu);
  return TRUE;
}

BOOL DeleteMenu(HMENU menu, UINT position, UINT flags) {
  Menu* owner = nullptr;
  MenuItem* found = FindItem(menu, position, flags, &owner);
  if (found == nullptr) return FALSE;
  const HMENU popup = (found->flags & MF_POPUP) ? found->popup : nullptr;
  RemoveMenu(menu, position, flags);
  if (popup != nullptr) DestroyMenu(popup);
  return TRUE;
}

BOOL ModifyMenuW(HMENU menu, UINT position, UINT flags, UINT_PTR item, LPCWSTR text) {
  MenuItem* found = FindItem(menu, position, flags);
  if (found == nullptr || !IsValidPopupItem(flags, item)) return FALSE;
  *found = MakeItem(flags, item, text);
  NoteBarChange(menu);
  return TRUE;
}

HMENU GetSubMenu(HMENU menu, int position) {
  const Menu* record = LookUpMenu(menu);
  if (record == nullptr || position < 0 || static_cast<size_t>(position) >= record->items.size()) return nullptr;
  const MenuItem& item = record->items[static_cast<size_t>(position)];
  return (item.flags & MF_POPUP) ? item.popup : nullptr;
}

int GetMenuItemCount(HMENU menu) {
  const Menu* record = LookUpMenuOrFail(menu);
  return record != nullptr ? static_cast<int>(record->items.size()) : -1;
}

UINT GetMenuItemID(HMENU menu, int position) {
  const Menu* record = LookUpMenu(menu);
  if (record == nullptr || position < 0 || static_cast<size_t>(position) >= record->items.size()) return 0xFFFFFFFF;
  const MenuItem& item = record->items[static_cast<size_t>(position)];
  return (item.flags & MF_POPUP) ? 0xFFFFFFFF : item.id;
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
  const MenuItem* found = FindItem(menu, item, flags);
  if (found == nullptr) return 0xFFFFFFFF;
  UINT state = found->flags & (MF_CHECKED | MF_GRAYED | MF_DISABLED | MF_SEPARATOR | MF_POPUP | MF_HILITE |
                               MF_MENUBREAK | MF_MENUBARBREAK);
  if (found->flags & MF_POPUP) state |= static_cast<UINT>(GetMenuItemCount(found->popup) & 0xFF) << 8;
  return state;
}

int GetMenuStringW(HMENU menu, UINT item, LPWSTR text, int count, UINT flags) {
  const MenuItem* found = FindItem(menu, item, flags);
  if (found == nullptr) return 0;
  const int length = static_cast<int>(found->text.size());
  if (text == nullptr || count <= 0) return length;
  const int copied = length < count - 1 ? length : count - 1;
  std::memcpy(text, found->text.data(), static_cast<size_t>(copied) * sizeof(WCHAR));
  text[copied] = 0;
  return copied;
}

DWORD CheckMenuItem(HMENU menu, UINT item, UINT check) {
  MenuItem* found = FindItem(menu, item, check);
  if (found == nullptr) return 0xFFFFFFFF;
  const DWORD previous = found->flags & MF_CHECKED;
  // The item's type (a radio item's dot) stays; only its state changes.
  found->flags = (found->flags & ~MF_CHECKED) | (check & MF_CHECKED);
  return previous;
}

BOOL EnableMenuItem(HMENU menu, UINT item, UINT enable) {
  MenuItem* found = FindItem(menu, item, enable);
  if (found == nullptr) return -1;
  const BOOL previous = static_cast<BOOL>(found->flags & (MF_GRAYED | MF_DISABLED));
  found->flags = (found->flags & ~(MF_GRAYED | MF_DISABLED)) | (enable & (MF_GRAYED | MF_DISABLED));
  NoteBarChange(menu);
  return previous;
}

BOOL CheckMenuRadioItem(HMENU menu, UINT first, UINT last, UINT check, UINT flags) {
  // By command the range is looked for in the menu that holds `first`.
  Menu* owner = nullptr;
  if (FindItem(menu, first, flags, &owner) == nullptr || FindItem(menu, last, flags) == nullptr) return FALSE;
  bool checked = false;
  for (size_t i = 0; i < owner->items.size(); ++i) {
    MenuItem& item = owner->items[i];
    const UINT key = (flags & MF_BYPOSITION) ? static_cast<UINT>(i) : item.id;
    if (item.flags & MF_POPUP || key < first || key > last) continue;
    if (key == check) {
      item.flags |= MF_CHECKED | MFT_RADIOCHECK;
      checked = true;
    } else {
      item.flags &= ~(MF_CHECKED | MFT_RADIOCHECK);
    }
  }
  return checked ? TRUE : FALSE;
}

HMENU LoadMenuIndirectW(const void* menuTemplate) {
  if (menuTemplate == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  const WORD* at = static_cast<const WORD*>(menuTemplate);
  const WORD version = at[0];
  const WORD offset = at[1];
  if (version > 1) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  const HMENU menu = CreateMenu();
  // Either header's offset counts from the end of its own field.
  if (version == 1) {
    const BYTE* start = static_cast<const BYTE*>(menuTemplate);
    ReadExLevel(menu, start, start + 4 + offset, 0);
  } else {
    ReadLevel(menu, at + 2 + offset / 2, 0);
  }
  return menu;
}

BOOL SetMenu(HWND window, HMENU menu) {
  Window* record = LookUpWindowOrFail(window);
  if (record == nullptr) return FALSE;
  if ((record->style & WS_CHILD) || (menu != nullptr && LookUpMenu(menu) == nullptr)) {
    SetLastError(menu != nullptr && LookUpMenu(menu) == nullptr ? ERROR_INVALID_MENU_HANDLE : ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (record->menu == menu) return TRUE;
  const RECT rect = record->rect;
  record->menu = menu;
  // The client area changes size: the window is placed again as it stands.
  record->rect = RECT{rect.left, rect.top, rect.left, rect.top};
  PlaceWindow(window, rect, true);
  if (Window* again = LookUpWindow(window)) again->frameDirty = true;
  return TRUE;
}

HMENU GetMenu(HWND window) {
  const Window* record = LookUpWindow(window);
  return record != nullptr && !(record->style & WS_CHILD) ? record->menu : nullptr;
}

BOOL DrawMenuBar(HWND window) {
  Window* record = LookUpWindowOrFail(window);
  if (record == nullptr) return FALSE;
  record->frameDirty = true;
  return TRUE;
}

void DestroyWindowMenu(HWND window) {
  Window* record = LookUpWindow(window);
  if (record == nullptr || record->menu == nullptr) return;
  const HMENU menu = record->menu;
  record->menu = nullptr;
  DestroyMenu(menu);
}
