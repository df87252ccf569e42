// One loaded guest image, and the process-wide ordered registry of them.
// A guest module handle is the module's image base, as on Windows, where
// programs read their own headers through it.
#pragma once

#include <cstdint>

#include "platform/winapi.h"

// Mapped and bound; then started (TLS set up, callbacks and DllMain run with
// DLL_PROCESS_ATTACH) and at last ended (DLL_PROCESS_DETACH).
enum class ModuleStart : uint8_t { Loaded, Starting, Started, Ended };

struct GuestModule {
  WCHAR name[256];     // file name: the load path after its last backslash
  uint32_t imageBase;  // 0 when not loaded
  uint32_t entryPoint;
  int32_t refCount;
  WCHAR* path;               // owned heap copy of the load path, or null
  uint32_t exportDirectory;  // mapped export directory, or 0
  uint32_t resourceDirectory;
  uint32_t imageSize;     // SizeOfImage: bounds every lookup in the image
  uint32_t stackReserve;  // SizeOfStackReserve, as the header gives it
  bool heapRecord;        // created by LoadModule, so FreeModule may delete it
  uint32_t dllEntry;      // the DllMain of a DLL linked with an entry, or 0
  uint32_t tlsDirectory;  // mapped TLS directory, or 0
  // Set by loader/module_start.h: where the module stands in its start and
  // end, its TLS slot and data.
  ModuleStart start;
  uint32_t loadOrder;   // when its load finished: dependencies finish first
  uint32_t startOrder;  // when its start finished: ends go in reverse
  uint32_t tlsIndex;
  uint32_t tlsData;  // the one thread's copy of the TLS template, or 0

  // Constructing a record registers it at the end of the registry;
  // destroying one that is still registered removes it.
  GuestModule();
  ~GuestModule();
  GuestModule(const GuestModule&) = delete;
  GuestModule& operator=(const GuestModule&) = delete;
};

// Frees the path copy, empties the name and forgets the image base (and with
// it the image's size, directories and entry, so that nothing is looked up in
// a region the record no longer describes); the region itself stays mapped.
// The reference count is kept.
void ClearModule(GuestModule& module);
void UnregisterAndClearModule(GuestModule& module);

GuestModule* LoadModule(const char* name);
GuestModule* FindModule(const char* name);
void FreeModule(GuestModule* module);
uint32_t FindExport(const GuestModule* module, const char* name);
// The export at `ordinal` (through Base and AddressOfFunctions), or 0.
uint32_t FindExportByOrdinal(const GuestModule* module, uint32_t ordinal);

// The registry, in order of registration; entry 0 is the main executable.
uint32_t ModuleCount();
GuestModule* ModuleAt(uint32_t index);

inline uint32_t ModuleHandle(const GuestModule* module) { return module != nullptr ? module->imageBase : 0; }
