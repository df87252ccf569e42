// Broken image files built from a description, each with what loading it
// must give: refused with a stated reason, or loaded with exact debug lines.
// Shared by the loader tests and by the tool that writes them out as seeds
// for the loader fuzzer.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "pe_builder.h"

struct GuestModule;

namespace malformed {

struct BuiltFile {
  std::string name;
  std::vector<uint8_t> bytes;
};

constexpr uint32_t ExeBase = 0x00A00000;
constexpr uint32_t DllBase = 0x10400000;

struct ImageRow {
  std::string name;
  // The files of the row; the first is loaded by its bare name from the
  // folder that holds them all, the others are the DLLs it names.
  std::function<std::vector<BuiltFile>()> build;
  std::string reason;  // not empty: refused, with this reason in its line
  std::string lines;   // otherwise: it loads, writing exactly these lines
  // The first file's preferred base, which a refused image leaves free and a
  // loaded one takes, and its entry point's RVA.
  uint32_t base = ExeBase;
  uint32_t entry = 0x1000;
  // What else must hold once it has loaded; may be empty.
  std::function<void(const GuestModule&)> loaded = nullptr;
};

// A sound executable: one section at 0x1000 whose first bytes are the entry
// (RET 16, as WinMain returns), SizeOfImage 0x2000.
pe_builder::Image SoundExe();
// A sound DLL at `base` exporting F and G (words 0xF0F0F0F0, 0x06060606).
pe_builder::Image SoundDll(uint32_t base, const std::string& name);

// A resource tree at this RVA of SoundExe's image, each tree broken in its
// own way: one named type "BLOB" with resource "MYDATA" ("blob"), string
// block 1 of type 6 (strings 1 "one", 2 "two", 15 "fifteen"), and type 300
// with resource 42 ("answer"), each in language 0x409.
constexpr uint32_t ResourceRoot = 0x1400;
struct TreeRow {
  std::string name;
  std::function<pe_builder::Image()> build;
};
std::vector<TreeRow> TreeRows();

std::vector<ImageRow> HeaderRows();  // truncations, header fields, sections, directories
std::vector<ImageRow> ImportRows();  // import tables, DLL chains and loops, export tables
// The linker-made fixtures with a few fields patched (test only: it reads
// the built fixtures and checks with GoogleTest).
std::vector<ImageRow> FixtureRows();

}  // namespace malformed
