// The checksum a native build of a checksum program prints.
#pragma once

#include <cstdint>
#include <string>

namespace test_support {

// Runs the program and reads the eight hex digits it prints; false when it
// cannot be run, prints no checksum or does not exit cleanly.
bool NativeChecksum(const std::string& program, uint32_t& checksum);

}  // namespace test_support
