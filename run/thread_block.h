// The guest's one thread as Win32 programs read it through FS: the thread
// block (TEB), the process block (PEB) it points to, and the array of
// thread-local storage pointers. Every run, nested ones included, has FS at
// the same block, as every window procedure on Windows runs on the thread
// that the message was sent to.
#pragma once

#include <cstddef>
#include <cstdint>

#include "cpu/cpu_state.h"
#include "loader/guest_module.h"

// The 32-bit thread block, as far as programs read it; the rest is zero.
struct ThreadBlock {
  uint32_t ExceptionList;              // 0x00 the SEH registration list
  uint32_t StackBase;                  // 0x04 one above the stack's top byte
  uint32_t StackLimit;                 // 0x08 the stack's lowest byte
  uint32_t SubSystemTib;               // 0x0C
  uint32_t FiberData;                  // 0x10
  uint32_t ArbitraryUserPointer;       // 0x14
  uint32_t Self;                       // 0x18 the block's own linear address
  uint32_t EnvironmentPointer;         // 0x1C
  uint32_t UniqueProcess;              // 0x20 process id
  uint32_t UniqueThread;               // 0x24 thread id
  uint32_t ActiveRpcHandle;            // 0x28
  uint32_t ThreadLocalStoragePointer;  // 0x2C the TLS pointer array
  uint32_t ProcessEnvironmentBlock;    // 0x30 the process block
  uint8_t rest[0x1000 - 0x34];         // up to the real block's size, less than a page
};

// The 32-bit process block, as far as programs read it; the rest is zero.
struct ProcessBlock {
  uint8_t InheritedAddressSpace;     // 0x00
  uint8_t ReadImageFileExecOptions;  // 0x01
  uint8_t BeingDebugged;             // 0x02 0: no debugger
  uint8_t BitField;                  // 0x03
  uint32_t Mutant;                   // 0x04
  uint32_t ImageBaseAddress;         // 0x08 the executable's module handle
  uint32_t Ldr;                      // 0x0C
  uint32_t ProcessParameters;        // 0x10
  uint32_t SubSystemData;            // 0x14
  uint32_t ProcessHeap;              // 0x18 what GetProcessHeap gives
  uint8_t rest[0x1000 - 0x1C];
};

static_assert(offsetof(ThreadBlock, StackBase) == 0x04 && offsetof(ThreadBlock, StackLimit) == 0x08);
static_assert(offsetof(ThreadBlock, Self) == 0x18 && offsetof(ThreadBlock, UniqueProcess) == 0x20);
static_assert(offsetof(ThreadBlock, UniqueThread) == 0x24 && offsetof(ThreadBlock, ThreadLocalStoragePointer) == 0x2C);
static_assert(offsetof(ThreadBlock, ProcessEnvironmentBlock) == 0x30 && sizeof(ThreadBlock) == 0x1000);
static_assert(offsetof(ProcessBlock, BeingDebugged) == 0x02 && offsetof(ProcessBlock, ImageBaseAddress) == 0x08);
static_assert(offsetof(ProcessBlock, ProcessHeap) == 0x18 && sizeof(ProcessBlock) == 0x1000);

// An empty registration list ends at once.
constexpr uint32_t EndOfExceptionList = 0xFFFFFFFF;

// The one process and the one thread; Windows ids are multiples of 4.
constexpr uint32_t GuestProcessId = 0x00000104;
constexpr uint32_t GuestThreadId = 0x00000108;

// Where the three pages go: the top of the 2 GiB that 32-bit Windows gives a
// process, where Windows keeps these blocks itself. No image gets its
// preferred range there on Windows either, so none collides with them here.
constexpr uint32_t ThreadLocalStorageAddress = 0x7FFDD000;
constexpr uint32_t ThreadBlockAddress = 0x7FFDE000;
constexpr uint32_t ProcessBlockAddress = 0x7FFDF000;
constexpr uint32_t ThreadLocalStorageSlots = 1024;  // one page of pointers, all null

// The thread block, mapped and filled on the first call (at its address, or
// where the host can when an image took that range); null when the host has
// no memory for it. Never released: the guest's thread lives as long as the
// process.
ThreadBlock* GuestThreadBlock();
ProcessBlock* GuestProcessBlock();

// Points the context's FS at the thread block and makes the block's stack
// fields describe the context's own stack, which every run nested in it
// shares. False when the block cannot be had.
bool EnterGuestThread(CpuState& cpu);

// Slots of the TLS array (fs:[0x2C], ThreadLocalStorageSlots of them) are
// shared by the loader, which gives each module with a TLS directory one
// for its thread data (the module's _tls_index), and by the guest's
// TlsAlloc. Both take them here and only here, each the lowest free slot,
// so that neither hands out the other's; a slot is taken for one use, and
// only that use releases it (TlsFree cannot free a module's slot). A slot
// is zero when taken and again when released.
enum class TlsSlotUse : uint8_t { Free, ModuleData, Program };
bool TakeTlsSlot(TlsSlotUse use, uint32_t& index);
bool ReleaseTlsSlot(TlsSlotUse use, uint32_t index);
TlsSlotUse TlsSlotUseOf(uint32_t index);
// The array itself, ThreadLocalStorageSlots words, or null without a block.
uint32_t* TlsSlots();

// The loader's ways to the slots (loader/module_start.h): take one for a
// module and point it at its data; release it.
bool TakeModuleTlsSlot(uint32_t data, uint32_t& index);
void ReleaseModuleTlsSlot(uint32_t index);

// The executable whose handle the process block gives.
void SetProcessImage(const GuestModule& module);
