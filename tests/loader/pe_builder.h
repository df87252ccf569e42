// Builds PE32 image files in memory from a description of the image as it
// is to be mapped: its headers' fields, its sections, and the mapped bytes,
// written by RVA. Tests then break the file or the bytes on purpose.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace pe_builder {

// Fixed layout of the files built here.
constexpr uint32_t NtOffset = 64;  // e_lfanew
constexpr uint32_t SectionTableOffset = NtOffset + 248;
constexpr uint32_t FileAlignment = 0x200;
constexpr uint32_t SectionHeaderOffset(uint32_t index) { return SectionTableOffset + 40 * index; }

// File offsets of the header fields the tests change.
namespace at {
constexpr uint32_t e_magic = 0;
constexpr uint32_t e_lfanew = 60;
constexpr uint32_t Signature = NtOffset;
constexpr uint32_t Machine = NtOffset + 4;
constexpr uint32_t NumberOfSections = NtOffset + 6;
constexpr uint32_t SizeOfOptionalHeader = NtOffset + 20;
constexpr uint32_t Magic = NtOffset + 24;
constexpr uint32_t AddressOfEntryPoint = NtOffset + 40;
constexpr uint32_t ImageBase = NtOffset + 52;
constexpr uint32_t SizeOfImage = NtOffset + 80;
constexpr uint32_t SizeOfHeaders = NtOffset + 84;
constexpr uint32_t Directory(uint32_t index) { return NtOffset + 120 + 8 * index; }
// Within a section header.
constexpr uint32_t VirtualSize = 8;
constexpr uint32_t VirtualAddress = 12;
constexpr uint32_t SizeOfRawData = 16;
constexpr uint32_t PointerToRawData = 20;
// Within an import descriptor.
constexpr uint32_t OriginalFirstThunk = 0;  // the lookup table
constexpr uint32_t Name = 12;               // the DLL's name
constexpr uint32_t FirstThunk = 16;         // the address table
constexpr uint32_t ImportDescriptorSize = 20;
// Within the export directory.
constexpr uint32_t Base = 16;
constexpr uint32_t NumberOfFunctions = 20;
constexpr uint32_t NumberOfNames = 24;
constexpr uint32_t AddressOfFunctions = 28;
constexpr uint32_t AddressOfNames = 32;
constexpr uint32_t AddressOfNameOrdinals = 36;
}  // namespace at

// Data directory indices.
constexpr uint32_t ExportDirectory = 0;
constexpr uint32_t ImportDirectory = 1;
constexpr uint32_t ResourceDirectory = 2;
constexpr uint32_t RelocationDirectory = 5;

inline void Put32(std::vector<uint8_t>& bytes, uint32_t offset, uint32_t value) {
  std::memcpy(bytes.data() + offset, &value, 4);
}
inline void Put16(std::vector<uint8_t>& bytes, uint32_t offset, uint32_t value) {
  uint16_t half = static_cast<uint16_t>(value);
  std::memcpy(bytes.data() + offset, &half, 2);
}
inline uint32_t Get32(const std::vector<uint8_t>& bytes, uint32_t offset) {
  uint32_t value;
  std::memcpy(&value, bytes.data() + offset, 4);
  return value;
}

struct Section {
  uint32_t virtualAddress;
  uint32_t rawSize;      // bytes of the mapped image taken from the file
  uint32_t virtualSize;  // 0: rawSize
};

struct Image {
  uint32_t imageBase = 0x00A00000;
  uint32_t entryPoint = 0x1000;  // RVA
  bool dll = false;
  uint32_t directories[16][2] = {};  // RVA and size
  std::vector<Section> sections{{0x1000, 0x1000, 0}};
  std::vector<uint8_t> memory = std::vector<uint8_t>(0x2000);  // the mapped image; its size is SizeOfImage

  // Writing the mapped bytes by RVA; the image grows to take what is written.
  void Bytes(uint32_t rva, const std::vector<uint8_t>& data);
  void U32(uint32_t rva, uint32_t value);
  void U16(uint32_t rva, uint32_t value);
  void Text(uint32_t rva, const std::string& text);  // with its NUL
  uint32_t Read32(uint32_t rva) const { return Get32(memory, rva); }
};

// The file: DOS header, NT headers, section table, headers padded to the
// file alignment, then each section's raw bytes at the next aligned offset.
std::vector<uint8_t> BuildFile(const Image& image);
// File offset of a section's raw bytes in a file BuildFile made.
uint32_t RawOffset(const std::vector<uint8_t>& file, uint32_t section);

// One DLL an image imports, and the names (or "#n" for ordinal n) it takes.
struct ImportedDll {
  std::string dll;
  std::vector<std::string> names;
};
// Where WriteImports put the pieces of one descriptor.
struct ImportLayout {
  uint32_t descriptor;
  uint32_t lookupTable;
  uint32_t addressTable;
  uint32_t dllName;
  std::vector<uint32_t> hintNames;  // 0 for an ordinal
};
// Writes the descriptors at `rva` (with the terminating one), then each
// DLL's lookup table, address table, hint/name entries and name, and sets
// the import directory. Returns the layout of each descriptor.
std::vector<ImportLayout> WriteImports(Image& image, uint32_t rva, const std::vector<ImportedDll>& dlls);

struct Export {
  std::string name;
  uint32_t rva;
};
// Writes an export directory at `rva` (ordinal base 1, one function per
// name, in the order given) and its tables after it, and sets the export
// directory. Returns the RVA just past what it wrote.
uint32_t WriteExports(Image& image, uint32_t rva, const std::string& dllName, const std::vector<Export>& exports);

// A resource tree under a root directory at RVA `root`; offsets are tree
// offsets (relative to the root), as the tree's own fields hold them.
struct ResourceWriter {
  Image& image;
  uint32_t root;

  // Sets the resource directory to the root.
  ResourceWriter(Image& target, uint32_t rootRva);
  void Directory(uint32_t offset, uint32_t namedEntries, uint32_t idEntries);
  // Entry `index` of the directory at `directory`: its Name and OffsetToData
  // fields as stored (bit 31 included).
  void Entry(uint32_t directory, uint32_t index, uint32_t name, uint32_t offsetToData);
  void DataEntry(uint32_t offset, uint32_t dataRva, uint32_t size);
  // A stored name: u16 length, then the characters.
  void Name(uint32_t offset, const std::u16string& text);
  // A string-table block: 16 strings, missing ones empty.
  void StringBlock(uint32_t rva, const std::vector<std::u16string>& strings);
};

constexpr uint32_t Subdirectory = 0x80000000;  // OffsetToData: a directory; Name: a stored name

}  // namespace pe_builder
