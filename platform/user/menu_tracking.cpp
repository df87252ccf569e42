// The popup menus: their layout and painting, and the loops that track a
// popup, and the menu bar, until a tap or a key chooses an item or leaves.
#include "platform/device/display.h"
#include "platform/user/menus.h"

namespace {

constexpr LONG PopupItemHeight = 20;
constexpr LONG PopupTextLeft = 18;  // room for the check mark
constexpr ATOM PopupClassAtom = 0x8000;

// Window::control slots of a popup window: its menu, its highlighted item (-1: none).
constexpr int PopupMenu = 0;
constexpr int PopupHighlight = 1;

SIZE PopupSize(const Menu& menu) {
  HDC dc = GetDC(nullptr);
  LONG widest = 0;
  for (const MenuItem& item : menu.items) {
    LONG width = MenuTextWidth(dc, ShownText(item.text));
    const std::u16string accelerator = AcceleratorText(item.text);
    if (!accelerator.empty()) width += 16 + MenuTextWidth(dc, accelerator);
    if (width > widest) widest = width;
  }
  ReleaseDC(nullptr, dc);
  return SIZE{PopupTextLeft + widest + 18, static_cast<LONG>(menu.items.size()) * PopupItemHeight + 2};
}

bool IsChoosable(const MenuItem& item) { return !(item.flags & (MF_SEPARATOR | MF_GRAYED | MF_DISABLED)); }

void DrawMark(HDC dc, const MenuItem& item, LONG top, bool lit) {
  if (!(item.flags & MF_CHECKED)) return;
  // A radio item gets a dot, a checked one a square.
  const LONG size = (item.flags & MFT_RADIOCHECK) ? 5 : 7;
  const LONG left = 9 - size / 2;
  const LONG y = top + (PopupItemHeight - size) / 2;
  const RECT mark{left, y, left + size, y + size};
  FillRect(dc, &mark, GetSysColorBrush(lit ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT));
}

void PaintPopup(HWND popup) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(popup, &paint);
  const Window* record = LookUpWindow(popup);
  const Menu* menu = record != nullptr ? LookUpMenu(reinterpret_cast<HMENU>(record->control[PopupMenu])) : nullptr;
  if (dc != nullptr && record != nullptr) {
    const RECT client = ClientArea(*record);
    FillRect(dc, &client, GetSysColorBrush(COLOR_MENU));
    SetBkMode(dc, TRANSPARENT);
    for (size_t i = 0; menu != nullptr && i < menu->items.size(); ++i) {
      const MenuItem& item = menu->items[i];
      const LONG top = 1 + static_cast<LONG>(i) * PopupItemHeight;
      if (item.flags & MF_SEPARATOR) {
        const RECT line{2, top + PopupItemHeight / 2, client.right - 2, top + PopupItemHeight / 2 + 1};
        FillRect(dc, &line, GetSysColorBrush(COLOR_GRAYTEXT));
        continue;
      }
      const bool lit = static_cast<int>(record->control[PopupHighlight]) == static_cast<int>(i);
      if (lit) {
        const RECT band{1, top, client.right - 1, top + PopupItemHeight};
        FillRect(dc, &band, GetSysColorBrush(COLOR_HIGHLIGHT));
      }
      SetTextColor(dc, GetSysColor((item.flags & (MF_GRAYED | MF_DISABLED)) ? COLOR_GRAYTEXT
                                   : lit                                    ? COLOR_HIGHLIGHTTEXT
                                                                            : COLOR_MENUTEXT));
      DrawMark(dc, item, top, lit);
      RECT box{PopupTextLeft, top, client.right - 6, top + PopupItemHeight};
      const std::u16string label = item.text.substr(0, item.text.find(u'\t'));
      DrawTextW(dc, label.c_str(), -1, &box, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
      const std::u16string accelerator = AcceleratorText(item.text);
      if (!accelerator.empty())
        DrawTextW(dc, accelerator.c_str(), -1, &box, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
      if (item.flags & MF_POPUP) DrawTextW(dc, u">", 1, &box, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
    }
  }
  EndPaint(popup, &paint);
}

HWND MakePopupWindow(HMENU menu, POINT at, HWND owner) {
  const SIZE size = PopupSize(*LookUpMenu(menu));
  const LONG width = size.cx + 2;  // the border
  const LONG height = size.cy + 2;
  LONG x = at.x + width > ScreenWidth() ? ScreenWidth() - width : at.x;
  LONG y = at.y + height > ScreenHeight() ? ScreenHeight() - height : at.y;
  if (x < 0) x = 0;
  if (y < 0) y = 0;
  const HWND popup = CreateWindowExW(WS_EX_TOPMOST, MAKEINTATOM(PopupClassAtom), u"", WS_POPUP | WS_BORDER, x, y, width,
                                     height, owner, nullptr, nullptr, nullptr);
  if (Window* record = LookUpWindow(popup)) {
    record->control[PopupMenu] = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(menu));
    record->control[PopupHighlight] = 0xFFFFFFFF;
  }
  ShowWindow(popup, SW_SHOWNOACTIVATE);
  return popup;
}

// The item under a point of the popup's client area, or -1.
int ItemAt(const Menu& menu, POINT point, LONG width) {
  if (point.x < 0 || point.x >= width || point.y < 1) return -1;
  const LONG index = (point.y - 1) / PopupItemHeight;
  return index < static_cast<LONG>(menu.items.size()) ? static_cast<int>(index) : -1;
}

}  // namespace

LRESULT WINAPI MenuPopupWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: PaintPopup(window); return 0;
    case WM_ERASEBKGND: return 1;  // painted whole in WM_PAINT
    default: return DefWindowProcW(window, message, wParam, lParam);
  }
}

namespace {

// How a popup's tracking ended: a choice, a tap away (the whole menu goes),
// Escape (this popup goes, its parent stays), or Left/Right on a popup of
// the bar (the neighbouring bar item opens instead).
enum class MenuExit { Chosen, Dismissed, Escaped, Left, Right };

struct MenuResult {
  MenuExit exit;
  UINT id;
};

// The character a key types into a menu: its letter or digit, lower case.
char16_t MenuCharacter(WPARAM key) {
  if (key >= 'A' && key <= 'Z') return static_cast<char16_t>(key + 32);
  if (key >= '0' && key <= '9') return static_cast<char16_t>(key);
  return 0;
}

bool IsMenuKeyMessage(UINT message) { return message == WM_KEYDOWN || message == WM_SYSKEYDOWN; }

// The next item from `from` in direction `step` that a highlight may rest on
// (anything but a separator), round the ends; -1 when there is none.
int NextHighlight(const Menu& menu, int from, int step) {
  const int count = static_cast<int>(menu.items.size());
  for (int tried = 0, at = from; tried < count; ++tried) {
    at = at < 0 ? (step > 0 ? 0 : count - 1) : (at + step + count) % count;
    if (!(menu.items[static_cast<size_t>(at)].flags & MF_SEPARATOR)) return at;
  }
  return -1;
}

// WM_MENUSELECT for an item now lit: its id, or its index for a popup, with
// its state; the menu that holds it.
void NoteSelect(HWND owner, HMENU menu, int index, bool byMouse) {
  const Menu* record = LookUpMenu(menu);
  if (owner == nullptr || record == nullptr || index < 0 || static_cast<size_t>(index) >= record->items.size()) return;
  const MenuItem& item = record->items[static_cast<size_t>(index)];
  const UINT id = (item.flags & MF_POPUP) ? static_cast<UINT>(index) : item.id;
  const UINT state = (item.flags & (MF_POPUP | MF_CHECKED | MF_GRAYED | MF_DISABLED | MF_SEPARATOR)) | MF_HILITE |
                     (byMouse ? MF_MOUSESELECT : 0);
  SendMessageW(owner, WM_MENUSELECT, MAKEWPARAM(id, state), reinterpret_cast<LPARAM>(menu));
}

void SetHighlight(HWND popup, int index, HWND owner, bool byMouse = false) {
  Window* record = LookUpWindow(popup);
  if (record == nullptr || static_cast<int>(record->control[PopupHighlight]) == index) return;
  record->control[PopupHighlight] = static_cast<uint32_t>(index);
  InvalidateRect(popup, nullptr, FALSE);
  NoteSelect(owner, reinterpret_cast<HMENU>(record->control[PopupMenu]), index, byMouse);
}

// The menu loop's start and end, as the owner hears of them.
void EnterMenuLoop(HWND owner, bool popupOnly) {
  if (owner != nullptr) SendMessageW(owner, WM_ENTERMENULOOP, popupOnly, 0);
}

void ExitMenuLoop(HWND owner, bool popupOnly) {
  if (owner == nullptr || !IsWindow(owner)) return;
  SendMessageW(owner, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);  // the menu has closed
  SendMessageW(owner, WM_EXITMENULOOP, popupOnly, 0);
}

// The item of a mnemonic typed in an open popup: one item chooses at once,
// several move the highlight among them.
struct MnemonicHit {
  int index;
  bool only;
};

MnemonicHit FindMnemonic(const Menu& menu, char16_t character, int after) {
  MnemonicHit hit{-1, true};
  const int count = static_cast<int>(menu.items.size());
  for (int step = 1; step <= count; ++step) {
    const int at = ((after < 0 ? -1 : after) + step) % count;
    if (MnemonicOf(menu.items[static_cast<size_t>(at)].text) != character) continue;
    if (hit.index < 0)
      hit.index = at;
    else
      hit.only = false;
  }
  return hit;
}

MenuResult RunPopup(HMENU menu, POINT at, HWND owner, UINT flags, bool byKeyboard, bool onBar, int depth);

// Opens the submenu of item `index` beside the popup; Escape and Left in
// it come back here.
MenuResult OpenSubmenu(HWND popup, const MenuItem& item, int index, HWND owner, UINT flags, bool byKeyboard, bool onBar,
                       int depth) {
  const Window* record = LookUpWindow(popup);
  POINT origin{0, 0};
  ClientToScreen(popup, &origin);
  const POINT next{origin.x + (record != nullptr ? ClientArea(*record).right : 0),
                   origin.y + 1 + index * PopupItemHeight};
  return RunPopup(item.popup, next, owner, flags, byKeyboard, onBar, depth + 1);
}

MenuResult RunPopup(HMENU menu, POINT at, HWND owner, UINT flags, bool byKeyboard, bool onBar, int depth) {
  if (LookUpMenu(menu) == nullptr) return {MenuExit::Dismissed, 0};
  if (!(flags & TPM_NONOTIFY) && owner != nullptr)
    SendMessageW(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), 0);
  if (LookUpMenu(menu) == nullptr) return {MenuExit::Dismissed, 0};
  const HWND popup = MakePopupWindow(menu, at, owner);
  // From the keyboard the first item is highlighted at once, as on Windows.
  if (byKeyboard) SetHighlight(popup, NextHighlight(*LookUpMenu(menu), -1, 1), owner);
  SetCapture(popup);
  MenuResult result{MenuExit::Dismissed, 0};
  bool sawDown = false;  // the release of the tap that opened the popup is not a choice
  for (;;) {
    const Window* record = LookUpWindow(popup);
    const Menu* current = LookUpMenu(menu);
    if (record == nullptr || current == nullptr) break;
    MSG message;
    const BOOL got = GetMessageW(&message, nullptr, 0, 0);
    if (got == 0) {
      PostQuitMessage(static_cast<int>(message.wParam));
      break;
    }
    if (got < 0) break;
    int chosenIndex = -1;
    bool fromKeys = false;
    if (IsMenuKeyMessage(message.message)) {
      // The keyboard belongs to the menu while it is open.
      const int highlight = static_cast<int>(record->control[PopupHighlight]);
      const WPARAM key = message.wParam;
      const bool onSubmenu = highlight >= 0 && (current->items[static_cast<size_t>(highlight)].flags & MF_POPUP);
      if (key == VK_ESCAPE) {
        result.exit = MenuExit::Escaped;
        break;
      }
      if (key == VK_MENU || key == VK_F10) break;
      if (key == VK_UP || key == VK_DOWN) {
        SetHighlight(popup, NextHighlight(*current, highlight, key == VK_DOWN ? 1 : -1), owner);
        continue;
      }
      if (key == VK_LEFT) {
        if (depth > 0) {
          result.exit = MenuExit::Escaped;
          break;
        }
        if (onBar) {
          result.exit = MenuExit::Left;
          break;
        }
        continue;
      }
      if (key == VK_RIGHT && !onSubmenu) {
        if (onBar) {
          result.exit = MenuExit::Right;
          break;
        }
        continue;
      }
      if (key == VK_RETURN || key == VK_RIGHT) {
        chosenIndex = highlight;
      } else if (const char16_t character = MenuCharacter(key)) {
        const MnemonicHit hit = FindMnemonic(*current, character, highlight);
        if (hit.index < 0) continue;
        SetHighlight(popup, hit.index, owner);
        if (!hit.only) continue;
        chosenIndex = hit.index;
      }
      if (chosenIndex < 0) continue;
      fromKeys = true;
    } else if (message.message >= WM_KEYFIRST && message.message <= WM_KEYLAST) {
      continue;
    } else if (message.hwnd != popup || message.message < WM_MOUSEFIRST || message.message > WM_MOUSELAST) {
      DispatchMessageW(&message);
      continue;
    } else {
      if (message.message == WM_LBUTTONDOWN) sawDown = true;
      if (message.message != WM_LBUTTONUP || !sawDown) continue;
      const POINT point{GET_X_LPARAM(message.lParam), GET_Y_LPARAM(message.lParam)};
      chosenIndex = ItemAt(*current, point, ClientArea(*record).right);
      if (chosenIndex < 0) break;  // a tap outside dismisses the menu
      SetHighlight(popup, chosenIndex, owner, true);
    }
    const MenuItem item = current->items[static_cast<size_t>(chosenIndex)];
    if (!IsChoosable(item)) {
      sawDown = false;
      continue;
    }
    if (item.flags & MF_POPUP) {
      const MenuResult inner = OpenSubmenu(popup, item, chosenIndex, owner, flags, fromKeys, onBar, depth);
      if (inner.exit == MenuExit::Escaped) {
        sawDown = false;
        continue;
      }
      result = inner;
      break;
    }
    result = {MenuExit::Chosen, item.id};
    break;
  }
  if (GetCapture() == popup) ReleaseCapture();
  if (IsWindow(popup)) DestroyWindow(popup);
  return result;
}

void HighlightBarItem(HWND window, size_t index, bool on) {
  const Window* record = LookUpWindow(window);
  Menu* menu = record != nullptr ? LookUpMenu(record->menu) : nullptr;
  if (menu == nullptr || index >= menu->items.size()) return;
  const bool was = (menu->items[index].flags & MF_HILITE) != 0;
  if (on)
    menu->items[index].flags |= MF_HILITE;
  else
    menu->items[index].flags &= ~MF_HILITE;
  DrawMenuBar(window);
  if (on && !was) NoteSelect(window, menu->handle, static_cast<int>(index), false);
}

// The bar with no popup open, its item `index` highlighted: the keys move
// along it or open a popup. False when the menu is left.
bool WaitOnBar(HWND window, size_t& index) {
  for (;;) {
    const Window* record = LookUpWindow(window);
    const Menu* bar = record != nullptr ? LookUpMenu(record->menu) : nullptr;
    if (bar == nullptr || bar->items.empty()) return false;
    const size_t count = bar->items.size();
    MSG message;
    const BOOL got = GetMessageW(&message, nullptr, 0, 0);
    if (got == 0) {
      PostQuitMessage(static_cast<int>(message.wParam));
      return false;
    }
    if (got < 0) return false;
    if (message.message == WM_LBUTTONDOWN || message.message == WM_NCLBUTTONDOWN || message.message == WM_RBUTTONDOWN) {
      // A tap leaves the keyboard's menu and then does what it does.
      HighlightBarItem(window, index, false);
      DispatchMessageW(&message);
      return false;
    }
    if (!IsMenuKeyMessage(message.message)) {
      if (message.message < WM_KEYFIRST || message.message > WM_KEYLAST) DispatchMessageW(&message);
      continue;
    }
    const WPARAM key = message.wParam;
    size_t next = index;
    if (key == VK_ESCAPE || key == VK_MENU || key == VK_F10) return false;
    if (key == VK_DOWN || key == VK_UP || key == VK_RETURN) return true;
    if (key == VK_LEFT) next = (index + count - 1) % count;
    if (key == VK_RIGHT) next = (index + 1) % count;
    if (const char16_t character = MenuCharacter(key)) {
      for (size_t i = 0; i < count; ++i)
        if (MnemonicOf(bar->items[i].text) == character) {
          HighlightBarItem(window, index, false);
          index = i;
          return true;
        }
      continue;
    }
    HighlightBarItem(window, index, false);
    index = next;
    HighlightBarItem(window, index, true);
  }
}

// The menu bar of `window` from item `index`: its popup open (a tap, a
// mnemonic) or only the item highlighted (Alt, F10).
void RunMenuBar(HWND window, size_t index, bool open, bool byKeyboard) {
  const Window* record = LookUpWindow(window);
  if (record == nullptr || LookUpMenu(record->menu) == nullptr) return;
  const HMENU bar = record->menu;
  EnterMenuLoop(window, false);
  SendMessageW(window, WM_INITMENU, reinterpret_cast<WPARAM>(bar), 0);
  UINT chosen = 0;
  for (;;) {
    const Menu* menu = LookUpMenu(bar);
    record = LookUpWindow(window);
    if (menu == nullptr || record == nullptr || record->menu != bar || index >= menu->items.size()) break;
    HighlightBarItem(window, index, true);
    if (!open) {
      if (!WaitOnBar(window, index)) break;
      HighlightBarItem(window, index, false);
      open = byKeyboard = true;
      continue;
    }
    const MenuItem item = menu->items[index];
    if (!IsChoosable(item)) {
      if (!byKeyboard) break;
      open = false;
      continue;
    }
    if (!(item.flags & MF_POPUP)) {
      chosen = item.id;
      break;
    }
    const RECT onScreen = WindowOnScreen(*record);
    const RECT place = MenuBarItems(*record)[index];
    const POINT below{onScreen.left + place.left, onScreen.top + place.bottom};
    const MenuResult result = RunPopup(item.popup, below, window, 0, byKeyboard, true, 0);
    HighlightBarItem(window, index, false);
    const size_t count = menu->items.size();
    if (result.exit == MenuExit::Chosen) chosen = result.id;
    if (result.exit == MenuExit::Chosen || result.exit == MenuExit::Dismissed) break;
    if (result.exit == MenuExit::Escaped) open = false;
    if (result.exit == MenuExit::Left) index = (index + count - 1) % count;
    if (result.exit == MenuExit::Right) index = (index + 1) % count;
    byKeyboard = true;
  }
  if (IsWindow(window)) HighlightBarItem(window, index, false);
  ExitMenuLoop(window, false);
  if (chosen != 0 && IsWindow(window)) PostMessageW(window, WM_COMMAND, MAKEWPARAM(chosen, 0), 0);
}

}  // namespace

UINT TrackPopup(HMENU menu, POINT at, HWND owner, UINT flags) {
  const MenuResult result = RunPopup(menu, at, owner, flags, false, false, 0);
  return result.exit == MenuExit::Chosen ? result.id : 0;
}

void TrackMenuBar(HWND window, POINT screen) {
  const Window* record = LookUpWindow(window);
  if (record == nullptr || LookUpMenu(record->menu) == nullptr) return;
  const RECT onScreen = WindowOnScreen(*record);
  const POINT inWindow{screen.x - onScreen.left, screen.y - onScreen.top};
  const std::vector<RECT> items = MenuBarItems(*record);
  for (size_t i = 0; i < items.size(); ++i)
    if (Contains(items[i], inWindow)) return RunMenuBar(window, i, true, false);
}

void TrackMenuBarByKey(HWND window, char16_t character) {
  const Window* record = LookUpWindow(window);
  const Menu* bar = record != nullptr ? LookUpMenu(record->menu) : nullptr;
  if (bar == nullptr || bar->items.empty()) return;
  if (character == 0) return RunMenuBar(window, 0, false, true);
  if (character >= u'A' && character <= u'Z') character = static_cast<char16_t>(character + 32);
  for (size_t i = 0; i < bar->items.size(); ++i)
    if (MnemonicOf(bar->items[i].text) == character) return RunMenuBar(window, i, true, true);
  MessageBeep(0);  // no item has that letter
}

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int /*reserved*/, HWND owner, const RECT* /*rect*/) {
  if (LookUpMenu(menu) == nullptr) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return FALSE;
  }
  if (LookUpWindowOrFail(owner) == nullptr) return FALSE;
  const SIZE size = PopupSize(*LookUpMenu(menu));
  POINT at{x, y};
  if (flags & TPM_RIGHTALIGN)
    at.x -= size.cx + 2;
  else if (flags & TPM_CENTERALIGN)
    at.x -= (size.cx + 2) / 2;
  if (flags & TPM_BOTTOMALIGN)
    at.y -= size.cy + 2;
  else if (flags & TPM_VCENTERALIGN)
    at.y -= (size.cy + 2) / 2;
  EnterMenuLoop(owner, true);
  const UINT chosen = TrackPopup(menu, at, owner, flags);
  ExitMenuLoop(owner, true);
  if (flags & TPM_RETURNCMD) return static_cast<BOOL>(chosen);
  if (chosen != 0 && IsWindow(owner)) PostMessageW(owner, WM_COMMAND, MAKEWPARAM(chosen, 0), 0);
  return TRUE;
}
