// The STATIC class: text (left, centred, right) and plain rectangles.
#include "platform/user/controls/controls.h"

namespace {

UINT TextFormat(DWORD style) {
  UINT format = (style & SS_NOPREFIX) ? DT_NOPREFIX : 0;
  switch (style & SS_TYPEMASK) {
    case SS_CENTER: format |= DT_CENTER | DT_WORDBREAK; break;
    case SS_RIGHT: format |= DT_RIGHT | DT_WORDBREAK; break;
    case SS_LEFTNOWORDWRAP: format |= DT_LEFT; break;
    default: format |= DT_LEFT | DT_WORDBREAK; break;
  }
  if (style & SS_CENTERIMAGE) format = (format & ~DT_WORDBREAK) | DT_VCENTER | DT_SINGLELINE;
  return format;
}

void Paint(HWND handle) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(handle, &paint);
  if (dc == nullptr) return;
  const Window* record = LookUpWindow(handle);
  const DWORD type = record != nullptr ? record->style & SS_TYPEMASK : SS_LEFT;
  if (record != nullptr && (type == SS_BLACKRECT || type == SS_GRAYRECT || type == SS_WHITERECT)) {
    const RECT client = ClientArea(*record);
    const int color = type == SS_BLACKRECT ? COLOR_WINDOWFRAME : type == SS_GRAYRECT ? COLOR_BTNSHADOW : COLOR_WINDOW;
    FillRect(dc, &client, GetSysColorBrush(color));
  } else if (record != nullptr) {
    const HBRUSH background = ControlBackground(handle, dc, WM_CTLCOLORSTATIC);
    record = LookUpWindow(handle);
    if (record != nullptr) {
      RECT client = ClientArea(*record);
      FillRect(dc, &client, background);
      if (type != SS_ICON) {
        SetBkMode(dc, TRANSPARENT);
        if (record->style & WS_DISABLED) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
        DrawTextW(dc, record->text.c_str(), -1, &client, TextFormat(record->style));
      }
    }
  }
  EndPaint(handle, &paint);
}

}  // namespace

LRESULT WINAPI StaticWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: Paint(window); return 0;
    case WM_ERASEBKGND: return 1;  // painted whole in WM_PAINT
    case WM_GETDLGCODE: return DLGC_STATIC;
    case WM_LBUTTONDOWN:
      if (GetWindowLongW(window, GWL_STYLE) & SS_NOTIFY) NotifyParent(window, STN_CLICKED);
      return 0;
    case WM_NCHITTEST: return (GetWindowLongW(window, GWL_STYLE) & SS_NOTIFY) ? HTCLIENT : HTTRANSPARENT;
    case WM_SETTEXT:
    case WM_ENABLE: {
      const LRESULT result = DefWindowProcW(window, message, wParam, lParam);
      InvalidateControl(window);
      return message == WM_SETTEXT ? result : 0;
    }
    default: return DefWindowProcW(window, message, wParam, lParam);
  }
}
