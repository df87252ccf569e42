// Binding a mapped image's imports by name (and by ordinal) to the exports
// of the DLLs it names, loading them through the module registry.
#pragma once

#include <cstdint>

#include "loader/guest_module.h"
#include "loader/image_bounds.h"
#include "loader/load_error.h"

// True when every descriptor, DLL name, lookup entry, address-table slot and
// imported name of the import table at `importRva` lies inside the image,
// each name NUL-terminated inside it. An image failing this is not loaded;
// `error` then says what lies outside.
bool ImportsInsideImage(const ImageBounds& image, uint32_t importRva, LoadError& error);

// Loads each named DLL, writes the "load dll" and "can't find proc" lines
// and fills the address tables, what stays unresolved with a thunk that
// ends the program naming it (loader/unbound_imports.h). Only for a table
// that ImportsInsideImage accepted.
void BindImports(GuestModule& module, const ImageBounds& image, uint32_t importRva);
