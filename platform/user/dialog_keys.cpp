// The dialog manager's keyboard: Tab among the tab stops, the arrows within
// a group, Enter and Escape as the default button and Cancel.
#include "platform/user/dialog_state.h"

namespace {

DWORD StyleOf(HWND window) { return static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)); }

// The item's own styles: a dialog still hidden in WM_INITDIALOG has its
// first tab stop all the same.
bool CanTakeFocus(HWND item) { return (StyleOf(item) & (WS_VISIBLE | WS_DISABLED)) == WS_VISIBLE; }

// The dialog's direct children in tab order, which is the order they were made in.
std::vector<HWND> ItemsOf(HWND dialog) {
  const Window* record = LookUpWindow(dialog);
  return record != nullptr ? record->children : std::vector<HWND>{};
}

// The child of the dialog that holds `window` (itself when it is one).
HWND ItemHolding(HWND dialog, HWND window) {
  while (window != nullptr && GetParent(window) != dialog) {
    if (!(StyleOf(window) & WS_CHILD)) return nullptr;
    window = GetParent(window);
  }
  return window;
}

bool IsPushButton(LRESULT code) { return (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0; }

void SendCommand(HWND dialog, int id) {
  const HWND button = GetDlgItem(dialog, id);
  // A disabled button cannot be pressed, by key or otherwise.
  if (button != nullptr && !IsWindowEnabled(button)) return;
  SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(static_cast<DWORD>(id), BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

bool IsCheckedRadio(HWND item) {
  return (SendMessageW(item, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) &&
         SendMessageW(item, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

// Tab enters a group of radio buttons at its checked one: the others are
// passed over, unless none of the group is checked.
bool TabPassesOver(HWND dialog, HWND item) {
  if (!(SendMessageW(item, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) || IsCheckedRadio(item)) return false;
  const size_t count = ItemsOf(dialog).size();
  HWND other = item;
  for (size_t n = 0; n < count; ++n) {
    other = GetNextDlgGroupItem(dialog, other, FALSE);
    if (other == nullptr || other == item) return false;
    if (IsCheckedRadio(other)) return true;
  }
  return false;
}

HWND NextTabStop(HWND dialog, HWND from, bool back) {
  HWND item = from;
  for (size_t n = ItemsOf(dialog).size(); n > 0; --n) {
    item = GetNextDlgTabItem(dialog, item, back ? TRUE : FALSE);
    if (item == nullptr || item == from || !TabPassesOver(dialog, item)) return item;
  }
  return item;
}

void MoveFocus(HWND target) {
  if (target == nullptr) return;
  SetFocus(target);
  if (SendMessageW(target, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) SendMessageW(target, EM_SETSEL, 0, -1);
}

// The letter after the single '&' of a control's text ("&&" is an
// ampersand), as a capital; 0 for none.
char16_t MnemonicOf(HWND item) {
  WCHAR text[128] = {};
  GetWindowTextW(item, text, 128);
  for (const WCHAR* c = text; *c != 0; ++c) {
    if (*c != u'&') continue;
    if (c[1] == u'&') {
      ++c;
      continue;
    }
    return c[1] >= u'a' && c[1] <= u'z' ? static_cast<char16_t>(c[1] - 32) : c[1];
  }
  return 0;
}

// A mnemonic typed: the first item after the focus (round the end) whose
// text marks that letter. A label or group box hands it to the item after
// it; a button is pressed; any other item takes the focus.
bool PressMnemonic(HWND dialog, HWND focus, char16_t typed) {
  if (typed >= u'a' && typed <= u'z') typed = static_cast<char16_t>(typed - 32);
  const std::vector<HWND> items = ItemsOf(dialog);
  const size_t count = items.size();
  size_t start = count - 1;
  for (size_t i = 0; i < count; ++i)
    if (items[i] == focus) start = i;
  for (size_t step = 1; step <= count; ++step) {
    const size_t at = (start + step) % count;
    const HWND item = items[at];
    if (!CanTakeFocus(item) && !(SendMessageW(item, WM_GETDLGCODE, 0, 0) & DLGC_STATIC)) continue;
    if (!(StyleOf(item) & WS_VISIBLE) || MnemonicOf(item) != typed) continue;
    HWND target = item;
    LRESULT code = SendMessageW(item, WM_GETDLGCODE, 0, 0);
    if (code & DLGC_STATIC) {
      target = nullptr;
      for (size_t next = 1; next < count && target == nullptr; ++next) {
        const HWND candidate = items[(at + next) % count];
        if (CanTakeFocus(candidate) && !(SendMessageW(candidate, WM_GETDLGCODE, 0, 0) & DLGC_STATIC))
          target = candidate;
      }
      if (target == nullptr) return false;
      code = SendMessageW(target, WM_GETDLGCODE, 0, 0);
    }
    if (code & DLGC_BUTTON) {
      if (!IsPushButton(code)) SetFocus(target);
      SendMessageW(target, BM_CLICK, 0, 0);
    } else {
      MoveFocus(target);
    }
    return true;
  }
  return false;
}

bool HandleKey(HWND dialog, const MSG& message, LRESULT code) {
  const bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
  const HWND focus = GetFocus();
  switch (message.wParam) {
    case VK_TAB:
      if (code & (DLGC_WANTTAB | DLGC_WANTMESSAGE)) return false;
      MoveFocus(NextTabStop(dialog, ItemHolding(dialog, focus), shift));
      return true;
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN: {
      if (code & (DLGC_WANTARROWS | DLGC_WANTMESSAGE)) return false;
      const bool back = message.wParam == VK_LEFT || message.wParam == VK_UP;
      const HWND next = GetNextDlgGroupItem(dialog, ItemHolding(dialog, focus), back ? TRUE : FALSE);
      if (next == nullptr) return true;
      SetFocus(next);
      // Moving onto an automatic radio button checks it.
      if ((SendMessageW(next, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) &&
          (StyleOf(next) & BS_TYPEMASK) == BS_AUTORADIOBUTTON)
        SendMessageW(next, BM_CLICK, 0, 0);
      return true;
    }
    case VK_RETURN: {
      if (code & DLGC_WANTMESSAGE) return false;
      if (IsPushButton(code) && focus != nullptr && IsChild(dialog, focus)) {
        SendCommand(dialog, GetDlgCtrlID(focus));
        return true;
      }
      const LRESULT defaultId = SendMessageW(dialog, DM_GETDEFID, 0, 0);
      SendCommand(dialog,
                  HIWORD(static_cast<DWORD>(defaultId)) == DC_HASDEFID ? LOWORD(static_cast<DWORD>(defaultId)) : IDOK);
      return true;
    }
    case VK_ESCAPE:
      if (code & DLGC_WANTMESSAGE) return false;
      SendCommand(dialog, IDCANCEL);
      return true;
    default: return false;
  }
}

}  // namespace

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
  const std::vector<HWND> items = ItemsOf(dialog);
  if (items.empty()) return nullptr;
  const size_t count = items.size();
  size_t start = count;  // none: the first (or last) item is the first looked at
  for (size_t i = 0; i < count; ++i)
    if (items[i] == control) start = i;
  for (size_t step = 1; step <= count; ++step) {
    size_t at;
    if (start == count) {
      at = previous ? count - step : step - 1;
    } else {
      at = previous ? (start + count - step) % count : (start + step) % count;
    }
    const HWND item = items[at];
    if ((StyleOf(item) & WS_TABSTOP) && CanTakeFocus(item)) return item;
  }
  return control;
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
  const std::vector<HWND> items = ItemsOf(dialog);
  size_t at = items.size();
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i] == control) at = i;
  if (at == items.size()) return nullptr;
  // The group runs from the item with WS_GROUP at or before the control up
  // to the next one with WS_GROUP.
  size_t first = at;
  while (first > 0 && !(StyleOf(items[first]) & WS_GROUP)) --first;
  size_t end = at + 1;
  while (end < items.size() && !(StyleOf(items[end]) & WS_GROUP)) ++end;
  const size_t size = end - first;
  for (size_t step = 1; step < size; ++step) {
    const size_t offset = at - first;
    const size_t next = previous ? first + (offset + size - step) % size : first + (offset + step) % size;
    if (CanTakeFocus(items[next])) return items[next];
  }
  return control;
}

BOOL MapDialogRect(HWND dialog, RECT* rect) {
  const DialogState* state = DialogStateOf(dialog);
  if (state == nullptr || rect == nullptr) {
    SetLastError(state == nullptr ? ERROR_INVALID_WINDOW_HANDLE : ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  rect->left = MulDiv(rect->left, state->units.x, 4);
  rect->right = MulDiv(rect->right, state->units.x, 4);
  rect->top = MulDiv(rect->top, state->units.y, 8);
  rect->bottom = MulDiv(rect->bottom, state->units.y, 8);
  return TRUE;
}

BOOL IsDialogMessageW(HWND dialog, MSG* message) {
  if (message == nullptr || dialog == nullptr) return FALSE;
  if (message->hwnd != dialog && !IsChild(dialog, message->hwnd)) return FALSE;
  if (message->message == WM_KEYDOWN || message->message == WM_CHAR) {
    const LRESULT code = SendMessageW(message->hwnd, WM_GETDLGCODE, message->wParam, reinterpret_cast<LPARAM>(message));
    if (message->message == WM_KEYDOWN && HandleKey(dialog, *message, code)) return TRUE;
    // The characters of the keys handled above type nothing in the controls;
    // a letter that the focus does not take may be an item's mnemonic.
    if (message->message == WM_CHAR && !(code & (DLGC_WANTCHARS | DLGC_WANTMESSAGE))) {
      const WPARAM c = message->wParam;
      if (c == u'\t' || c == u'\r' || c == 0x1B) return TRUE;
      if (c > u' ' && PressMnemonic(dialog, ItemHolding(dialog, message->hwnd), static_cast<char16_t>(c))) return TRUE;
    }
  }
  // With Alt, a mnemonic works wherever the focus is.
  if (message->message == WM_SYSCHAR &&
      PressMnemonic(dialog, ItemHolding(dialog, message->hwnd), static_cast<char16_t>(message->wParam)))
    return TRUE;
  TranslateMessage(message);
  DispatchMessageW(message);
  return TRUE;
}
