// Standard error, where a headless platform shows what a device would.
#pragma once

#include <string_view>

// Writes `text` with one write() call (more only if the kernel takes part of
// it), so lines of separate calls never interleave.
void WriteToStandardError(std::string_view text);
