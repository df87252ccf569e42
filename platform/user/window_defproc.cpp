// DefWindowProcW: what a window does with the messages its procedure leaves.
#include <cstring>

#include "platform/user/menus.h"
#include "platform/user/window_tree.h"

namespace {

LRESULT EraseBackground(HWND window, HDC dc) {
  const Window* record = LookUpWindow(window);
  if (record == nullptr || record->windowClass->background == nullptr) return 0;
  const RECT client = ClientArea(*record);
  FillRect(dc, &client, record->windowClass->background);
  return 1;
}

LRESULT SetText(HWND window, LPCWSTR text) {
  Window* record = LookUpWindow(window);
  if (record == nullptr) return FALSE;
  record->text = text != nullptr ? text : u"";
  if ((record->style & WS_CAPTION) == WS_CAPTION && IsShown(*record)) record->frameDirty = true;
  return TRUE;
}

LRESULT GetText(HWND window, WPARAM count, LPWSTR buffer) {
  const Window* record = LookUpWindow(window);
  if (record == nullptr || buffer == nullptr || count == 0) return 0;
  const size_t copied = record->text.size() < count - 1 ? record->text.size() : count - 1;
  std::memcpy(buffer, record->text.data(), copied * sizeof(WCHAR));
  buffer[copied] = 0;
  return static_cast<LRESULT>(copied);
}

// The colours a control gets from its parent unless the parent chooses
// others: CE's static colours for statics and buttons, the window colours
// for edits and lists.
LRESULT ControlColors(UINT message, HDC dc) {
  const bool onWindow = message == WM_CTLCOLOREDIT || message == WM_CTLCOLORLISTBOX;
  const int background = onWindow ? COLOR_WINDOW : COLOR_STATIC;
  SetTextColor(dc, GetSysColor(onWindow ? COLOR_WINDOWTEXT : COLOR_STATICTEXT));
  SetBkColor(dc, GetSysColor(background));
  return reinterpret_cast<LRESULT>(GetSysColorBrush(background));
}

}  // namespace

LRESULT DefWindowProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NCCREATE: return TRUE;
    case WM_CLOSE: DestroyWindow(window); return 0;
    case WM_ERASEBKGND: return EraseBackground(window, reinterpret_cast<HDC>(wParam));
    case WM_PAINT: {
      PAINTSTRUCT paint;
      if (BeginPaint(window, &paint) != nullptr) EndPaint(window, &paint);
      return 0;
    }
    case WM_NCPAINT: PaintFrame(window); return 0;
    case WM_SETTEXT: return SetText(window, reinterpret_cast<LPCWSTR>(lParam));
    case WM_GETTEXT: return GetText(window, wParam, reinterpret_cast<LPWSTR>(lParam));
    case WM_GETTEXTLENGTH: {
      const Window* record = LookUpWindow(window);
      return record != nullptr ? static_cast<LRESULT>(record->text.size()) : 0;
    }
    case WM_ACTIVATE:
      if (LOWORD(wParam) != WA_INACTIVE) {
        const HWND focus = GetFocus();
        if (focus != window && !IsChild(window, focus)) SetFocus(window);
      }
      return 0;
    case WM_NCHITTEST: return HTCLIENT;
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
    case WM_SYSCHAR:
    case WM_SYSCOMMAND: return MenuSystemKey(window, message, wParam, lParam);
    case WM_NCLBUTTONDOWN:
      if (wParam == static_cast<WPARAM>(HTMENU))
        TrackMenuBar(window, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      return 0;
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC: return ControlColors(message, reinterpret_cast<HDC>(wParam));
    default: return 0;
  }
}
