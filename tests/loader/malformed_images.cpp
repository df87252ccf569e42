/*
 * Builds the rows of two test tables, each row pairing a function that produces executable files
 * in memory with what the loader is expected to say about them. Every build starts from a sound
 * image description, edits that description, turns it into bytes with BuildFile and, for some
 * rows, edits the bytes too. An expected reason means the main executable is refused; an empty one
 * means it loads, and the expected lines are then the complete output. HeaderRows varies a lone
 * executable, while ImportRows pairs app.exe with DLLs whose import or export tables are odd or
 * broken. Nothing is built until a row's function is called, so edits are captured by value and
 * must not refer to locals of the function that added the row.
 */
#include "malformed_images.h"

#include <cstdio>

namespace malformed {

using namespace pe_builder;

namespace {

// RVAs 0 to 0x1FFF are inside the image and 0x2000 is the first outside it. Images enlarged with
// FitSection end later, so this constant does not describe them.
constexpr uint32_t ImageEnd = 0x2000;  // SizeOfImage of the sound images

// The format must hold exactly one conversion for an unsigned 32-bit value. The text is cut at 127
// characters, so a longer expected reason would silently lose its end.
std::string Format(const char* format, uint32_t value) {
  char text[128];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

using FileEdit = std::function<void(std::vector<uint8_t>&)>;
using ImageEdit = std::function<void(Image&)>;

// bad.exe: the sound executable, changed in its description and then in its
// file, refused for `reason`.
ImageRow Refused(const std::string& name, ImageEdit image, FileEdit file, const std::string& reason) {
  return ImageRow{name,
                  [=] {
                    // The order matters: `image` changes what BuildFile is given, while `file`
                    // runs on the finished bytes and can set header fields to values that
                    // contradict the rest of the file. Either may be null and is then skipped. The
                    // sound image is made afresh on each call, so rows cannot affect one another.
                    Image built = SoundExe();
                    if (image) image(built);
                    std::vector<uint8_t> bytes = BuildFile(built);
                    if (file) file(bytes);
                    return std::vector<BuiltFile>{{"bad.exe", bytes}};
                  },
                  reason, ""};
}

ImageRow RefusedFile(const std::string& name, FileEdit file, const std::string& reason) {
  return Refused(name, nullptr, file, reason);
}

ImageRow RefusedImage(const std::string& name, ImageEdit image, const std::string& reason) {
  return Refused(name, image, nullptr, reason);
}

// ok.exe: changed like bad.exe, but it loads and writes no line.
ImageRow Loads(const std::string& name, ImageEdit image, FileEdit file = nullptr) {
  return ImageRow{name,
                  [=] {
                    Image built = SoundExe();
                    if (image) image(built);
                    std::vector<uint8_t> bytes = BuildFile(built);
                    if (file) file(bytes);
                    return std::vector<BuiltFile>{{"ok.exe", bytes}};
                  },
                  "", ""};
}

// Offsets where a file of the sound executable is cut, and what the loader
// then finds missing.
struct Cut {
  // Number of bytes kept from the start of the file.
  uint32_t size;
  // Appended to "Cut" to make the row's name, so it must be unique among the cuts.
  const char* where;
};

// clang-format off
const Cut Cuts[] = {
    {0, "Empty"},
    {1, "InsideTheMzSignature"},
    {32, "InsideTheDosHeader"},
    {60, "BeforeELfanew"},
    {62, "InsideELfanew"},
    {64, "AfterTheDosHeader"},
    {66, "InsideThePeSignature"},
    {70, "InsideTheFileHeader"},
    {88, "AtTheOptionalHeader"},
    {200, "InsideTheOptionalHeader"},
    {311, "BeforeTheLastByteOfTheOptionalHeader"},
    {312, "AtTheSectionTable"},
    {340, "InsideTheSectionTable"},
    {351, "BeforeTheLastByteOfTheSectionTable"},
    {352, "AfterTheSectionTable"},
    {0x1FF, "BeforeTheEndOfTheHeaders"},
    {0x200, "AtTheSectionData"},
    {0x201, "AfterTheFirstByteOfSectionData"},
    {0x800, "InsideTheSectionData"},
    {0x11FF, "BeforeTheLastByte"},
};
// clang-format on

std::string CutReason(uint32_t size) {
  // The limits follow the order in which the loader checks the parts, so the first one that
  // matches names the first part missing. The DOS header ends at 64; the signature (4), file
  // header (20) and optional header (224) end at 312; one section row of 40 ends at 352. A cut at
  // 351 therefore blames the section table, and a cut at 352 blames SizeOfHeaders, since only 352
  // of the 512 bytes are there.
  if (size < 64) return Format("%u bytes, too short for the DOS header", size);
  if (size < 312) return Format("PE headers at 64 run past the end of the file (%u bytes)", size);
  if (size < 352) return "section table (1 entries) runs past the end of the file";
  if (size < 0x200) return "SizeOfHeaders 512 outside the image or the file";
  return "raw data of section 0 outside the file";
}

// Data directories the loader ignores, each pointed far outside the image.
struct Directory {
  uint32_t index;
  const char* name;
};

// Relocations are read only when the image must move (test_relocations.cpp).
// clang-format off
const Directory IgnoredDirectories[] = {
    {3, "Exception"}, {4, "Security"}, {5, "Relocation"}, {6, "Debug"},        {7, "Architecture"},
    {8, "GlobalPtr"},                  {10, "LoadConfig"}, {11, "BoundImport"}, {12, "Iat"},
    {13, "DelayImport"}, {14, "Clr"}, {15, "Reserved"},
};
// clang-format on

// app.exe and the DLLs it imports from.
std::vector<BuiltFile> Files(const Image& app, const std::vector<BuiltFile>& dlls) {
  // app.exe goes first, ahead of the DLLs, as the file the row is about.
  std::vector<BuiltFile> files{{"app.exe", BuildFile(app)}};
  files.insert(files.end(), dlls.begin(), dlls.end());
  return files;
}

// `reason` is the refusal of app.exe itself. Trouble with a DLL does not refuse app.exe: it shows
// up in `lines`, which must match the loader's output in order.
ImageRow Imports(const std::string& name, std::function<std::vector<BuiltFile>()> build, const std::string& reason,
                 const std::string& lines) {
  return ImageRow{name, std::move(build), reason, lines};
}

using ImportEdit = std::function<void(Image&, const ImportLayout&)>;

// A sound lib.dll and app.exe importing F and G from it, with the app's
// import description changed by `edit` after it was written.
std::vector<BuiltFile> AppWithBrokenImports(const ImportEdit& edit) {
  Image app = SoundExe();
  // The import data starts at 0x1200, clear of the entry point code at 0x1000. The returned layout
  // tells where each part was written, so an edit can patch a single field: in the 20-byte
  // descriptor, offset 0 is the lookup table, 12 the DLL name and 16 the address table.
  std::vector<ImportLayout> layout = WriteImports(app, 0x1200, {{"lib.dll", {"F", "G"}}});
  edit(app, layout[0]);
  return Files(app, {{"lib.dll", BuildFile(SoundDll(DllBase, "lib.dll"))}});
}

ImageRow BrokenImports(const std::string& name, ImportEdit edit, const std::string& reason, const std::string& lines) {
  return Imports(
      name, [edit] { return AppWithBrokenImports(edit); }, reason, lines);
}

// Makes the one section reach the end of the image as it has grown.
void FitSection(Image& image) {
  // Rounds up to whole pages of 0x1000: a size of 0x2201 becomes 0x3000, while 0x2000 stays as it
  // is. The raw size then covers everything from the section's address to that end; without this,
  // data written past the old end would not be part of the section. Call it after the last write
  // to the image.
  image.memory.resize((image.memory.size() + 0xFFF) / 0x1000 * 0x1000);
  image.sections[0].rawSize = static_cast<uint32_t>(image.memory.size()) - image.sections[0].virtualAddress;
}

// app.exe importing `name` from a sound lib.dll.
std::vector<BuiltFile> AppImportingName(const std::string& name) {
  Image app = SoundExe();
  WriteImports(app, 0x1200, {{"lib.dll", {name}}});
  FitSection(app);
  return Files(app, {{"lib.dll", BuildFile(SoundDll(DllBase, "lib.dll"))}});
}

// Fills the mapped image from `rva` to its end with 'A', so that no string
// there ends inside it.
void Unterminated(Image& image, uint32_t rva) {
  // Writes through plain indexing, so the memory must already hold ImageEnd bytes. Whatever was
  // stored from `rva` on is lost, so tables that are still needed have to lie below it.
  for (uint32_t at = rva; at < ImageEnd; ++at) image.memory[at] = 'A';
}

// A lib.dll whose export directory `edit` breaks.
std::vector<BuiltFile> AppWithBrokenExports(const std::vector<std::string>& names,
                                            const std::function<void(Image&)>& edit) {
  Image app = SoundExe();
  WriteImports(app, 0x1200, {{"lib.dll", names}});
  Image lib = SoundDll(DllBase, "lib.dll");
  edit(lib);
  return Files(app, {{"lib.dll", BuildFile(lib)}});
}

}  // namespace

Image SoundExe() {
  Image image;
  image.imageBase = ExeBase;
  image.entryPoint = 0x1000;
  // The entry point is this one instruction, which returns and takes 16 bytes of arguments off the
  // stack.
  image.Bytes(0x1000, {0xC2, 0x10, 0x00});  // RET 16
  return image;
}

Image SoundDll(uint32_t base, const std::string& name) {
  Image image;
  image.imageBase = base;
  image.dll = true;
  // An entry point of zero means the DLL has no code to call when it is loaded.
  image.entryPoint = 0;
  image.U32(0x1800, 0xF0F0F0F0);
  image.U32(0x1804, 0x06060606);
  // F and G become ordinals 1 and 2 and point at the two values above. The export data sits at
  // 0x1000, which leaves room from 0x1400 for rows that give the DLL imports of its own.
  WriteExports(image, 0x1000, name, {{"F", 0x1800}, {"G", 0x1804}});
  return image;
}

std::vector<ImageRow> HeaderRows() {
  std::vector<ImageRow> rows;
  for (const Cut& cut : Cuts)
    rows.push_back(RefusedFile(
        std::string("Cut") + cut.where, [size = cut.size](std::vector<uint8_t>& f) { f.resize(size); },
        CutReason(cut.size)));

  // Header fields whose sums wrap around 32 bits, and sizes past the file.
  rows.push_back(RefusedFile(
      "ELfanewNegative", [](auto& f) { Put32(f, at::e_lfanew, 0xFFFFFFF0); }, "e_lfanew -16 below 64"));
  // The field is signed, and this is its largest value. Adding the 248 bytes of PE headers to it
  // overflows signed 32-bit arithmetic, so the bound has to be tested without that sum. The 4608
  // bytes in the message are 0x200 of headers plus 0x1000 of section data.
  rows.push_back(RefusedFile(
      "ELfanewAtTheTopOfTheFileRange", [](auto& f) { Put32(f, at::e_lfanew, 0x7FFFFFFF); },
      "PE headers at 2147483647 run past the end of the file (4608 bytes)"));
  // 0x00A00000 + 0xFFF00000 is 0x100900000, which wraps to 0x00900000 in 32 bits and would look
  // like a harmless end address.
  rows.push_back(RefusedFile(
      "SizeOfImageWrapsTheAddressSpace", [](auto& f) { Put32(f, at::SizeOfImage, 0xFFF00000); },
      "image of 0xFFF00000 bytes at 0x00A00000 outside the address space"));
  rows.push_back(RefusedFile(
      "SizeOfHeadersAllOnes", [](auto& f) { Put32(f, at::SizeOfHeaders, 0xFFFFFFFF); },
      "SizeOfHeaders 4294967295 outside the image or the file"));
  rows.push_back(RefusedFile(
      "ImageBaseOff64KiB", [](auto& f) { Put32(f, at::ImageBase, ExeBase + 0x8000); },
      "ImageBase 0x00A08000 not a multiple of 64 KiB"));
  // The bound is exclusive: 0x2000 is the first RVA that is refused.
  rows.push_back(RefusedFile(
      "EntryPointAtSizeOfImage", [](auto& f) { Put32(f, at::AddressOfEntryPoint, ImageEnd); },
      "entry point 0x2000 outside the image"));
  rows.push_back(RefusedFile(
      "EntryPointAllOnes", [](auto& f) { Put32(f, at::AddressOfEntryPoint, 0xFFFFFFFF); },
      "entry point 0xFFFFFFFF outside the image"));
  // 200 rows of 40 bytes starting at 312 would end at 8312, beyond the file's 4608 bytes.
  rows.push_back(RefusedFile(
      "SectionCountPastTheFile", [](auto& f) { Put16(f, at::NumberOfSections, 200); },
      "section table (200 entries) runs past the end of the file"));
  // 0xFFFFF000 plus the section's 0x1000 bytes wraps to 0, which a 32-bit comparison with
  // SizeOfImage would accept.
  rows.push_back(RefusedFile(
      "SectionAddressWraps", [](auto& f) { Put32(f, SectionHeaderOffset(0) + at::VirtualAddress, 0xFFFFF000); },
      "section 0 outside SizeOfImage"));
  // 0x200 + 0xFFFFFF00 wraps to 0x100, which seems to lie inside the file.
  rows.push_back(RefusedFile(
      "SectionRawSizeWraps", [](auto& f) { Put32(f, SectionHeaderOffset(0) + at::SizeOfRawData, 0xFFFFFF00); },
      "raw data of section 0 outside the file"));
  // 0xFFFFFE00 + 0x1000 wraps to 0xE00, again an end that seems to lie inside the file.
  rows.push_back(RefusedFile(
      "SectionRawPointerWraps", [](auto& f) { Put32(f, SectionHeaderOffset(0) + at::PointerToRawData, 0xFFFFFE00); },
      "raw data of section 0 outside the file"));
  // Raw data that is in the file but would land past SizeOfImage.
  rows.push_back(RefusedFile(
      "SectionRawDataBeyondSizeOfImage",
      [](auto& f) {
        // The file grows to 0x1600 bytes, so raw data from 0x200 to 0x1400 is present and the file
        // check passes. In memory the section would end at 0x1000 + 0x1200 = 0x2200, past 0x2000,
        // so only the check against the image can refuse it.
        f.resize(f.size() + 0x400);
        Put32(f, SectionHeaderOffset(0) + at::SizeOfRawData, 0x1200);
      },
      "section 0 outside SizeOfImage"));
  rows.push_back(Refused(
      "SecondSectionRawDataOutsideTheFile",
      [](Image& i) {
        // Two sections of 0x800 bytes each. The file is then cut one byte before the end of the
        // second, which leaves section 0 whole, so the message has to name section 1.
        i.sections = {{0x1000, 0x800, 0}, {0x1800, 0x800, 0}};
      },
      [](auto& f) { f.resize(RawOffset(f, 1) + 0x7FF); }, "raw data of section 1 outside the file"));

  // Layouts that are odd but harmless: they load.
  rows.push_back(Loads("SectionTableBeyondSizeOfHeaders", nullptr,
                       [](auto& f) { Put16(f, at::NumberOfSections, 10); }));  // the extra rows are empty
  // Both sections cover 0x1800 to 0x1FFF. Each lies inside the image by itself, and that is all
  // the loader asks for.
  rows.push_back(Loads("OverlappingSections", [](Image& i) {
    i.sections = {{0x1000, 0x1000, 0}, {0x1800, 0x800, 0}};
  }));
  rows.push_back(Loads("SectionOverTheHeaders", [](Image& i) { i.sections.push_back({0, 0x200, 0}); }));
  // Only the raw size counts against SizeOfImage; a virtual size far beyond it does not refuse the
  // image.
  rows.push_back(Loads("VirtualSizeBeyondSizeOfImage", [](Image& i) { i.sections[0].virtualSize = 0x100000; }));
  // With a raw size of 0 there is nothing to copy, so the address outside the image does no harm.
  rows.push_back(Loads("EmptySectionOutsideTheImage", [](Image& i) { i.sections.push_back({0xFFFFF000, 0, 0x1000}); }));

  // Data directories outside the image: the import table refuses the image,
  // the others are not used or are simply not found.
  rows.push_back(RefusedImage(
      "ImportDirectoryWraps", [](Image& i) { i.directories[ImportDirectory][0] = 0xFFFFFFF8; },
      "import descriptor 0 outside the image"));
  rows.push_back(Loads("ExportDirectoryWraps", [](Image& i) { i.directories[ExportDirectory][0] = 0xFFFFFFF8; }));
  // An export directory takes 40 bytes, of which only the first 20 are inside the image here.
  rows.push_back(
      Loads("ExportDirectoryStraddlesTheEnd", [](Image& i) { i.directories[ExportDirectory][0] = ImageEnd - 20; }));
  rows.push_back(Loads("ResourceDirectoryWraps", [](Image& i) { i.directories[ResourceDirectory][0] = 0xFFFFFFF8; }));
  rows.push_back(
      Loads("ResourceDirectoryStraddlesTheEnd", [](Image& i) { i.directories[ResourceDirectory][0] = ImageEnd - 8; }));
  rows.push_back(RefusedImage(
      "TlsDirectoryOutsideTheImage", [](Image& i) { i.directories[9][0] = 0xFFFFFFF0; },
      "TLS directory outside the image"));
  // Indexes 0, 1, 2 and 9 are not in this list because exports, imports, resources and TLS have
  // rows of their own above.
  for (const Directory& directory : IgnoredDirectories)
    rows.push_back(Loads(std::string(directory.name) + "DirectoryOutsideTheImage", [index = directory.index](Image& i) {
      i.directories[index][0] = 0xFFFFFFF0;
      i.directories[index][1] = 0xFFFFFFFF;
    }));
  return rows;
}

std::vector<ImageRow> ImportRows() {
  std::vector<ImageRow> rows;
  // The loader writes this line once lib.dll has dealt with its own imports, so lines from lib.dll
  // come before it and lines about names missing for app.exe come after it.
  const std::string lib = "app.exe - load dll - lib.dll\n";

  // Import tables that run out of the image before they end.
  rows.push_back(BrokenImports(
      "DescriptorsWithoutTerminator",
      [](Image& app, const ImportLayout& l) {
        // Two copies of the descriptor fill the image to its last byte.
        for (uint32_t at = ImageEnd - 40; at < ImageEnd; at += 20)
          for (uint32_t k = 0; k < 20; k += 4) app.U32(at + k, app.Read32(l.descriptor + k));
        // The copies start at 0x1FD8 and 0x1FEC and the second ends exactly at 0x2000, so the walk
        // reads descriptors 0 and 1 and fails on number 2. No line is expected, even though
        // lib.dll is sound: the table is refused before any DLL is loaded.
        app.directories[ImportDirectory][0] = ImageEnd - 40;
      },
      "import descriptor 2 outside the image", ""));
  rows.push_back(BrokenImports(
      "LookupTableWithoutTerminator",
      [](Image& app, const ImportLayout& l) {
        // Two valid entries take the last 8 bytes of the image, so the entry that should end the
        // table would have to be read at 0x2000.
        app.U32(ImageEnd - 8, l.hintNames[0]);
        app.U32(ImageEnd - 4, l.hintNames[1]);
        app.U32(l.descriptor, ImageEnd - 8);
      },
      "lookup table of lib.dll runs outside the image", ""));
  // The slot for F at 0x1FFC still fits, but the one for G would be at 0x2000.
  rows.push_back(BrokenImports(
      "AddressTableRunsOffTheImage",
      [](Image& app, const ImportLayout& l) { app.U32(l.descriptor + 16, ImageEnd - 4); },
      "address table of lib.dll runs outside the image", ""));
  // The second slot would be at 0xFFFFFFFC + 4, which wraps to RVA 0, inside the image.
  rows.push_back(BrokenImports(
      "AddressTableWraps", [](Image& app, const ImportLayout& l) { app.U32(l.descriptor + 16, 0xFFFFFFFC); },
      "address table of lib.dll runs outside the image", ""));
  // The top bit is clear, so the entry counts as an import by name and not by ordinal. It is the
  // second entry of the lookup table, hence "import 1" in the message.
  rows.push_back(BrokenImports(
      "ImportedNameOutsideTheImage", [](Image& app, const ImportLayout& l) { app.U32(l.lookupTable + 4, 0x7FFFFFFE); },
      "import 1 of lib.dll outside the image or too long", ""));
  rows.push_back(BrokenImports(
      "ImportedNameUnterminated",
      [](Image& app, const ImportLayout& l) {
        Unterminated(app, ImageEnd - 0x10);
        app.U32(l.lookupTable, ImageEnd - 0x10);
      },
      "import 0 of lib.dll outside the image or too long", ""));
  rows.push_back(BrokenImports(
      "DllNameOutsideTheImage", [](Image& app, const ImportLayout& l) { app.U32(l.descriptor + 12, 0x80000000); },
      "DLL name of import descriptor 0 outside the image or too long", ""));
  rows.push_back(BrokenImports(
      "DllNameUnterminated",
      [](Image& app, const ImportLayout& l) {
        Unterminated(app, ImageEnd - 0x10);
        app.U32(l.descriptor + 12, ImageEnd - 0x10);
      },
      "DLL name of import descriptor 0 outside the image or too long", ""));

  // Tables too large for any real image: a small file could otherwise keep
  // the walk and its lines going for hours.
  rows.push_back(Imports(
      "DescriptorsShareOneLongLookupTable",
      [] {
        // One descriptor with 4000 entries stays within the limit, so the total over all
        // descriptors is what must be counted: 16 of them make 64000 entries, and the 17th brings
        // the sum to 68000, over 65536. The shared table keeps the file small.
        Image app = SoundExe();
        std::vector<std::string> names(4000, "F");
        std::vector<ImportLayout> layout = WriteImports(app, 0x1200, {{"lib.dll", names}});
        // 20 descriptors, each naming the same 4000 entries.
        uint32_t descriptors = static_cast<uint32_t>(app.memory.size());
        for (uint32_t d = 0; d < 20; ++d)
          for (uint32_t k = 0; k < 20; k += 4) app.U32(descriptors + 20 * d + k, app.Read32(layout[0].descriptor + k));
        // A zero lookup table field is enough to end the descriptor list.
        app.U32(descriptors + 20 * 20, 0);
        app.directories[ImportDirectory][0] = descriptors;
        FitSection(app);
        return Files(app, {{"lib.dll", BuildFile(SoundDll(DllBase, "lib.dll"))}});
      },
      "import table of more than 65536 entries", ""));
  rows.push_back(Imports(
      "ImportedNameLongerThan4096", [] { return AppImportingName(std::string(4097, 'A')); },
      "import 0 of lib.dll outside the image or too long", ""));
  // The longest name still accepted; one character more is refused in the row above. The fixed
  // start of the line takes 26 characters, so 485 of the 4096 letters remain, and the DLL name and
  // the line break are cut off.
  rows.push_back(Imports(
      "ImportedNameOf4096", [] { return AppImportingName(std::string(4096, 'A')); }, "",
      // The line is cut where the debug output ends, at 511 characters.
      lib + ("app.exe - can't find proc " + std::string(4096, 'A')).substr(0, 511)));

  // Descriptors that end the list early or name odd DLLs: the image loads.
  rows.push_back(BrokenImports(
      "FirstDescriptorWithoutLookupTableBindsNothing",
      [](Image& app, const ImportLayout& l) { app.U32(l.descriptor, 0); }, "", ""));
  rows.push_back(Imports(
      "EmptyDllName",
      [] {
        Image app = SoundExe();
        WriteImports(app, 0x1200, {{"", {"F"}}});
        return Files(app, {});
      },
      "", "app.exe - load dll - \napp.exe - can't find proc F in \n"));
  // A DLL that cannot be found does not stop app.exe. The load line is written all the same,
  // followed by one line for each import left unbound.
  rows.push_back(Imports(
      "MissingDll",
      [] {
        Image app = SoundExe();
        WriteImports(app, 0x1200, {{"none.dll", {"F"}}});
        return Files(app, {});
      },
      "", "app.exe - load dll - none.dll\napp.exe - can't find proc F in none.dll\n"));
  rows.push_back(Imports(
      "OneUnboundEntryTwiceInTheLookupTable",
      [] {
        Image app = SoundExe();
        std::vector<ImportLayout> layout = WriteImports(app, 0x1200, {{"none.dll", {"F", "G"}}});
        // The entry for G becomes a copy of the entry for F. The walk reports entries and not
        // distinct names, so F is reported twice and G not at all.
        app.U32(layout[0].lookupTable + 4, app.Read32(layout[0].lookupTable));
        return Files(app, {});
      },
      "",
      "app.exe - load dll - none.dll\napp.exe - can't find proc F in none.dll\n"
      "app.exe - can't find proc F in none.dll\n"));
  rows.push_back(Imports(
      "MalformedDll",
      [] {
        Image app = SoundExe();
        WriteImports(app, 0x1200, {{"bad.dll", {"F"}}});
        std::vector<uint8_t> bad = BuildFile(SoundDll(DllBase, "bad.dll"));
        // 100 bytes end within the PE headers. The DLL's own refusal is written first, then
        // app.exe goes on as if the DLL were missing.
        bad.resize(100);
        return Files(app, {{"bad.dll", bad}});
      },
      "",
      "bad.dll - bad image - PE headers at 64 run past the end of the file (100 bytes)\n"
      "app.exe - load dll - bad.dll\napp.exe - can't find proc F in bad.dll\n"));
  rows.push_back(Imports(
      "DllOverlapsItsImporter",
      [] {
        Image app = SoundExe();
        WriteImports(app, 0x1200, {{"lib.dll", {"F"}}});
        // lib.dll asks for the very base that app.exe occupies. The expected result is that
        // app.exe still loads and F stays unbound.
        return Files(app, {{"lib.dll", BuildFile(SoundDll(ExeBase, "lib.dll"))}});
      },
      "", lib + "app.exe - can't find proc F in lib.dll\n"));
  rows.push_back(Imports(
      "OrdinalsInsideAndOutsideTheExports",
      [] {
        Image app = SoundExe();
        // F and G are ordinals 1 and 2, so those bind without a line. 3 is just past the table; 0
        // is below the first ordinal, where an unsigned subtraction of the base would wrap to a
        // huge index.
        WriteImports(app, 0x1200, {{"lib.dll", {"#1", "#2", "#3", "#0", "#65535"}}});
        return Files(app, {{"lib.dll", BuildFile(SoundDll(DllBase, "lib.dll"))}});
      },
      "",
      lib + "app.exe - can't find proc #3 in lib.dll\napp.exe - can't find proc #0 in lib.dll\n"
            "app.exe - can't find proc #65535 in lib.dll\n"));

  // Chains of modules that import each other: legal, and every cycle ends
  // at a module already registered.
  rows.push_back(Imports(
      "MutualImports",
      [] {
        Image app = SoundExe();
        app.U32(0x1100, 0xAAAA0001);
        // WriteExports returns the first free address after its data, and the imports go there so
        // that the two do not overlap. lib.dll binds AppValue while the imports of app.exe are
        // still being worked on, so app.exe has to be registered before its DLLs are loaded.
        uint32_t next = WriteExports(app, 0x1400, "app.exe", {{"AppValue", 0x1100}});
        WriteImports(app, next, {{"lib.dll", {"F", "G"}}});
        Image dll = SoundDll(DllBase, "lib.dll");
        WriteImports(dll, 0x1400, {{"app.exe", {"AppValue"}}});
        return Files(app, {{"lib.dll", BuildFile(dll)}});
      },
      "", "lib.dll - load dll - app.exe\n" + lib));
  rows.push_back(Imports(
      "ThreeModuleCycle",
      [] {
        Image app = SoundExe();
        uint32_t next = WriteExports(app, 0x1400, "app.exe", {{"AppValue", 0x1100}});
        WriteImports(app, next, {{"a.dll", {"F"}}});
        Image a = SoundDll(DllBase, "a.dll");
        WriteImports(a, 0x1400, {{"b.dll", {"G"}}});
        // The second base is 64 KiB above the first, so the two DLLs do not collide.
        Image b = SoundDll(DllBase + 0x10000, "b.dll");
        // The spelling differs in case from app.exe, yet it must match the registered module;
        // otherwise the cycle would not close and AppValue would be reported missing.
        WriteImports(b, 0x1400, {{"APP.EXE", {"AppValue"}}});
        return Files(app, {{"a.dll", BuildFile(a)}, {"b.dll", BuildFile(b)}});
      },
      "", "b.dll - load dll - APP.EXE\na.dll - load dll - b.dll\napp.exe - load dll - a.dll\n"));
  rows.push_back(Imports(
      "DllImportsItselfByName",
      [] {
        Image app = SoundExe();
        WriteImports(app, 0x1200, {{"lib.dll", {"F"}}});
        Image dll = SoundDll(DllBase, "lib.dll");
        WriteImports(dll, 0x1400, {{"LIB.DLL", {"G"}}});
        return Files(app, {{"lib.dll", BuildFile(dll)}});
      },
      "", "lib.dll - load dll - LIB.DLL\n" + lib));
  rows.push_back(Imports(
      "ExeImportsItselfThroughAnotherPath",
      [] {
        Image app = SoundExe();
        uint32_t next = WriteExports(app, 0x1400, "app.exe", {{"AppValue", 0x1100}});
        // With a path in front, the name does not lead back to the running app.exe as a plain name
        // does in MutualImports, so AppValue is reported missing although app.exe exports it.
        WriteImports(app, next, {{".\\app.exe", {"AppValue"}}});
        return Files(app, {});
      },
      "", "app.exe - load dll - .\\app.exe\napp.exe - can't find proc AppValue in .\\app.exe\n"));
  rows.push_back(Imports(
      "ForwarderToItselfIsNotFollowed",
      [] {
        Image app = SoundExe();
        WriteImports(app, 0x1200, {{"lib.dll", {"F"}}});
        Image dll = SoundDll(DllBase, "lib.dll");
        // F's address points at "lib.F" inside the export directory.
        uint32_t functions = dll.Read32(0x1000 + 28);
        dll.Text(0x1100, "lib.F");
        dll.U32(functions, 0x1100);
        // A function address that lies inside the export directory marks a forwarder. The size of
        // 0x200 makes the directory span 0x1000 to 0x11FF, which takes in the text at 0x1100. No
        // missing-name line is expected: F is bound to the address of the text itself.
        dll.directories[ExportDirectory][1] = 0x200;
        return Files(app, {{"lib.dll", BuildFile(dll)}});
      },
      "", lib));

  // Export tables whose counts and addresses run outside the image: their
  // names are not found.
  const std::string lost = lib + "app.exe - can't find proc F in lib.dll\napp.exe - can't find proc G in lib.dll\n";
  // 0x40000000 names of 4 bytes each make 0x100000000, which wraps to a table size of 0. Offset 24
  // of the export directory is the number of names.
  rows.push_back(Imports(
      "ExportNameCountHuge",
      [] {
        return AppWithBrokenExports({"F", "G"}, [](Image& d) { d.U32(0x1000 + 24, 0x40000000); });
      },
      "", lost));
  // Offset 32 holds the address of the name table. Two entries of 4 bytes from 0xFFFFFFFC would
  // wrap to an end of 4.
  rows.push_back(Imports(
      "ExportNameTableWraps",
      [] {
        return AppWithBrokenExports({"F", "G"}, [](Image& d) { d.U32(0x1000 + 32, 0xFFFFFFFC); });
      },
      "", lost));
  // Offset 36 holds the address of the ordinal table, whose entries take 2 bytes: 0xFFFFFFFE + 4
  // wraps to 2.
  rows.push_back(Imports(
      "ExportOrdinalTableWraps",
      [] {
        return AppWithBrokenExports({"F", "G"}, [](Image& d) { d.U32(0x1000 + 36, 0xFFFFFFFE); });
      },
      "", lost));
  // Names and ordinals both end in the function table at offset 28, so #1 is lost along with F and
  // G.
  rows.push_back(Imports(
      "ExportFunctionTableWraps",
      [] {
        return AppWithBrokenExports({"F", "G", "#1"}, [](Image& d) { d.U32(0x1000 + 28, 0xFFFFFFFC); });
      },
      "", lost + "app.exe - can't find proc #1 in lib.dll\n"));
  rows.push_back(Imports(
      "ExportNamesUnterminated",
      [] {
        return AppWithBrokenExports({"F", "G"}, [](Image& d) {
          // The table's address is read before the tail is overwritten. Both of its entries then
          // point into the run of 'A', so neither F nor G is left to be found.
          uint32_t names = d.Read32(0x1000 + 32);
          Unterminated(d, ImageEnd - 0x10);
          d.U32(names, ImageEnd - 0x10);
          d.U32(names + 4, ImageEnd - 0x8);
        });
      },
      "", lost));
  rows.push_back(Imports(
      "ExportNamesThatBeginWithTheNameLookedFor",
      [] {
        Image app = SoundExe();
        WriteImports(app, 0x1200, {{"lib.dll", {"F", "G"}}});
        Image dll = SoundDll(DllBase, "lib.dll");
        // Many long names first, all one string: F is the last.
        std::vector<Export> exports(200, Export{std::string(0x400, 'F'), 0x1800});
        // F comes after 200 longer names that all start with it, so a match on the prefix would
        // bind the wrong address, and a binary search would turn away from the end where F is.
        exports.push_back({"F", 0x1804});
        dll.memory.resize(0x10000);
        uint32_t end = WriteExports(dll, 0x2000, "lib.dll", exports);
        uint32_t names = dll.Read32(0x2000 + 32);
        // Points names 1 to 199 at the string of name 0, so that they all share it.
        for (uint32_t i = 1; i < 200; ++i) dll.U32(names + 4 * i, dll.Read32(names));
        dll.memory.resize(end);
        FitSection(dll);
        return Files(app, {{"lib.dll", BuildFile(dll)}});
      },
      "", lib + "app.exe - can't find proc G in lib.dll\n"));
  // The count at offset 20 lets every ordinal through, so the slot itself has to be checked:
  // ordinal 60000 has index 59999 and its slot lies 239996 bytes into the table, far outside the
  // image. F still binds.
  rows.push_back(Imports(
      "ExportFunctionCountHugeOrdinalFarOutside",
      [] {
        return AppWithBrokenExports({"#60000", "F"}, [](Image& d) { d.U32(0x1000 + 20, 0xFFFFFFFF); });
      },
      "", lib + "app.exe - can't find proc #60000 in lib.dll\n"));
  rows.push_back(Imports(
      "ExportAddressesOutsideTheImage",
      [] {
        return AppWithBrokenExports({"F", "G", "#1"}, [](Image& d) {
          uint32_t functions = d.Read32(0x1000 + 28);
          // Slot 0 serves both F and ordinal 1, so this one change makes two imports fail.
          d.U32(functions, 0xFFFFFFF0);    // wraps below the base
          d.U32(functions + 4, ImageEnd);  // just past the image
        });
      },
      "", lost + "app.exe - can't find proc #1 in lib.dll\n"));
  return rows;
}

}  // namespace malformed
