// Heaps and local memory. Heap handles are the host's own and pass through.
#include "bridge/service_rows.h"
#include "platform/winapi.h"

namespace {

// Options are always 0: the guest's serialisation and exception flags mean
// nothing on the one thread of a guest that cannot take host exceptions.
uint32_t ServeHeapCreate(CpuState& cpu) { return FromHost(HeapCreate(0, Arg(cpu, 2), Arg(cpu, 3))); }
uint32_t ServeHeapAlloc(CpuState& cpu) { return FromHost(HeapAlloc(ArgHandle(cpu, 1), Arg(cpu, 2), Arg(cpu, 3))); }
// Flags are always 0, as for HeapCreate.
uint32_t ServeHeapFree(CpuState& cpu) { return FromHost(HeapFree(ArgHandle(cpu, 1), 0, ArgHandle(cpu, 3))); }
uint32_t ServeHeapDestroy(CpuState& cpu) { return FromHost(HeapDestroy(ArgHandle(cpu, 1))); }
uint32_t ServeGetProcessHeap(CpuState&) { return FromHost(GetProcessHeap()); }
uint32_t ServeLocalAlloc(CpuState& cpu) { return FromHost(LocalAlloc(Arg(cpu, 1), Arg(cpu, 2))); }

// clang-format off
constexpr ServiceRow Rows[] = {
    {Service::HeapCreate, ServeHeapCreate, Eax::Result},
    {Service::HeapAlloc, ServeHeapAlloc, Eax::Result},
    {Service::HeapFree, ServeHeapFree, Eax::Result},
    {Service::HeapDestroy, ServeHeapDestroy, Eax::Result},
    {Service::GetProcessHeap, ServeGetProcessHeap, Eax::Result},
    {Service::Unexported10030, ServeLocalAlloc, Eax::Result},
};
// clang-format on

}  // namespace

std::span<const ServiceRow> MemoryServiceRows() { return Rows; }
