// The BUTTON class: push buttons, check boxes, radio buttons, group boxes.
// A tap that goes down and up inside a button clicks it.
#include "platform/user/controls/controls.h"

namespace {

// Window::control slots of a button.
constexpr int Check = 0;
constexpr int Pressed = 1;

constexpr LONG BoxSize = 13;

DWORD ButtonType(const Window& button) { return button.style & BS_TYPEMASK; }

bool IsCheckable(DWORD type) {
  return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
}

void SetPressed(HWND button, bool pressed) {
  Window* record = LookUpWindow(button);
  if (record == nullptr || (record->control[Pressed] != 0) == pressed) return;
  record->control[Pressed] = pressed ? 1 : 0;
  InvalidateControl(button);
}

void SetCheck(HWND button, uint32_t check) {
  Window* record = LookUpWindow(button);
  if (record == nullptr || !IsCheckable(ButtonType(*record)) || record->control[Check] == check) return;
  record->control[Check] = check;
  InvalidateControl(button);
}

void Click(HWND button) {
  const Window* record = LookUpWindow(button);
  if (record == nullptr) return;
  const DWORD type = ButtonType(*record);
  if (type == BS_AUTOCHECKBOX) SetCheck(button, record->control[Check] == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
  if (type == BS_AUTORADIOBUTTON) {
    // The other automatic radio buttons beside it let go.
    if (const Window* parent = LookUpWindow(record->parent)) {
      const std::vector<HWND> siblings = parent->children;
      for (HWND sibling : siblings) {
        const Window* other = LookUpWindow(sibling);
        if (sibling != button && other != nullptr && other->windowClass->proc == ButtonWindowProc &&
            ButtonType(*other) == BS_AUTORADIOBUTTON) {
          SetCheck(sibling, BST_UNCHECKED);
        }
      }
    }
    SetCheck(button, BST_CHECKED);
  }
  NotifyParent(button, BN_CLICKED);
}

void DrawText(HDC dc, const Window& button, RECT box, UINT format, int color) {
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor((button.style & WS_DISABLED) ? COLOR_GRAYTEXT : color));
  DrawTextW(dc, button.text.c_str(), -1, &box, format);
}

void FillBox(HDC dc, RECT box, int color) { FillRect(dc, &box, GetSysColorBrush(color)); }

void FrameBox(HDC dc, RECT box, LONG thickness, int color) {
  for (LONG i = 0; i < thickness; ++i) {
    FillBox(dc, RECT{box.left + i, box.top + i, box.right - i, box.top + i + 1}, color);
    FillBox(dc, RECT{box.left + i, box.bottom - i - 1, box.right - i, box.bottom - i}, color);
    FillBox(dc, RECT{box.left + i, box.top + i, box.left + i + 1, box.bottom - i}, color);
    FillBox(dc, RECT{box.right - i - 1, box.top + i, box.right - i, box.bottom - i}, color);
  }
}

void PaintPushButton(HDC dc, const Window& button, RECT client) {
  // Pressed, the face turns dark with light text, as CE shows it.
  const bool pressed = button.control[Pressed] != 0;
  FillBox(dc, client, pressed ? COLOR_BTNTEXT : COLOR_BTNFACE);
  FrameBox(dc, client, ButtonType(button) == BS_DEFPUSHBUTTON ? 2 : 1, COLOR_WINDOWFRAME);
  DrawText(dc, button, client, DT_CENTER | DT_VCENTER | DT_SINGLELINE, pressed ? COLOR_BTNFACE : COLOR_BTNTEXT);
}

void PaintCheckButton(HDC dc, const Window& button, RECT client, HBRUSH background) {
  FillRect(dc, &client, background);
  const LONG top = (client.bottom - BoxSize) / 2;
  const RECT box{0, top, BoxSize, top + BoxSize};
  FillBox(dc, box, button.control[Pressed] ? COLOR_BTNFACE : COLOR_WINDOW);
  FrameBox(dc, box, 1, COLOR_WINDOWFRAME);
  if (button.control[Check] == BST_CHECKED) {
    const DWORD type = ButtonType(button);
    const bool radio = type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
    const LONG inset = radio ? 4 : 3;
    FillBox(dc, RECT{box.left + inset, box.top + inset, box.right - inset, box.bottom - inset}, COLOR_WINDOWTEXT);
  }
  DrawText(dc, button, RECT{BoxSize + 4, 0, client.right, client.bottom}, DT_LEFT | DT_VCENTER | DT_SINGLELINE,
           COLOR_BTNTEXT);
}

void PaintGroupBox(HDC dc, const Window& button, RECT client, HBRUSH background) {
  FillRect(dc, &client, background);
  SIZE text{0, 0};
  GetTextExtentPoint32W(dc, button.text.c_str(), static_cast<int>(button.text.size()), &text);
  FrameBox(dc, RECT{0, text.cy / 2, client.right, client.bottom}, 1, COLOR_WINDOWFRAME);
  if (!button.text.empty()) {
    const RECT label{6, 0, 6 + text.cx + 4, text.cy};
    FillRect(dc, &label, background);
    DrawText(dc, button, label, DT_CENTER | DT_SINGLELINE, COLOR_BTNTEXT);
  }
}

void Paint(HWND handle) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(handle, &paint);
  const Window* button = LookUpWindow(handle);
  if (dc == nullptr || button == nullptr) return;
  const DWORD type = ButtonType(*button);
  // Check boxes and group boxes stand on the parent's colours.
  const HBRUSH background =
      type == BS_GROUPBOX || IsCheckable(type) ? ControlBackground(handle, dc, WM_CTLCOLORSTATIC) : nullptr;
  button = LookUpWindow(handle);
  if (button != nullptr) {
    const RECT client = ClientArea(*button);
    if (type == BS_GROUPBOX) {
      PaintGroupBox(dc, *button, client, background);
    } else if (IsCheckable(type)) {
      PaintCheckButton(dc, *button, client, background);
    } else {
      PaintPushButton(dc, *button, client);
    }
  }
  EndPaint(handle, &paint);
}

bool Inside(HWND button, LPARAM position) {
  const Window* record = LookUpWindow(button);
  return record != nullptr && Contains(ClientArea(*record), POINT{GET_X_LPARAM(position), GET_Y_LPARAM(position)});
}

}  // namespace

LRESULT WINAPI ButtonWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* record = LookUpWindow(window);
  if (record == nullptr) return 0;
  switch (message) {
    case WM_PAINT: Paint(window); return 0;
    case WM_ERASEBKGND: return 1;  // painted whole in WM_PAINT
    case WM_LBUTTONDOWN:
      if (ButtonType(*record) == BS_GROUPBOX) return 0;
      SetCapture(window);
      SetFocus(window);
      SetPressed(window, true);
      return 0;
    case WM_MOUSEMOVE:
      if (GetCapture() == window) SetPressed(window, Inside(window, lParam));
      return 0;
    case WM_LBUTTONUP:
      if (GetCapture() == window) {
        const bool inside = Inside(window, lParam);
        ReleaseCapture();
        SetPressed(window, false);
        if (inside) Click(window);
      }
      return 0;
    case WM_CAPTURECHANGED: SetPressed(window, false); return 0;
    case WM_KEYDOWN:
      if (wParam == VK_SPACE) SetPressed(window, true);
      return 0;
    case WM_KEYUP:
      if (wParam == VK_SPACE && record->control[Pressed]) {
        SetPressed(window, false);
        Click(window);
      }
      return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_ENABLE: InvalidateControl(window); return 0;
    case BM_GETCHECK: return static_cast<LRESULT>(record->control[Check]);
    case BM_SETCHECK: SetCheck(window, static_cast<uint32_t>(wParam)); return 0;
    case BM_GETSTATE:
      return static_cast<LRESULT>(record->control[Check] | (record->control[Pressed] ? BST_PUSHED : 0) |
                                  (GetFocus() == window ? BST_FOCUS : 0));
    case BM_SETSTATE: SetPressed(window, wParam != 0); return 0;
    case BM_SETSTYLE:
      record->style = (record->style & ~0xFFFFu) | LOWORD(wParam);
      if (lParam) InvalidateControl(window);
      return 0;
    case BM_CLICK: Click(window); return 0;
    case WM_GETDLGCODE: {
      const DWORD type = ButtonType(*record);
      if (type == BS_GROUPBOX) return DLGC_STATIC;
      if (type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON) return DLGC_BUTTON | DLGC_RADIOBUTTON;
      if (IsCheckable(type)) return DLGC_BUTTON;
      return DLGC_BUTTON | (type == BS_DEFPUSHBUTTON ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
    }
    case WM_SETTEXT: {
      const LRESULT result = DefWindowProcW(window, message, wParam, lParam);
      InvalidateControl(window);
      return result;
    }
    default: return DefWindowProcW(window, message, wParam, lParam);
  }
}
