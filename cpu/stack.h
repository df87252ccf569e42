// Guest stack pushes and pops under the context's stack mask.
#pragma once

#include "cpu/cpu_state.h"
#include "memory/guest_memory.h"

[[gnu::always_inline]] inline uint32_t MoveStackPointer(const CpuState& cpu, uint32_t delta) {
  uint32_t esp = cpu.Gpr[ESP];
  return ((esp + delta) & cpu.StackMask) | (esp & ~cpu.StackMask);
}
[[gnu::always_inline]] inline uint32_t StackAddress(const CpuState& cpu) { return SegmentBase(cpu, SegSS) + (cpu.Gpr[ESP] & cpu.StackMask); }

// ESP moves only once the store is done: a push that faults (a stack
// overflow) leaves ESP as it was, as the processor does, for the handler.
[[gnu::always_inline]] inline void Push16(CpuState& cpu, uint32_t value) {
  const uint32_t esp = MoveStackPointer(cpu, static_cast<uint32_t>(-2));
  MemWrite16(SegmentBase(cpu, SegSS) + (esp & cpu.StackMask), value);
  cpu.Gpr[ESP] = esp;
}
[[gnu::always_inline]] inline void Push32(CpuState& cpu, uint32_t value) {
  const uint32_t esp = MoveStackPointer(cpu, static_cast<uint32_t>(-4));
  MemWrite32(SegmentBase(cpu, SegSS) + (esp & cpu.StackMask), value);
  cpu.Gpr[ESP] = esp;
}
[[gnu::always_inline]] inline uint32_t Pop16(CpuState& cpu) {
  uint32_t value = MemRead16(StackAddress(cpu));
  cpu.Gpr[ESP] = MoveStackPointer(cpu, 2);
  return value;
}
[[gnu::always_inline]] inline uint32_t Pop32(CpuState& cpu) {
  uint32_t value = MemRead32(StackAddress(cpu));
  cpu.Gpr[ESP] = MoveStackPointer(cpu, 4);
  return value;
}
