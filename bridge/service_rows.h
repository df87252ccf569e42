// One row of a service table: the number, the function that performs it,
// and what it leaves in EAX. Each group file holds its rows as constexpr
// data in number order; the group's entry looks the number up in an index
// built from them. A row names its number by the export whose trap carries
// it (Service::lstrlenA), from the header generated from the stub table.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <vector>

#include "bridge/service_tables.h"
#include "generated/service_numbers.h"
#include "memory/guest_memory.h"

enum class Eax : uint8_t {
  Result,     // EAX = what `serve` returns
  Unchanged,  // `serve`, if any, runs; EAX is not written
  Fixed,      // EAX = `fixed`, without a host call
};

struct ServiceRow {
  uint32_t number;
  uint32_t (*serve)(CpuState& cpu);  // null: no host call
  Eax eax;
  uint32_t fixed = 0;
};

inline void ServeRow(CpuState& cpu, const ServiceRow& row) {
  switch (row.eax) {
    case Eax::Result: cpu.Gpr[EAX] = row.serve(cpu); break;
    case Eax::Unchanged:
      if (row.serve != nullptr) row.serve(cpu);
      break;
    case Eax::Fixed: cpu.Gpr[EAX] = row.fixed; break;
  }
}

// The rows of one number range, by number - first.
struct ServiceIndex {
  uint32_t first = 0;
  std::vector<const ServiceRow*> rows;  // null: no row, the number does nothing
  std::vector<uint32_t> misplaced;      // numbers outside the range or given twice
};

ServiceIndex BuildServiceIndex(ServiceNumbers numbers, std::initializer_list<std::span<const ServiceRow>> groups);

inline const ServiceRow* FindServiceRow(const ServiceIndex& index, uint32_t number) {
  const uint32_t at = number - index.first;
  return at < index.rows.size() ? index.rows[at] : nullptr;
}

// The tables of numbered services, for the group entries and the tests.
const ServiceIndex& WindowServiceIndex();  // 1 to 81
const ServiceIndex& SystemServiceIndex();  // 0x10001 to 0x1003E
const ServiceIndex& RuntimeServiceIndex();  // 0x30100 to 0x301FF
const ServiceIndex& KernelServiceIndex();   // 0x34000 to 0x340FF
const ServiceIndex& ShellServiceIndex();    // 0x35000 to 0x350FF
const ServiceIndex& CommonDialogServiceIndex();  // 0x36000 to 0x360FF
const ServiceIndex& KernelCommonServiceIndex();  // 0x37000 to 0x370FF

// ---- Reading the slots -------------------------------------------------------

inline uint32_t Arg(const CpuState& cpu, uint32_t k) { return ServiceArgument(cpu, k); }

// A guest pointer in slot k, as the host pointer it already is.
template <typename T>
T* ArgPointer(const CpuState& cpu, uint32_t k) {
  return static_cast<T*>(GuestPointer(Arg(cpu, k)));
}

inline void* ArgHandle(const CpuState& cpu, uint32_t k) { return GuestPointer(Arg(cpu, k)); }

// The address of slot k itself: a variadic call's argument list.
inline const void* SlotAddress(const CpuState& cpu, uint32_t k) { return GuestPointer(cpu.Gpr[ESP] + 4 * k); }

inline uint32_t FromHost(const void* pointer) { return GuestAddress(pointer); }
inline uint32_t FromHost(int32_t value) { return static_cast<uint32_t>(value); }
inline uint32_t FromHost(uint32_t value) { return value; }

// ---- The groups' rows -----------------------------------------------------------

std::span<const ServiceRow> RectangleServiceRows();       // OffsetRect InflateRect SetRect PtInRect
std::span<const ServiceRow> FormatServiceRows();          // wsprintfW sprintf
std::span<const ServiceRow> StringResourceServiceRows();  // LoadStringW LoadStringA
std::span<const ServiceRow> FixedWindowServiceRows();     // numbers 1 to 81 without a host call

std::span<const ServiceRow> MemoryServiceRows();
std::span<const ServiceRow> ModuleServiceRows();
std::span<const ServiceRow> FileServiceRows();
std::span<const ServiceRow> StringServiceRows();
std::span<const ServiceRow> ProcessServiceRows();
std::span<const ServiceRow> ArithmeticServiceRows();
std::span<const ServiceRow> LocaleTimeServiceRows();
std::span<const ServiceRow> ResourceServiceRows();
std::span<const ServiceRow> DebugServiceRows();
std::span<const ServiceRow> FixedSystemServiceRows();  // numbers from 0x10001 without a host call
