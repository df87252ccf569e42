#include "cpu/cpu_state.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "cpu/guest_stop.h"
#include "cpu/step.h"
#include "platform/winapi.h"

uint32_t RepChunk = 0;

// EFLAGS bits that POPF and IRET can change, and the bits they always set
// (bit 1 is reserved as one; ID stays set so that guests see CPUID).
constexpr uint32_t LoadableFlags = 0x00047FD5;
constexpr uint32_t AlwaysSetFlags = 0x00200002;
constexpr uint32_t FsBlockSize = 256;

static void* AllocateBlock(uint32_t size) {
  return VirtualAlloc(nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
}

static void ReleaseBlock(void*& block) {
  if (block != nullptr) {
    VirtualFree(block, 0, MEM_RELEASE);
    block = nullptr;
  }
}

// Every stack region the process holds. A released one is kept, cleared and
// with its guard in place, for the next context of the same size: the nested
// run of a window message then costs no change of mappings or protections.
struct StackRegion {
  void* block;  // the committed part, above the guard
  uint32_t committed;
  bool kept;
};
static std::vector<StackRegion> StackRegions;
constexpr size_t MostKeptStacks = 8;

static void* TakeKeptStack(uint32_t committed) {
  for (StackRegion& region : StackRegions) {
    if (region.kept && region.committed == committed) {
      region.kept = false;
      return region.block;
    }
  }
  return nullptr;
}

// The stack block with its guard page below it: one region, reserved
// inaccessible, whose part above the guard is committed; a kept one of the
// same size when there is one. Null when either step fails, or when the size
// leaves no room for the guard.
static void* AllocateGuardedStack(uint32_t size) {
  constexpr uint32_t pageMask = StackGuardSize - 1;
  if (size == 0 || size > UINT32_MAX - StackGuardSize - pageMask) return nullptr;
  const uint32_t committed = (size + pageMask) & ~pageMask;
  if (void* kept = TakeKeptStack(committed)) return kept;
  auto* region = static_cast<uint8_t*>(VirtualAlloc(nullptr, StackGuardSize + committed, MEM_RESERVE, PAGE_NOACCESS));
  if (region == nullptr) return nullptr;
  if (VirtualAlloc(region + StackGuardSize, committed, MEM_COMMIT, PAGE_READWRITE) == nullptr) {
    VirtualFree(region, 0, MEM_RELEASE);
    return nullptr;
  }
  StackRegions.push_back({region + StackGuardSize, committed, false});
  return region + StackGuardSize;
}

static void ReleaseGuardedStack(void*& block) {
  if (block == nullptr) return;
  const size_t kept = static_cast<size_t>(
      std::count_if(StackRegions.begin(), StackRegions.end(), [](const StackRegion& r) { return r.kept; }));
  for (auto region = StackRegions.begin(); region != StackRegions.end(); ++region) {
    if (region->block != block || region->kept) continue;
    if (kept < MostKeptStacks) {
      std::memset(block, 0, region->committed);  // handed out zero-filled, as a new one is
      region->kept = true;
    } else {
      VirtualFree(static_cast<uint8_t*>(block) - StackGuardSize, 0, MEM_RELEASE);
      StackRegions.erase(region);
    }
    break;
  }
  block = nullptr;
}

static void SetDirectionStep(CpuState& cpu) { cpu.DirectionStep = (cpu.Eflags & FlagDF) ? -1 : 1; }

void InitCpu(CpuState& cpu) {
  for (uint32_t& reg : cpu.Gpr) reg = 0;
  // The context owns its FS block, so a block from an earlier start is
  // released rather than leaked; the guest always gets a fresh zeroed one.
  ReleaseBlock(cpu.FsBlock);
  cpu.FsBlock = AllocateBlock(FsBlockSize);
  cpu.Eflags = 0x00200202;
  cpu.DirectionStep = 1;
  cpu.Cr0 = 0xFFFFFFFF;
  cpu.StackMask = 0xFFFFFFFF;
  RepChunk = 0;
  cpu.Step = StepInstruction;
  cpu.Eip = 0;
}

bool AllocateStack(CpuState& cpu, uint32_t size) {
  ReleaseGuardedStack(cpu.StackBlock);
  cpu.StackBlock = AllocateGuardedStack(size);
  if (cpu.StackBlock == nullptr) return false;
  cpu.Gpr[ESP] = GuestAddress(cpu.StackBlock) + size;
  return true;
}

void ReleaseCpuMemory(CpuState& cpu) {
  ReleaseGuardedStack(cpu.StackBlock);
  ReleaseBlock(cpu.FsBlock);
}

void LoadFlags(CpuState& cpu, uint32_t value) {
  cpu.Eflags = (cpu.Eflags & ~LoadableFlags) | (value & LoadableFlags) | AlwaysSetFlags;
  SetDirectionStep(cpu);
}

void LoadFlagsMasked(CpuState& cpu, uint32_t value, uint32_t mask) {
  cpu.Eflags = (value & mask) | (cpu.Eflags & ~mask) | AlwaysSetFlags;
  SetDirectionStep(cpu);
}

void RecordException(CpuState& cpu, uint32_t vector, uint32_t code) {
  cpu.ExceptionVector = vector;
  cpu.ExceptionCode = code;
}

// Segments are flat and selectors are not kept.
uint32_t LoadSegment(CpuState&, uint32_t, uint32_t) { return 0; }

// Only CR0 has a field; the other numbers read back as themselves, which is
// a defined value for MOV r32, CRn.
uint32_t ReadControlRegister(CpuState& cpu, uint32_t number) { return number == 0 ? cpu.Cr0 : number; }

uint32_t WriteControlRegister(CpuState&, uint32_t, uint32_t) { return 0; }

uint32_t ReadMachineStatus(CpuState& cpu) { return cpu.Cr0; }

uint32_t ReadLdtSelector(CpuState&) { return 0; }

// A family 4 (486) processor, model 0, stepping 2, without feature bits.
void Cpuid(CpuState& cpu) {
  switch (cpu.Gpr[EAX]) {
    case 0:
      cpu.Gpr[EAX] = 0;
      cpu.Gpr[EBX] = 1;
      cpu.Gpr[ECX] = 1;
      cpu.Gpr[EDX] = 1;
      break;
    case 1:
      cpu.Gpr[EAX] = 0x00000402;
      cpu.Gpr[EBX] = 0;
      cpu.Gpr[ECX] = 0;
      cpu.Gpr[EDX] = 0;
      break;
    default: break;
  }
}
