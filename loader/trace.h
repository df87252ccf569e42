// The call trace that TARN_TRACE turns on: one line on standard error per
// service call, per message delivered to a guest procedure, per module
// mapped and import bound, and per file opened. It lives at the loader, the
// lowest layer that all of its hooks (loader, bridge) can reach.
#pragma once

#include <cstdint>
#include <string>

#include "loader/guest_module.h"

enum TraceKind : uint32_t {
  TraceServices = 1,
  TraceMessages = 2,
  TraceLoader = 4,
  TraceFiles = 8,
  TraceAll = 15,
};

// What is traced: 0, the default, traces nothing, and then every hook costs
// one test of this word.
extern uint32_t TraceKinds;
inline bool Tracing(uint32_t kind) { return (TraceKinds & kind) != 0; }

// TARN_TRACE as words separated by commas (services, messages, loader,
// files, all), in any letter case. False with the first unknown word in
// `bad`; the known words are in `kinds` all the same.
bool ParseTraceKinds(const char* text, uint32_t& kinds, std::string& bad);
// Sets TraceKinds from TARN_TRACE; an unknown word is named on standard
// error and the others are traced.
void ReadTraceSetting();

// One line "trace: ..." on standard error, in one write.
void TraceLine(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Wide text as UTF-8 for a trace line; "(null)" for a null pointer.
std::string TraceText(LPCWSTR text);

// The loader's two lines: a module mapped (before its imports are bound),
// and one import with the export's address, 0 for one nothing provides.
void TraceModuleMapped(const GuestModule& module);
void TraceImportBound(const GuestModule& module, const char* dll, const char* name, uint32_t address);

// How deep guest procedures are nested right now: 1 inside a procedure
// that the main run's service called, 2 inside one called from that, ...
// A scope around each nested run keeps it.
extern int ProcedureDepth;
struct ProcedureNesting {
  ProcedureNesting() { ++ProcedureDepth; }
  ~ProcedureNesting() { --ProcedureDepth; }
  ProcedureNesting(const ProcedureNesting&) = delete;
  ProcedureNesting& operator=(const ProcedureNesting&) = delete;
};
