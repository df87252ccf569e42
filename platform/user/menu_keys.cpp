// The keys DefWindowProcW gives the system: Alt or F10 pressed and released
// alone opens the menu bar's keyboard mode, Alt with a letter opens the bar
// item of that mnemonic, Alt+F4 closes the window.
#include "platform/user/menus.h"

namespace {

// Alt or F10 went down and no other key since: its release opens the bar.
WPARAM LoneMenuKey = 0;

constexpr LPARAM AltHeld = 1 << 29;  // the context bit of a system key's lParam

}  // namespace

LRESULT MenuSystemKey(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SYSKEYDOWN:
      if (wParam == VK_MENU || wParam == VK_F10) {
        if (!(lParam & (1 << 30))) LoneMenuKey = wParam;  // not a repeat
        return 0;
      }
      LoneMenuKey = 0;
      if (wParam == VK_F4 && (lParam & AltHeld)) SendMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
      return 0;
    case WM_KEYDOWN: LoneMenuKey = 0; return 0;
    case WM_SYSKEYUP:
    case WM_KEYUP:
      if (wParam == LoneMenuKey && LoneMenuKey != 0) {
        LoneMenuKey = 0;
        SendMessageW(window, WM_SYSCOMMAND, SC_KEYMENU, 0);
      }
      return 0;
    case WM_SYSCHAR:
      if (lParam & AltHeld) SendMessageW(window, WM_SYSCOMMAND, SC_KEYMENU, wParam);
      return 0;
    case WM_SYSCOMMAND:
      switch (wParam & 0xFFF0) {
        case SC_CLOSE: SendMessageW(window, WM_CLOSE, 0, 0); return 0;
        case SC_KEYMENU: {
          // A child passes the key to the top-level window, which has the bar.
          HWND top = window;
          while (GetWindowLongW(top, GWL_STYLE) & WS_CHILD) top = GetParent(top);
          if (top != nullptr) TrackMenuBarByKey(top, static_cast<char16_t>(lParam));
          return 0;
        }
      }
      return 0;
    default: return 0;
  }
}
