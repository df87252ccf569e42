// The menu bar on a window's frame and the popup menus: their layout and
// painting, and the loop that tracks a popup until a tap chooses an item or
// dismisses it.
#include "platform/device/display.h"
#include "platform/user/menus.h"

namespace {

constexpr LONG PopupItemHeight = 20;
constexpr LONG PopupTextLeft = 18;   // room for the check mark
constexpr LONG BarItemPadding = 8;   // on either side of a bar item's text
constexpr ATOM PopupClassAtom = 0x8000;

// Window::control slots of a popup window.
constexpr int PopupMenu = 0;

LONG TextWidth(HDC dc, const std::u16string& text) {
  SIZE size{0, 0};
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
  return size.cx;
}

SIZE PopupSize(const Menu& menu) {
  HDC dc = GetDC(nullptr);
  LONG widest = 0;
  for (const MenuItem& item : menu.items) {
    LONG width = TextWidth(dc, ShownText(item.text));
    const std::u16string accelerator = AcceleratorText(item.text);
    if (!accelerator.empty()) width += 16 + TextWidth(dc, accelerator);
    if (width > widest) widest = width;
  }
  ReleaseDC(nullptr, dc);
  return SIZE{PopupTextLeft + widest + 18, static_cast<LONG>(menu.items.size()) * PopupItemHeight + 2};
}

bool IsChoosable(const MenuItem& item) { return !(item.flags & (MF_SEPARATOR | MF_GRAYED | MF_DISABLED)); }

void DrawMark(HDC dc, const MenuItem& item, LONG top) {
  if (!(item.flags & MF_CHECKED)) return;
  // A radio item gets a dot, a checked one a square.
  const LONG size = (item.flags & MFT_RADIOCHECK) ? 5 : 7;
  const LONG left = 9 - size / 2;
  const LONG y = top + (PopupItemHeight - size) / 2;
  const RECT mark{left, y, left + size, y + size};
  FillRect(dc, &mark, GetSysColorBrush(COLOR_MENUTEXT));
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
      SetTextColor(dc, GetSysColor((item.flags & (MF_GRAYED | MF_DISABLED)) ? COLOR_GRAYTEXT : COLOR_MENUTEXT));
      DrawMark(dc, item, top);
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
  const HWND popup = CreateWindowExW(WS_EX_TOPMOST, MAKEINTATOM(PopupClassAtom), u"", WS_POPUP | WS_BORDER, x, y,
                                     width, height, owner, nullptr, nullptr, nullptr);
  if (Window* record = LookUpWindow(popup)) record->control[PopupMenu] = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(menu));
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

LONG MenuBarHeight(const Window& window) {
  return window.menu != nullptr && !(window.style & WS_CHILD) ? GetSystemMetrics(SM_CYMENU) : 0;
}

std::vector<RECT> MenuBarItems(const Window& window) {
  std::vector<RECT> items;
  const Menu* menu = LookUpMenu(window.menu);
  if (menu == nullptr) return items;
  const RECT frame = FrameInsets(window.style, window.exStyle);
  const LONG top = frame.top;
  const LONG bottom = top + MenuBarHeight(window);
  HDC dc = GetDC(nullptr);
  LONG x = frame.left;
  for (const MenuItem& item : menu->items) {
    const LONG width = TextWidth(dc, ShownText(item.text)) + 2 * BarItemPadding;
    items.push_back(RECT{x, top, x + width, bottom});
    x += width;
  }
  ReleaseDC(nullptr, dc);
  return items;
}

void PaintMenuBar(HDC dc, const Window& window) {
  const Menu* menu = LookUpMenu(window.menu);
  if (menu == nullptr) return;
  const RECT frame = FrameInsets(window.style, window.exStyle);
  const LONG width = window.rect.right - window.rect.left;
  const RECT bar{frame.left, frame.top, width - frame.right, frame.top + MenuBarHeight(window)};
  FillRect(dc, &bar, GetSysColorBrush(COLOR_MENU));
  const std::vector<RECT> items = MenuBarItems(window);
  SetBkMode(dc, TRANSPARENT);
  for (size_t i = 0; i < items.size(); ++i) {
    const MenuItem& item = menu->items[i];
    const bool open = (item.flags & MF_HILITE) != 0;
    if (open) FillRect(dc, &items[i], GetSysColorBrush(COLOR_HIGHLIGHT));
    SetTextColor(dc, GetSysColor(open                                       ? COLOR_HIGHLIGHTTEXT
                                 : (item.flags & (MF_GRAYED | MF_DISABLED)) ? COLOR_GRAYTEXT
                                                                            : COLOR_MENUTEXT));
    RECT box = items[i];
    DrawTextW(dc, item.text.c_str(), -1, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }
}

UINT TrackPopup(HMENU menu, POINT at, HWND owner, UINT flags) {
  if (LookUpMenu(menu) == nullptr) return 0;
  if (!(flags & TPM_NONOTIFY) && owner != nullptr)
    SendMessageW(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), 0);
  if (LookUpMenu(menu) == nullptr) return 0;
  const HWND popup = MakePopupWindow(menu, at, owner);
  SetCapture(popup);
  UINT chosen = 0;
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
    if (message.message == WM_KEYDOWN && message.wParam == VK_ESCAPE) break;
    // The keyboard belongs to the menu while it is open.
    if (message.message >= WM_KEYFIRST && message.message <= WM_KEYLAST) continue;
    if (message.hwnd != popup || message.message < WM_MOUSEFIRST || message.message > WM_MOUSELAST) {
      DispatchMessageW(&message);
      continue;
    }
    if (message.message == WM_LBUTTONDOWN) sawDown = true;
    if (message.message != WM_LBUTTONUP || !sawDown) continue;
    const POINT point{GET_X_LPARAM(message.lParam), GET_Y_LPARAM(message.lParam)};
    const int index = ItemAt(*current, point, ClientArea(*record).right);
    if (index < 0) break;  // a tap outside dismisses the menu
    const MenuItem item = current->items[static_cast<size_t>(index)];
    if (!IsChoosable(item)) {
      sawDown = false;
      continue;
    }
    if (item.flags & MF_POPUP) {
      POINT origin{0, 0};
      ClientToScreen(popup, &origin);
      const POINT next{origin.x + ClientArea(*record).right, origin.y + 1 + index * PopupItemHeight};
      chosen = TrackPopup(item.popup, next, owner, flags);
      break;
    }
    chosen = item.id;
    break;
  }
  if (GetCapture() == popup) ReleaseCapture();
  if (IsWindow(popup)) DestroyWindow(popup);
  return chosen;
}

void TrackMenuBar(HWND window, POINT screen) {
  const Window* record = LookUpWindow(window);
  if (record == nullptr || LookUpMenu(record->menu) == nullptr) return;
  const HMENU bar = record->menu;
  const RECT onScreen = WindowOnScreen(*record);
  const POINT inWindow{screen.x - onScreen.left, screen.y - onScreen.top};
  const std::vector<RECT> items = MenuBarItems(*record);
  size_t index = items.size();
  for (size_t i = 0; i < items.size(); ++i)
    if (Contains(items[i], inWindow)) index = i;
  if (index == items.size()) return;
  SendMessageW(window, WM_INITMENU, reinterpret_cast<WPARAM>(bar), 0);
  Menu* menu = LookUpMenu(bar);
  if (menu == nullptr || index >= menu->items.size() || !IsChoosable(menu->items[index])) return;
  const MenuItem item = menu->items[index];
  UINT chosen = item.id;
  if (item.flags & MF_POPUP) {
    menu->items[index].flags |= MF_HILITE;
    DrawMenuBar(window);
    const POINT below{onScreen.left + items[index].left, onScreen.top + items[index].bottom};
    chosen = TrackPopup(item.popup, below, window, 0);
    if ((menu = LookUpMenu(bar)) != nullptr && index < menu->items.size()) menu->items[index].flags &= ~MF_HILITE;
    if (IsWindow(window)) DrawMenuBar(window);
  }
  if (chosen != 0 && IsWindow(window)) PostMessageW(window, WM_COMMAND, MAKEWPARAM(chosen, 0), 0);
}

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int /*reserved*/, HWND owner, const RECT* /*rect*/) {
  if (LookUpMenu(menu) == nullptr) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return FALSE;
  }
  if (LookUpWindowOrFail(owner) == nullptr) return FALSE;
  const SIZE size = PopupSize(*LookUpMenu(menu));
  POINT at{x, y};
  if (flags & TPM_RIGHTALIGN) at.x -= size.cx + 2;
  else if (flags & TPM_CENTERALIGN) at.x -= (size.cx + 2) / 2;
  if (flags & TPM_BOTTOMALIGN) at.y -= size.cy + 2;
  else if (flags & TPM_VCENTERALIGN) at.y -= (size.cy + 2) / 2;
  const UINT chosen = TrackPopup(menu, at, owner, flags);
  if (flags & TPM_RETURNCMD) return static_cast<BOOL>(chosen);
  if (chosen != 0 && IsWindow(owner)) PostMessageW(owner, WM_COMMAND, MAKEWPARAM(chosen, 0), 0);
  return TRUE;
}
