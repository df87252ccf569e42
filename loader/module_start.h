// Starting and ending guest modules as Windows does: once a whole tree of
// images is mapped and bound, each module's TLS data is set up, then, from
// the dependencies up, its TLS callbacks and its DllMain run with
// DLL_PROCESS_ATTACH. A module ends with DLL_PROCESS_DETACH when its last
// reference is freed, or at process end in the reverse order of the starts.
//
// Running guest code and the thread's TLS array belong to the run layer,
// which hands the loader its ways in through GuestThreadHooks. Without them
// (before the run driver has a thread, or in a process that never runs the
// guest) loaded modules wait, not started, for the next StartLoadedModules.
#pragma once

#include <cstdint>

#include "loader/guest_module.h"

constexpr uint32_t DllProcessDetach = 0;
constexpr uint32_t DllProcessAttach = 1;

// Exit status of a program that never ran: its image could not be loaded,
// its stack and thread block could not be had, or one of its DLLs refused
// to start (its DllMain returned FALSE), as Windows ends such a process
// before its entry. Below the statuses of the reports that stop a running
// program (250 and up).
constexpr uint32_t ExitNotStarted = 249;

struct GuestThreadHooks {
  // Runs proc(handle, reason, reserved), a standard-call procedure, on the
  // guest's thread; EAX into `result`. False when it cannot run.
  bool (*callProcedure)(uint32_t proc, uint32_t handle, uint32_t reason, uint32_t reserved, uint32_t& result);
  // Takes a free slot of the thread's TLS array for a module and points it
  // at `data`; false when none is free.
  bool (*takeTlsSlot)(uint32_t data, uint32_t& index);
  void (*releaseTlsSlot)(uint32_t index);
};

// Null takes them away again. Installing them lets a later end run again.
void InstallGuestThreadHooks(const GuestThreadHooks* hooks);

// Stamps a module whose load has just finished (dependencies finish first);
// LoadsSoFar is the last stamp given.
void MarkModuleLoaded(GuestModule& module);
uint32_t LoadsSoFar();

// Starts the modules loaded after stamp `after` that are not started yet.
// `processStart`: the program is starting (DllMain's lpReserved is then
// non-null, as for the DLLs a program imports). A DllMain returning FALSE
// gets DLL_PROCESS_DETACH at once, a line "NAME - DllMain returned FALSE",
// and the function returns false, as it does (with its own line) when a
// module's thread data cannot be had: the modules of the batch not started
// then are the caller's to drop (DropUnstartedModules). True with nothing
// done when no hooks are installed.
bool StartLoadedModules(uint32_t after, bool processStart);

// Unregisters and deletes the modules loaded after `after` that did not
// start, releasing their TLS slots: what a failed load leaves behind.
void DropUnstartedModules(uint32_t after);

// DLL_PROCESS_DETACH for one started module (callbacks, then DllMain with
// lpReserved null, as after FreeLibrary) and its TLS slot released.
void EndModule(GuestModule& module);

// DLL_PROCESS_DETACH for every started module, last started first, with
// lpReserved non-null: the process is ending. Runs once; a call from inside
// it (a DllMain calling ExitProcess) does nothing.
void EndAllModules();
