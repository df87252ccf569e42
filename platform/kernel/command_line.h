// The platform's start-up: from the host's argv to the CE command line.
#pragma once

#include <cstdint>
#include <string>

// The instance handle the start-up code passes to WinMain. Only a token for
// the host's own window classes: fixed, non-zero, and never dereferenced.
constexpr uintptr_t StartupInstance = 0x00010000;

// The arguments after argv[0] joined by single blanks, verbatim (quotes
// kept, nothing trimmed), as UTF-16 with every '/' turned into '\'.
std::u16string BuildCeCommandLine(int argc, const char* const* argv);
