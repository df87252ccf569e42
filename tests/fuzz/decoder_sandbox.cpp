#include "tests/fuzz/decoder_sandbox.h"

#include <sys/mman.h>

#include <cstdio>
#include <cstring>

namespace {

bool MapFixed(uint32_t base, uint32_t size) {
  void* want = reinterpret_cast<void*>(static_cast<uintptr_t>(base));
  // NORESERVE: most inputs touch a few pages of the scratch region.
  void* got = mmap(want, size, PROT_READ | PROT_WRITE,
                   MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_FIXED_NOREPLACE, -1, 0);
  if (got == want) return true;
  std::fprintf(stderr, "fuzz_decoder: cannot map 0x%08X bytes at 0x%08X\n", static_cast<unsigned>(size),
               static_cast<unsigned>(base));
  if (got != MAP_FAILED) munmap(got, size);
  return false;
}

constexpr uint32_t ReturnSlots = 64;

}  // namespace

bool MapSandbox() {
  return MapFixed(SandboxCodeBase, SandboxCodeSize) && MapFixed(SandboxScratchBase, SandboxScratchSize);
}

void ResetSandbox(const uint8_t* code, uint32_t size) {
  // Drops the pages the last input wrote; they read as zero again.
  madvise(reinterpret_cast<void*>(static_cast<uintptr_t>(SandboxScratchBase)), SandboxScratchSize, MADV_DONTNEED);
  uint8_t* codeArea = reinterpret_cast<uint8_t*>(static_cast<uintptr_t>(SandboxCodeBase));
  std::memcpy(codeArea, code, size);
  std::memset(codeArea + size, 0xF4, SandboxCodeSize - size);
  // RET, RETF and POP find addresses in the input, so returns stay in it.
  uint32_t* stack = reinterpret_cast<uint32_t*>(static_cast<uintptr_t>(SandboxRegisters));
  for (uint32_t i = 0; i < ReturnSlots; ++i) stack[i] = SandboxCodeBase + 4 * i;
}
