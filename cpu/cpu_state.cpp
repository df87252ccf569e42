#include "cpu/cpu_state.h"

#include "cpu/guest_stop.h"
#include "cpu/step.h"
#include "platform/winapi.h"

uint32_t RepChunk = 0;

// EFLAGS bits that POPF and IRET can change, and the bit they always set
// (bit 1 is reserved as one). ID is among them: a program finds CPUID by
// toggling it, and the guest starts with it set.
constexpr uint32_t LoadableFlags = 0x00247FD5;
constexpr uint32_t AlwaysSetFlags = 0x00000002;
constexpr uint32_t FsBlockSize = 256;

static void* AllocateBlock(uint32_t size) {
  return VirtualAlloc(nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
}

// The stack block with its guard page below it: one region, reserved
// inaccessible, whose part above the guard is committed. Null when either
// step fails, or when the size leaves no room for the guard.
static void* AllocateGuardedStack(uint32_t size) {
  constexpr uint32_t pageMask = StackGuardSize - 1;
  if (size == 0 || size > UINT32_MAX - StackGuardSize - pageMask) return nullptr;
  const uint32_t committed = (size + pageMask) & ~pageMask;
  auto* region = static_cast<uint8_t*>(VirtualAlloc(nullptr, StackGuardSize + committed, MEM_RESERVE, PAGE_NOACCESS));
  if (region == nullptr) return nullptr;
  if (VirtualAlloc(region + StackGuardSize, committed, MEM_COMMIT, PAGE_READWRITE) == nullptr) {
    VirtualFree(region, 0, MEM_RELEASE);
    return nullptr;
  }
  return region + StackGuardSize;
}

static void ReleaseStack(CpuState& cpu) {
  if (cpu.StackBlock != nullptr && cpu.OwnsStack)
    VirtualFree(static_cast<uint8_t*>(cpu.StackBlock) - StackGuardSize, 0, MEM_RELEASE);
  cpu.StackBlock = nullptr;
  cpu.StackSize = 0;
  cpu.OwnsStack = false;
}

static void ReleaseFsBlock(CpuState& cpu) {
  if (cpu.FsBlock != nullptr && cpu.OwnsFsBlock) VirtualFree(cpu.FsBlock, 0, MEM_RELEASE);
  cpu.FsBlock = nullptr;
  cpu.OwnsFsBlock = false;
}

static void SetDirectionStep(CpuState& cpu) { cpu.DirectionStep = (cpu.Eflags & FlagDF) ? -1 : 1; }

void ResetCpu(CpuState& cpu) {
  for (uint32_t& reg : cpu.Gpr) reg = 0;
  cpu.Eflags = 0x00200202;
  cpu.DirectionStep = 1;
  cpu.Cr0 = 0xFFFFFFFF;
  cpu.StackMask = 0xFFFFFFFF;
  RepChunk = 0;
  cpu.Step = StepInstruction;
  cpu.Eip = 0;
}

void InitCpu(CpuState& cpu) {
  ResetCpu(cpu);
  // A block from an earlier start is released rather than leaked; the guest
  // always gets a fresh zeroed one.
  ReleaseFsBlock(cpu);
  cpu.FsBlock = AllocateBlock(FsBlockSize);
  cpu.OwnsFsBlock = cpu.FsBlock != nullptr;
}

bool AllocateStack(CpuState& cpu, uint32_t size) {
  ReleaseStack(cpu);
  cpu.StackBlock = AllocateGuardedStack(size);
  if (cpu.StackBlock == nullptr) return false;
  cpu.StackSize = size;
  cpu.OwnsStack = true;
  cpu.Gpr[ESP] = GuestAddress(cpu.StackBlock) + size;
  return true;
}

void ShareStack(CpuState& cpu, const CpuState& outer) {
  ReleaseStack(cpu);
  ReleaseFsBlock(cpu);
  cpu.StackBlock = outer.StackBlock;
  cpu.StackSize = outer.StackSize;
  cpu.FsBlock = outer.FsBlock;
  // Everything from ESP up is the outer context's: its return address and
  // the arguments of the service it is in.
  cpu.Gpr[ESP] = outer.Gpr[ESP];
}

void ShareFsBlock(CpuState& cpu, void* block) {
  ReleaseFsBlock(cpu);
  cpu.FsBlock = block;
}

void ReleaseCpuMemory(CpuState& cpu) {
  ReleaseStack(cpu);
  ReleaseFsBlock(cpu);
}

void LoadFlags(CpuState& cpu, uint32_t value) {
  cpu.Eflags = (cpu.Eflags & ~LoadableFlags) | (value & LoadableFlags) | AlwaysSetFlags;
  SetDirectionStep(cpu);
}

void LoadFlags16(CpuState& cpu, uint32_t value) { LoadFlagsMasked(cpu, value, LoadableFlags & 0xFFFF); }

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
