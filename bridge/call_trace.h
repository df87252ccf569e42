// The bridge's lines of the call trace (loader/trace.h): service calls,
// messages delivered to guest procedures, files opened.
#pragma once

#include <cstdint>
#include <string>

#include "cpu/cpu_state.h"
#include "platform/winapi.h"

// Serves the call as the dispatcher does, then writes its line: the export's
// name, its arguments and EAX after it. A call that ends the program writes
// its line first, since nothing comes after it.
void TracedService(CpuState& cpu, uint32_t serviceNumber);

// The export's name of a service number, or "service 0x..." for one the
// stub table does not give.
std::string ServiceTraceName(uint32_t serviceNumber);
// A message's name (WM_PAINT, WM_USER+2, ...), or its number in hex.
std::string MessageTraceName(uint32_t message);

// A message that a guest procedure answered, at the current nesting depth.
void TraceMessage(uint32_t window, uint32_t message, uint32_t wParam, uint32_t lParam, uint32_t result);
// A file the guest opened (or failed to), with its name and the handle.
void TraceFileOpen(LPCWSTR name, uint32_t access, uint32_t disposition, HANDLE handle);
