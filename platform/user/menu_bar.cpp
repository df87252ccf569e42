// The menu bar on a window's frame: its height, its items' places and its
// painting.
#include "platform/user/menus.h"

namespace {

constexpr LONG BarItemPadding = 8;  // on either side of a bar item's text

}  // namespace

LONG MenuTextWidth(HDC dc, const std::u16string& text) {
  SIZE size{0, 0};
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
  return size.cx;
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
    const LONG width = MenuTextWidth(dc, ShownText(item.text)) + 2 * BarItemPadding;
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
