#include "run/thread_block.h"

#include <array>

#include "platform/winapi.h"

namespace {

constexpr uint32_t PageSize = 0x1000;
constexpr uint32_t BlocksSize = 3 * PageSize;
static_assert(ThreadBlockAddress == ThreadLocalStorageAddress + PageSize);
static_assert(ProcessBlockAddress == ThreadBlockAddress + PageSize);
static_assert(ThreadLocalStorageSlots * 4 == PageSize);

struct Blocks {
  ThreadBlock* thread = nullptr;
  ProcessBlock* process = nullptr;
};

// The TLS array, the thread block and the process block, one page each, in
// one region that comes zero-filled.
Blocks MapBlocks() {
  void* region =
      VirtualAlloc(GuestPointer(ThreadLocalStorageAddress), BlocksSize, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
  if (region == nullptr) region = VirtualAlloc(nullptr, BlocksSize, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
  if (region == nullptr) return {};
  const uint32_t storage = GuestAddress(region);
  Blocks blocks{static_cast<ThreadBlock*>(GuestPointer(storage + PageSize)),
                static_cast<ProcessBlock*>(GuestPointer(storage + 2 * PageSize))};
  ThreadBlock& thread = *blocks.thread;
  thread.ExceptionList = EndOfExceptionList;
  thread.Self = GuestAddress(blocks.thread);
  thread.UniqueProcess = GuestProcessId;
  thread.UniqueThread = GuestThreadId;
  thread.ThreadLocalStoragePointer = storage;
  thread.ProcessEnvironmentBlock = GuestAddress(blocks.process);
  blocks.process->ProcessHeap = GuestAddress(GetProcessHeap());
  return blocks;
}

const Blocks& TheBlocks() {
  static const Blocks blocks = MapBlocks();
  return blocks;
}

std::array<TlsSlotUse, ThreadLocalStorageSlots> SlotUses{};

}  // namespace

ThreadBlock* GuestThreadBlock() { return TheBlocks().thread; }
ProcessBlock* GuestProcessBlock() { return TheBlocks().process; }

bool EnterGuestThread(CpuState& cpu) {
  ThreadBlock* thread = GuestThreadBlock();
  if (thread == nullptr) return false;
  ShareFsBlock(cpu, thread);
  thread->StackBase = GuestAddress(cpu.StackBlock) + cpu.StackSize;
  thread->StackLimit = GuestAddress(cpu.StackBlock);
  return true;
}

void SetProcessImage(const GuestModule& module) {
  // The image base, which is also the module handle GetModuleHandle(NULL)
  // gives.
  if (ProcessBlock* process = GuestProcessBlock()) process->ImageBaseAddress = ModuleHandle(&module);
}

uint32_t* TlsSlots() {
  ThreadBlock* thread = GuestThreadBlock();
  return thread == nullptr ? nullptr : static_cast<uint32_t*>(GuestPointer(thread->ThreadLocalStoragePointer));
}

bool TakeTlsSlot(TlsSlotUse use, uint32_t& index) {
  uint32_t* slots = TlsSlots();
  if (slots == nullptr || use == TlsSlotUse::Free) return false;
  for (uint32_t i = 0; i < ThreadLocalStorageSlots; ++i) {
    if (SlotUses[i] != TlsSlotUse::Free) continue;
    SlotUses[i] = use;
    slots[i] = 0;
    index = i;
    return true;
  }
  return false;
}

bool ReleaseTlsSlot(TlsSlotUse use, uint32_t index) {
  uint32_t* slots = TlsSlots();
  if (slots == nullptr || index >= ThreadLocalStorageSlots || use == TlsSlotUse::Free || SlotUses[index] != use)
    return false;
  SlotUses[index] = TlsSlotUse::Free;
  slots[index] = 0;
  return true;
}

TlsSlotUse TlsSlotUseOf(uint32_t index) { return index < ThreadLocalStorageSlots ? SlotUses[index] : TlsSlotUse::Free; }

bool TakeModuleTlsSlot(uint32_t data, uint32_t& index) {
  if (!TakeTlsSlot(TlsSlotUse::ModuleData, index)) return false;
  TlsSlots()[index] = data;
  return true;
}

void ReleaseModuleTlsSlot(uint32_t index) { ReleaseTlsSlot(TlsSlotUse::ModuleData, index); }
