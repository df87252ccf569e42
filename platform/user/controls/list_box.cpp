// The LISTBOX class: strings one under another, one of them selected.
#include "platform/user/controls/controls.h"
#include "platform/user/controls/item_list.h"

namespace {

// clang-format off
constexpr ItemMessageRow ListBoxMessages[] = {
    /* 0x180 */ {LB_ADDSTRING, ItemRequest::Add},
    /* 0x181 */ {LB_INSERTSTRING, ItemRequest::Insert},
    /* 0x182 */ {LB_DELETESTRING, ItemRequest::Delete},
    /* 0x184 */ {LB_RESETCONTENT, ItemRequest::Reset},
    /* 0x186 */ {LB_SETCURSEL, ItemRequest::SetSelection},
    /* 0x188 */ {LB_GETCURSEL, ItemRequest::GetSelection},
    /* 0x189 */ {LB_GETTEXT, ItemRequest::Text},
    /* 0x18A */ {LB_GETTEXTLEN, ItemRequest::TextLength},
    /* 0x18B */ {LB_GETCOUNT, ItemRequest::Count},
    /* 0x18C */ {LB_SELECTSTRING, ItemRequest::Select},
    /* 0x18F */ {LB_FINDSTRING, ItemRequest::Find},
    /* 0x199 */ {LB_GETITEMDATA, ItemRequest::GetData},
    /* 0x19A */ {LB_SETITEMDATA, ItemRequest::SetData},
    /* 0x1A2 */ {LB_FINDSTRINGEXACT, ItemRequest::FindExact},
};
// clang-format on

LONG ItemHeight() { return ListTextHeight() + 2; }

int VisibleCount(HWND box) {
  const Window* record = LookUpWindow(box);
  const LONG shown = record != nullptr ? ClientArea(*record).bottom / ItemHeight() : 1;
  return shown > 0 ? static_cast<int>(shown) : 1;
}

// Scrolls so that the selection is shown.
void ShowSelection(HWND box, ItemList& list) {
  if (list.selected < 0) return;
  const int shown = VisibleCount(box);
  if (list.selected < list.top) list.top = list.selected;
  if (list.selected >= list.top + shown) list.top = list.selected - shown + 1;
}

void Select(HWND box, int index, bool notify) {
  ItemList& list = ItemListOf(box);
  if (!MoveSelection(list, index)) return;
  ShowSelection(box, list);
  InvalidateControl(box);
  const Window* record = LookUpWindow(box);
  if (notify && record != nullptr && (record->style & LBS_NOTIFY)) NotifyParent(box, LBN_SELCHANGE);
}

void Paint(HWND handle) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(handle, &paint);
  if (dc == nullptr) return;
  const HBRUSH background = ControlBackground(handle, dc, WM_CTLCOLORLISTBOX);
  const Window* record = LookUpWindow(handle);
  if (record != nullptr) {
    const RECT client = ClientArea(*record);
    FillRect(dc, &client, background);
    const ItemList& list = ItemListOf(handle);
    const LONG height = ItemHeight();
    SetBkMode(dc, TRANSPARENT);
    const COLORREF text = GetSysColor((record->style & WS_DISABLED) ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT);
    for (int i = list.top; i < static_cast<int>(list.items.size()); ++i) {
      const LONG top = (i - list.top) * height;
      if (top >= client.bottom) break;
      RECT box{0, top, client.right, top + height};
      if (i == list.selected) {
        FillRect(dc, &box, GetSysColorBrush(COLOR_HIGHLIGHT));
        SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
      } else {
        SetTextColor(dc, text);
      }
      box.left += 2;
      DrawTextW(dc, list.items[static_cast<size_t>(i)].text.c_str(), -1, &box,
                DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
  }
  EndPaint(handle, &paint);
}

}  // namespace

LRESULT WINAPI ListBoxWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* record = LookUpWindow(window);
  if (record == nullptr) return 0;
  ItemList& list = ItemListOf(window);
  const int index = static_cast<int>(wParam);
  if (const ItemRequest request = RequestOf(ListBoxMessages, message); request != ItemRequest::None) {
    bool changed = false;
    const LRESULT result = AnswerItemRequest(list, request, wParam, lParam, changed);
    if (changed) {
      ShowSelection(window, list);
      InvalidateControl(window);
    }
    return result;
  }
  switch (message) {
    case WM_CREATE: {
      list.sorted = (record->style & LBS_SORT) != 0;
      // Whole items only, unless the list asks otherwise: the height a
      // template gives is cut down to the last item that fits.
      if (!(record->style & LBS_NOINTEGRALHEIGHT)) {
        const LONG client = ClientArea(*record).bottom;
        const LONG items = client / ItemHeight();
        if (items > 0) record->rect.bottom -= client - items * ItemHeight();
      }
      return 0;
    }
    case WM_NCDESTROY: ForgetItemList(window); return 0;
    case WM_PAINT: Paint(window); return 0;
    case WM_ERASEBKGND: return 1;  // painted whole in WM_PAINT
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_LBUTTONDOWN: {
      SetFocus(window);
      const int at = list.top + GET_Y_LPARAM(lParam) / static_cast<int>(ItemHeight());
      if (at < static_cast<int>(list.items.size())) Select(window, at, true);
      return 0;
    }
    case WM_KEYDOWN: {
      const int shown = VisibleCount(window);
      switch (wParam) {
        case VK_UP: Select(window, list.selected - 1, true); break;
        case VK_DOWN: Select(window, list.selected + 1, true); break;
        case VK_PRIOR: Select(window, list.selected - shown, true); break;
        case VK_NEXT: Select(window, list.selected + shown, true); break;
        case VK_HOME: Select(window, 0, true); break;
        case VK_END: Select(window, static_cast<int>(list.items.size()) - 1, true); break;
        default: break;
      }
      return 0;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_ENABLE: InvalidateControl(window); return 0;
    case LB_GETTOPINDEX: return list.top;
    case LB_SETTOPINDEX:
      if (index < 0 || index >= static_cast<int>(list.items.size())) return LB_ERR;
      list.top = index;
      InvalidateControl(window);
      return 0;
    case LB_GETITEMHEIGHT: return ItemHeight();
    default: return DefWindowProcW(window, message, wParam, lParam);
  }
}
