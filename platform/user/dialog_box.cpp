// Dialogs from templates: creating the dialog and its controls, the modal
// loop, and the dialog class's window procedure.
#include "platform/device/display.h"
#include "platform/user/dialog_state.h"
#include "platform/user/dialog_template.h"
#include "platform/user/window_tree.h"

namespace {

// The alphabet whose average width is a font's horizontal base unit.
constexpr char16_t Alphabet[] = u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

HFONT CreateTemplateFont(const DialogTemplate& dialog) {
  LOGFONTW font{};
  // Points at the handheld's 96 dots per inch.
  font.lfHeight = -MulDiv(dialog.pointSize, 96, 72);
  font.lfWeight = dialog.weight;
  font.lfItalic = dialog.italic ? 1 : 0;
  const size_t length = dialog.faceName.size() < LF_FACESIZE - 1 ? dialog.faceName.size() : LF_FACESIZE - 1;
  for (size_t i = 0; i < length; ++i) font.lfFaceName[i] = dialog.faceName[i];
  return CreateFontIndirectW(&font);
}

// The average character width of the font and its height, as the dialog
// manager measures them.
DialogUnits MeasureFont(HFONT font) {
  if (font == nullptr) {
    const LONG units = GetDialogBaseUnits();
    return DialogUnits{LOWORD(static_cast<DWORD>(units)), HIWORD(static_cast<DWORD>(units))};
  }
  HDC dc = GetDC(nullptr);
  const HGDIOBJ previous = SelectObject(dc, font);
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  SIZE extent{0, 0};
  GetTextExtentPoint32W(dc, Alphabet, 52, &extent);
  SelectObject(dc, previous);
  ReleaseDC(nullptr, dc);
  const int width = static_cast<int>((extent.cx / 26 + 1) / 2);
  return DialogUnits{width > 0 ? width : 1, metrics.tmHeight > 0 ? static_cast<int>(metrics.tmHeight) : 1};
}

RECT ToPixels(const DialogUnits& units, int x, int y, int cx, int cy) {
  const LONG left = MulDiv(x, units.x, 4);
  const LONG top = MulDiv(y, units.y, 8);
  return RECT{left, top, left + MulDiv(cx, units.x, 4), top + MulDiv(cy, units.y, 8)};
}

// Where a top-level dialog's window goes: relative to the owner's client
// area, or centred, and then moved onto the screen as far as it fits.
RECT PlaceOnScreen(RECT window, DWORD style, HWND owner) {
  const LONG width = window.right - window.left;
  const LONG height = window.bottom - window.top;
  if (style & DS_CENTER) {
    window.left = (ScreenWidth() - width) / 2;
    window.top = (ScreenHeight() - height) / 2;
  } else if (!(style & DS_ABSALIGN) && owner != nullptr) {
    POINT origin{0, 0};
    ClientToScreen(owner, &origin);
    window.left += origin.x;
    window.top += origin.y;
  }
  if (window.left + width > ScreenWidth()) window.left = ScreenWidth() - width;
  if (window.top + height > ScreenHeight()) window.top = ScreenHeight() - height;
  if (window.left < 0) window.left = 0;
  if (window.top < 0) window.top = 0;
  return RECT{window.left, window.top, window.left + width, window.top + height};
}

LPCWSTR NameOf(const TemplateName& name) {
  if (name.isOrdinal) return MAKEINTATOM(name.ordinal);
  return name.text.c_str();
}

bool CreateItems(HWND dialog, const DialogTemplate& layout, HINSTANCE instance, HFONT font, const DialogUnits& units) {
  for (const DialogItemTemplate& item : layout.items) {
    const RECT rect = ToPixels(units, item.x, item.y, item.cx, item.cy);
    // An icon's ordinal title names a resource, not text.
    LPCWSTR title = item.title.isOrdinal ? nullptr : item.title.text.c_str();
    // Creation data go only to the host controls: a program's own class
    // would take them for something else.
    LPVOID data = item.className.isOrdinal ? const_cast<BYTE*>(item.creationData) : nullptr;
    const HWND control = CreateWindowExW(
        item.exStyle | WS_EX_NOPARENTNOTIFY, NameOf(item.className), title, item.style | WS_CHILD, rect.left, rect.top,
        rect.right - rect.left, rect.bottom - rect.top, dialog, reinterpret_cast<HMENU>(item.id), instance, data);
    if (!IsWindow(dialog)) return false;
    if (control == nullptr) {
      if (layout.style & DS_NOFAILCREATE) continue;
      return false;
    }
    if (font != nullptr) SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    if ((item.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON && item.className.isOrdinal && item.className.ordinal == 0x80) {
      if (DialogState* state = DialogStateOf(dialog)) {
        if (state->defaultId == 0) state->defaultId = static_cast<int>(item.id);
      }
    }
  }
  return true;
}

HWND FirstTabStop(HWND dialog) {
  const HWND first = GetNextDlgTabItem(dialog, nullptr, FALSE);
  return first;
}

}  // namespace

HWND CreateDialogIndirectParamW(HINSTANCE instance, const DLGTEMPLATE* dialogTemplate, HWND owner, DLGPROC proc,
                                LPARAM parameter) {
  if (dialogTemplate == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  const DialogTemplate layout = ReadDialogTemplate(dialogTemplate);
  // A class of the program's own (registered with DLGWINDOWEXTRA bytes)
  // hands the messages it leaves to DefDlgProcW.
  const bool ownClass = !layout.className.text.empty() || layout.className.isOrdinal;
  HFONT font = layout.hasFont ? CreateTemplateFont(layout) : nullptr;
  const DialogUnits units = MeasureFont(font);
  DWORD style = layout.style & ~WS_VISIBLE;
  DWORD exStyle = layout.exStyle;
  if (style & DS_MODALFRAME) exStyle |= WS_EX_DLGMODALFRAME;
  if (style & DS_CONTROL) style = (style & ~WS_POPUP) | WS_CHILD;
  RECT rect = ToPixels(units, layout.x, layout.y, layout.cx, layout.cy);
  AdjustWindowRectEx(&rect, style, FALSE, exStyle);
  if (!(style & WS_CHILD)) rect = PlaceOnScreen(rect, style, owner);

  const HWND dialog = CreateWindowExW(exStyle, ownClass ? NameOf(layout.className) : WC_DIALOG(), layout.title.c_str(),
                                      style, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, owner,
                                      nullptr, instance, nullptr);
  if (dialog == nullptr) {
    if (font != nullptr) DeleteObject(font);
    return nullptr;
  }
  if (ownClass) {
    if (Window* record = LookUpWindow(dialog)) record->dialog.ofOwnClass = true;
  }
  if (DialogState* state = DialogStateOf(dialog)) {
    state->font = font;
    state->units = units;
  } else if (font != nullptr) {
    DeleteObject(font);
  }
  SetWindowLongW(dialog, DWL_DLGPROC, static_cast<LONG>(reinterpret_cast<uintptr_t>(proc)));
  if (font != nullptr) SendMessageW(dialog, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  if (!IsWindow(dialog)) return nullptr;
  if (!CreateItems(dialog, layout, instance, font, units)) {
    if (IsWindow(dialog)) DestroyWindow(dialog);
    return nullptr;
  }
  const HWND first = FirstTabStop(dialog);
  if (SendMessageW(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), parameter) != 0 && IsWindow(dialog)) {
    const HWND focus = FirstTabStop(dialog);
    if (focus != nullptr) {
      SetFocus(focus);
      // Tabbing into an edit selects its text, and so does the first focus.
      if (SendMessageW(focus, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) SendMessageW(focus, EM_SETSEL, 0, -1);
    }
  }
  if (!IsWindow(dialog)) return nullptr;
  if (layout.style & WS_VISIBLE) ShowWindow(dialog, SW_SHOWNORMAL);
  return IsWindow(dialog) ? dialog : nullptr;
}

INT_PTR DialogBoxIndirectParamW(HINSTANCE instance, const DLGTEMPLATE* dialogTemplate, HWND owner, DLGPROC proc,
                                LPARAM parameter) {
  if (IsDesktopWindow(owner)) owner = nullptr;  // nothing to disable
  // A child is never the owner: its top-level window is.
  while (owner != nullptr && (GetWindowLongW(owner, GWL_STYLE) & WS_CHILD)) owner = GetParent(owner);
  const bool disabledOwner = owner != nullptr && IsWindowEnabled(owner);
  if (disabledOwner) EnableWindow(owner, FALSE);
  const HWND dialog = CreateDialogIndirectParamW(instance, dialogTemplate, owner, proc, parameter);
  if (dialog == nullptr) {
    if (disabledOwner && IsWindow(owner)) EnableWindow(owner, TRUE);
    return -1;
  }
  const DialogState* state = DialogStateOf(dialog);
  if (state != nullptr && !state->ended) ShowWindow(dialog, SW_SHOWNORMAL);
  INT_PTR result = -1;
  for (;;) {
    state = DialogStateOf(dialog);
    if (state == nullptr) break;  // destroyed without EndDialog
    if (state->ended) {
      result = state->result;
      break;
    }
    MSG message;
    const BOOL got = GetMessageW(&message, nullptr, 0, 0);
    if (got == 0) {
      // The program's own loop must still see the quit.
      PostQuitMessage(static_cast<int>(message.wParam));
      if ((state = DialogStateOf(dialog)) != nullptr && state->ended) result = state->result;
      break;
    }
    if (got < 0) break;
    if (!IsWindow(dialog) || !IsDialogMessageW(dialog, &message)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
  // The owner comes back before the dialog goes, so that it is activated.
  if (disabledOwner && IsWindow(owner)) EnableWindow(owner, TRUE);
  if (IsWindow(dialog)) DestroyWindow(dialog);
  return result;
}
