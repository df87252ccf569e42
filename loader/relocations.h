// Base relocations: moving an image that cannot have its preferred range.
#pragma once

#include <cstdint>

#include "loader/image_bounds.h"
#include "loader/load_error.h"

// Adds `delta` to every 32-bit address the relocation table at
// [rva, rva + size) names. Only the types a PE32 x86 image uses are taken
// (HIGHLOW, and ABSOLUTE padding); any other type, or a block or a target
// outside the image, fails with the reason in `error`. The image is then
// half-moved and must not be used.
bool ApplyRelocations(const ImageBounds& image, uint32_t rva, uint32_t size, uint32_t delta, LoadError& error);
