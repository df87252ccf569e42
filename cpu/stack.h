// Guest stack pushes and pops under the context's stack mask.
#pragma once

#include "cpu/cpu_state.h"
#include "memory/guest_memory.h"

inline uint32_t MoveStackPointer(const CpuState& cpu, uint32_t delta) {
  uint32_t esp = cpu.Gpr[ESP];
  return ((esp + delta) & cpu.StackMask) | (esp & ~cpu.StackMask);
}
inline uint32_t StackAddress(const CpuState& cpu) { return SegmentBase(cpu, SegSS) + (cpu.Gpr[ESP] & cpu.StackMask); }

inline void Push16(CpuState& cpu, uint32_t value) {
  cpu.Gpr[ESP] = MoveStackPointer(cpu, static_cast<uint32_t>(-2));
  MemWrite16(StackAddress(cpu), value);
}
inline void Push32(CpuState& cpu, uint32_t value) {
  cpu.Gpr[ESP] = MoveStackPointer(cpu, static_cast<uint32_t>(-4));
  MemWrite32(StackAddress(cpu), value);
}
inline uint32_t Pop16(CpuState& cpu) {
  uint32_t value = MemRead16(StackAddress(cpu));
  cpu.Gpr[ESP] = MoveStackPointer(cpu, 2);
  return value;
}
inline uint32_t Pop32(CpuState& cpu) {
  uint32_t value = MemRead32(StackAddress(cpu));
  cpu.Gpr[ESP] = MoveStackPointer(cpu, 4);
  return value;
}
