// GuestModule records and the process-wide ModuleRegistry: lookup by file
// name, load on first use with reference counts, and release.
#include "loader/guest_module.h"

#include <new>
#include <vector>

#include "loader/debug_trace.h"
#include "loader/guest_file.h"
#include "loader/module_start.h"
#include "loader/pe_loader.h"

namespace {

// Never destroyed, so that a record outliving static destruction still
// finds its registry.
std::vector<GuestModule*>& Registry() {
  static auto* modules = new std::vector<GuestModule*>();
  return *modules;
}

// 8-bit names are at most 511 characters once converted with the ANSI code
// page; longer or unconvertible names give false.
constexpr int WideNameCapacity = 512;

bool ToWideName(const char* name, WCHAR (&wide)[WideNameCapacity]) {
  return MultiByteToWideChar(CP_ACP, 0, name, -1, wide, WideNameCapacity) > 0;
}

constexpr uint32_t MaxLoadNesting = 64;
uint32_t loadNesting = 0;  // LoadModule calls under way, one inside the other

WCHAR FoldCase(WCHAR c) { return (c >= u'A' && c <= u'Z') ? static_cast<WCHAR>(c - u'A' + u'a') : c; }

// _wcsicmp semantics in the C locale: only A-Z fold.
bool SameName(const WCHAR* a, const WCHAR* b) {
  for (;; ++a, ++b) {
    if (FoldCase(*a) != FoldCase(*b)) return false;
    if (*a == 0) return true;
  }
}

GuestModule* FindByWideName(const WCHAR* wide) {
  for (GuestModule* module : Registry())
    if (SameName(module->name, wide)) return module;
  return nullptr;
}

}  // namespace

GuestModule::GuestModule()
    : name{},
      imageBase(0),
      entryPoint(0),
      refCount(0),
      path(nullptr),
      exportDirectory(0),
      resourceDirectory(0),
      imageSize(0),
      stackReserve(0),
      heapRecord(false),
      dllEntry(0),
      tlsDirectory(0),
      start(ModuleStart::Loaded),
      loadOrder(0),
      startOrder(0),
      tlsIndex(0),
      tlsData(0) {
  Registry().push_back(this);
}

GuestModule::~GuestModule() { UnregisterAndClearModule(*this); }

void ClearModule(GuestModule& module) {
  delete[] module.path;
  module.path = nullptr;
  module.name[0] = 0;
  module.imageBase = 0;
  module.imageSize = 0;
  module.stackReserve = 0;
  module.entryPoint = 0;
  module.exportDirectory = 0;
  module.resourceDirectory = 0;
  module.dllEntry = 0;
  module.tlsDirectory = 0;
  module.start = ModuleStart::Loaded;
  module.loadOrder = 0;
  module.startOrder = 0;
  module.tlsIndex = 0;
  module.tlsData = 0;
}

void UnregisterAndClearModule(GuestModule& module) {
  std::vector<GuestModule*>& modules = Registry();
  for (auto it = modules.begin(); it != modules.end(); ++it) {
    if (*it == &module) {
      modules.erase(it);
      break;
    }
  }
  ClearModule(module);
}

namespace {

// Where Windows looks first for a DLL named without a folder: the folder of
// the program. False when the name has a folder, or nothing of that name
// lies beside the program (the platform's own order, the current folder and
// then \Windows, follows).
bool BesideTheProgram(const WCHAR* name, WCHAR (&path)[WideNameCapacity]) {
  for (const WCHAR* c = name; *c != 0; ++c)
    if (*c == u'\\' || *c == u'/') return false;
  const GuestModule* program = ModuleCount() > 0 ? ModuleAt(0) : nullptr;
  if (program == nullptr || program->path == nullptr) return false;
  const WCHAR* cut = nullptr;
  for (const WCHAR* c = program->path; *c != 0; ++c)
    if (*c == u'\\') cut = c + 1;
  if (cut == nullptr) return false;
  const size_t folder = static_cast<size_t>(cut - program->path);
  size_t length = 0;
  while (name[length] != 0) ++length;
  if (folder + length + 1 > WideNameCapacity) return false;
  for (size_t i = 0; i < folder; ++i) path[i] = program->path[i];
  for (size_t i = 0; i <= length; ++i) path[folder + i] = name[i];
  GuestFile file;
  if (!SetGuestFilePath(file, path) || !OpenGuestFile(file)) return false;
  CloseGuestFile(file);
  return true;
}

}  // namespace

GuestModule* LoadModule(const char* name) {
  if (name == nullptr) return nullptr;
  WCHAR wide[WideNameCapacity];
  if (!ToWideName(name, wide)) return nullptr;
  if (GuestModule* module = FindByWideName(wide)) {
    module->refCount += 1;
    return module;
  }
  // Each DLL loads the DLLs it imports from inside its own load, so a chain
  // of DLLs importing the next nests as deep as it is long. Real programs
  // stay far below the limit; a longer chain would run the host out of stack.
  if (loadNesting >= MaxLoadNesting) {
    DebugTrace(u"%s - bad image - DLL imports nested more than %u deep\n", wide, MaxLoadNesting);
    return nullptr;
  }
  auto* module = new (std::nothrow) GuestModule();
  if (module == nullptr) return nullptr;
  module->heapRecord = true;
  const uint32_t loadsBefore = LoadsSoFar();
  ++loadNesting;
  WCHAR beside[WideNameCapacity];
  bool loaded = LoadFromFile(*module, BesideTheProgram(wide, beside) ? beside : wide);
  --loadNesting;
  if (!loaded) {
    delete module;  // unregisters and clears it
    return nullptr;
  }
  module->refCount += 1;
  // The outermost load starts the whole tree it brought in, once every
  // import of it is bound; a DllMain refusing fails the load, as
  // LoadLibrary does on Windows.
  if (loadNesting == 0 && !StartLoadedModules(loadsBefore, false)) {
    DropUnstartedModules(loadsBefore);
    return nullptr;
  }
  return module;
}

GuestModule* FindModule(const char* name) {
  if (name == nullptr) return ModuleAt(0);
  WCHAR wide[WideNameCapacity];
  if (!ToWideName(name, wide)) return nullptr;
  return FindByWideName(wide);
}

void FreeModule(GuestModule* module) {
  if (module == nullptr) return;
  module->refCount -= 1;
  // Only records LoadModule created are deleted: the main module lives in
  // WinMain's frame, and a DLL importing from it (or the guest loading it by
  // name) gives it references too.
  if (module->refCount == 0 && module->heapRecord) {
    EndModule(*module);
    delete module;
  }
}

uint32_t ModuleCount() { return static_cast<uint32_t>(Registry().size()); }

GuestModule* ModuleAt(uint32_t index) {
  std::vector<GuestModule*>& modules = Registry();
  return index < modules.size() ? modules[index] : nullptr;
}
