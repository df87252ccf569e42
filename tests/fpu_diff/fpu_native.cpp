#include <sys/mman.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "tests/fpu_diff/fpu_runners.h"

namespace {

void* At(uint32_t address) { return reinterpret_cast<void*>(static_cast<uintptr_t>(address)); }

std::string MapPage(uint32_t base, uint32_t size, int protection) {
  void* want = At(base);
  void* got = mmap(want, size, protection, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE, -1, 0);
  if (got == want) return {};
  // Kernels before 4.17 ignore the flag and may place the mapping elsewhere.
  if (got != MAP_FAILED) munmap(got, size);
  char message[128];
  std::snprintf(message, sizeof message, "cannot map %u bytes at 0x%08X: %s", size, base,
                got == MAP_FAILED ? std::strerror(errno) : "placed elsewhere");
  return message;
}

void Put32(uint8_t* at, uint32_t value) { std::memcpy(at, &value, 4); }

// FNSAVE gives the sequence a clean unit and keeps the host's registers,
// control word and all; FRSTOR puts them back before C++ runs on.
void WriteTrampoline() {
  uint8_t* code = static_cast<uint8_t*>(At(FpuCodeBase));
  code[0] = 0xDD;  // FNSAVE [save area]
  code[1] = 0x35;
  Put32(code + 2, FpuHostSaveArea);
  code[6] = 0xE8;  // CALL the sequence
  Put32(code + 7, FpuSequenceBase - (FpuCodeBase + 11));
  code[11] = 0xDD;  // FRSTOR [save area]
  code[12] = 0x25;
  Put32(code + 13, FpuHostSaveArea);
  code[17] = 0xC3;  // RET
}

}  // namespace

std::string MapFpuAreas() {
  static std::string failure = [] {
    std::string error = MapPage(FpuCodeBase, FpuCodeSize, PROT_READ | PROT_WRITE | PROT_EXEC);
    if (error.empty()) error = MapPage(FpuDataBase, FpuDataSize, PROT_READ | PROT_WRITE);
    if (error.empty()) WriteTrampoline();
    return error;
  }();
  return failure;
}

FpuRunResult RunFpuNative() {
  // The sequence saves EAX only (FNSTSW AX), which the calling convention
  // lets a callee change.
  auto trampoline = reinterpret_cast<void (*)()>(static_cast<uintptr_t>(FpuCodeBase));
  trampoline();
  FpuRunResult result;
  result.completed = true;
  std::memcpy(result.data, At(FpuDataBase), FpuCompareSize);
  return result;
}
