// Malformed images: a good fixture copied into a temporary folder with a few
// bytes patched. Each must fail cleanly (region released, nothing loaded,
// one line saying what is wrong) or, for broken export tables, load and find nothing.
// Every row is its own test and so its own process: loaded images stay.
#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <vector>

#include "loader_test_support.h"
#include "temp_dir.h"

namespace {

// A PE file in memory with the offsets a patch needs.
struct ImageFile {
  // The raw file as read from disk, so the accessors below take file offsets, not RVAs. None of
  // them checks its offset against the size of bytes.
  std::vector<uint8_t> bytes;

  // Copies the bytes out with memcpy because a field at an arbitrary file offset need not be
  // aligned for a uint32_t.
  uint32_t U32(uint32_t offset) const {
    uint32_t value;
    std::memcpy(&value, bytes.data() + offset, 4);
    return value;
  }
  uint32_t U16(uint32_t offset) const { return bytes[offset] | (bytes[offset + 1] << 8); }
  void SetU32(uint32_t offset, uint32_t value) { std::memcpy(bytes.data() + offset, &value, 4); }
  // Keeps only the low 16 bits of value, low byte first, so 0 - 1 is stored as 0xFFFF.
  void SetU16(uint32_t offset, uint32_t value) {
    bytes[offset] = static_cast<uint8_t>(value);
    bytes[offset + 1] = static_cast<uint8_t>(value >> 8);
  }

  // Offset 60 of the DOS header holds e_lfanew. It is read afresh on each call, so once a patch
  // has changed it, every accessor built on Nt() follows the new value.
  uint32_t Nt() const { return U32(60); }
  // SizeOfImage lies 56 bytes into the optional header, which starts 24 bytes after Nt() (4 for
  // the signature, 20 for the file header): 24 + 56 = 80.
  uint32_t SizeOfImage() const { return U32(Nt() + 80); }
  // The section table follows the signature, the file header and a 224-byte PE32 optional header:
  // 4 + 20 + 224 = 248. Each entry takes 40 bytes, with VirtualAddress at +12, SizeOfRawData at
  // +16 and PointerToRawData at +20.
  uint32_t Section(uint32_t i) const { return Nt() + 248 + 40 * i; }
  uint32_t SectionCount() const { return U16(Nt() + 6); }
  // The section header with the highest VirtualAddress.
  uint32_t LastSection() const {
    // Needs at least one section. The search goes by address, since the position in the table
    // alone doesn't say which section ends the image.
    uint32_t last = Section(0);
    for (uint32_t i = 1; i < SectionCount(); ++i)
      if (U32(Section(i) + 12) > U32(last + 12)) last = Section(i);
    return last;
  }
  // File offset of an RVA inside some section's raw data.
  uint32_t Offset(uint32_t rva) const {
    for (uint32_t i = 0; i < SectionCount(); ++i) {
      uint32_t va = U32(Section(i) + 12), raw = U32(Section(i) + 16);
      // The raw size is the bound here, not the virtual size: an RVA in a section's zero-filled
      // tail has no byte in the file to patch.
      if (rva >= va && rva < va + raw) return U32(Section(i) + 20) + (rva - va);
    }
    // The failure is recorded but doesn't stop the test; the caller goes on with offset 0, the
    // start of the file.
    ADD_FAILURE() << "RVA " << rva << " is in no section";
    return 0;
  }
  // The data directories start at Nt() + 120 with 8 bytes each: exports come first, imports second
  // at 128. Patches that move a whole directory write these header fields directly, while patches
  // inside a directory go through these two methods.
  uint32_t ImportDescriptor() const { return Offset(U32(Nt() + 128)); }
  uint32_t ExportDirectory() const { return Offset(U32(Nt() + 120)); }
};

using Patch = std::function<void(ImageFile&)>;

// One patch and the refusal it must cause. The reason is compared as part of the whole output
// line, so it has to match the loader's wording exactly.
struct MalformedCase {
  // Becomes part of the test's name, so it must be unique in its table and hold only letters,
  // digits and underscores.
  const char* name;
  const char* fixture;
  Patch patch;
  const char* reason;  // what the "bad image" line says is wrong
};

// Parameter names in test output instead of bytes.
void PrintTo(const MalformedCase& row, std::ostream* out) { *out << row.name << " in " << row.fixture; }

// Where the last section's run of 0x41 bytes lies (orphan.exe fills its last
// page with them up to SizeOfImage): a string there never ends in the image.
uint32_t UnendingRun(const ImageFile& image) {
  uint32_t last = image.LastSection();
  // Raw data must reach exactly to SizeOfImage. If it stopped earlier, zero fill would follow it
  // and end the string inside the image.
  EXPECT_EQ(image.U32(last + 12) + image.U32(last + 16), image.SizeOfImage());
  return image.SizeOfImage() - 0x100;
}

// The numbers in the reasons come from the fixtures' layout: plain.exe has 1536 bytes, its PE
// header at 120, SizeOfImage 0x3000 and its last section at index 1. SizeOfHeadersBeyondTheImage,
// for instance, writes 0x3000 + 1 = 12289. A fixture linked with another layout needs new reasons.
// In the import rows, 0x7FFFFFFF leaves the top bit clear, so the entry is still an import by name
// and not by ordinal.
const MalformedCase FailingCases[] = {
    {"BadDosMagic", "plain.exe", [](ImageFile& f) { f.SetU16(0, 0x5A4E); },
     "no MZ signature"},
    {"LfanewIs63", "plain.exe", [](ImageFile& f) { f.SetU32(60, 63); },
     "e_lfanew 63 below 64"},
    {"LfanewNegative", "plain.exe", [](ImageFile& f) { f.SetU32(60, 0x80000000); },
     "e_lfanew -2147483648 below 64"},
    {"LfanewPastTheFile", "plain.exe", [](ImageFile& f) { f.SetU32(60, 0x7FFFFF00); },
     "PE headers at 2147483392 run past the end of the file (1536 bytes)"},
    {"BadSignature", "plain.exe", [](ImageFile& f) { f.SetU32(f.Nt(), 0x4551); },
     "no PE signature at 120"},
    {"WrongMachine", "plain.exe", [](ImageFile& f) { f.SetU16(f.Nt() + 4, 0x8664); },
     "machine 0x8664, not i386"},
    {"OptionalHeaderSize", "plain.exe", [](ImageFile& f) { f.SetU16(f.Nt() + 20, 0xF0); },
     "optional header of 240 bytes, not 224"},
    {"Pe32PlusMagic", "plain.exe", [](ImageFile& f) { f.SetU16(f.Nt() + 24, 0x020B); },
     "optional header magic 0x020B, not PE32"},
    {"NoSections", "plain.exe", [](ImageFile& f) { f.SetU16(f.Nt() + 6, 0); },
     "no sections"},
    {"SectionTablePastTheFile", "plain.exe", [](ImageFile& f) { f.SetU16(f.Nt() + 6, 0xFFFF); },
     "section table (65535 entries) runs past the end of the file"},
    {"TruncatedSection", "plain.exe",
     [](ImageFile& f) { f.bytes.resize(f.U32(f.LastSection() + 20) + f.U32(f.LastSection() + 16) - 1); },
     "raw data of section 1 outside the file"},
    {"SectionBeyondSizeOfImage", "plain.exe",
     [](ImageFile& f) { f.SetU32(f.LastSection() + 12, f.SizeOfImage() - 0x100); },
     "section 1 outside SizeOfImage"},
    {"SectionFarBeyondTheImage", "plain.exe", [](ImageFile& f) { f.SetU32(f.LastSection() + 12, 0xFFFFFF00); },
     "section 1 outside SizeOfImage"},
    {"RawSizeWraps", "plain.exe", [](ImageFile& f) { f.SetU32(f.LastSection() + 16, 0xFFFFFF00); },
     "raw data of section 1 outside the file"},
    {"RawDataPastTheFile", "plain.exe", [](ImageFile& f) { f.SetU32(f.LastSection() + 20, 0x7FFFFF00); },
     "raw data of section 1 outside the file"},
    {"SizeOfHeadersZero", "plain.exe", [](ImageFile& f) { f.SetU32(f.Nt() + 84, 0); },
     "SizeOfHeaders 0 outside the image or the file"},
    {"SizeOfHeadersBeyondTheImage", "plain.exe", [](ImageFile& f) { f.SetU32(f.Nt() + 84, f.SizeOfImage() + 1); },
     "SizeOfHeaders 12289 outside the image or the file"},
    {"SizeOfImageZero", "plain.exe", [](ImageFile& f) { f.SetU32(f.Nt() + 80, 0); },
     "SizeOfImage 0"},
    {"ImageWrapsTheAddressSpace", "plain.exe",
     [](ImageFile& f) {
       // This base is a multiple of 64 KiB, so the row isn't caught by the alignment rule. The end
       // is what breaks: 0xFFFF0000 + 0x20000 is 0x100010000, which 32 bits would cut to 0x10000.
       f.SetU32(f.Nt() + 52, 0xFFFF0000);
       f.SetU32(f.Nt() + 80, 0x20000);
     },
     "image of 0x20000 bytes at 0xFFFF0000 outside the address space"},
    {"ImageBaseBetween64KiBUnits", "plain.exe", [](ImageFile& f) { f.SetU32(f.Nt() + 52, 0x00601000); },
     "ImageBase 0x00601000 not a multiple of 64 KiB"},
    {"ImageBaseZero", "plain.exe", [](ImageFile& f) { f.SetU32(f.Nt() + 52, 0); },
     "image of 0x3000 bytes at 0x00000000 outside the address space"},
    {"ImportDirectoryOutsideTheImage", "orphan.exe",
     [](ImageFile& f) { f.SetU32(f.Nt() + 128, f.SizeOfImage() + 0x1000); },
     "import descriptor 0 outside the image"},
    {"ImportDescriptorStraddlesTheEnd", "orphan.exe", [](ImageFile& f) { f.SetU32(f.Nt() + 128, f.SizeOfImage() - 8); },
     "import descriptor 0 outside the image"},
    {"DllNameOutsideTheImage", "orphan.exe", [](ImageFile& f) { f.SetU32(f.ImportDescriptor() + 12, 0xFFFFFFF0); },
     "DLL name of import descriptor 0 outside the image or too long"},
    {"DllNameRunsOffTheImage", "orphan.exe", [](ImageFile& f) { f.SetU32(f.ImportDescriptor() + 12, UnendingRun(f)); },
     "DLL name of import descriptor 0 outside the image or too long"},
    {"LookupTableOutsideTheImage", "orphan.exe", [](ImageFile& f) { f.SetU32(f.ImportDescriptor(), f.SizeOfImage()); },
     "lookup table of absent.dll runs outside the image"},
    {"AddressTableOutsideTheImage", "orphan.exe",
     [](ImageFile& f) { f.SetU32(f.ImportDescriptor() + 16, f.SizeOfImage() - 2); },
     "address table of absent.dll runs outside the image"},
    {"ImportNameOutsideTheImage", "orphan.exe",
     [](ImageFile& f) { f.SetU32(f.Offset(f.U32(f.ImportDescriptor())), 0x7FFFFFFF); },
     "import 0 of absent.dll outside the image or too long"},
    {"ImportNameRunsOffTheImage", "orphan.exe",
     [](ImageFile& f) { f.SetU32(f.Offset(f.U32(f.ImportDescriptor())), UnendingRun(f)); },
     "import 0 of absent.dll outside the image or too long"},
    {"LaterDescriptorOutsideTheImage", "orphan.exe",
     [](ImageFile& f) { f.SetU32(f.ImportDescriptor() + 20 + 12, f.SizeOfImage() + 4); },
     "DLL name of import descriptor 1 outside the image or too long"},
};

class PatchedImage : public ::testing::Test {
 protected:
  // A fatal failure in SetUp makes the test body be skipped, so no test runs from the wrong
  // folder.
  void SetUp() override { ASSERT_EQ(chdir(TARN_LOADER_FIXTURES), 0); }

  // Copies the fixture, patches it and returns the copy's CE path.
  std::u16string Prepare(const char* fixture, const Patch& patch) {
    std::ifstream in(FixturePath(fixture), std::ios::binary);
    image_.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    EXPECT_GT(image_.bytes.size(), 0x400u);
    // Base and size are taken before the patch, because some rows overwrite these very fields and
    // ExpectRangeFree needs the fixture's real range.
    base_ = image_.U32(image_.Nt() + 52);
    size_ = image_.SizeOfImage();
    patch(image_);
    // The copy keeps the fixture's file name, which FailsCleanly later expects as the module's
    // name.
    copy_ = folder_ + "/" + fixture;
    // The stream is closed when Prepare returns, so the whole file is written before a caller
    // loads it.
    std::ofstream out(copy_, std::ios::binary);
    out.write(reinterpret_cast<const char*>(image_.bytes.data()), static_cast<std::streamsize>(image_.bytes.size()));
    return CePath(copy_);
  }

  // The fixture's preferred range can be had: nothing of the image stayed.
  void ExpectRangeFree() {
    // Asking for a fixed address fails if any part of the range is still reserved, so getting
    // base_ back shows that the range was released.
    void* region = VirtualAlloc(GuestPointer(base_), size_, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
    EXPECT_EQ(GuestAddress(region), base_);
    // MEM_RELEASE requires a size of 0 and gives back the whole reservation.
    if (region != nullptr) VirtualFree(region, 0, MEM_RELEASE);
  }

  // Must stay declared before folder_, which is initialised from its path.
  test_support::TempDir dir_{"tarn-loader"};
  const std::string folder_ = dir_.path;
  std::string copy_;
  ImageFile image_;
  uint32_t base_ = 0;
  uint32_t size_ = 0;
};

class FailingImage : public PatchedImage, public ::testing::WithParamInterface<MalformedCase> {};

// Prepare runs before the capture starts, so only what LoadFromFile writes is compared.
TEST_P(FailingImage, FailsCleanly) {
  std::u16string path = Prepare(GetParam().fixture, GetParam().patch);
  GuestModule module;
  StderrCapture capture;
  EXPECT_FALSE(LoadFromFile(module, path.c_str()));
  // Refused before any DLL was asked for: one line naming the file and the
  // fault, no record.
  EXPECT_EQ(capture.Finish(), Narrow(path) + " - bad image - " + GetParam().reason + "\n");
  EXPECT_EQ(module.imageBase, 0u);
  EXPECT_EQ(module.exportDirectory, 0u);
  // The name is the bare file name without the temporary folder, and it is kept even though both
  // addresses stay 0.
  EXPECT_EQ(ModuleName(&module), Wide(GetParam().fixture));
  EXPECT_EQ(ModuleCount(), 1u);
  ExpectRangeFree();
}

INSTANTIATE_TEST_SUITE_P(Malformed, FailingImage, ::testing::ValuesIn(FailingCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Broken export tables of beta.dll: the image loads, lookups find nothing.
struct ExportCase {
  const char* name;
  Patch patch;
  // Chooses what BrokenExports expects of ordinal 1: nothing when true, the intact value when
  // false.
  bool ordinalsLost;  // the function table or the directory is gone as well
};

// Fields of the 40-byte export directory: name count at +24, function table at +28, name table at
// +32, ordinal table at +36. Several values are picked to wrap in 32 bits: 0x40000000 names of 4
// bytes make 0x100000000, which would be cut to 0, and 0xFFFFFFFE plus one 2-byte entry is 0 as
// well.
const ExportCase ExportCases[] = {
    {"DirectoryOutsideTheImage", [](ImageFile& f) { f.SetU32(f.Nt() + 120, f.SizeOfImage() + 0x10); }, true},
    {"DirectoryStraddlesTheEnd", [](ImageFile& f) { f.SetU32(f.Nt() + 120, f.SizeOfImage() - 20); }, true},
    {"FunctionTableOutsideTheImage", [](ImageFile& f) { f.SetU32(f.ExportDirectory() + 28, 0xFFFFFFF0); }, true},
    {"NameTableOutsideTheImage", [](ImageFile& f) { f.SetU32(f.ExportDirectory() + 32, 0xFFFFFFF0); }, false},
    {"NameCountHuge", [](ImageFile& f) { f.SetU32(f.ExportDirectory() + 24, 0x40000000); }, false},
    {"OrdinalTableOutsideTheImage", [](ImageFile& f) { f.SetU32(f.ExportDirectory() + 36, 0xFFFFFFFE); }, false},
    {"NameRvasOutsideTheImage",
     [](ImageFile& f) {
       uint32_t names = f.Offset(f.U32(f.ExportDirectory() + 32));
       // SizeOfImage is the first RVA past the end, so each name pointer misses the image by the
       // smallest amount.
       for (uint32_t i = 0; i < f.U32(f.ExportDirectory() + 24); ++i) f.SetU32(names + 4 * i, f.SizeOfImage());
     },
     false},
    {"OrdinalIndexFarOutside",
     [](ImageFile& f) {
       uint32_t ordinals = f.Offset(f.U32(f.ExportDirectory() + 36));
       // The names themselves still match here; it is the function index they lead to, 65535, that
       // lies beyond the table.
       for (uint32_t i = 0; i < f.U32(f.ExportDirectory() + 24); ++i) f.SetU16(ordinals + 2 * i, 0xFFFF);
     },
     false},
};

void PrintTo(const ExportCase& row, std::ostream* out) { *out << row.name; }

class BrokenExports : public PatchedImage, public ::testing::WithParamInterface<ExportCase> {};

TEST_P(BrokenExports, FindNothing) {
  std::u16string path = Prepare("beta.dll", GetParam().patch);
  GuestModule module;
  // Fatal on failure, since the lookups below need a loaded module.
  ASSERT_TRUE(LoadFromFile(module, path.c_str()));
  for (const char* name : {"Zebra", "BValue", "Aardvark"}) EXPECT_EQ(FindExport(&module, name), 0u) << name;
  // A lookup by ordinal uses neither names nor the ordinal table. It takes slot ordinal - Base,
  // and with the fixture's Base of 0 ordinal 1 is slot 1.
  if (GetParam().ordinalsLost) {
    EXPECT_EQ(FindExportByOrdinal(&module, 1), 0u);
  } else {
    EXPECT_EQ(Word(FindExportByOrdinal(&module, 1)), 0x22222222u);  // the function table is intact
  }
}

INSTANTIATE_TEST_SUITE_P(Malformed, BrokenExports, ::testing::ValuesIn(ExportCases),
                         [](const auto& info) { return std::string(info.param.name); });

// An export table whose ordinals start at 1 (the linker here always writes
// 0): the same exports move down one slot and are still found by ordinal.
TEST_F(PatchedImage, OrdinalBaseIsSubtracted) {
  std::u16string path = Prepare("beta.dll", [](ImageFile& f) {
    uint32_t directory = f.ExportDirectory();
    // These three fields change together. Ordinal 5 used slot 5; now it uses slot 5 - 1 = 4 of a
    // table that starts one 4-byte entry later, which is the same entry. The count drops by one so
    // that the table still ends where it did.
    f.SetU32(directory + 16, 1);                              // Base
    f.SetU32(directory + 20, f.U32(directory + 20) - 1);      // NumberOfFunctions
    f.SetU32(directory + 28, f.U32(directory + 28) + 4);      // AddressOfFunctions
    uint32_t ordinals = f.Offset(f.U32(directory + 36));
    // The ordinal table holds slot indexes without Base, so each must drop by one to match the
    // shifted function table. Otherwise names would find the export after their own.
    for (uint32_t i = 0; i < f.U32(directory + 24); ++i) f.SetU16(ordinals + 2 * i, f.U16(ordinals + 2 * i) - 1);
  });
  GuestModule module;
  ASSERT_TRUE(LoadFromFile(module, path.c_str()));
  ASSERT_NE(FindExportByOrdinal(&module, 5), 0u);
  EXPECT_EQ(Word(FindExportByOrdinal(&module, 5)), 0x55555555u);
  EXPECT_EQ(Word(FindExportByOrdinal(&module, 1)), 0x22222222u);
  // Without a check, 0 - 1 would wrap to a huge unsigned index.
  EXPECT_EQ(FindExportByOrdinal(&module, 0), 0u);  // below Base
  EXPECT_EQ(FindExportByOrdinal(&module, 6), 0u);  // Base + NumberOfFunctions
  // A lookup by name goes through the rewritten ordinal table, so this fails if Base is subtracted
  // there too.
  EXPECT_EQ(Word(FindExport(&module, "Aardvark")), 0xAAAAAAAAu);
}

}  // namespace
