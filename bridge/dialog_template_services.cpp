// Dialogs from templates with guest dialog procedures, and the dialog
// manager's calls: the host makes and runs the dialog; BridgeDlgProc runs
// the guest's procedure for each message the dialog gets.
#include "bridge/user_rows.h"
#include "bridge/window_bridge.h"
#include "run/run_guest.h"

PendingDialog PendingGuestDialog{0, false, 0};

namespace {

// The procedure the next dialog takes, for the length of one creation: a
// dialog made inside it (from a procedure run during its creation) takes
// its own and gives the outer one back.
struct PendingScope {
  PendingDialog saved;
  PendingScope(uint32_t proc, bool ansi, uint32_t instance) : saved(PendingGuestDialog) {
    PendingGuestDialog = {proc, ansi, instance};
    ++MakingTemplateDialogs;
  }
  ~PendingScope() {
    PendingGuestDialog = saved;
    --MakingTemplateDialogs;
  }
};

DLGPROC HostProcFor(uint32_t guestProc) { return guestProc != 0 ? BridgeDlgProc : nullptr; }

uint32_t CreateDialogFromSlots(CpuState& cpu, bool ansi) {
  const uint32_t proc = Arg(cpu, 4);
  // Every window belongs to HostInstance; slot 1 is kept only for GWL_HINSTANCE.
  PendingScope pending(proc, ansi, Arg(cpu, 1));
  return FromHost(CreateDialogIndirectParamW(HostInstance, ArgPointer<const DLGTEMPLATE>(cpu, 2), ArgHandle(cpu, 3),
                                             HostProcFor(proc), SignedArg(cpu, 5)));
}

uint32_t DialogBoxFromSlots(CpuState& cpu, bool ansi) {
  const uint32_t proc = Arg(cpu, 4);
  PendingScope pending(proc, ansi, Arg(cpu, 1));
  return FromHost(DialogBoxIndirectParamW(HostInstance, ArgPointer<const DLGTEMPLATE>(cpu, 2), ArgHandle(cpu, 3),
                                          HostProcFor(proc), SignedArg(cpu, 5)));
}

uint32_t ServeCreateDialog(CpuState& cpu) { return CreateDialogFromSlots(cpu, false); }
uint32_t ServeCreateDialogNarrow(CpuState& cpu) { return CreateDialogFromSlots(cpu, true); }
uint32_t ServeDialogBox(CpuState& cpu) { return DialogBoxFromSlots(cpu, false); }
uint32_t ServeDialogBoxNarrow(CpuState& cpu) { return DialogBoxFromSlots(cpu, true); }

uint32_t ServeIsDialogMessage(CpuState& cpu) {
  return FromHost(IsDialogMessageW(ArgHandle(cpu, 1), ArgPointer<MSG>(cpu, 2)));
}
uint32_t ServeGetDlgItem(CpuState& cpu) { return FromHost(GetDlgItem(ArgHandle(cpu, 1), SignedArg(cpu, 2))); }
uint32_t ServeGetDlgCtrlID(CpuState& cpu) { return FromHost(GetDlgCtrlID(ArgHandle(cpu, 1))); }
uint32_t ServeCheckDlgButton(CpuState& cpu) {
  return FromHost(CheckDlgButton(ArgHandle(cpu, 1), SignedArg(cpu, 2), Arg(cpu, 3)));
}
uint32_t ServeIsDlgButtonChecked(CpuState& cpu) {
  return FromHost(IsDlgButtonChecked(ArgHandle(cpu, 1), SignedArg(cpu, 2)));
}
uint32_t ServeCheckRadioButton(CpuState& cpu) {
  return FromHost(CheckRadioButton(ArgHandle(cpu, 1), SignedArg(cpu, 2), SignedArg(cpu, 3), SignedArg(cpu, 4)));
}
uint32_t ServeSendDlgItemMessage(CpuState& cpu) {
  return FromHost(
      SendDlgItemMessageW(ArgHandle(cpu, 1), SignedArg(cpu, 2), Arg(cpu, 3), Arg(cpu, 4), SignedArg(cpu, 5)));
}
uint32_t ServeGetNextDlgTabItem(CpuState& cpu) {
  return FromHost(GetNextDlgTabItem(ArgHandle(cpu, 1), ArgHandle(cpu, 2), SignedArg(cpu, 3)));
}
uint32_t ServeGetNextDlgGroupItem(CpuState& cpu) {
  return FromHost(GetNextDlgGroupItem(ArgHandle(cpu, 1), ArgHandle(cpu, 2), SignedArg(cpu, 3)));
}
// The dialog manager's own handling, which a program's dialog class calls
// for what it leaves; the dialog procedure it runs first is BridgeDlgProc.
uint32_t ServeDefDlgProc(CpuState& cpu) {
  return FromHost(DefDlgProcW(ArgHandle(cpu, 1), Arg(cpu, 2), Arg(cpu, 3), SignedArg(cpu, 4)));
}
uint32_t ServeMapDialogRect(CpuState& cpu) {
  return FromHost(MapDialogRect(ArgHandle(cpu, 1), ArgPointer<RECT>(cpu, 2)));
}

// clang-format off
constexpr ServiceRow Rows[] = {
    {Service::GetDlgItem, ServeGetDlgItem, Eax::Result},
    {Service::GetDlgCtrlID, ServeGetDlgCtrlID, Eax::Result},
    {Service::CheckDlgButton, ServeCheckDlgButton, Eax::Result},
    {Service::IsDlgButtonChecked, ServeIsDlgButtonChecked, Eax::Result},
    {Service::CheckRadioButton, ServeCheckRadioButton, Eax::Result},
    {Service::SendDlgItemMessageW, ServeSendDlgItemMessage, Eax::Result},
    {Service::IsDialogMessageW, ServeIsDialogMessage, Eax::Result},
    {Service::CreateDialogIndirectParamW, ServeCreateDialog, Eax::Result},
    {Service::CreateDialogIndirectParamA, ServeCreateDialogNarrow, Eax::Result},
    {Service::DialogBoxIndirectParamW, ServeDialogBox, Eax::Result},
    {Service::DialogBoxIndirectParamA, ServeDialogBoxNarrow, Eax::Result},
    {Service::GetNextDlgTabItem, ServeGetNextDlgTabItem, Eax::Result},
    {Service::GetNextDlgGroupItem, ServeGetNextDlgGroupItem, Eax::Result},
    {Service::MapDialogRect, ServeMapDialogRect, Eax::Result},
    {Service::DefDlgProcW, ServeDefDlgProc, Eax::Result},
};
// clang-format on

}  // namespace

INT_PTR WINAPI BridgeDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  uint32_t proc = GuestAddress(GetPropW(dialog, GuestDialogProcProperty));
  // A new dialog's procedure first hears WM_SETFONT or WM_INITDIALOG.
  const bool first = message == WM_SETFONT || message == WM_INITDIALOG;
  if (proc == 0 && first && PendingGuestDialog.proc != 0) {
    proc = PendingGuestDialog.proc;
    SetPropW(dialog, GuestDialogProcProperty, GuestPointer(proc));
    if (PendingGuestDialog.ansi) SetPropW(dialog, AnsiProcProperty, GuestPointer(1));
    if (PendingGuestDialog.instance != 0)
      SetPropW(dialog, GuestInstanceProperty, GuestPointer(PendingGuestDialog.instance));
    PendingGuestDialog = {0, false, 0};
  }
  if (proc == 0) return FALSE;
  bool ran = false;
  const bool ansi = GetPropW(dialog, AnsiProcProperty) != nullptr;
  const uint32_t result = RunProcedureForMessage(proc, ansi, dialog, message, wParam, lParam, ran);
  return ran ? static_cast<INT_PTR>(result) : FALSE;
}

std::span<const ServiceRow> DialogTemplateServiceRows() { return Rows; }
