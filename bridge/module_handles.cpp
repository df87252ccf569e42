#include "bridge/module_handles.h"

GuestModule* RegisteredModule(uint32_t handle) {
  if (handle == 0) return nullptr;
  for (uint32_t i = 0, n = ModuleCount(); i < n; ++i) {
    GuestModule* module = ModuleAt(i);
    if (ModuleHandle(module) == handle) return module;
  }
  return nullptr;
}

GuestModule* ModuleOrMain(uint32_t handle) { return handle == 0 ? ModuleAt(0) : RegisteredModule(handle); }
