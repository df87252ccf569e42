// GetMenuItemInfoW, SetMenuItemInfoW and InsertMenuItemW: an item read and
// written field by field. An item keeps its type (MFT_*) and state (MFS_*)
// bits in the one flags word, where they mean what the MF_* bits mean.
#include <cstring>

#include "platform/user/menus.h"

namespace {

constexpr UINT TypeBits = 0x0004 | 0x0020 | 0x0040 | 0x0100 | 0x0200 | 0x0800 | 0x2000 | 0x4000;
constexpr UINT StateBits = MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_HILITE | 0x1000 /* MFS_DEFAULT */;
constexpr UINT NoTextTypes = MF_BITMAP | MF_SEPARATOR | MF_OWNERDRAW;

bool SizeIsKnown(const MENUITEMINFOW* info) {
  if (info != nullptr && (info->cbSize == sizeof(MENUITEMINFOW) || info->cbSize == offsetof(MENUITEMINFOW, hbmpItem)))
    return true;
  SetLastError(ERROR_INVALID_PARAMETER);
  return false;
}

MenuItem* FindOrFail(HMENU menu, UINT item, BOOL byPosition, Menu** owner = nullptr) {
  if (LookUpMenu(menu) == nullptr) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return nullptr;
  }
  MenuItem* found = FindMenuItem(menu, item, byPosition ? MF_BYPOSITION : MF_BYCOMMAND, owner);
  if (found == nullptr) SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
  return found;
}

// The text part of a read: the length alone without a buffer, else as much
// as fits, terminated; cch says how many characters were written.
void ReadText(const MenuItem& item, MENUITEMINFOW* info) {
  const bool hasText = !(item.flags & NoTextTypes);
  const UINT length = hasText ? static_cast<UINT>(item.text.size()) : 0;
  if (info->dwTypeData == nullptr || info->cch == 0) {
    info->cch = length;
    return;
  }
  const UINT copied = length < info->cch - 1 ? length : info->cch - 1;
  std::memcpy(info->dwTypeData, item.text.data(), copied * sizeof(WCHAR));
  info->dwTypeData[copied] = 0;
  info->cch = copied;
}

bool ValidSubmenu(const MENUITEMINFOW* info) {
  if (!(info->fMask & MIIM_SUBMENU) || info->hSubMenu == nullptr || LookUpMenu(info->hSubMenu) != nullptr) return true;
  SetLastError(ERROR_INVALID_MENU_HANDLE);
  return false;
}

void WriteFields(MenuItem& item, const MENUITEMINFOW* info) {
  const UINT mask = info->fMask;
  if (mask & (MIIM_FTYPE | MIIM_TYPE)) item.flags = (item.flags & ~TypeBits) | (info->fType & TypeBits);
  if (mask & MIIM_STATE) item.flags = (item.flags & ~StateBits) | (info->fState & StateBits);
  if (mask & MIIM_ID) item.id = info->wID;
  if (mask & MIIM_SUBMENU) {
    item.popup = info->hSubMenu;
    if (item.popup != nullptr)
      item.flags |= MF_POPUP;
    else
      item.flags &= ~MF_POPUP;
  }
  if (mask & MIIM_DATA) item.data = info->dwItemData;
  const bool typeText = (mask & MIIM_TYPE) && !(info->fType & NoTextTypes);
  if ((mask & MIIM_STRING) || typeText) item.text = info->dwTypeData != nullptr ? info->dwTypeData : u"";
  if (item.flags & NoTextTypes) item.text.clear();
}

}  // namespace

BOOL GetMenuItemInfoW(HMENU menu, UINT item, BOOL byPosition, MENUITEMINFOW* info) {
  if (!SizeIsKnown(info)) return FALSE;
  const MenuItem* found = FindOrFail(menu, item, byPosition);
  if (found == nullptr) return FALSE;
  const UINT mask = info->fMask;
  if (mask & (MIIM_FTYPE | MIIM_TYPE)) info->fType = found->flags & TypeBits;
  if (mask & MIIM_STATE) info->fState = found->flags & StateBits;
  if (mask & MIIM_ID) info->wID = found->id;
  if (mask & MIIM_SUBMENU) info->hSubMenu = (found->flags & MF_POPUP) ? found->popup : nullptr;
  if (mask & MIIM_CHECKMARKS) info->hbmpChecked = info->hbmpUnchecked = nullptr;
  if (mask & MIIM_DATA) info->dwItemData = found->data;
  if ((mask & MIIM_BITMAP) && info->cbSize == sizeof(MENUITEMINFOW)) info->hbmpItem = nullptr;
  if ((mask & MIIM_STRING) || ((mask & MIIM_TYPE) && !(found->flags & NoTextTypes))) ReadText(*found, info);
  return TRUE;
}

BOOL SetMenuItemInfoW(HMENU menu, UINT item, BOOL byPosition, const MENUITEMINFOW* info) {
  if (!SizeIsKnown(info) || !ValidSubmenu(info)) return FALSE;
  MenuItem* found = FindOrFail(menu, item, byPosition);
  if (found == nullptr) return FALSE;
  WriteFields(*found, info);
  NoteMenuBarChange(menu);
  return TRUE;
}

BOOL InsertMenuItemW(HMENU menu, UINT item, BOOL byPosition, const MENUITEMINFOW* info) {
  if (!SizeIsKnown(info) || !ValidSubmenu(info)) return FALSE;
  Menu* record = LookUpMenu(menu);
  if (record == nullptr) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return FALSE;
  }
  size_t at = record->items.size();
  if (byPosition) {
    if (item < at) at = item;
  } else if (MenuItem* found = FindMenuItem(menu, item, MF_BYCOMMAND, &record)) {
    at = static_cast<size_t>(found - record->items.data());
  }
  MenuItem made{MF_STRING, 0, nullptr, u""};
  WriteFields(made, info);
  record->items.insert(record->items.begin() + static_cast<std::ptrdiff_t>(at), made);
  NoteMenuBarChange(menu);
  return TRUE;
}
