#include <cstring>

#include "memory/guest_memory.h"
#include "tests/diff/common/native_guard.h"
#include "tests/diff/fpu/fpu_runners.h"

namespace {

void Put32(uint8_t* at, uint32_t value) { std::memcpy(at, &value, 4); }

// FNSAVE gives the sequence a clean unit and keeps the host's registers,
// control word and all; FRSTOR puts them back before C++ runs on.
void WriteTrampoline() {
  uint8_t* code = static_cast<uint8_t*>(GuestPointer(FpuCodeBase));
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

// The sequence saves EAX only (FNSTSW AX), which the calling convention
// lets a callee change.
void EnterTrampoline() { reinterpret_cast<void (*)()>(static_cast<uintptr_t>(FpuCodeBase))(); }

}  // namespace

FpuRunResult RunFpuNative(uint32_t end) {
  [[maybe_unused]] static const bool written = [] {
    if (!MapFpuAreas().empty()) return false;
    WriteTrampoline();
    return true;
  }();
  FpuRunResult result;
  FaultInfo fault;
  static_cast<RunEnd&>(result) = RunNativeGuarded(EnterTrampoline, end, fault);
  // A sequence that faulted never reached the trampoline's FRSTOR.
  if (result.outcome != Outcome::Completed) __asm__ volatile("frstor (%0)" : : "r"(FpuHostSaveArea) : "memory");
  std::memcpy(result.data, GuestPointer(FpuDataBase), FpuCompareSize);
  return result;
}
