// GetMenuItemInfoW, SetMenuItemInfoW and InsertMenuItemW: items read and
// written field by field, the mask choosing the fields.
#include <string>

#include <gtest/gtest.h>

#include "platform/winapi.h"

namespace {

MENUITEMINFOW Info(UINT mask) {
  MENUITEMINFOW info{};
  info.cbSize = sizeof info;
  info.fMask = mask;
  return info;
}

TEST(MenuItemInfo, InsertedItemsAreReadBackFieldByField) {
  const HMENU menu = CreatePopupMenu();
  const HMENU inner = CreatePopupMenu();
  WCHAR open[] = u"&Open";
  MENUITEMINFOW item = Info(MIIM_ID | MIIM_STRING | MIIM_STATE | MIIM_DATA);
  item.wID = 7;
  item.fState = MF_CHECKED;
  item.dwTypeData = open;
  item.dwItemData = 0xC0FFEE;
  ASSERT_TRUE(InsertMenuItemW(menu, 0, TRUE, &item));
  MENUITEMINFOW popup = Info(MIIM_SUBMENU | MIIM_STRING);
  popup.hSubMenu = inner;
  WCHAR recent[] = u"Recent";
  popup.dwTypeData = recent;
  ASSERT_TRUE(InsertMenuItemW(menu, 0, TRUE, &popup)) << "before the first";
  MENUITEMINFOW separator = Info(MIIM_FTYPE);
  separator.fType = MF_SEPARATOR;
  ASSERT_TRUE(InsertMenuItemW(menu, 99, TRUE, &separator)) << "past the end appends";
  ASSERT_EQ(GetMenuItemCount(menu), 3);
  EXPECT_EQ(GetSubMenu(menu, 0), inner);
  EXPECT_EQ(GetMenuItemID(menu, 1), 7u);
  EXPECT_EQ(GetMenuState(menu, 2, MF_BYPOSITION), MF_SEPARATOR);

  MENUITEMINFOW read = Info(MIIM_ID | MIIM_STATE | MIIM_DATA | MIIM_FTYPE | MIIM_STRING);
  ASSERT_TRUE(GetMenuItemInfoW(menu, 7, FALSE, &read));
  EXPECT_EQ(read.wID, 7u);
  EXPECT_EQ(read.fState, MF_CHECKED);
  EXPECT_EQ(read.fType, 0u);
  EXPECT_EQ(read.dwItemData, 0xC0FFEEu);
  EXPECT_EQ(read.cch, 5u) << "no buffer: the text's length";
  WCHAR text[4];
  read.dwTypeData = text;
  read.cch = 4;
  ASSERT_TRUE(GetMenuItemInfoW(menu, 1, TRUE, &read));
  EXPECT_EQ(std::u16string(text), u"&Op") << "cut to the buffer";
  EXPECT_EQ(read.cch, 3u);

  // Setting only the state leaves the text; a radio type stays through CheckMenuItem.
  MENUITEMINFOW change = Info(MIIM_FTYPE | MIIM_STATE);
  change.fType = MFT_RADIOCHECK;
  change.fState = MF_GRAYED;
  ASSERT_TRUE(SetMenuItemInfoW(menu, 7, FALSE, &change));
  CheckMenuItem(menu, 7, MF_BYCOMMAND | MF_CHECKED);
  MENUITEMINFOW after = Info(MIIM_FTYPE | MIIM_STATE | MIIM_STRING);
  WCHAR again[16];
  after.dwTypeData = again;
  after.cch = 16;
  ASSERT_TRUE(GetMenuItemInfoW(menu, 7, FALSE, &after));
  EXPECT_EQ(after.fType, MFT_RADIOCHECK);
  EXPECT_EQ(after.fState, MF_GRAYED | MF_CHECKED);
  EXPECT_EQ(std::u16string(again), u"&Open");

  MENUITEMINFOW detach = Info(MIIM_SUBMENU);
  ASSERT_TRUE(SetMenuItemInfoW(menu, 0, TRUE, &detach));
  EXPECT_EQ(GetSubMenu(menu, 0), nullptr) << "a null submenu makes a plain item";
  DestroyMenu(inner);
  DestroyMenu(menu);
}

TEST(MenuItemInfo, BadArgumentsFailWithTheirErrors) {
  const HMENU menu = CreatePopupMenu();
  AppendMenuW(menu, MF_STRING, 1, u"One");
  MENUITEMINFOW info = Info(MIIM_ID);
  EXPECT_FALSE(GetMenuItemInfoW(menu, 2, FALSE, &info));
  EXPECT_EQ(GetLastError(), ERROR_MENU_ITEM_NOT_FOUND);
  info.cbSize = 40;
  EXPECT_FALSE(GetMenuItemInfoW(menu, 1, FALSE, &info)) << "a size no version has";
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  info.cbSize = 44;
  EXPECT_TRUE(GetMenuItemInfoW(menu, 1, FALSE, &info)) << "the record without hbmpItem";
  MENUITEMINFOW popup = Info(MIIM_SUBMENU);
  popup.hSubMenu = reinterpret_cast<HMENU>(0x1234);
  EXPECT_FALSE(InsertMenuItemW(menu, 0, TRUE, &popup));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_MENU_HANDLE);
  EXPECT_FALSE(SetMenuItemInfoW(reinterpret_cast<HMENU>(0x999), 0, TRUE, &info));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_MENU_HANDLE);
  DestroyMenu(menu);
}

}  // namespace
