#pragma once

#include "loader/guest_module.h"

// Maps the PE32 image at `path` at its preferred base and binds its imports
// (loading the DLLs it names). False when the image cannot be mapped.
bool LoadFromFile(GuestModule& module, LPCWSTR path);
