// A module's TLS directory: the template of its thread-local data, the slot
// of the image that receives the TLS index, and the callbacks.
#pragma once

#include <cstdint>
#include <vector>

#include "loader/guest_module.h"
#include "loader/image_bounds.h"
#include "loader/load_error.h"
#include "loader/module_start.h"

// True when the directory at `rva`, its template, its index slot and the
// start of its callback array lie inside the (relocated) image, and the
// template with its zero fill is of a size a thread can hold.
bool TlsDirectoryFits(const ImageBounds& image, uint32_t rva, LoadError& error);

// The callbacks, in order, up to the first null entry (or the image's end).
std::vector<uint32_t> TlsCallbacks(const GuestModule& module);

// The one thread's copy of the template (raw data, then zeros), put in a TLS
// slot whose index goes to the image's index slot. False when the thread has
// no slot or no memory for it.
bool StartModuleTls(GuestModule& module, const GuestThreadHooks& hooks);

// Frees the module's slot and its data.
void EndModuleTls(GuestModule& module, const GuestThreadHooks& hooks);
