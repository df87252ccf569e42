// The item lists of list boxes and combo boxes.
#include "platform/user/controls/item_list.h"

#include <cstring>
#include <map>

namespace {

std::map<HWND, ItemList>& Lists() {
  static std::map<HWND, ItemList> lists;
  return lists;
}

char16_t Folded(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c; }

bool Precedes(const std::u16string& a, const std::u16string& b) {
  const size_t n = a.size() < b.size() ? a.size() : b.size();
  for (size_t i = 0; i < n; ++i)
    if (Folded(a[i]) != Folded(b[i])) return Folded(a[i]) < Folded(b[i]);
  return a.size() < b.size();
}

bool Begins(const std::u16string& text, const std::u16string& prefix, bool exact) {
  if (exact ? text.size() != prefix.size() : text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (Folded(text[i]) != Folded(prefix[i])) return false;
  return true;
}

}  // namespace

LONG ListTextHeight() {
  HDC dc = GetDC(nullptr);
  SIZE size{0, 0};
  GetTextExtentPoint32W(dc, u"Ay", 2, &size);
  ReleaseDC(nullptr, dc);
  return size.cy;
}

bool MoveSelection(ItemList& list, int index) {
  const int count = static_cast<int>(list.items.size());
  if (count == 0) return false;
  if (index < 0) index = 0;
  if (index >= count) index = count - 1;
  if (index == list.selected) return false;
  list.selected = index;
  return true;
}

ItemList& ItemListOf(HWND control) { return Lists()[control]; }
void ForgetItemList(HWND control) { Lists().erase(control); }

LRESULT InsertItem(ItemList& list, int index, LPCWSTR text) {
  if (index < -1 || index > static_cast<int>(list.items.size())) return -1;
  const size_t at = index == -1 ? list.items.size() : static_cast<size_t>(index);
  list.items.insert(list.items.begin() + static_cast<std::ptrdiff_t>(at), ListItem{text != nullptr ? text : u"", 0});
  if (list.selected >= static_cast<int>(at)) ++list.selected;
  return static_cast<LRESULT>(at);
}

LRESULT AddItem(ItemList& list, LPCWSTR text) {
  if (!list.sorted) return InsertItem(list, -1, text);
  const std::u16string value = text != nullptr ? text : u"";
  size_t at = 0;
  while (at < list.items.size() && !Precedes(value, list.items[at].text)) ++at;
  return InsertItem(list, static_cast<int>(at), value.c_str());
}

LRESULT DeleteItem(ItemList& list, int index) {
  if (index < 0 || index >= static_cast<int>(list.items.size())) return -1;
  list.items.erase(list.items.begin() + index);
  if (list.selected == index) {
    list.selected = -1;
  } else if (list.selected > index) {
    --list.selected;
  }
  if (list.top >= static_cast<int>(list.items.size())) list.top = list.items.empty() ? 0 : static_cast<int>(list.items.size()) - 1;
  return static_cast<LRESULT>(list.items.size());
}

LRESULT FindItem(const ItemList& list, int start, LPCWSTR text, bool exact) {
  const int count = static_cast<int>(list.items.size());
  if (count == 0 || text == nullptr) return -1;
  const std::u16string prefix = text;
  const int first = start < 0 || start >= count ? 0 : start + 1;
  for (int step = 0; step < count; ++step) {
    const int index = (first + step) % count;
    if (Begins(list.items[static_cast<size_t>(index)].text, prefix, exact)) return index;
  }
  return -1;
}

LRESULT ItemText(const ItemList& list, int index, LPWSTR buffer) {
  if (index < 0 || index >= static_cast<int>(list.items.size()) || buffer == nullptr) return -1;
  const std::u16string& text = list.items[static_cast<size_t>(index)].text;
  std::memcpy(buffer, text.c_str(), (text.size() + 1) * sizeof(WCHAR));
  return static_cast<LRESULT>(text.size());
}

LRESULT ItemTextLength(const ItemList& list, int index) {
  if (index < 0 || index >= static_cast<int>(list.items.size())) return -1;
  return static_cast<LRESULT>(list.items[static_cast<size_t>(index)].text.size());
}

ItemRequest RequestOf(std::span<const ItemMessageRow> rows, UINT message) {
  for (const ItemMessageRow& row : rows)
    if (row.message == message) return row.request;
  return ItemRequest::None;
}

LRESULT AnswerItemRequest(ItemList& list, ItemRequest request, WPARAM wParam, LPARAM lParam, bool& changed) {
  const int index = static_cast<int>(wParam);
  const bool valid = index >= 0 && index < static_cast<int>(list.items.size());
  const auto* text = reinterpret_cast<LPCWSTR>(lParam);
  changed = false;
  switch (request) {
    case ItemRequest::None: return 0;
    case ItemRequest::Add: changed = true; return AddItem(list, text);
    case ItemRequest::Insert: changed = true; return InsertItem(list, index, text);
    case ItemRequest::Delete: changed = true; return DeleteItem(list, index);
    case ItemRequest::Reset:
      list.items.clear();
      list.selected = -1;
      list.top = 0;
      changed = true;
      return 0;
    case ItemRequest::Count: return static_cast<LRESULT>(list.items.size());
    case ItemRequest::GetSelection: return list.selected;
    case ItemRequest::SetSelection:
      // -1 (or any index outside the list) clears the selection, and says so.
      changed = true;
      list.selected = valid ? index : -1;
      return valid ? index : -1;
    case ItemRequest::Text: return ItemText(list, index, reinterpret_cast<LPWSTR>(lParam));
    case ItemRequest::TextLength: return ItemTextLength(list, index);
    case ItemRequest::Find: return FindItem(list, index, text, false);
    case ItemRequest::FindExact: return FindItem(list, index, text, true);
    case ItemRequest::Select: {
      const LRESULT found = FindItem(list, index, text, false);
      if (found >= 0) {
        list.selected = static_cast<int>(found);
        changed = true;
      }
      return found;
    }
    case ItemRequest::GetData: return valid ? list.items[static_cast<size_t>(index)].data : -1;
    case ItemRequest::SetData:
      if (!valid) return -1;
      list.items[static_cast<size_t>(index)].data = lParam;
      return 0;
  }
  return 0;
}
