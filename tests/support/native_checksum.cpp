#include "native_checksum.h"

#include <cstdio>

#include "host_launcher.h"

namespace test_support {

bool NativeChecksum(const std::string& program, uint32_t& checksum) {
  FILE* pipe = popen(HostCommand(program).c_str(), "r");
  if (pipe == nullptr) return false;
  unsigned value = 0;
  const bool read = std::fscanf(pipe, "%8x", &value) == 1;
  const bool exited = pclose(pipe) == 0;
  checksum = value;
  return read && exited;
}

}  // namespace test_support
