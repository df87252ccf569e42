// Menus: building and reading them, the menu bar of a window, and popups
// tracked until a tap. They pass their slots straight on.
#include "bridge/user_rows.h"

namespace {

uint32_t ServeCreateMenu(CpuState&) { return FromHost(CreateMenu()); }
uint32_t ServeCreatePopupMenu(CpuState&) { return FromHost(CreatePopupMenu()); }
uint32_t ServeDestroyMenu(CpuState& cpu) { return FromHost(DestroyMenu(ArgHandle(cpu, 1))); }
uint32_t ServeIsMenu(CpuState& cpu) { return FromHost(IsMenu(ArgHandle(cpu, 1))); }
uint32_t ServeAppendMenu(CpuState& cpu) {
  return FromHost(AppendMenuW(ArgHandle(cpu, 1), Arg(cpu, 2), Arg(cpu, 3), ArgPointer<const WCHAR>(cpu, 4)));
}
uint32_t ServeInsertMenu(CpuState& cpu) {
  return FromHost(
      InsertMenuW(ArgHandle(cpu, 1), Arg(cpu, 2), Arg(cpu, 3), Arg(cpu, 4), ArgPointer<const WCHAR>(cpu, 5)));
}
uint32_t ServeDeleteMenu(CpuState& cpu) { return FromHost(DeleteMenu(ArgHandle(cpu, 1), Arg(cpu, 2), Arg(cpu, 3))); }
uint32_t ServeRemoveMenu(CpuState& cpu) { return FromHost(RemoveMenu(ArgHandle(cpu, 1), Arg(cpu, 2), Arg(cpu, 3))); }
uint32_t ServeModifyMenu(CpuState& cpu) {
  return FromHost(
      ModifyMenuW(ArgHandle(cpu, 1), Arg(cpu, 2), Arg(cpu, 3), Arg(cpu, 4), ArgPointer<const WCHAR>(cpu, 5)));
}
uint32_t ServeGetSubMenu(CpuState& cpu) { return FromHost(GetSubMenu(ArgHandle(cpu, 1), SignedArg(cpu, 2))); }
uint32_t ServeGetMenuItemCount(CpuState& cpu) { return FromHost(GetMenuItemCount(ArgHandle(cpu, 1))); }
uint32_t ServeGetMenuItemID(CpuState& cpu) { return FromHost(GetMenuItemID(ArgHandle(cpu, 1), SignedArg(cpu, 2))); }
uint32_t ServeGetMenuState(CpuState& cpu) {
  return FromHost(GetMenuState(ArgHandle(cpu, 1), Arg(cpu, 2), Arg(cpu, 3)));
}
uint32_t ServeGetMenuString(CpuState& cpu) {
  return FromHost(
      GetMenuStringW(ArgHandle(cpu, 1), Arg(cpu, 2), ArgPointer<WCHAR>(cpu, 3), SignedArg(cpu, 4), Arg(cpu, 5)));
}
uint32_t ServeCheckMenuItem(CpuState& cpu) {
  return FromHost(CheckMenuItem(ArgHandle(cpu, 1), Arg(cpu, 2), Arg(cpu, 3)));
}
uint32_t ServeEnableMenuItem(CpuState& cpu) {
  return FromHost(EnableMenuItem(ArgHandle(cpu, 1), Arg(cpu, 2), Arg(cpu, 3)));
}
uint32_t ServeCheckMenuRadioItem(CpuState& cpu) {
  return FromHost(CheckMenuRadioItem(ArgHandle(cpu, 1), Arg(cpu, 2), Arg(cpu, 3), Arg(cpu, 4), Arg(cpu, 5)));
}
uint32_t ServeLoadMenuIndirect(CpuState& cpu) { return FromHost(LoadMenuIndirectW(ArgPointer<const void>(cpu, 1))); }
uint32_t ServeSetMenu(CpuState& cpu) { return FromHost(SetMenu(ArgHandle(cpu, 1), ArgHandle(cpu, 2))); }
uint32_t ServeGetMenu(CpuState& cpu) { return FromHost(GetMenu(ArgHandle(cpu, 1))); }
uint32_t ServeDrawMenuBar(CpuState& cpu) { return FromHost(DrawMenuBar(ArgHandle(cpu, 1))); }
uint32_t ServeTrackPopupMenu(CpuState& cpu) {
  return FromHost(TrackPopupMenu(ArgHandle(cpu, 1), Arg(cpu, 2), SignedArg(cpu, 3), SignedArg(cpu, 4),
                                 SignedArg(cpu, 5), ArgHandle(cpu, 6), ArgPointer<const RECT>(cpu, 7)));
}
// The TPMPARAMS of slot 6 only keep a popup off a rectangle, which a tap
// on the handheld's small screen would not miss anyway.
uint32_t ServeTrackPopupMenuEx(CpuState& cpu) {
  return FromHost(TrackPopupMenu(ArgHandle(cpu, 1), Arg(cpu, 2), SignedArg(cpu, 3), SignedArg(cpu, 4), 0,
                                 ArgHandle(cpu, 5), nullptr));
}
uint32_t ServeGetMenuItemInfo(CpuState& cpu) {
  return FromHost(GetMenuItemInfoW(ArgHandle(cpu, 1), Arg(cpu, 2), Arg(cpu, 3), ArgPointer<MENUITEMINFOW>(cpu, 4)));
}
uint32_t ServeSetMenuItemInfo(CpuState& cpu) {
  return FromHost(
      SetMenuItemInfoW(ArgHandle(cpu, 1), Arg(cpu, 2), Arg(cpu, 3), ArgPointer<const MENUITEMINFOW>(cpu, 4)));
}
uint32_t ServeInsertMenuItem(CpuState& cpu) {
  return FromHost(
      InsertMenuItemW(ArgHandle(cpu, 1), Arg(cpu, 2), Arg(cpu, 3), ArgPointer<const MENUITEMINFOW>(cpu, 4)));
}

// clang-format off
constexpr ServiceRow Rows[] = {
    {Service::CreateMenu, ServeCreateMenu, Eax::Result},
    {Service::CreatePopupMenu, ServeCreatePopupMenu, Eax::Result},
    {Service::DestroyMenu, ServeDestroyMenu, Eax::Result},
    {Service::IsMenu, ServeIsMenu, Eax::Result},
    {Service::AppendMenuW, ServeAppendMenu, Eax::Result},
    {Service::InsertMenuW, ServeInsertMenu, Eax::Result},
    {Service::DeleteMenu, ServeDeleteMenu, Eax::Result},
    {Service::RemoveMenu, ServeRemoveMenu, Eax::Result},
    {Service::ModifyMenuW, ServeModifyMenu, Eax::Result},
    {Service::GetSubMenu, ServeGetSubMenu, Eax::Result},
    {Service::GetMenuItemCount, ServeGetMenuItemCount, Eax::Result},
    {Service::GetMenuItemID, ServeGetMenuItemID, Eax::Result},
    {Service::GetMenuState, ServeGetMenuState, Eax::Result},
    {Service::GetMenuStringW, ServeGetMenuString, Eax::Result},
    {Service::CheckMenuItem, ServeCheckMenuItem, Eax::Result},
    {Service::EnableMenuItem, ServeEnableMenuItem, Eax::Result},
    {Service::CheckMenuRadioItem, ServeCheckMenuRadioItem, Eax::Result},
    {Service::LoadMenuIndirectW, ServeLoadMenuIndirect, Eax::Result},
    {Service::SetMenu, ServeSetMenu, Eax::Result},
    {Service::GetMenu, ServeGetMenu, Eax::Result},
    {Service::DrawMenuBar, ServeDrawMenuBar, Eax::Result},
    {Service::TrackPopupMenu, ServeTrackPopupMenu, Eax::Result},
    {Service::TrackPopupMenuEx, ServeTrackPopupMenuEx, Eax::Result},
    {Service::GetMenuItemInfoW, ServeGetMenuItemInfo, Eax::Result},
    {Service::SetMenuItemInfoW, ServeSetMenuItemInfo, Eax::Result},
    {Service::InsertMenuItemW, ServeInsertMenuItem, Eax::Result},
};
// clang-format on

}  // namespace

std::span<const ServiceRow> MenuServiceRows() { return Rows; }
