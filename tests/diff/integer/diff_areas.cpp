#include "tests/diff/integer/diff_areas.h"

#include <sys/mman.h>

#include <cstring>

#include "tests/diff/common/fixed_pages.h"

std::string MapDiffAreas() {
  static std::string failure = [] {
    std::string error = MapFixedPage(DIFF_CODE_BASE, DIFF_CODE_SIZE, PROT_READ | PROT_WRITE | PROT_EXEC);
    if (error.empty()) error = MapFixedPage(DIFF_CONTROL_BASE, 0x1000, PROT_READ | PROT_WRITE);
    if (error.empty()) error = MapFixedPage(DIFF_SCRATCH_BASE, DIFF_SCRATCH_SIZE, PROT_READ | PROT_WRITE);
    return error;
  }();
  return failure;
}

uint32_t WriteCode(const uint8_t* bytes, size_t size) {
  // FF 25 abs32: JMP through the capture address of the control page, which
  // needs no register and changes no flag.
  constexpr size_t JumpSize = 6;
  uint8_t* code = reinterpret_cast<uint8_t*>(DIFF_CODE_BASE);
  std::memset(code, 0xCC, DIFF_CODE_SIZE);
  if (size > DIFF_CODE_SIZE - JumpSize) size = DIFF_CODE_SIZE - JumpSize;
  if (size != 0) std::memcpy(code, bytes, size);
  uint32_t captureSlot = DIFF_CAPTURE_ADDRESS;
  code[size] = 0xFF;
  code[size + 1] = 0x25;
  std::memcpy(code + size + 2, &captureSlot, 4);
  return DIFF_CODE_BASE + static_cast<uint32_t>(size);
}

void FillScratch(uint32_t seed) {
  // A small LCG: cheap, and the same bytes for both runs of a state.
  uint32_t x = seed * 2654435761u + 0x9E3779B9u;
  uint8_t* scratch = reinterpret_cast<uint8_t*>(DIFF_SCRATCH_BASE);
  for (uint32_t i = 0; i < DIFF_SCRATCH_SIZE; ++i) {
    x = x * 1664525u + 1013904223u;
    scratch[i] = static_cast<uint8_t>(x >> 24);
  }
}

void LoadScratch(const uint8_t* image) {
  std::memcpy(reinterpret_cast<void*>(DIFF_SCRATCH_BASE), image, DIFF_SCRATCH_SIZE);
}
