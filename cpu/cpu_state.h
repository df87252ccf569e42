// One x86 execution context and the small operations that set processor
// state on behalf of single instructions.
#pragma once

#include <cstdint>

#include "fpu/fpu_state.h"
#include "memory/guest_memory.h"

static_assert(sizeof(void*) == 4, "Tarn must be built as a 32-bit program (-m32)");

struct CpuState;

// A step routine advances a context by one step: StepInstruction or HaltStep.
using StepRoutine = uint32_t (*)(CpuState&);

enum Register : uint32_t { EAX = 0, ECX = 1, EDX = 2, EBX = 3, ESP = 4, EBP = 5, ESI = 6, EDI = 7 };
enum SegmentRegister : uint32_t { SegES = 0, SegCS = 1, SegSS = 2, SegDS = 3, SegFS = 4, SegGS = 5 };

// EFLAGS bits.
constexpr uint32_t FlagCF = 0x0001;
constexpr uint32_t FlagPF = 0x0004;
constexpr uint32_t FlagAF = 0x0010;
constexpr uint32_t FlagZF = 0x0040;
constexpr uint32_t FlagSF = 0x0080;
constexpr uint32_t FlagTF = 0x0100;
constexpr uint32_t FlagIF = 0x0200;
constexpr uint32_t FlagDF = 0x0400;
constexpr uint32_t FlagOF = 0x0800;
constexpr uint32_t FlagAC = 0x00040000;
constexpr uint32_t FlagID = 0x00200000;
constexpr uint32_t StatusFlags = FlagCF | FlagPF | FlagAF | FlagZF | FlagSF | FlagOF;

struct CpuState {
  FpuState Fpu;
  uint32_t Gpr[8];
  uint32_t Eip;
  uint32_t Eflags;
  uint32_t Cr0;
  uint32_t StackMask;
  uint32_t HaltWake;
  uint32_t HaltEip;
  StepRoutine HaltSavedStep;
  uint32_t ExceptionVector;
  uint32_t ExceptionCode;
  int32_t DirectionStep;
  StepRoutine Step;
  // The stack's lowest byte (its guard page lies below) and its size. A
  // nested context points at the stack of the context it nests in.
  void* StackBlock = nullptr;
  uint32_t StackSize = 0;
  void* FsBlock = nullptr;
  // What ReleaseCpuMemory frees: the blocks the context took itself, not the
  // ones it shares with the context it nests in or with the whole guest.
  bool OwnsStack = false;
  bool OwnsFsBlock = false;
};

// Bounds the iterations a REP string instruction does in one step; shared by
// every context.
extern uint32_t RepChunk;

// Start state of the registers, flags and step routine; the stack and FS
// blocks are left as they are. Run FpuInit right after.
void ResetCpu(CpuState& cpu);
// ResetCpu, and FsBlock a fresh zero-filled 256-byte block of the context's
// own, or null when it cannot be had: a context that stands alone.
void InitCpu(CpuState& cpu);
// A stack of the context's own with the guard page below it. False
// (StackBlock stays null, ESP unchanged) when the block cannot be had.
bool AllocateStack(CpuState& cpu, uint32_t size);
// Runs `cpu` on the stack of `outer`, from just below outer's ESP, and on
// outer's FS block, as a window procedure runs on the stack of the thread
// that sent it the message; `cpu` owns neither block.
void ShareStack(CpuState& cpu, const CpuState& outer);
// FS at a block the context does not own (the guest's thread block); a
// block of its own is freed first.
void ShareFsBlock(CpuState& cpu, void* block);
// Frees the blocks the context owns and forgets the shared ones.
void ReleaseCpuMemory(CpuState& cpu);
// Segments are flat except FS, which is based at the context's FS block.
// Inline because every stack operation adds the SS base.
[[gnu::always_inline]] inline uint32_t SegmentBase(const CpuState& cpu, uint32_t segment) {
  return segment == SegFS ? GuestAddress(cpu.FsBlock) : 0;
}

inline uint32_t RunSlice(CpuState& cpu) { return cpu.Step(cpu); }

void LoadFlags(CpuState& cpu, uint32_t value);
// POPF and IRET with a 16-bit operand: only the low half of EFLAGS is
// loaded; AC, ID and the other high bits keep their value.
void LoadFlags16(CpuState& cpu, uint32_t value);
void LoadFlagsMasked(CpuState& cpu, uint32_t value, uint32_t mask);
void RecordException(CpuState& cpu, uint32_t vector, uint32_t code);
uint32_t LoadSegment(CpuState& cpu, uint32_t segment, uint32_t selector);
uint32_t ReadControlRegister(CpuState& cpu, uint32_t number);
uint32_t WriteControlRegister(CpuState& cpu, uint32_t number, uint32_t value);
uint32_t ReadMachineStatus(CpuState& cpu);
uint32_t ReadLdtSelector(CpuState& cpu);

// Register views: 8-bit numbers 0-3 are AL CL DL BL, 4-7 are AH CH DH BH.
[[gnu::always_inline]] inline uint32_t GetReg8(const CpuState& cpu, uint32_t n) {
  return n < 4 ? (cpu.Gpr[n] & 0xFF) : ((cpu.Gpr[n - 4] >> 8) & 0xFF);
}
[[gnu::always_inline]] inline void SetReg8(CpuState& cpu, uint32_t n, uint32_t value) {
  if (n < 4)
    cpu.Gpr[n] = (cpu.Gpr[n] & ~0xFFu) | (value & 0xFF);
  else
    cpu.Gpr[n - 4] = (cpu.Gpr[n - 4] & ~0xFF00u) | ((value & 0xFF) << 8);
}
[[gnu::always_inline]] inline uint32_t GetReg16(const CpuState& cpu, uint32_t n) { return cpu.Gpr[n] & 0xFFFF; }
[[gnu::always_inline]] inline void SetReg16(CpuState& cpu, uint32_t n, uint32_t value) {
  cpu.Gpr[n] = (cpu.Gpr[n] & ~0xFFFFu) | (value & 0xFFFF);
}

// The operand address that the FPU's register forms get: AX's, where
// FNSTSW AX stores the status word as to memory (the host is little-endian).
inline uint32_t FpuRegisterOperand(CpuState& cpu) { return GuestAddress(&cpu.Gpr[EAX]); }
