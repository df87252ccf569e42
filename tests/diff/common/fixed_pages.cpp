#include "tests/diff/common/fixed_pages.h"

#include <sys/mman.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "memory/guest_memory.h"

std::string MapFixedPage(uint32_t base, uint32_t size, int protection) {
  void* want = GuestPointer(base);
  void* got = mmap(want, size, protection, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE, -1, 0);
  if (got == want) return {};
  // Kernels before 4.17 ignore the flag and may place the mapping elsewhere.
  if (got != MAP_FAILED) munmap(got, size);
  char message[128];
  std::snprintf(message, sizeof message, "cannot map %u bytes at 0x%08X: %s", size, base,
                got == MAP_FAILED ? std::strerror(errno) : "placed elsewhere");
  return message;
}
