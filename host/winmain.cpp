// The host's entry: one guest program per process, named by the whole
// command line.
#include "bridge/service_dispatcher.h"
#include "cpu/service_trap.h"
#include "loader/pe_loader.h"
#include "loader/trace.h"
#include "run/guest_fault.h"
#include "run/run_guest.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPWSTR commandLine, int) {
  // Before the loader runs, so that a fault of ours is never taken for a
  // guest's, nor left without a report.
  InstallGuestFaultHandler();
  InstallServiceHandler(ServiceDispatcher);
  ReadTraceSetting();
  GuestModule mainModule;  // registry entry 0: nothing is registered before it
  HostInstance = instance;
  uint32_t exitCode = ExitNotStarted;
  // The command line is the path verbatim: no quotes stripped, no splitting.
  if (!LoadFromFile(mainModule, commandLine)) {
    MessageBoxW(nullptr, u"LoadFromFile failed", u"", MB_ICONERROR);
  } else {
    // As on Windows, WinMain's result is the process's exit code; a guest
    // that ends through ExitProcess never comes back here.
    exitCode = RunGuest(mainModule);
    ClearModule(mainModule);
  }
  UnregisterAndClearModule(mainModule);
  return static_cast<int>(exitCode);
}
