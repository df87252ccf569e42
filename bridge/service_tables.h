// The service groups behind the dispatcher and the ranges of numbers each
// one serves. A group function is called only with numbers of its range.
#pragma once

#include <cstdint>
#include <span>

#include "cpu/cpu_state.h"
#include "generated/service_numbers.h"
#include "loader/unbound_imports.h"
#include "memory/guest_memory.h"

// Argument k (1, 2, ...) of a service call: the stack slot at ESP + 4k. The
// stub's trap is its first instruction, so slot 0 holds the return address.
// Guest addresses are host addresses: no stack mask, no segment base.
inline uint32_t ServiceArgument(const CpuState& cpu, uint32_t k) { return MemRead32(cpu.Gpr[ESP] + 4 * k); }

using ServiceGroup = void (*)(CpuState& cpu, uint32_t serviceNumber);

void WindowServices(CpuState& cpu, uint32_t serviceNumber);   // windows, messages, dialogs, timers
void ExitService(CpuState& cpu, uint32_t serviceNumber);      // ends the process
void SystemServices(CpuState& cpu, uint32_t serviceNumber);   // memory, modules, files, strings, time
void DrawingServices(CpuState& cpu, uint32_t serviceNumber);  // device contexts, GDI objects, text
void RuntimeServices(CpuState& cpu, uint32_t serviceNumber);  // what the C runtime needs of kernel32
void UserServices(CpuState& cpu, uint32_t serviceNumber);     // more windows, input, dialogs from templates
// Tarn's own drawing services: curves, brushes, clipping, bitmaps, icons.
void TarnDrawingServices(CpuState& cpu, uint32_t serviceNumber);
// What comdlg32.dll's own C asks of the host.
void CommonDialogServices(CpuState& cpu, uint32_t serviceNumber);

// What winmm.dll and shell32.dll need of the host: timer events, the
// special folders, the refused ShellExecute.
void ShellServices(CpuState& cpu, uint32_t serviceNumber);
// The registry of advapi32.dll, kept in a host file.
void RegistryServices(CpuState& cpu, uint32_t serviceNumber);
// Guest memory reservations, queued-input waits, files and folders by name.
void KernelServices(CpuState& cpu, uint32_t serviceNumber);

// The everyday kernel32 calls of small programs that the host serves:
// locale compares, heap sizes, the time zone, date text, profile files.
void KernelCommonServices(CpuState& cpu, uint32_t serviceNumber);

// Structured exceptions: RaiseException and the dispatcher's two ends.
void ExceptionServices(CpuState& cpu, uint32_t serviceNumber);

// The thunks of unbound imports (loader/unbound_imports.h): ends the
// program naming the import.
void UnboundImportService(CpuState& cpu, uint32_t serviceNumber);

// The numbers of the tables, written once for the routing below and
// for the index each table builds from its rows.
struct ServiceNumbers {
  uint32_t first;
  uint32_t last;  // inclusive
};
inline constexpr ServiceNumbers WindowServiceNumbers{1, 81};
inline constexpr ServiceNumbers SystemServiceNumbers{0x10001, 0x1003E};
inline constexpr ServiceNumbers DrawingServiceNumbers{0x20000, 0x2001B};
inline constexpr ServiceNumbers RuntimeServiceNumbers{0x30100, 0x301FF};
inline constexpr ServiceNumbers UserServiceNumbers{0x31000, 0x310FF};
inline constexpr ServiceNumbers TarnDrawingServiceNumbers{0x32000, 0x321FF};
inline constexpr ServiceNumbers RegistryServiceNumbers{0x33000, 0x330FF};
inline constexpr ServiceNumbers KernelServiceNumbers{0x34000, 0x340FF};
inline constexpr ServiceNumbers ShellServiceNumbers{0x35000, 0x350FF};
inline constexpr ServiceNumbers CommonDialogServiceNumbers{0x36000, 0x360FF};
inline constexpr ServiceNumbers KernelCommonServiceNumbers{0x37000, 0x370FF};

struct ServiceRange {
  uint32_t first;
  uint32_t last;  // inclusive
  ServiceGroup serve;
};

// Every number outside these rows, holes included, is a call that does
// nothing: EAX stays as it was and the guest goes on after the trap.
// clang-format off
inline constexpr ServiceRange ServiceRanges[] = {
    /* 1 - 81          */ {WindowServiceNumbers.first, WindowServiceNumbers.last, WindowServices},
    /* 0x10000         */ {Service::ExitProcess, Service::ExitProcess, ExitService},
    /* 0x10001-0x1003E */ {SystemServiceNumbers.first, SystemServiceNumbers.last, SystemServices},
    /* 0x20000-0x2001B */ {DrawingServiceNumbers.first, DrawingServiceNumbers.last, DrawingServices},
    /* 0x30100-0x301FF */ {RuntimeServiceNumbers.first, RuntimeServiceNumbers.last, RuntimeServices},
    /* 0x31000-0x310FF */ {UserServiceNumbers.first, UserServiceNumbers.last, UserServices},
    /* 0x32000-0x321FF */ {TarnDrawingServiceNumbers.first, TarnDrawingServiceNumbers.last, TarnDrawingServices},
    /* 0x33000-0x330FF */ {RegistryServiceNumbers.first, RegistryServiceNumbers.last, RegistryServices},
    /* 0x34000-0x340FF */ {KernelServiceNumbers.first, KernelServiceNumbers.last, KernelServices},
    /* 0x35000-0x350FF */ {ShellServiceNumbers.first, ShellServiceNumbers.last, ShellServices},
    /* 0x36000-0x360FF */ {CommonDialogServiceNumbers.first, CommonDialogServiceNumbers.last, CommonDialogServices},
    /* 0x37000-0x370FF */ {KernelCommonServiceNumbers.first, KernelCommonServiceNumbers.last, KernelCommonServices},
    /* 0x3F000-0x3F002 */ {Service::RaiseException, Service::TarnUnhandledException, ExceptionServices},
    /* 0x3FFFF         */ {UnboundImportNumber, UnboundImportNumber, UnboundImportService},
};
// clang-format on

// Hands the number to the group whose range holds it, if any.
void RouteService(CpuState& cpu, uint32_t serviceNumber, std::span<const ServiceRange> ranges);
