// The host's entry: one guest program per process, named by the whole
// command line.
#include "bridge/service_dispatcher.h"
#include "cpu/service_trap.h"
#include "loader/pe_loader.h"
#include "run/guest_fault.h"
#include "run/run_guest.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPWSTR commandLine, int) {
  // Before the loader runs, so that a fault of ours is never taken for a
  // guest's, nor left without a report.
  InstallGuestFaultHandler();
  InstallServiceHandler(ServiceDispatcher);
  GuestModule mainModule;  // registry entry 0: nothing is registered before it
  HostInstance = instance;
  // The command line is the path verbatim: no quotes stripped, no splitting.
  if (!LoadFromFile(mainModule, commandLine)) {
    MessageBoxW(nullptr, u"LoadFromFile failed", u"", MB_ICONERROR);
  } else {
    RunGuest(mainModule);
    ClearModule(mainModule);
  }
  UnregisterAndClearModule(mainModule);
  // The guest's own result is not the process's: a guest that wants an exit
  // code ends the process through the exit service.
  return 0;
}
