// libFuzzer target for LoadFromFile and the export and resource lookups in
// the image it maps: every input is written to a file and loaded as an
// image. Run it from an empty folder so that the DLL names it makes up find
// no files, e.g.
//   mkdir /tmp/fuzz && cd /tmp/fuzz && fuzz_pe_loader -close_fd_mask=2 CORPUS
// (seed CORPUS with the fixture images).
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "loader/guest_module.h"
#include "loader/pe_loader.h"
#include "loader/resources.h"

namespace {

uint32_t Key(const char16_t* text) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(text)); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = "fuzz-" + std::to_string(getpid()) + ".exe";
  static const std::u16string widePath(path.begin(), path.end());
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return 0;
  std::fwrite(data, 1, size, file);
  std::fclose(file);

  GuestModule module;
  if (LoadFromFile(module, widePath.c_str())) {
    for (const char* name : {"", "WinMain", "MainValue", "Zebra", "Aardvark"}) FindExport(&module, name);
    for (uint32_t ordinal : {0u, 1u, 5u, 0xFFFFu}) FindExportByOrdinal(&module, ordinal);
    // The resource tree as the loader recorded it, by id, "#" number and name.
    for (uint32_t type : {6u, 300u, Key(u"#6"), Key(u"BLOB")})
      for (uint32_t name : {1u, 42u, Key(u"MYDATA")}) ResourceData(&module, FindResourceEntry(&module, name, type));
    WCHAR buffer[64];
    for (uint32_t id : {0u, 1u, 15u, 16u}) LoadStringResource(&module, id, buffer, 64);
    // Images stay mapped in a real run; here the next input needs the range.
    VirtualFree(reinterpret_cast<void*>(static_cast<uintptr_t>(module.imageBase)), 0, MEM_RELEASE);
  }
  // So do the DLLs it loaded (itself under another path, say, now moved by
  // its relocations), which would otherwise fill the address space.
  for (uint32_t i = ModuleCount(); i-- > 0;) {
    GuestModule* dll = ModuleAt(i);
    if (dll == &module || !dll->heapRecord) continue;
    VirtualFree(reinterpret_cast<void*>(static_cast<uintptr_t>(dll->imageBase)), 0, MEM_RELEASE);
    delete dll;
  }
  return 0;
}
