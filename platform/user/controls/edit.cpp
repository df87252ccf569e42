// The EDIT class, single- and multi-line: the caret stays at the end of the text.
#include <string>

#include "platform/user/controls/controls.h"

namespace {

// Window::control slots of an edit.
constexpr int LimitSlot = 0;     // 0: the default
constexpr int PasswordChar = 1;  // 0: the text shows as it is
constexpr int AllSelected = 2;   // the next character replaces the whole text

constexpr uint32_t DefaultLimit = 30000;
constexpr uint32_t LargestLimit = 0x7FFFFFFE;

uint32_t Limit(const Window& edit) { return edit.control[LimitSlot] != 0 ? edit.control[LimitSlot] : DefaultLimit; }

bool IsComboBoxField(const Window& edit) {
  const Window* parent = (edit.style & WS_CHILD) ? LookUpWindow(edit.parent) : nullptr;
  return parent != nullptr && parent->windowClass->proc == ComboBoxWindowProc;
}

void Changed(HWND edit) {
  if (Window* record = LookUpWindow(edit)) record->control[AllSelected] = 0;
  InvalidateControl(edit);
  NotifyParent(edit, EN_UPDATE);
  NotifyParent(edit, EN_CHANGE);
}

void Type(HWND edit, char16_t character) {
  Window* record = LookUpWindow(edit);
  if (record == nullptr) return;
  const DWORD style = record->style;
  std::u16string& text = record->text;
  if (style & ES_READONLY) {
    MessageBeep(0);
    return;
  }
  const bool multiLine = (style & ES_MULTILINE) != 0;
  if (character == u'\b') {
    if (record->control[AllSelected]) {
      text.clear();
    } else if (multiLine && text.size() >= 2 && text.compare(text.size() - 2, 2, u"\r\n") == 0) {
      text.resize(text.size() - 2);  // a line break goes as one
    } else if (!text.empty()) {
      text.pop_back();
    } else {
      return;
    }
    Changed(edit);
    return;
  }
  if (character == u'\r' && multiLine) {
    if (record->control[AllSelected]) text.clear();
    if (text.size() + 2 > Limit(*record)) {
      NotifyParent(edit, EN_MAXTEXT);
      return;
    }
    text += u"\r\n";
    Changed(edit);
    return;
  }
  // Enter, Tab, Escape and the other control characters type nothing here.
  if (character < 0x20 || character == 0x7F) return;
  if ((style & ES_NUMBER) && (character < u'0' || character > u'9')) {
    MessageBeep(0);
    return;
  }
  if ((style & ES_UPPERCASE) && character >= u'a' && character <= u'z')
    character = static_cast<char16_t>(character - 32);
  if ((style & ES_LOWERCASE) && character >= u'A' && character <= u'Z')
    character = static_cast<char16_t>(character + 32);
  if (record->control[AllSelected]) text.clear();
  if (text.size() >= Limit(*record)) {
    NotifyParent(edit, EN_MAXTEXT);
    return;
  }
  text.push_back(character);
  Changed(edit);
}

// A multi-line edit: its lines from the top, wrapped at its width.
void PaintLines(HDC dc, const Window& edit, RECT client, std::u16string shown) {
  std::u16string lines;
  for (char16_t c : shown)
    if (c != u'\r') lines.push_back(c);
  SetBkMode(dc, TRANSPARENT);
  if (edit.style & WS_DISABLED) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
  RECT box{client.left + 2, client.top + 1, client.right - 2, client.bottom};
  DrawTextW(dc, lines.c_str(), static_cast<int>(lines.size()), &box, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
}

void Paint(HWND handle) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(handle, &paint);
  if (dc == nullptr) return;
  const Window* record = LookUpWindow(handle);
  const bool plain = record != nullptr && !(record->style & (ES_READONLY | WS_DISABLED));
  const HBRUSH background = ControlBackground(handle, dc, plain ? WM_CTLCOLOREDIT : WM_CTLCOLORSTATIC);
  record = LookUpWindow(handle);
  if (record != nullptr) {
    const RECT client = ClientArea(*record);
    FillRect(dc, &client, background);
    std::u16string shown = record->text;
    if (record->control[PasswordChar] != 0)
      shown.assign(shown.size(), static_cast<char16_t>(record->control[PasswordChar]));
    if (record->style & ES_MULTILINE) {
      PaintLines(dc, *record, client, shown);
      EndPaint(handle, &paint);
      return;
    }
    SIZE extent{0, 0};
    GetTextExtentPoint32W(dc, shown.c_str(), static_cast<int>(shown.size()), &extent);
    RECT box{client.left + 2, client.top, client.right - 2, client.bottom};
    UINT align = (record->style & ES_CENTER) ? DT_CENTER : (record->style & ES_RIGHT) ? DT_RIGHT : DT_LEFT;
    // Text wider than the box shows its end, where the caret is.
    if (extent.cx > box.right - box.left) align = DT_RIGHT;
    LONG textLeft = align == DT_LEFT    ? box.left
                    : align == DT_RIGHT ? box.right - extent.cx
                                        : (box.left + box.right - extent.cx) / 2;
    const LONG textTop = (client.bottom - extent.cy) / 2;
    const bool focused = GetFocus() == handle;
    SetBkMode(dc, TRANSPARENT);
    if (record->style & WS_DISABLED) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    if (focused && record->control[AllSelected] && !shown.empty()) {
      const RECT selection{textLeft, textTop, textLeft + extent.cx, textTop + extent.cy};
      FillRect(dc, &selection, GetSysColorBrush(COLOR_HIGHLIGHT));
      SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    }
    DrawTextW(dc, shown.c_str(), static_cast<int>(shown.size()), &box,
              align | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    if (focused) {
      LONG caret = textLeft + extent.cx;
      if (caret > box.right - 1) caret = box.right - 1;
      const LONG height = extent.cy > 0 ? extent.cy : client.bottom;
      const RECT bar{caret, (client.bottom - height) / 2, caret + 1, (client.bottom + height) / 2};
      FillRect(dc, &bar, GetSysColorBrush(COLOR_WINDOWTEXT));
    }
  }
  EndPaint(handle, &paint);
}

}  // namespace

LRESULT WINAPI EditWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* record = LookUpWindow(window);
  if (record == nullptr) return 0;
  switch (message) {
    case WM_CREATE:
      if (record->style & ES_PASSWORD) record->control[PasswordChar] = u'*';
      return 0;
    case WM_PAINT: Paint(window); return 0;
    case WM_ERASEBKGND: return 1;  // painted whole in WM_PAINT
    case WM_CHAR: Type(window, static_cast<char16_t>(wParam)); return 0;
    case WM_KEYDOWN:
      // The field of a combo box leaves the list's keys to the combo box.
      if (IsComboBoxField(*record) && (wParam == VK_UP || wParam == VK_DOWN || wParam == VK_F1 + 3))
        return SendMessageW(record->parent, message, wParam, lParam);
      return DefWindowProcW(window, message, wParam, lParam);
    case WM_SETTEXT: {
      const LRESULT result = DefWindowProcW(window, message, wParam, lParam);
      Changed(window);
      return result;
    }
    case WM_LBUTTONDOWN: SetFocus(window); return 0;
    case WM_SETFOCUS:
      InvalidateControl(window);
      NotifyParent(window, EN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      record->control[AllSelected] = 0;
      InvalidateControl(window);
      NotifyParent(window, EN_KILLFOCUS);
      return 0;
    case WM_ENABLE: InvalidateControl(window); return 0;
    case WM_GETDLGCODE: {
      LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
      // Enter is a line break only where the edit asks for it.
      if ((record->style & (ES_MULTILINE | ES_WANTRETURN)) == (ES_MULTILINE | ES_WANTRETURN) && wParam == VK_RETURN)
        code |= DLGC_WANTMESSAGE;
      return code;
    }
    case EM_LIMITTEXT:
      record->control[LimitSlot] = wParam == 0 || wParam > LargestLimit ? LargestLimit : static_cast<uint32_t>(wParam);
      return 0;
    case EM_GETLIMITTEXT: return static_cast<LRESULT>(Limit(*record));
    case EM_SETPASSWORDCHAR:
      record->control[PasswordChar] = static_cast<uint32_t>(wParam & 0xFFFF);
      InvalidateControl(window);
      return 0;
    case EM_SETREADONLY:
      record->style = wParam ? record->style | ES_READONLY : record->style & ~ES_READONLY;
      InvalidateControl(window);
      return TRUE;
    case EM_GETSEL: {
      const DWORD length = static_cast<DWORD>(record->text.size());
      const DWORD start = record->control[AllSelected] ? 0 : length;
      if (wParam != 0) *reinterpret_cast<DWORD*>(wParam) = start;
      if (lParam != 0) *reinterpret_cast<DWORD*>(lParam) = length;
      return static_cast<LRESULT>(MAKELONG(start, length));
    }
    case EM_SETSEL: {
      // Only "everything" and "nothing, caret at the end" exist here.
      const LONG start = static_cast<LONG>(wParam);
      const LONG end = static_cast<LONG>(lParam);
      const LONG length = static_cast<LONG>(record->text.size());
      record->control[AllSelected] = start == 0 && (end < 0 || end >= length) && length > 0 ? 1 : 0;
      InvalidateControl(window);
      return 0;
    }
    default: return DefWindowProcW(window, message, wParam, lParam);
  }
}
