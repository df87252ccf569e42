// The strings of a list box or a combo box, their item data and the
// selection: what LB_* and CB_* messages of the same meaning share.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "platform/user/window_tree.h"

struct ListItem {
  std::u16string text;
  LPARAM data;
};

struct ItemList {
  std::vector<ListItem> items;
  int selected = -1;
  int top = 0;  // the first item shown
  bool sorted = false;
};

// The list of a control, made on first use and dropped at WM_NCDESTROY.
ItemList& ItemListOf(HWND control);
void ForgetItemList(HWND control);

// The messages both controls have, each under its LB_ and its CB_ number.
enum class ItemRequest : uint8_t {
  None,
  Add,
  Insert,
  Delete,
  Reset,
  Count,
  GetSelection,
  SetSelection,
  Text,
  TextLength,
  Find,
  FindExact,
  Select,
  GetData,
  SetData,
};
struct ItemMessageRow {
  UINT message;
  ItemRequest request;
};
ItemRequest RequestOf(std::span<const ItemMessageRow> rows, UINT message);
// The answer as the messages give it (LB_ERR and CB_ERR are both -1);
// `changed` when what the control shows changed.
LRESULT AnswerItemRequest(ItemList& list, ItemRequest request, WPARAM wParam, LPARAM lParam, bool& changed);

// The height of a line of the system font, which both controls show.
LONG ListTextHeight();
// Selects the item at `index`, kept inside the list; false when the list is
// empty or the selection stays where it was.
bool MoveSelection(ItemList& list, int index);

// The operations behind the requests.
LRESULT AddItem(ItemList& list, LPCWSTR text);
LRESULT InsertItem(ItemList& list, int index, LPCWSTR text);
LRESULT DeleteItem(ItemList& list, int index);
// The first item from after `start` (round the end) whose text begins with
// `text` (or is `text`, when exact), without regard to case; -1 for none.
LRESULT FindItem(const ItemList& list, int start, LPCWSTR text, bool exact);
LRESULT ItemText(const ItemList& list, int index, LPWSTR buffer);  // no size: the caller asked the length first
LRESULT ItemTextLength(const ItemList& list, int index);
