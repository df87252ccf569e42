// Broken image files, built from a description (malformed_images.cpp) or
// patched from the linker-made fixtures (malformed_fixtures.cpp), loaded by
// the real loader from a temporary folder: each is refused with a
// line that names it and says what is wrong, or loads with exactly the
// lines expected and then survives every lookup. Every row is its own test
// and so its own process, since loaded images stay mapped.
#include <sys/stat.h>

#include <fstream>

#include "child_process.h"
#include "loader/resources.h"
#include "loader_test_support.h"
#include "malformed_images.h"
#include "temp_dir.h"

// Rows print by name in test output, not as bytes.
namespace malformed {
void PrintTo(const ImageRow& row, std::ostream* out) { *out << row.name; }
}  // namespace malformed

namespace {

using malformed::BuiltFile;
using malformed::ImageRow;

std::vector<ImageRow> AllRows() {
  std::vector<ImageRow> rows = malformed::HeaderRows();
  for (ImageRow& row : malformed::ImportRows()) rows.push_back(std::move(row));
  for (ImageRow& row : malformed::FixtureRows()) rows.push_back(std::move(row));
  return rows;
}

const ImageRow& Row(const std::string& name) {
  static const std::vector<ImageRow> rows = AllRows();
  for (const ImageRow& row : rows)
    if (row.name == name) return row;
  ADD_FAILURE() << "no row " << name;
  return rows.front();
}

// The row's files in a fresh folder, which becomes the current one so that
// the DLLs are found by their bare names.
class BuiltImages : public ::testing::Test {
 protected:
  // Writes the files and returns the first one's name.
  std::u16string Write(const std::vector<BuiltFile>& files) {
    for (const BuiltFile& file : files) {
      std::ofstream out(folder_ + "/" + file.name, std::ios::binary);
      out.write(reinterpret_cast<const char*>(file.bytes.data()), static_cast<std::streamsize>(file.bytes.size()));
    }
    EXPECT_EQ(chdir(folder_.c_str()), 0);
    return Wide(files.front().name);
  }

  // Loads the row's first file, checking what it writes.
  bool Load(GuestModule& module, const ImageRow& row) {
    loaded_ = Write(row.build());
    StderrCapture capture;
    bool loaded = LoadFromFile(module, loaded_.c_str());
    std::string expected = row.reason.empty() ? row.lines : Narrow(loaded_) + " - bad image - " + row.reason + "\n";
    EXPECT_EQ(capture.Finish(), expected);
    return loaded;
  }

  test_support::TempDir dir_{"tarn-images"};
  const std::string folder_ = dir_.path;
  std::u16string loaded_;  // the name Load gave the loader
};

// Nothing of a refused image stays: its preferred range can be had.
void ExpectRangeFree(uint32_t base) {
  void* region = VirtualAlloc(GuestPointer(base), 0x10000, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
  EXPECT_EQ(GuestAddress(region), base);
  if (region != nullptr) VirtualFree(region, 0, MEM_RELEASE);
}

// Every lookup a guest can make of a module, which must return without
// reading outside the image, whatever the tables hold.
void LookUpEverything(const GuestModule* module) {
  for (const char* name : {"", "F", "G", "AppValue", "WinMain"}) FindExport(module, name);
  for (uint32_t ordinal : {0u, 1u, 2u, 0xFFFFu}) FindExportByOrdinal(module, ordinal);
  for (uint32_t type : {1u, 6u, 300u, GuestAddress(u"#6"), GuestAddress(u"BLOB")}) {
    uint32_t entry = FindResourceEntry(module, 1, type);
    ResourceData(module, entry);
  }
  WCHAR buffer[16];
  for (uint32_t id : {0u, 1u, 16u, 0xFFFFu}) LoadStringResource(module, id, buffer, 16);
}

class ImageTable : public BuiltImages, public ::testing::WithParamInterface<ImageRow> {};

TEST_P(ImageTable, RefusedWithItsReasonOrLoadedHarmlessly) {
  const ImageRow& row = GetParam();
  GuestModule module;
  bool loaded = Load(module, row);
  if (!row.reason.empty()) {
    // Nothing of the image stays but its name.
    EXPECT_FALSE(loaded);
    EXPECT_EQ(module.imageBase, 0u);
    EXPECT_EQ(module.exportDirectory, 0u);
    EXPECT_EQ(module.resourceDirectory, 0u);
    EXPECT_EQ(ModuleName(&module), loaded_);
    EXPECT_EQ(ModuleCount(), 1u);
    ExpectRangeFree(row.base);
    return;
  }
  ASSERT_TRUE(loaded);
  EXPECT_EQ(module.imageBase, row.base);
  EXPECT_EQ(module.entryPoint, row.base + row.entry);
  if (row.loaded) row.loaded(module);
  for (uint32_t i = 0; i < ModuleCount(); ++i) LookUpEverything(ModuleAt(i));
}

INSTANTIATE_TEST_SUITE_P(BuiltImage, ImageTable, ::testing::ValuesIn(AllRows()),
                         [](const auto& info) { return info.param.name; });

// What the rows that load bound, mapped and found.

// The filled address table of import descriptor `index` of a mapped image,
// one slot per lookup entry, read through its mapped headers.
std::vector<uint32_t> BoundSlots(const GuestModule& module, uint32_t index) {
  uint32_t nt = module.imageBase + Word(module.imageBase + 60);
  uint32_t descriptor = module.imageBase + Word(nt + 128) + 20 * index;
  uint32_t lookup = module.imageBase + Word(descriptor);
  uint32_t slots = module.imageBase + Word(descriptor + 16);
  std::vector<uint32_t> bound;
  for (uint32_t k = 0; Word(lookup + 4 * k) != 0; ++k) bound.push_back(Word(slots + 4 * k));
  return bound;
}

// The same slots as SlotTarget describes them.
std::vector<std::string> SlotTargets(const GuestModule& module, uint32_t index) {
  std::vector<std::string> targets;
  for (uint32_t value : BoundSlots(module, index)) targets.push_back(SlotTarget(value));
  return targets;
}

TEST_F(BuiltImages, MutualImportsBindBothWays) {
  GuestModule app;
  ASSERT_TRUE(Load(app, Row("MutualImports")));
  GuestModule* lib = FindModule("lib.dll");
  ASSERT_NE(lib, nullptr);
  EXPECT_EQ(app.refCount, 1);  // lib.dll's import of it
  EXPECT_EQ(lib->refCount, 1);
  EXPECT_EQ(BoundSlots(*lib, 0), std::vector<uint32_t>{FindExport(&app, "AppValue")});
  EXPECT_EQ(Word(FindExport(&app, "AppValue")), 0xAAAA0001u);
  EXPECT_EQ(BoundSlots(app, 0), (std::vector<uint32_t>{lib->imageBase + 0x1800, lib->imageBase + 0x1804}));
  EXPECT_EQ(Word(BoundSlots(app, 0)[0]), 0xF0F0F0F0u);
}

TEST_F(BuiltImages, ThreeModuleCycleEndsAtTheExecutable) {
  GuestModule app;
  ASSERT_TRUE(Load(app, Row("ThreeModuleCycle")));
  GuestModule* a = FindModule("a.dll");
  GuestModule* b = FindModule("b.dll");
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(ModuleCount(), 3u);
  EXPECT_EQ(app.refCount, 1);
  EXPECT_EQ(BoundSlots(app, 0), std::vector<uint32_t>{a->imageBase + 0x1800});
  EXPECT_EQ(BoundSlots(*a, 0), std::vector<uint32_t>{b->imageBase + 0x1804});
  EXPECT_EQ(BoundSlots(*b, 0), std::vector<uint32_t>{FindExport(&app, "AppValue")});
}

TEST_F(BuiltImages, DllImportingItselfFindsItsOwnExports) {
  GuestModule app;
  ASSERT_TRUE(Load(app, Row("DllImportsItselfByName")));
  GuestModule* lib = FindModule("lib.dll");
  ASSERT_NE(lib, nullptr);
  EXPECT_EQ(ModuleCount(), 2u);
  EXPECT_EQ(lib->refCount, 2);  // its own import and app.exe's
  EXPECT_EQ(BoundSlots(*lib, 0), std::vector<uint32_t>{lib->imageBase + 0x1804});
}

TEST_F(BuiltImages, SecondLoadOfTheExecutableUnderAnotherPathLeavesAnUnboundSlot) {
  GuestModule app;
  ASSERT_TRUE(Load(app, Row("ExeImportsItselfThroughAnotherPath")));
  EXPECT_EQ(ModuleCount(), 1u);  // the failed record is gone
  EXPECT_EQ(SlotTargets(app, 0), std::vector<std::string>{"app.exe: .\\app.exe!AppValue"});
}

TEST_F(BuiltImages, ForwarderIsBoundToItsTextUnfollowed) {
  GuestModule app;
  ASSERT_TRUE(Load(app, Row("ForwarderToItselfIsNotFollowed")));
  GuestModule* lib = FindModule("lib.dll");
  ASSERT_NE(lib, nullptr);
  EXPECT_EQ(BoundSlots(app, 0), std::vector<uint32_t>{lib->imageBase + 0x1100});
  EXPECT_STREQ(static_cast<const char*>(GuestPointer(lib->imageBase + 0x1100)), "lib.F");
}

TEST_F(BuiltImages, OrdinalsBindThroughTheOrdinalBase) {
  GuestModule app;
  ASSERT_TRUE(Load(app, Row("OrdinalsInsideAndOutsideTheExports")));
  GuestModule* lib = FindModule("lib.dll");
  ASSERT_NE(lib, nullptr);
  EXPECT_EQ(SlotTargets(app, 0),
            (std::vector<std::string>{SlotTarget(lib->imageBase + 0x1800), SlotTarget(lib->imageBase + 0x1804),
                                      "app.exe: lib.dll!#3", "app.exe: lib.dll!#0", "app.exe: lib.dll!#65535"}));
}

TEST_F(BuiltImages, ExportNameIsMatchedWholeNotByItsBeginning) {
  GuestModule app;
  ASSERT_TRUE(Load(app, Row("ExportNamesThatBeginWithTheNameLookedFor")));
  GuestModule* lib = FindModule("lib.dll");
  ASSERT_NE(lib, nullptr);
  EXPECT_EQ(SlotTargets(app, 0), (std::vector<std::string>{SlotTarget(lib->imageBase + 0x1804), "app.exe: lib.dll!G"}));
  EXPECT_EQ(FindExport(lib, std::string(0x400, 'F').c_str()), lib->imageBase + 0x1800);
  EXPECT_EQ(FindExport(lib, std::string(0x401, 'F').c_str()), 0u);
}

TEST_F(BuiltImages, ExportsOutsideTheImageAreNotFound) {
  GuestModule app;
  ASSERT_TRUE(Load(app, Row("ExportAddressesOutsideTheImage")));
  GuestModule* lib = FindModule("lib.dll");
  ASSERT_NE(lib, nullptr);
  EXPECT_EQ(FindExport(lib, "F"), 0u);
  EXPECT_EQ(FindExport(lib, "G"), 0u);
  EXPECT_EQ(FindExportByOrdinal(lib, 1), 0u);
  EXPECT_EQ(SlotTargets(app, 0),
            (std::vector<std::string>{"app.exe: lib.dll!F", "app.exe: lib.dll!G", "app.exe: lib.dll!#1"}));
}

TEST_F(BuiltImages, DllThatCannotLoadLeavesUnboundSlotsAndNoRecord) {
  for (const auto& [name, dll] :
       {std::pair{"MalformedDll", "bad.dll"}, {"MissingDll", "none.dll"}, {"DllOverlapsItsImporter", "lib.dll"}}) {
    SCOPED_TRACE(name);
    GuestModule app;
    ASSERT_TRUE(Load(app, Row(name)));
    EXPECT_EQ(ModuleCount(), 1u);
    EXPECT_EQ(SlotTargets(app, 0), std::vector<std::string>{std::string("app.exe: ") + dll + "!F"});
    VirtualFree(GuestPointer(app.imageBase), 0, MEM_RELEASE);  // the next row maps the same range
  }
}

TEST_F(BuiltImages, TheSameUnboundEntryTwiceSharesOneThunk) {
  GuestModule app;
  ASSERT_TRUE(Load(app, Row("OneUnboundEntryTwiceInTheLookupTable")));
  EXPECT_EQ(SlotTargets(app, 0), (std::vector<std::string>{"app.exe: none.dll!F", "app.exe: none.dll!F"}));
  const std::vector<uint32_t> slots = BoundSlots(app, 0);
  EXPECT_EQ(slots[0], slots[1]) << "a table of one import many times over makes one thunk, not many";
}

TEST_F(BuiltImages, LaterSectionsOverwriteEarlierOnesAndTheHeadersComeLast) {
  // Overlapping sections land in table order; a section over the headers is
  // overwritten by them.
  ImageRow row = Row("OverlappingSections");
  row.build = [] {
    pe_builder::Image image = malformed::SoundExe();
    image.sections = {{0x1000, 0x1000, 0}, {0x1800, 0x800, 0}, {0, 0x200, 0}};
    std::vector<uint8_t> file = pe_builder::BuildFile(image);
    file[pe_builder::RawOffset(file, 0) + 0x900] = 0x11;  // RVA 0x1900 in the first section
    file[pe_builder::RawOffset(file, 1) + 0x100] = 0x22;  // the same RVA in the second
    file[pe_builder::RawOffset(file, 2)] = 0x33;          // RVA 0 in the third
    return std::vector<BuiltFile>{{"ok.exe", file}};
  };
  GuestModule module;
  ASSERT_TRUE(Load(module, row));
  EXPECT_EQ(MemRead8(module.imageBase + 0x1900), 0x22u);
  EXPECT_EQ(MemRead16(module.imageBase), 0x5A4Du);
  EXPECT_EQ(MemRead8(module.imageBase + 0x1000), 0xC2u);
}

// A chain of DLLs each importing the next, longer than any real program's:
// the nesting stops at a fixed depth instead of running the host out of
// stack, and the DLLs above that depth stay loaded.
TEST_F(BuiltImages, ImportChainStopsAtTheNestingLimit) {
  constexpr uint32_t Chain = 70;
  constexpr uint32_t Limit = 64;
  auto name = [](uint32_t i) { return "d" + std::to_string(i) + ".dll"; };
  std::vector<BuiltFile> files;
  pe_builder::Image app = malformed::SoundExe();
  pe_builder::WriteImports(app, 0x1200, {{name(0), {"F"}}});
  files.push_back({"app.exe", pe_builder::BuildFile(app)});
  for (uint32_t i = 0; i < Chain; ++i) {
    pe_builder::Image dll = malformed::SoundDll(malformed::DllBase + 0x10000 * i, name(i));
    pe_builder::WriteImports(dll, 0x1400, {{name(i + 1), {"G"}}});
    files.push_back({name(i), pe_builder::BuildFile(dll)});
  }
  std::u16string path = Write(files);
  GuestModule module;
  StderrCapture capture;
  ASSERT_TRUE(LoadFromFile(module, path.c_str()));
  std::string lines = capture.Finish();
  EXPECT_EQ(ModuleCount(), 1 + Limit);
  EXPECT_NE(lines.find(name(Limit) + " - bad image - DLL imports nested more than 64 deep\n" + name(Limit - 1) +
                       " - load dll - " + name(Limit) + "\n" + name(Limit - 1) + " - can't find proc G in " +
                       name(Limit) + "\n"),
            std::string::npos)
      << lines;
  EXPECT_NE(FindModule(name(Limit - 1).c_str()), nullptr);
  EXPECT_EQ(FindModule(name(Limit).c_str()), nullptr);
  EXPECT_EQ(BoundSlots(module, 0), std::vector<uint32_t>{malformed::DllBase + 0x1800});
}

// Through the tarn binary: what a user sees when running such a file.
TEST_F(BuiltImages, TarnRunsASoundImageAndRefusesABrokenOne) {
  struct Run {
    const char* row;
    bool refused;
  };
  for (const Run& run : {Run{"OverlappingSections", false}, Run{"MutualImports", false},
                         Run{"EntryPointAtSizeOfImage", true}, Run{"SectionRawDataBeyondSizeOfImage", true}}) {
    SCOPED_TRACE(run.row);
    const ImageRow& row = Row(run.row);
    std::u16string name = Write(row.build());
    test_support::ChildOptions options;
    options.folder = folder_;
    test_support::ChildRun child = test_support::RunChild(TARN_BINARY, {Narrow(name)}, options);
    ASSERT_TRUE(child.finished);
    EXPECT_EQ(child.status, run.refused ? 249 : 0) << child.errors;  // 249: not loaded
    EXPECT_EQ(child.errors.find("LoadFromFile failed") != std::string::npos, run.refused) << child.errors;
    if (run.refused) {
      EXPECT_NE(child.errors.find(" - bad image - " + row.reason + "\n"), std::string::npos) << child.errors;
    }
  }
}

}  // namespace
