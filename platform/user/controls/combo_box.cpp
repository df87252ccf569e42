// The COMBOBOX class: the selection in a field, and the list, opened by a
// tap, as a popup below the field. CBS_DROPDOWN's field is a child EDIT
// that also takes typed text; a drop-down list paints its field itself.
#include <algorithm>
#include <string>

#include "platform/user/controls/controls.h"
#include "platform/user/controls/item_list.h"
#include "platform/user/menus.h"

namespace {

constexpr LONG ArrowWidth = 13;

// clang-format off
constexpr ItemMessageRow ComboBoxMessages[] = {
    /* 0x143 */ {CB_ADDSTRING, ItemRequest::Add},
    /* 0x144 */ {CB_DELETESTRING, ItemRequest::Delete},
    /* 0x146 */ {CB_GETCOUNT, ItemRequest::Count},
    /* 0x147 */ {CB_GETCURSEL, ItemRequest::GetSelection},
    /* 0x148 */ {CB_GETLBTEXT, ItemRequest::Text},
    /* 0x149 */ {CB_GETLBTEXTLEN, ItemRequest::TextLength},
    /* 0x14A */ {CB_INSERTSTRING, ItemRequest::Insert},
    /* 0x14B */ {CB_RESETCONTENT, ItemRequest::Reset},
    /* 0x14C */ {CB_FINDSTRING, ItemRequest::Find},
    /* 0x14D */ {CB_SELECTSTRING, ItemRequest::Select},
    /* 0x14E */ {CB_SETCURSEL, ItemRequest::SetSelection},
    /* 0x150 */ {CB_GETITEMDATA, ItemRequest::GetData},
    /* 0x151 */ {CB_SETITEMDATA, ItemRequest::SetData},
    /* 0x158 */ {CB_FINDSTRINGEXACT, ItemRequest::FindExact},
};
// clang-format on

LONG FieldHeight() { return ListTextHeight() + 6; }

// The id Windows gives the edit field of a combo box.
constexpr int FieldId = 1001;

bool HasEditField(const Window& combo) { return (combo.style & 3) == CBS_DROPDOWN; }

HWND EditFieldOf(HWND combo) {
  const Window* record = LookUpWindow(combo);
  return record != nullptr && HasEditField(*record) ? GetDlgItem(combo, FieldId) : nullptr;
}

// While the combo box itself writes its field: the user changed nothing,
// so no CBN_EDITCHANGE.
int WritingField = 0;

void ShowInField(HWND combo, int index, bool selectAll) {
  const HWND field = EditFieldOf(combo);
  if (field == nullptr) return;
  const ItemList& list = ItemListOf(combo);
  const bool valid = index >= 0 && static_cast<size_t>(index) < list.items.size();
  ++WritingField;
  SetWindowTextW(field, valid ? list.items[static_cast<size_t>(index)].text.c_str() : u"");
  --WritingField;
  if (selectAll) SendMessageW(field, EM_SETSEL, 0, -1);
}

void MakeEditField(HWND combo, const Window& record) {
  DWORD style = WS_CHILD | WS_VISIBLE;
  if (record.style & CBS_AUTOHSCROLL) style |= ES_AUTOHSCROLL;
  if (record.style & CBS_UPPERCASE) style |= ES_UPPERCASE;
  if (record.style & CBS_LOWERCASE) style |= ES_LOWERCASE;
  const RECT client = ClientArea(record);
  CreateWindowExW(0, u"EDIT", record.text.c_str(), style, 1, 1, client.right - ArrowWidth - 1, client.bottom - 2, combo,
                  reinterpret_cast<HMENU>(FieldId), record.instance, nullptr);
}

// The field's notifications, as the combo box's own.
void ForwardFieldNotice(HWND combo, WORD code) {
  switch (code) {
    case EN_CHANGE:
      if (WritingField == 0) NotifyParent(combo, CBN_EDITCHANGE);
      break;
    case EN_UPDATE:
      if (WritingField == 0) NotifyParent(combo, CBN_EDITUPDATE);
      break;
    case EN_SETFOCUS: NotifyParent(combo, CBN_SETFOCUS); break;
    case EN_KILLFOCUS: NotifyParent(combo, CBN_KILLFOCUS); break;
    default: break;
  }
}

// A selection the user made: the field shows it once the parent has heard
// CBN_SELCHANGE, as on Windows (the parent reads the item, not the field).
void Select(HWND combo, int index, bool notify) {
  if (!MoveSelection(ItemListOf(combo), index)) return;
  InvalidateControl(combo);
  if (notify) NotifyParent(combo, CBN_SELCHANGE);
  if (IsWindow(combo)) ShowInField(combo, ItemListOf(combo).selected, true);
}

void DropDown(HWND combo) {
  const ItemList& list = ItemListOf(combo);
  if (list.items.empty()) return;
  NotifyParent(combo, CBN_DROPDOWN);
  const HMENU menu = CreatePopupMenu();
  for (size_t i = 0; i < list.items.size(); ++i) {
    const UINT flags = MF_STRING | (static_cast<int>(i) == list.selected ? MF_CHECKED : 0);
    AppendMenuW(menu, flags, i + 1, list.items[i].text.c_str());
  }
  RECT field;
  GetWindowRect(combo, &field);
  const UINT chosen = TrackPopup(menu, POINT{field.left, field.bottom}, combo, TPM_NONOTIFY);
  DestroyMenu(menu);
  if (!IsWindow(combo)) return;
  if (chosen != 0) Select(combo, static_cast<int>(chosen) - 1, true);
  NotifyParent(combo, CBN_CLOSEUP);
}

void Paint(HWND handle) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(handle, &paint);
  if (dc == nullptr) return;
  const HBRUSH background = ControlBackground(handle, dc, WM_CTLCOLOREDIT);
  const Window* record = LookUpWindow(handle);
  if (record != nullptr) {
    const RECT client = ClientArea(*record);
    FillRect(dc, &client, background);
    const RECT arrow{client.right - ArrowWidth, 0, client.right, client.bottom};
    FillRect(dc, &arrow, GetSysColorBrush(COLOR_BTNFACE));
    // The field's own outline, which the control has without WS_BORDER.
    const HBRUSH frame = GetSysColorBrush(COLOR_WINDOWFRAME);
    const RECT edges[] = {{0, 0, client.right, 1},
                          {0, client.bottom - 1, client.right, client.bottom},
                          {0, 0, 1, client.bottom},
                          {client.right - 1, 0, client.right, client.bottom},
                          {arrow.left, 0, arrow.left + 1, client.bottom}};
    for (const RECT& edge : edges) FillRect(dc, &edge, frame);
    // A small triangle pointing down.
    const LONG middle = (arrow.left + arrow.right) / 2;
    const LONG top = client.bottom / 2 - 2;
    for (LONG row = 0; row < 4; ++row) {
      const RECT line{middle - 3 + row, top + row, middle + 4 - row, top + row + 1};
      FillRect(dc, &line, GetSysColorBrush(COLOR_BTNTEXT));
    }
    const ItemList& list = ItemListOf(handle);
    if (list.selected >= 0 && !HasEditField(*record)) {
      SetBkMode(dc, TRANSPARENT);
      SetTextColor(dc, GetSysColor((record->style & WS_DISABLED) ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT));
      RECT box{2, 0, arrow.left - 1, client.bottom};
      DrawTextW(dc, list.items[static_cast<size_t>(list.selected)].text.c_str(), -1, &box,
                DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
  }
  EndPaint(handle, &paint);
}

}  // namespace

LRESULT WINAPI ComboBoxWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* record = LookUpWindow(window);
  if (record == nullptr) return 0;
  ItemList& list = ItemListOf(window);
  if (const ItemRequest request = RequestOf(ComboBoxMessages, message); request != ItemRequest::None) {
    bool changed = false;
    const LRESULT result = AnswerItemRequest(list, request, wParam, lParam, changed);
    if (changed) InvalidateControl(window);
    // The program's own choice of item (or none) shows in the field; so
    // does emptying the list.
    if (request == ItemRequest::SetSelection || request == ItemRequest::Select || request == ItemRequest::Reset)
      ShowInField(window, list.selected, false);
    return result;
  }
  switch (message) {
    case WM_CREATE: {
      list.sorted = (record->style & CBS_SORT) != 0;
      // The height a template gives includes the dropped list; the field
      // itself is one line high.
      const RECT rect = record->rect;
      record->rect.bottom = rect.top + FieldHeight() + (rect.bottom - rect.top - ClientArea(*record).bottom);
      if (HasEditField(*record)) MakeEditField(window, *record);
      return 0;
    }
    case WM_NCDESTROY: ForgetItemList(window); return 0;
    case WM_PAINT: Paint(window); return 0;
    case WM_ERASEBKGND: return 1;  // painted whole in WM_PAINT
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_LBUTTONDOWN:
      SetFocus(window);
      DropDown(window);
      return 0;
    case WM_KEYDOWN:
      if (wParam == VK_UP) Select(window, list.selected - 1, true);
      if (wParam == VK_DOWN) Select(window, list.selected + 1, true);
      if (wParam == VK_F1 + 3) DropDown(window);  // F4, as on Windows
      return 0;
    case WM_SETFOCUS:
      if (const HWND field = EditFieldOf(window)) {
        SetFocus(field);
        SendMessageW(field, EM_SETSEL, 0, -1);
      }
      InvalidateControl(window);
      return 0;
    case WM_KILLFOCUS: InvalidateControl(window); return 0;
    case WM_ENABLE:
      if (const HWND field = EditFieldOf(window)) EnableWindow(field, wParam ? TRUE : FALSE);
      InvalidateControl(window);
      return 0;
    case WM_COMMAND:
      if (LOWORD(wParam) == FieldId && reinterpret_cast<HWND>(lParam) == EditFieldOf(window))
        ForwardFieldNotice(window, HIWORD(wParam));
      return 0;
    // The field's colours are the combo box's parent's to choose.
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
      return reinterpret_cast<LRESULT>(ControlBackground(window, reinterpret_cast<HDC>(wParam), message));
    case WM_SETTEXT:
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH:
    case WM_SETFONT:
      if (const HWND field = EditFieldOf(window)) {
        if (message != WM_SETTEXT) return SendMessageW(field, message, wParam, lParam);
        ++WritingField;
        const LRESULT result = SendMessageW(field, message, wParam, lParam);
        --WritingField;
        return result;
      }
      // A drop-down list's text is its selection.
      if (message == WM_GETTEXTLENGTH && list.selected >= 0) return ItemTextLength(list, list.selected);
      if (message == WM_GETTEXT && list.selected >= 0 && lParam != 0 && wParam > 0) {
        const std::u16string& text = list.items[static_cast<size_t>(list.selected)].text;
        const size_t count = std::min(text.size(), static_cast<size_t>(wParam) - 1);
        std::copy_n(text.data(), count, reinterpret_cast<WCHAR*>(lParam));
        reinterpret_cast<WCHAR*>(lParam)[count] = 0;
        return static_cast<LRESULT>(count);
      }
      return DefWindowProcW(window, message, wParam, lParam);
    case CB_LIMITTEXT: {
      const HWND field = EditFieldOf(window);
      if (field == nullptr) return CB_ERR;
      SendMessageW(field, EM_LIMITTEXT, wParam, 0);
      return TRUE;
    }
    case CB_GETEDITSEL: {
      const HWND field = EditFieldOf(window);
      return field != nullptr ? SendMessageW(field, EM_GETSEL, wParam, lParam) : CB_ERR;
    }
    case CB_SETEDITSEL: {
      const HWND field = EditFieldOf(window);
      if (field == nullptr) return CB_ERR;
      SendMessageW(field, EM_SETSEL, static_cast<WPARAM>(static_cast<int16_t>(LOWORD(lParam))),
                   static_cast<LPARAM>(static_cast<int16_t>(HIWORD(lParam))));
      return TRUE;
    }
    case CB_SHOWDROPDOWN:
      if (wParam) DropDown(window);
      return TRUE;
    case CB_GETDROPPEDSTATE: return FALSE;  // the list is open only inside the tap that opened it
    default: return DefWindowProcW(window, message, wParam, lParam);
  }
}
