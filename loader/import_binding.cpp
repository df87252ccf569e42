#include "loader/import_binding.h"

#include <cstdio>
#include <map>
#include <utility>
#include <vector>

#include "loader/debug_trace.h"
#include "loader/trace.h"
#include "loader/unbound_imports.h"

namespace {

// Bounds on the import table, far above any real image's, so that a small
// file whose descriptors share one long lookup table of long names cannot
// make the walk (and the lines of what stays unresolved) run for hours.
constexpr uint32_t MaxImportEntries = 65536;  // descriptors and lookup entries together
constexpr uint32_t MaxNameLength = 4096;      // characters of a name: the longest linkers write

// Walks the descriptors up to the first whose OriginalFirstThunk is 0 (the
// lookup table is the only source of names), calling onDll(name) for each
// and onEntry(slot RVA, lookup value, name or null for an ordinal) for each
// lookup entry. False as soon as anything lies outside the image, with the
// reason in `error`.
template <typename OnDll, typename OnEntry>
bool WalkImports(const ImageBounds& image, uint32_t importRva, LoadError& error, OnDll onDll, OnEntry onEntry) {
  uint32_t index = 0, entries = 0;
  for (uint64_t rva = importRva;; rva += pe::ImportDescriptorSize, ++index) {
    if (++entries > MaxImportEntries) return Refuse(error, "import table of more than %u entries", MaxImportEntries);
    // The list must end inside the image: a run of descriptors to its end
    // is as broken as one that starts outside.
    if (!InImage(image, rva, pe::ImportDescriptorSize))
      return Refuse(error, "import descriptor %u outside the image", index);
    const void* descriptor = GuestPointer(image.base + static_cast<uint32_t>(rva));
    uint32_t lookup = ReadField(descriptor, pe::OriginalFirstThunk);
    if (lookup == 0) return true;
    const char* dllName = ImageString(image, ReadField(descriptor, pe::ImportName), MaxNameLength);
    if (dllName == nullptr)
      return Refuse(error, "DLL name of import descriptor %u outside the image or too long", index);
    uint32_t slots = ReadField(descriptor, pe::FirstThunk);
    onDll(dllName);
    for (uint32_t k = 0;; ++k) {
      uint32_t value;
      if (!ReadImageEntry(image, lookup, k, 4, value))
        return Refuse(error, "lookup table of %s runs outside the image", dllName);
      if (value == 0) break;
      if (++entries > MaxImportEntries) return Refuse(error, "import table of more than %u entries", MaxImportEntries);
      uint64_t slot = slots + uint64_t{k} * 4;
      if (!InImage(image, slot, 4)) return Refuse(error, "address table of %s runs outside the image", dllName);
      const char* name = nullptr;
      if ((value & pe::ImportByOrdinal) == 0) {
        // An imported name that is not terminated inside the image fails the
        // whole load, like any other import data outside it.
        name = ImageString(image, uint64_t{value} + pe::HintSize, MaxNameLength);
        if (name == nullptr) return Refuse(error, "import %u of %s outside the image or too long", k, dllName);
      }
      onEntry(static_cast<uint32_t>(slot), value, name);
    }
  }
}

}  // namespace

bool ImportsInsideImage(const ImageBounds& image, uint32_t importRva, LoadError& error) {
  return WalkImports(
      image, importRva, error, [](const char*) {}, [](uint32_t, uint32_t, const char*) {});
}

void BindImports(GuestModule& module, const ImageBounds& image, uint32_t importRva) {
  // The slots are written after the walk, so that an address table laid over
  // the image's own import data cannot change what the walk reads.
  std::vector<std::pair<uint32_t, uint32_t>> slots;
  // One thunk per DLL name and lookup value: a table whose entries all name
  // one import (a broken file's, made to take memory) gets one.
  std::map<std::pair<const char*, uint32_t>, uint32_t> thunks;
  GuestModule* dll = nullptr;
  const char* dllName = nullptr;
  LoadError unused;  // ImportsInsideImage has seen the same walk succeed
  WalkImports(
      image, importRva, unused,
      [&](const char* name) {
        dllName = name;
        dll = LoadModule(name);
        // After the load, so the lines of the DLLs it loaded come first.
        DebugTrace(u"%s - load dll - %S\n", module.name, name);
      },
      [&](uint32_t slot, uint32_t value, const char* name) {
        uint32_t address = 0;
        char ordinalLabel[8];
        if (name != nullptr) {
          if (dll != nullptr) address = FindExport(dll, name);
        } else {
          uint32_t ordinal = value & 0xFFFF;
          if (dll != nullptr) address = FindExportByOrdinal(dll, ordinal);
          std::snprintf(ordinalLabel, sizeof ordinalLabel, "#%u", static_cast<unsigned>(ordinal));
          name = ordinalLabel;
        }
        if (Tracing(TraceLoader)) TraceImportBound(module, dllName, name, address);
        if (address == 0) {
          DebugTrace(u"%s - can't find proc %S in %S\n", module.name, name, dllName);
          uint32_t& thunk = thunks[{dllName, value}];
          if (thunk == 0) thunk = MakeUnboundThunk(module.name, dllName, name);
          address = thunk;
        }
        slots.emplace_back(slot, address);
      });
  for (const auto& [slot, address] : slots) MemWrite32(image.base + slot, address);
}
