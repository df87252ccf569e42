// Guest module handles are image bases. A handle comes from the guest and
// may be anything, so it is looked up in the registry before it is used.
#pragma once

#include <cstdint>

#include "loader/guest_module.h"

// The registered record at `handle`, or null (null for 0 too).
GuestModule* RegisteredModule(uint32_t handle);

// As RegisteredModule, but 0 stands for the main module (registry entry 0).
GuestModule* ModuleOrMain(uint32_t handle);
