// Rows of the malformed-image table made from the linker-made fixtures
// rather than from a description: plain.exe, orphan.exe and beta.dll with a
// few fields patched. Their NT headers sit where the linker put them, so a
// header field is found at its built-file offset (pe_builder's at::) moved
// to the file's own e_lfanew.
#include <fstream>
#include <iterator>

#include "loader_test_support.h"
#include "malformed_images.h"

namespace malformed {

using namespace pe_builder;

namespace {

struct FixtureFile {
  std::vector<uint8_t> bytes;

  uint32_t U32(uint32_t offset) const { return Get32(bytes, offset); }
  uint32_t U16(uint32_t offset) const { return bytes[offset] | (bytes[offset + 1] << 8); }
  void SetU32(uint32_t offset, uint32_t value) { Put32(bytes, offset, value); }
  void SetU16(uint32_t offset, uint32_t value) { Put16(bytes, offset, value); }

  uint32_t Nt() const { return U32(at::e_lfanew); }
  // A header field or section header, given by its offset in a built file.
  uint32_t Field(uint32_t builtOffset) const { return Nt() + builtOffset - NtOffset; }
  uint32_t Section(uint32_t i) const { return Field(SectionHeaderOffset(i)); }
  uint32_t SizeOfImage() const { return U32(Field(at::SizeOfImage)); }
  uint32_t SectionCount() const { return U16(Field(at::NumberOfSections)); }
  // The section header with the highest VirtualAddress.
  uint32_t LastSection() const {
    uint32_t last = Section(0);
    for (uint32_t i = 1; i < SectionCount(); ++i)
      if (U32(Section(i) + at::VirtualAddress) > U32(last + at::VirtualAddress)) last = Section(i);
    return last;
  }
  // File offset of an RVA inside some section's raw data.
  uint32_t Offset(uint32_t rva) const {
    for (uint32_t i = 0; i < SectionCount(); ++i) {
      uint32_t va = U32(Section(i) + at::VirtualAddress), raw = U32(Section(i) + at::SizeOfRawData);
      if (rva >= va && rva < va + raw) return U32(Section(i) + at::PointerToRawData) + (rva - va);
    }
    ADD_FAILURE() << "RVA " << rva << " is in no section";
    return 0;
  }
  uint32_t ImportTable() const { return Offset(U32(Field(at::Directory(ImportDirectory)))); }
  uint32_t ExportTable() const { return Offset(U32(Field(at::Directory(ExportDirectory)))); }
};

// As tests/loader/CMakeLists.txt links them.
struct Fixture {
  const char* file;
  uint32_t base;
  uint32_t entry;
};
constexpr Fixture Plain = {"plain.exe", 0x00600000, 0x1000};
constexpr Fixture Orphan = {"orphan.exe", 0x00500000, 0x1000};
constexpr Fixture Beta = {"beta.dll", 0x10100000, 0};

using Patch = std::function<void(FixtureFile&)>;
using LoadedCheck = std::function<void(const GuestModule&)>;

// The fixture, patched, under its own name; refused for `reason`, or (with
// an empty reason) loaded without a line and then checked by `loaded`.
ImageRow Patched(const std::string& name, const Fixture& fixture, Patch patch, const std::string& reason,
                 LoadedCheck loaded = nullptr) {
  ImageRow row{
      name,
      [fixture, patch] {
        std::ifstream in(FixturePath(fixture.file), std::ios::binary);
        FixtureFile file{std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>())};
        if (file.bytes.size() <= 0x400) {
          ADD_FAILURE() << FixturePath(fixture.file) << " is missing or too short";
          return std::vector<BuiltFile>{{fixture.file, {}}};
        }
        EXPECT_EQ(file.U32(file.Field(at::ImageBase)), fixture.base) << fixture.file;
        patch(file);
        return std::vector<BuiltFile>{{fixture.file, file.bytes}};
      },
      reason, ""};
  row.base = fixture.base;
  row.entry = fixture.entry;
  row.loaded = std::move(loaded);
  return row;
}

// Where the last section's run of 0x41 bytes lies (orphan.exe fills its last
// page with them up to SizeOfImage): a string there never ends in the image.
uint32_t UnendingRun(const FixtureFile& f) {
  uint32_t last = f.LastSection();
  EXPECT_EQ(f.U32(last + at::VirtualAddress) + f.U32(last + at::SizeOfRawData), f.SizeOfImage());
  return f.SizeOfImage() - 0x100;
}

// Broken export tables of beta.dll: it loads, and no name is found; ordinal
// 1 is found only while the function table and the directory survive.
LoadedCheck FindsNoName(bool ordinalsLost) {
  return [ordinalsLost](const GuestModule& module) {
    for (const char* name : {"Zebra", "BValue", "Aardvark"}) EXPECT_EQ(FindExport(&module, name), 0u) << name;
    if (ordinalsLost) {
      EXPECT_EQ(FindExportByOrdinal(&module, 1), 0u);
    } else {
      EXPECT_EQ(Word(FindExportByOrdinal(&module, 1)), 0x22222222u);  // the function table is intact
    }
  };
}

void AddHeaderRows(std::vector<ImageRow>& rows) {
  auto plain = [&rows](const char* name, Patch patch, const char* reason) {
    rows.push_back(Patched(std::string("Plain") + name, Plain, std::move(patch), reason));
  };
  plain(
      "BadDosMagic", [](FixtureFile& f) { f.SetU16(at::e_magic, 0x5A4E); }, "no MZ signature");
  plain(
      "LfanewIs63", [](FixtureFile& f) { f.SetU32(at::e_lfanew, 63); }, "e_lfanew 63 below 64");
  plain(
      "LfanewNegative", [](FixtureFile& f) { f.SetU32(at::e_lfanew, 0x80000000); }, "e_lfanew -2147483648 below 64");
  plain(
      "LfanewPastTheFile", [](FixtureFile& f) { f.SetU32(at::e_lfanew, 0x7FFFFF00); },
      "PE headers at 2147483392 run past the end of the file (1536 bytes)");
  plain(
      "BadSignature", [](FixtureFile& f) { f.SetU32(f.Field(at::Signature), 0x4551); }, "no PE signature at 120");
  plain(
      "WrongMachine", [](FixtureFile& f) { f.SetU16(f.Field(at::Machine), 0x8664); }, "machine 0x8664, not i386");
  plain(
      "OptionalHeaderSize", [](FixtureFile& f) { f.SetU16(f.Field(at::SizeOfOptionalHeader), 0xF0); },
      "optional header of 240 bytes, not 224");
  plain(
      "Pe32PlusMagic", [](FixtureFile& f) { f.SetU16(f.Field(at::Magic), 0x020B); },
      "optional header magic 0x020B, not PE32");
  plain(
      "NoSections", [](FixtureFile& f) { f.SetU16(f.Field(at::NumberOfSections), 0); }, "no sections");
  plain(
      "SectionTablePastTheFile", [](FixtureFile& f) { f.SetU16(f.Field(at::NumberOfSections), 0xFFFF); },
      "section table (65535 entries) runs past the end of the file");
  plain(
      "TruncatedSection",
      [](FixtureFile& f) {
        const uint32_t last = f.LastSection();
        f.bytes.resize(f.U32(last + at::PointerToRawData) + f.U32(last + at::SizeOfRawData) - 1);
      },
      "raw data of section 1 outside the file");
  plain(
      "SectionBeyondSizeOfImage",
      [](FixtureFile& f) { f.SetU32(f.LastSection() + at::VirtualAddress, f.SizeOfImage() - 0x100); },
      "section 1 outside SizeOfImage");
  plain(
      "SectionFarBeyondTheImage", [](FixtureFile& f) { f.SetU32(f.LastSection() + at::VirtualAddress, 0xFFFFFF00); },
      "section 1 outside SizeOfImage");
  plain(
      "RawSizeWraps", [](FixtureFile& f) { f.SetU32(f.LastSection() + at::SizeOfRawData, 0xFFFFFF00); },
      "raw data of section 1 outside the file");
  plain(
      "RawDataPastTheFile", [](FixtureFile& f) { f.SetU32(f.LastSection() + at::PointerToRawData, 0x7FFFFF00); },
      "raw data of section 1 outside the file");
  plain(
      "SizeOfHeadersZero", [](FixtureFile& f) { f.SetU32(f.Field(at::SizeOfHeaders), 0); },
      "SizeOfHeaders 0 outside the image or the file");
  plain(
      "SizeOfHeadersBeyondTheImage", [](FixtureFile& f) { f.SetU32(f.Field(at::SizeOfHeaders), f.SizeOfImage() + 1); },
      "SizeOfHeaders 12289 outside the image or the file");
  plain(
      "SizeOfImageZero", [](FixtureFile& f) { f.SetU32(f.Field(at::SizeOfImage), 0); }, "SizeOfImage 0");
  plain(
      "ImageWrapsTheAddressSpace",
      [](FixtureFile& f) {
        f.SetU32(f.Field(at::ImageBase), 0xFFFF0000);
        f.SetU32(f.Field(at::SizeOfImage), 0x20000);
      },
      "image of 0x20000 bytes at 0xFFFF0000 outside the address space");
  plain(
      "ImageBaseBetween64KiBUnits", [](FixtureFile& f) { f.SetU32(f.Field(at::ImageBase), 0x00601000); },
      "ImageBase 0x00601000 not a multiple of 64 KiB");
  plain(
      "ImageBaseZero", [](FixtureFile& f) { f.SetU32(f.Field(at::ImageBase), 0); },
      "image of 0x3000 bytes at 0x00000000 outside the address space");
}

void AddImportRows(std::vector<ImageRow>& rows) {
  auto orphan = [&rows](const char* name, Patch patch, const char* reason) {
    rows.push_back(Patched(std::string("Orphan") + name, Orphan, std::move(patch), reason));
  };
  const uint32_t importDirectory = at::Directory(ImportDirectory);
  orphan(
      "ImportDirectoryOutsideTheImage",
      [=](FixtureFile& f) { f.SetU32(f.Field(importDirectory), f.SizeOfImage() + 0x1000); },
      "import descriptor 0 outside the image");
  orphan(
      "ImportDescriptorStraddlesTheEnd",
      [=](FixtureFile& f) { f.SetU32(f.Field(importDirectory), f.SizeOfImage() - 8); },
      "import descriptor 0 outside the image");
  orphan(
      "DllNameOutsideTheImage", [](FixtureFile& f) { f.SetU32(f.ImportTable() + at::Name, 0xFFFFFFF0); },
      "DLL name of import descriptor 0 outside the image or too long");
  orphan(
      "DllNameRunsOffTheImage", [](FixtureFile& f) { f.SetU32(f.ImportTable() + at::Name, UnendingRun(f)); },
      "DLL name of import descriptor 0 outside the image or too long");
  orphan(
      "LookupTableOutsideTheImage",
      [](FixtureFile& f) { f.SetU32(f.ImportTable() + at::OriginalFirstThunk, f.SizeOfImage()); },
      "lookup table of absent.dll runs outside the image");
  orphan(
      "AddressTableOutsideTheImage",
      [](FixtureFile& f) { f.SetU32(f.ImportTable() + at::FirstThunk, f.SizeOfImage() - 2); },
      "address table of absent.dll runs outside the image");
  orphan(
      "ImportNameOutsideTheImage",
      [](FixtureFile& f) { f.SetU32(f.Offset(f.U32(f.ImportTable() + at::OriginalFirstThunk)), 0x7FFFFFFF); },
      "import 0 of absent.dll outside the image or too long");
  orphan(
      "ImportNameRunsOffTheImage",
      [](FixtureFile& f) { f.SetU32(f.Offset(f.U32(f.ImportTable() + at::OriginalFirstThunk)), UnendingRun(f)); },
      "import 0 of absent.dll outside the image or too long");
  orphan(
      "LaterDescriptorOutsideTheImage",
      [](FixtureFile& f) { f.SetU32(f.ImportTable() + at::ImportDescriptorSize + at::Name, f.SizeOfImage() + 4); },
      "DLL name of import descriptor 1 outside the image or too long");
}

void AddExportRows(std::vector<ImageRow>& rows) {
  auto beta = [&rows](const char* name, Patch patch, bool ordinalsLost) {
    rows.push_back(Patched(std::string("Beta") + name, Beta, std::move(patch), "", FindsNoName(ordinalsLost)));
  };
  const uint32_t exportDirectory = at::Directory(ExportDirectory);
  beta(
      "ExportDirectoryOutsideTheImage",
      [=](FixtureFile& f) { f.SetU32(f.Field(exportDirectory), f.SizeOfImage() + 0x10); }, true);
  beta(
      "ExportDirectoryStraddlesTheEnd",
      [=](FixtureFile& f) { f.SetU32(f.Field(exportDirectory), f.SizeOfImage() - 20); }, true);
  beta(
      "FunctionTableOutsideTheImage",
      [](FixtureFile& f) { f.SetU32(f.ExportTable() + at::AddressOfFunctions, 0xFFFFFFF0); }, true);
  beta(
      "NameTableOutsideTheImage", [](FixtureFile& f) { f.SetU32(f.ExportTable() + at::AddressOfNames, 0xFFFFFFF0); },
      false);
  beta(
      "NameCountHuge", [](FixtureFile& f) { f.SetU32(f.ExportTable() + at::NumberOfNames, 0x40000000); }, false);
  beta(
      "OrdinalTableOutsideTheImage",
      [](FixtureFile& f) { f.SetU32(f.ExportTable() + at::AddressOfNameOrdinals, 0xFFFFFFFE); }, false);
  beta(
      "NameRvasOutsideTheImage",
      [](FixtureFile& f) {
        const uint32_t names = f.Offset(f.U32(f.ExportTable() + at::AddressOfNames));
        for (uint32_t i = 0; i < f.U32(f.ExportTable() + at::NumberOfNames); ++i)
          f.SetU32(names + 4 * i, f.SizeOfImage());
      },
      false);
  beta(
      "OrdinalIndexFarOutside",
      [](FixtureFile& f) {
        const uint32_t ordinals = f.Offset(f.U32(f.ExportTable() + at::AddressOfNameOrdinals));
        for (uint32_t i = 0; i < f.U32(f.ExportTable() + at::NumberOfNames); ++i) f.SetU16(ordinals + 2 * i, 0xFFFF);
      },
      false);

  // Ordinals that start at 1 (the linker here always writes 0): the same
  // exports move down one slot and are still found by ordinal.
  rows.push_back(Patched(
      "BetaOrdinalBaseIsSubtracted", Beta,
      [](FixtureFile& f) {
        const uint32_t directory = f.ExportTable();
        f.SetU32(directory + at::Base, 1);
        f.SetU32(directory + at::NumberOfFunctions, f.U32(directory + at::NumberOfFunctions) - 1);
        f.SetU32(directory + at::AddressOfFunctions, f.U32(directory + at::AddressOfFunctions) + 4);
        const uint32_t ordinals = f.Offset(f.U32(directory + at::AddressOfNameOrdinals));
        for (uint32_t i = 0; i < f.U32(directory + at::NumberOfNames); ++i)
          f.SetU16(ordinals + 2 * i, f.U16(ordinals + 2 * i) - 1);
      },
      "",
      [](const GuestModule& module) {
        ASSERT_NE(FindExportByOrdinal(&module, 5), 0u);
        EXPECT_EQ(Word(FindExportByOrdinal(&module, 5)), 0x55555555u);
        EXPECT_EQ(Word(FindExportByOrdinal(&module, 1)), 0x22222222u);
        EXPECT_EQ(FindExportByOrdinal(&module, 0), 0u);  // below Base
        EXPECT_EQ(FindExportByOrdinal(&module, 6), 0u);  // Base + NumberOfFunctions
        EXPECT_EQ(Word(FindExport(&module, "Aardvark")), 0xAAAAAAAAu);
      }));
}

}  // namespace

std::vector<ImageRow> FixtureRows() {
  std::vector<ImageRow> rows;
  AddHeaderRows(rows);
  AddImportRows(rows);
  AddExportRows(rows);
  return rows;
}

}  // namespace malformed
