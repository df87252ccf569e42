// The EDIT class, single- and multi-line: a caret and a selection that the
// arrows, Home, End, Delete, taps and drags move; a single-line edit scrolls
// sideways to keep the caret in view, a multi-line one wraps its lines at
// its width and scrolls down to it.
#include <map>
#include <string>

#include "platform/user/controls/controls.h"
#include "platform/user/controls/edit_text.h"

namespace {

// Window::control slots of an edit.
constexpr int LimitSlot = 0;     // 0: the default
constexpr int PasswordChar = 1;  // 0: the text shows as it is

constexpr uint32_t DefaultLimit = 30000;
constexpr uint32_t LargestLimit = 0x7FFFFFFE;
constexpr LONG Margin = 2;

std::map<HWND, EditState>& EditStates() {
  static std::map<HWND, EditState> states;
  return states;
}

EditState& StateOf(HWND edit) { return EditStates()[edit]; }

uint32_t Limit(const Window& edit) { return edit.control[LimitSlot] != 0 ? edit.control[LimitSlot] : DefaultLimit; }

bool IsMultiLine(const Window& edit) { return (edit.style & ES_MULTILINE) != 0; }

bool IsComboBoxField(const Window& edit) {
  const Window* parent = (edit.style & WS_CHILD) ? LookUpWindow(edit.parent) : nullptr;
  return parent != nullptr && parent->windowClass->proc == ComboBoxWindowProc;
}

std::u16string Shown(const Window& edit) {
  if (edit.control[PasswordChar] == 0) return edit.text;
  return std::u16string(edit.text.size(), static_cast<char16_t>(edit.control[PasswordChar]));
}

RECT TextBox(const Window& edit) {
  const RECT client = ClientArea(edit);
  return RECT{client.left + Margin, client.top + (IsMultiLine(edit) ? 1 : 0), client.right - Margin, client.bottom};
}

LONG LineHeight(HDC dc) {
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  return metrics.tmHeight > 0 ? metrics.tmHeight : 1;
}

// A DC of the edit, for measuring its text as it is painted.
struct MeasuringDC {
  HWND window;
  HDC dc;
  explicit MeasuringDC(HWND edit) : window(edit), dc(GetDC(edit)) {}
  ~MeasuringDC() { ReleaseDC(window, dc); }
};

std::vector<EditLine> LinesOf(HDC dc, const Window& edit) {
  const RECT box = TextBox(edit);
  const bool wraps = !(edit.style & (ES_AUTOHSCROLL | WS_HSCROLL));
  return LayOutLines(dc, Shown(edit), wraps ? box.right - box.left : 0);
}

// Scrolls so that the caret is in view.
void ShowCaretPosition(HWND window) {
  Window* record = LookUpWindow(window);
  if (record == nullptr) return;
  EditState& state = StateOf(window);
  if (state.caret > record->text.size()) state.caret = record->text.size();
  if (state.anchor > record->text.size()) state.anchor = record->text.size();
  const MeasuringDC measuring(window);
  const RECT box = TextBox(*record);
  const std::u16string shown = Shown(*record);
  if (IsMultiLine(*record)) {
    const size_t line = LineOf(LinesOf(measuring.dc, *record), state.caret);
    const LONG visible = (box.bottom - box.top) / LineHeight(measuring.dc);
    const size_t rows = static_cast<size_t>(visible > 1 ? visible : 1);
    if (line < state.firstLine) state.firstLine = line;
    if (line >= state.firstLine + rows) state.firstLine = line + 1 - rows;
    return;
  }
  const LONG caretX = TextWidth(measuring.dc, shown.data(), state.caret);
  const LONG width = box.right - box.left;
  if (TextWidth(measuring.dc, shown.data(), shown.size()) <= width) {
    state.scrollX = 0;
  } else if (caretX - state.scrollX > width - 1) {
    state.scrollX = caretX - width + 1;
  } else if (caretX < state.scrollX) {
    state.scrollX = caretX;
  }
}

void Changed(HWND edit) {
  ShowCaretPosition(edit);
  InvalidateControl(edit);
  NotifyParent(edit, EN_UPDATE);
  NotifyParent(edit, EN_CHANGE);
}

// The selection replaced by `insert`, within the limit.
void Insert(HWND edit, Window& record, std::u16string_view insert) {
  EditState& state = StateOf(edit);
  const size_t selected = SelectionEnd(state) - SelectionStart(state);
  if (record.text.size() - selected + insert.size() > Limit(record)) {
    NotifyParent(edit, EN_MAXTEXT);
    return;
  }
  ReplaceSelection(record.text, state, insert);
  Changed(edit);
}

// Backspace (forward false) or Delete: the selection, else the character beside the caret.
void Erase(HWND edit, Window& record, bool forward) {
  if (record.style & ES_READONLY) {
    MessageBeep(0);
    return;
  }
  EditState& state = StateOf(edit);
  if (state.anchor == state.caret) {
    state.anchor = forward ? StepForward(record.text, state.caret) : StepBack(record.text, state.caret);
    if (state.anchor == state.caret) return;
  }
  ReplaceSelection(record.text, state, u"");
  Changed(edit);
}

void Type(HWND edit, char16_t character) {
  Window* record = LookUpWindow(edit);
  if (record == nullptr) return;
  const DWORD style = record->style;
  if (character == u'\b') {
    Erase(edit, *record, false);
    return;
  }
  if (style & ES_READONLY) {
    MessageBeep(0);
    return;
  }
  if (character == u'\r' && IsMultiLine(*record)) {
    Insert(edit, *record, u"\r\n");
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
  Insert(edit, *record, std::u16string_view(&character, 1));
}

// The caret's place after a movement key, or npos for another key.
size_t MovedCaret(HWND window, const Window& record, const EditState& state, WPARAM key) {
  const std::u16string& text = record.text;
  const bool control = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
  const bool extending = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
  const bool selected = state.anchor != state.caret;
  switch (key) {
    case VK_LEFT: return selected && !extending ? SelectionStart(state) : StepBack(text, state.caret);
    case VK_RIGHT: return selected && !extending ? SelectionEnd(state) : StepForward(text, state.caret);
    case VK_HOME:
    case VK_END:
    case VK_UP:
    case VK_DOWN: break;
    default: return std::u16string::npos;
  }
  if (!IsMultiLine(record) || (control && (key == VK_HOME || key == VK_END)))
    return key == VK_HOME || key == VK_UP ? 0 : key == VK_END || key == VK_DOWN ? text.size() : state.caret;
  const MeasuringDC measuring(window);
  const std::vector<EditLine> lines = LinesOf(measuring.dc, record);
  const size_t line = LineOf(lines, state.caret);
  const EditLine& here = lines[line];
  if (key == VK_HOME) return here.start;
  if (key == VK_END) return here.start + here.length;
  // Up and down keep the caret's distance from the left, as near as the other line allows.
  if ((key == VK_UP && line == 0) || (key == VK_DOWN && line + 1 >= lines.size())) return state.caret;
  const std::u16string shown = Shown(record);
  const LONG x = TextWidth(measuring.dc, shown.data() + here.start, state.caret - here.start);
  return NearestPosition(measuring.dc, shown, lines[key == VK_UP ? line - 1 : line + 1], x);
}

void MoveCaret(HWND window, Window& record, WPARAM key) {
  EditState& state = StateOf(window);
  const size_t caret = MovedCaret(window, record, state, key);
  if (caret == std::u16string::npos) return;
  state.caret = caret;
  if (!(GetKeyState(VK_SHIFT) & 0x8000)) state.anchor = caret;
  ShowCaretPosition(window);
  InvalidateControl(window);
}

// The position under a point of the client area.
size_t PositionAt(HWND window, const Window& record, LONG x, LONG y) {
  const MeasuringDC measuring(window);
  const RECT box = TextBox(record);
  const EditState& state = StateOf(window);
  const std::u16string shown = Shown(record);
  if (!IsMultiLine(record)) {
    const EditLine all{0, shown.size()};
    const LONG width = TextWidth(measuring.dc, shown.data(), shown.size());
    // A short text may be centred or at the right; a long one starts at the left, scrolled.
    LONG left = box.left - state.scrollX;
    if (width <= box.right - box.left) {
      if (record.style & ES_CENTER) left = (box.left + box.right - width) / 2;
      if (record.style & ES_RIGHT) left = box.right - width;
    }
    return NearestPosition(measuring.dc, shown, all, x - left);
  }
  const std::vector<EditLine> lines = LinesOf(measuring.dc, record);
  LONG row = (y - box.top) / LineHeight(measuring.dc);
  if (row < 0) row = 0;
  size_t line = state.firstLine + static_cast<size_t>(row);
  if (line >= lines.size()) line = lines.size() - 1;
  return NearestPosition(measuring.dc, shown, lines[line], x - box.left);
}

void PaintSelection(HDC dc, LONG left, LONG top, LONG height, const std::u16string& shown, size_t from, size_t to,
                    size_t start, size_t end) {
  if (start < from) start = from;
  if (end > to) end = to;
  if (start >= end) return;
  const LONG x0 = left + TextWidth(dc, shown.data() + from, start - from);
  const LONG x1 = left + TextWidth(dc, shown.data() + from, end - from);
  const RECT band{x0, top, x1, top + height};
  FillRect(dc, &band, GetSysColorBrush(COLOR_HIGHLIGHT));
  SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
  ExtTextOutW(dc, x0, top, 0, nullptr, shown.data() + start, static_cast<UINT>(end - start), nullptr);
}

void PaintCaret(HDC dc, LONG x, LONG top, LONG height, const RECT& box) {
  if (x > box.right - 1) x = box.right - 1;
  const RECT bar{x, top, x + 1, top + height};
  FillRect(dc, &bar, GetSysColorBrush(COLOR_WINDOWTEXT));
}

void Paint(HWND handle) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(handle, &paint);
  if (dc == nullptr) return;
  const Window* record = LookUpWindow(handle);
  const bool plain = record != nullptr && !(record->style & (ES_READONLY | WS_DISABLED));
  const HBRUSH background = ControlBackground(handle, dc, plain ? WM_CTLCOLOREDIT : WM_CTLCOLORSTATIC);
  record = LookUpWindow(handle);
  if (record == nullptr) {
    EndPaint(handle, &paint);
    return;
  }
  const RECT client = ClientArea(*record);
  FillRect(dc, &client, background);
  const EditState state = StateOf(handle);
  const std::u16string shown = Shown(*record);
  const RECT box = TextBox(*record);
  const bool focused = GetFocus() == handle;
  const LONG height = LineHeight(dc);
  const COLORREF textColour = GetTextColor(dc);
  const COLORREF colour = (record->style & WS_DISABLED) ? GetSysColor(COLOR_GRAYTEXT) : textColour;
  SetBkMode(dc, TRANSPARENT);
  IntersectClipRect(dc, box.left, client.top, box.right, client.bottom);
  if (IsMultiLine(*record)) {
    const std::vector<EditLine> lines = LinesOf(dc, *record);
    LONG top = box.top;
    for (size_t i = state.firstLine; i < lines.size() && top < box.bottom; ++i, top += height) {
      const EditLine& line = lines[i];
      SetTextColor(dc, colour);
      ExtTextOutW(dc, box.left, top, 0, nullptr, shown.data() + line.start, static_cast<UINT>(line.length), nullptr);
      if (focused)
        PaintSelection(dc, box.left, top, height, shown, line.start, line.start + line.length, SelectionStart(state),
                       SelectionEnd(state));
      if (focused && LineOf(lines, state.caret) == i)
        PaintCaret(dc, box.left + TextWidth(dc, shown.data() + line.start, state.caret - line.start), top, height, box);
    }
    EndPaint(handle, &paint);
    return;
  }
  const LONG width = TextWidth(dc, shown.data(), shown.size());
  LONG left = box.left - state.scrollX;
  if (width <= box.right - box.left) {
    if (record->style & ES_CENTER) left = (box.left + box.right - width) / 2;
    if (record->style & ES_RIGHT) left = box.right - width;
  }
  const LONG top = (client.bottom - height) / 2;
  SetTextColor(dc, colour);
  ExtTextOutW(dc, left, top, 0, nullptr, shown.data(), static_cast<UINT>(shown.size()), nullptr);
  if (focused) {
    PaintSelection(dc, left, top, height, shown, 0, shown.size(), SelectionStart(state), SelectionEnd(state));
    PaintCaret(dc, left + TextWidth(dc, shown.data(), state.caret), top, height, box);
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
      StateOf(window) = EditState{};
      return 0;
    case WM_NCDESTROY: EditStates().erase(window); return 0;
    case WM_PAINT: Paint(window); return 0;
    case WM_ERASEBKGND: return 1;  // painted whole in WM_PAINT
    case WM_CHAR: Type(window, static_cast<char16_t>(wParam)); return 0;
    case WM_KEYDOWN:
      // The field of a combo box leaves the list's keys to the combo box.
      if (IsComboBoxField(*record) && (wParam == VK_UP || wParam == VK_DOWN || wParam == VK_F1 + 3))
        return SendMessageW(record->parent, message, wParam, lParam);
      if (wParam == VK_DELETE) {
        Erase(window, *record, true);
        return 0;
      }
      MoveCaret(window, *record, wParam);
      return 0;
    case WM_SETTEXT: {
      const LRESULT result = DefWindowProcW(window, message, wParam, lParam);
      // A new text puts the caret at its start, nothing selected.
      EditState& state = StateOf(window);
      state = EditState{};
      Changed(window);
      return result;
    }
    case WM_LBUTTONDOWN: {
      SetFocus(window);
      EditState& state = StateOf(window);
      state.caret =
          PositionAt(window, *record, static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam)));
      if (!(wParam & MK_SHIFT)) state.anchor = state.caret;
      ShowCaretPosition(window);
      InvalidateControl(window);
      SetCapture(window);  // a drag selects
      return 0;
    }
    case WM_MOUSEMOVE:
      if (GetCapture() == window && (wParam & MK_LBUTTON)) {
        StateOf(window).caret =
            PositionAt(window, *record, static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam)));
        ShowCaretPosition(window);
        InvalidateControl(window);
      }
      return 0;
    case WM_LBUTTONUP:
      if (GetCapture() == window) ReleaseCapture();
      return 0;
    case WM_SETFOCUS:
      InvalidateControl(window);
      NotifyParent(window, EN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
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
      const EditState& state = StateOf(window);
      const DWORD start = static_cast<DWORD>(SelectionStart(state));
      const DWORD end = static_cast<DWORD>(SelectionEnd(state));
      if (wParam != 0) *reinterpret_cast<DWORD*>(wParam) = start;
      if (lParam != 0) *reinterpret_cast<DWORD*>(lParam) = end;
      return static_cast<LRESULT>(MAKELONG(start, end));
    }
    case EM_SETSEL: {
      // A start of -1 selects nothing; an end of -1 (or past the text) is the text's end.
      EditState& state = StateOf(window);
      const size_t length = record->text.size();
      const LONG start = static_cast<LONG>(wParam);
      const LONG end = static_cast<LONG>(lParam);
      if (start < 0) {
        state.anchor = state.caret;
      } else {
        state.anchor = static_cast<size_t>(start) < length ? static_cast<size_t>(start) : length;
        state.caret = end < 0 || static_cast<size_t>(end) > length ? length : static_cast<size_t>(end);
      }
      ShowCaretPosition(window);
      InvalidateControl(window);
      return 0;
    }
    case EM_REPLACESEL:
      if (lParam != 0) Insert(window, *record, reinterpret_cast<LPCWSTR>(lParam));
      return 0;
    case EM_SCROLLCARET:
      ShowCaretPosition(window);
      InvalidateControl(window);
      return TRUE;
    case EM_GETFIRSTVISIBLELINE: return IsMultiLine(*record) ? static_cast<LRESULT>(StateOf(window).firstLine) : 0;
    case EM_GETLINECOUNT:
    case EM_LINEINDEX:
    case EM_LINEFROMCHAR: {
      const MeasuringDC measuring(window);
      const std::vector<EditLine> lines =
          IsMultiLine(*record) ? LinesOf(measuring.dc, *record) : std::vector<EditLine>{{0, record->text.size()}};
      if (message == EM_GETLINECOUNT) return static_cast<LRESULT>(lines.size());
      const LONG asked = static_cast<LONG>(wParam);
      if (message == EM_LINEFROMCHAR)
        return static_cast<LRESULT>(LineOf(lines, asked < 0 ? StateOf(window).caret : static_cast<size_t>(asked)));
      const size_t line = asked < 0 ? LineOf(lines, StateOf(window).caret) : static_cast<size_t>(asked);
      return line < lines.size() ? static_cast<LRESULT>(lines[line].start) : -1;
    }
    default: return DefWindowProcW(window, message, wParam, lParam);
  }
}
