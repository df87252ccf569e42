// The dialog item calls, which reach a window's children by their ids.
#include <cstdio>
#include <string>

#include "platform/user/window_tree.h"

namespace {

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }

// Decimal text with blanks around it and a sign; false for anything else
// or a value out of range.
bool ParseDialogNumber(const std::u16string& text, bool isSigned, UINT& value) {
  size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
    negative = text[i] == u'-';
    if (negative && !isSigned) return false;
    ++i;
  }
  const size_t firstDigit = i;
  uint64_t magnitude = 0;
  for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
    magnitude = magnitude * 10 + (text[i] - u'0');
    if (magnitude > 0xFFFFFFFFull) return false;
  }
  if (i == firstDigit) return false;
  while (i < text.size() && IsBlank(text[i])) ++i;
  if (i != text.size()) return false;
  if (isSigned && magnitude > (negative ? 0x80000000ull : 0x7FFFFFFFull)) return false;
  value = static_cast<UINT>(negative ? 0 - magnitude : magnitude);
  return true;
}

}  // namespace

BOOL SetDlgItemTextW(HWND dialog, int id, LPCWSTR text) {
  const HWND item = GetDlgItem(dialog, id);
  return item != nullptr && SetWindowTextW(item, text);
}

UINT GetDlgItemTextW(HWND dialog, int id, LPWSTR text, int count) {
  const HWND item = GetDlgItem(dialog, id);
  if (item == nullptr) {
    if (text != nullptr && count > 0) text[0] = 0;
    return 0;
  }
  return static_cast<UINT>(GetWindowTextW(item, text, count));
}

BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
  char digits[16];
  if (isSigned) {
    std::snprintf(digits, sizeof digits, "%d", static_cast<int>(value));
  } else {
    std::snprintf(digits, sizeof digits, "%u", value);
  }
  const std::u16string text(digits, digits + std::char_traits<char>::length(digits));
  return SetDlgItemTextW(dialog, id, text.c_str());
}

UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned) {
  if (translated != nullptr) *translated = FALSE;
  const HWND item = GetDlgItem(dialog, id);
  if (item == nullptr) return 0;
  const int length = GetWindowTextLengthW(item);
  std::u16string text(static_cast<size_t>(length > 0 ? length : 0) + 1, u'\0');
  text.resize(static_cast<size_t>(GetWindowTextW(item, text.data(), static_cast<int>(text.size()))));
  UINT value = 0;
  if (!ParseDialogNumber(text, isSigned != FALSE, value)) return 0;
  if (translated != nullptr) *translated = TRUE;
  return value;
}

BOOL EndDialog(HWND dialog, INT_PTR result) {
  Window* record = LookUpWindowOrFail(dialog);
  if (record == nullptr) return FALSE;
  record->dialog.ended = true;
  record->dialog.result = result;
  ShowWindow(dialog, SW_HIDE);
  return TRUE;
}

LRESULT SendDlgItemMessageW(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
  const HWND item = GetDlgItem(dialog, id);
  return item != nullptr ? SendMessageW(item, message, wParam, lParam) : 0;
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
  const HWND item = GetDlgItem(dialog, id);
  if (item == nullptr) return FALSE;
  SendMessageW(item, BM_SETCHECK, check, 0);
  return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
  const HWND item = GetDlgItem(dialog, id);
  return item != nullptr ? static_cast<UINT>(SendMessageW(item, BM_GETCHECK, 0, 0)) : 0;
}

BOOL CheckRadioButton(HWND dialog, int first, int last, int check) {
  // Every item of the range that exists hears its state, even when the one
  // to check is missing.
  bool any = false;
  for (int id = first; id <= last; ++id) {
    const HWND item = GetDlgItem(dialog, id);
    if (item == nullptr) continue;
    any = true;
    SendMessageW(item, BM_SETCHECK, id == check ? BST_CHECKED : BST_UNCHECKED, 0);
  }
  return any ? TRUE : FALSE;
}

int GetDlgCtrlID(HWND window) {
  const Window* record = LookUpWindowOrFail(window);
  return record != nullptr && (record->style & WS_CHILD) ? record->id : 0;
}
