#include "loader/module_start.h"

#include <algorithm>
#include <vector>

#include "loader/debug_trace.h"
#include "loader/thread_local_storage.h"

namespace {

const GuestThreadHooks* Hooks = nullptr;
uint32_t LoadStamp = 0;
uint32_t StartStamp = 0;
bool Ending = false;

// lpReserved of DLL_PROCESS_ATTACH for the DLLs a program imports, and of
// DLL_PROCESS_DETACH at process end: any non-null value.
constexpr uint32_t ReservedNonNull = 1;

// The registered modules loaded after `after` and still in `state`, in the
// order their loads finished: dependencies before the modules that import
// them.
std::vector<GuestModule*> ModulesLoadedAfter(uint32_t after, ModuleStart state) {
  std::vector<GuestModule*> modules;
  for (uint32_t i = 0, n = ModuleCount(); i < n; ++i) {
    GuestModule* module = ModuleAt(i);
    if (module->imageBase != 0 && module->loadOrder > after && module->start == state) modules.push_back(module);
  }
  std::sort(modules.begin(), modules.end(),
            [](const GuestModule* a, const GuestModule* b) { return a->loadOrder < b->loadOrder; });
  return modules;
}

// The TLS callbacks and then the DllMain, each as
// proc(module handle, reason, reserved); the DllMain's result, TRUE when the
// module has none or the guest cannot be run.
uint32_t Notify(GuestModule& module, uint32_t reason, uint32_t reserved) {
  const uint32_t handle = ModuleHandle(&module);
  uint32_t result = 1;
  for (uint32_t callback : TlsCallbacks(module)) Hooks->callProcedure(callback, handle, reason, reserved, result);
  result = 1;
  if (module.dllEntry != 0 && !Hooks->callProcedure(module.dllEntry, handle, reason, reserved, result)) result = 1;
  return result;
}

// Still a record of the registry: a DllMain run before may have freed it.
bool IsRegistered(const GuestModule* module) {
  for (uint32_t i = 0, n = ModuleCount(); i < n; ++i)
    if (ModuleAt(i) == module) return true;
  return false;
}

}  // namespace

void InstallGuestThreadHooks(const GuestThreadHooks* hooks) {
  Hooks = hooks;
  Ending = false;
}

void MarkModuleLoaded(GuestModule& module) { module.loadOrder = ++LoadStamp; }

uint32_t LoadsSoFar() { return LoadStamp; }

bool StartLoadedModules(uint32_t after, bool processStart) {
  if (Hooks == nullptr) return true;
  const std::vector<GuestModule*> batch = ModulesLoadedAfter(after, ModuleStart::Loaded);
  // Every module's TLS data first, in registry order (the executable's index
  // is 0), so that a DllMain calling into another module of the batch finds
  // that module's thread data in place.
  for (uint32_t i = 0, n = ModuleCount(); i < n; ++i) {
    GuestModule* module = ModuleAt(i);
    if (std::find(batch.begin(), batch.end(), module) == batch.end() || module->tlsData != 0) continue;
    // Its code would read another module's data, or none, through its index.
    if (!StartModuleTls(*module, *Hooks)) {
      DebugTrace(u"%s - no TLS slot or memory for its thread data\n", module->name);
      return false;
    }
  }
  const uint32_t reserved = processStart ? ReservedNonNull : 0;
  for (GuestModule* module : batch) {
    // A DllMain before it may have started it (loading a DLL of its own), or
    // freed it.
    if (!IsRegistered(module) || module->start != ModuleStart::Loaded) continue;
    module->start = ModuleStart::Starting;
    const uint32_t result = Notify(*module, DllProcessAttach, reserved);
    // Its DllMain may have freed it (FreeLibrary of its own handle).
    if (!IsRegistered(module)) continue;
    if (result == 0) {
      DebugTrace(u"%s - DllMain returned FALSE\n", module->name);
      // As on Windows: the refusing DLL hears of its end at once.
      if (module->dllEntry != 0) {
        uint32_t ignored = 0;
        Hooks->callProcedure(module->dllEntry, ModuleHandle(module), DllProcessDetach, 0, ignored);
      }
      module->start = ModuleStart::Loaded;
      return false;
    }
    module->start = ModuleStart::Started;
    module->startOrder = ++StartStamp;
  }
  return true;
}

void DropUnstartedModules(uint32_t after) {
  for (GuestModule* module : ModulesLoadedAfter(after, ModuleStart::Loaded)) {
    if (Hooks != nullptr) EndModuleTls(*module, *Hooks);
    if (module->heapRecord) {
      delete module;  // unregisters and clears it
    } else {
      UnregisterAndClearModule(*module);
    }
  }
}

void EndModule(GuestModule& module) {
  if (Hooks == nullptr || module.start != ModuleStart::Started) return;
  module.start = ModuleStart::Ended;
  Notify(module, DllProcessDetach, 0);
  EndModuleTls(module, *Hooks);
}

void EndAllModules() {
  if (Hooks == nullptr || Ending) return;
  Ending = true;
  std::vector<GuestModule*> started;
  for (uint32_t i = 0, n = ModuleCount(); i < n; ++i)
    if (ModuleAt(i)->start == ModuleStart::Started) started.push_back(ModuleAt(i));
  std::sort(started.begin(), started.end(),
            [](const GuestModule* a, const GuestModule* b) { return a->startOrder > b->startOrder; });
  // Thread data stays: a module ending later may still call into one that
  // ended before it.
  for (GuestModule* module : started) {
    if (!IsRegistered(module) || module->start != ModuleStart::Started) continue;
    module->start = ModuleStart::Ended;
    Notify(*module, DllProcessDetach, ReservedNonNull);
  }
}
