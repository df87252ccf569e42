// The dialog class's window procedure: the program's dialog procedure
// first, then what every dialog does by itself.
#include "platform/user/dialog_state.h"

namespace {

constexpr ATOM DialogClassAtom = 0x8002;

// Messages whose result is the dialog procedure's own return value rather
// than DWL_MSGRESULT.
bool ReturnsItsOwnResult(UINT message) {
  switch (message) {
    case WM_INITDIALOG:
    case 0x002E:  // WM_VKEYTOITEM
    case 0x002F:  // WM_CHARTOITEM
    case 0x0037:  // WM_QUERYDRAGICON
    case 0x0039:  // WM_COMPAREITEM
      return true;
    default: return message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC;
  }
}

HWND FocusToRestore(HWND dialog) {
  const DialogState* state = DialogStateOf(dialog);
  if (state != nullptr && state->savedFocus != nullptr && IsChild(dialog, state->savedFocus) &&
      IsWindowEnabled(state->savedFocus))
    return state->savedFocus;
  return GetNextDlgTabItem(dialog, nullptr, FALSE);
}

LRESULT EraseBackground(HWND dialog, HDC dc) {
  const LRESULT brush =
      SendMessageW(dialog, WM_CTLCOLORDLG, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(dialog));
  RECT client;
  if (brush == 0 || !GetClientRect(dialog, &client)) return 0;
  FillRect(dc, &client, reinterpret_cast<HBRUSH>(brush));
  return 1;
}

LRESULT DefaultDialogHandling(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  DialogState* state = DialogStateOf(dialog);
  switch (message) {
    case WM_ERASEBKGND: return EraseBackground(dialog, reinterpret_cast<HDC>(wParam));
    case WM_CLOSE: {
      // As if Cancel were pressed, unless the dialog's Cancel is disabled.
      const HWND cancel = GetDlgItem(dialog, IDCANCEL);
      if (cancel != nullptr && !IsWindowEnabled(cancel)) return 0;
      PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
      return 0;
    }
    case WM_GETFONT: return state != nullptr ? reinterpret_cast<LRESULT>(state->font) : 0;
    case WM_SETFONT: return 0;
    case DM_GETDEFID:
      if (state == nullptr || state->defaultId == 0) return 0;
      return static_cast<LRESULT>(MAKELONG(static_cast<DWORD>(state->defaultId), DC_HASDEFID));
    case DM_SETDEFID:
      if (state != nullptr) state->defaultId = static_cast<int>(wParam);
      return TRUE;
    case WM_NEXTDLGCTL: {
      const HWND target = LOWORD(static_cast<DWORD>(lParam)) != 0
                              ? reinterpret_cast<HWND>(wParam)
                              : GetNextDlgTabItem(dialog, GetFocus(), wParam != 0 ? TRUE : FALSE);
      if (target != nullptr) SetFocus(target);
      return 0;
    }
    case WM_ACTIVATE:
      if (LOWORD(wParam) == WA_INACTIVE) {
        const HWND focus = GetFocus();
        if (state != nullptr && IsChild(dialog, focus)) state->savedFocus = focus;
        return 0;
      }
      if (const HWND focus = FocusToRestore(dialog)) {
        if (GetFocus() != focus) SetFocus(focus);
        return 0;
      }
      return DefWindowProcW(dialog, message, wParam, lParam);
    case WM_SETFOCUS:
      if (const HWND focus = FocusToRestore(dialog)) SetFocus(focus);
      return 0;
    case WM_NCDESTROY:
      if (state != nullptr && state->font != nullptr) {
        DeleteObject(state->font);
        state->font = nullptr;
      }
      return DefWindowProcW(dialog, message, wParam, lParam);
    default: return DefWindowProcW(dialog, message, wParam, lParam);
  }
}

}  // namespace

DialogState* DialogStateOf(HWND window) {
  Window* record = LookUpWindow(window);
  if (record == nullptr) return nullptr;
  const bool dialogClass = record->windowClass->system && record->windowClass->atom == DialogClassAtom;
  return dialogClass || record->dialog.ofOwnClass ? &record->dialog : nullptr;
}

LRESULT DefDlgProcW(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (DialogStateOf(dialog) == nullptr) return DefWindowProcW(dialog, message, wParam, lParam);
  const DLGPROC proc = reinterpret_cast<DLGPROC>(static_cast<uintptr_t>(GetWindowLongW(dialog, DWL_DLGPROC)));
  if (proc != nullptr) {
    SetWindowLongW(dialog, DWL_MSGRESULT, 0);
    const INT_PTR handled = proc(dialog, message, wParam, lParam);
    if (!IsWindow(dialog)) return ReturnsItsOwnResult(message) ? handled : 0;
    if (handled != 0) return ReturnsItsOwnResult(message) ? handled : GetWindowLongW(dialog, DWL_MSGRESULT);
  }
  return DefaultDialogHandling(dialog, message, wParam, lParam);
}
