// The resource tree of a mapped image (type, name, language) and string-table
// blocks. Offsets in the tree are relative to the root directory; every
// directory, entry, name, data entry and string is checked against the image
// before it is read, so a broken tree finds nothing. The walk is three
// levels deep by construction, so a tree whose offsets loop cannot hang it.
#include "loader/resources.h"

#include <cstring>

#include "loader/image_bounds.h"

namespace {

// Directory: a 16-byte header, then its named entries, then its id entries.
constexpr uint32_t DirectoryHeaderSize = 16;
/* 12 */ constexpr PeField NumberOfNamedEntries{12, 2};
/* 14 */ constexpr PeField NumberOfIdEntries{14, 2};
// Directory entry, 8 bytes.
constexpr uint32_t DirectoryEntrySize = 8;
/*  0 */ constexpr PeField EntryName{0, 4};
/*  4 */ constexpr PeField EntryOffsetToData{4, 4};
// Data entry, 16 bytes: the resource's RVA and size (code page, reserved).
constexpr uint32_t DataEntrySize = 16;
/*  0 */ constexpr PeField DataOffsetToData{0, 4};
/*  4 */ constexpr PeField DataSize{4, 4};

constexpr uint32_t HighBit = 0x80000000;  // Name: a named entry; OffsetToData: a subdirectory
constexpr uint32_t RtString = 6;          // type of string-table blocks
constexpr uint32_t StringsPerBlock = 16;

// The image and the RVA of the root directory.
struct ResourceTree {
  ImageBounds image;
  uint32_t root;
};

bool OpenTree(const GuestModule* module, ResourceTree& tree) {
  if (module == nullptr || module->imageBase == 0 || module->resourceDirectory == 0) return false;
  tree.image = ImageBounds{module->imageBase, module->imageSize};
  // A directory below the base wraps to an RVA past the image.
  tree.root = module->resourceDirectory - module->imageBase;
  return InImage(tree.image, tree.root, DirectoryHeaderSize);
}

// A tree offset: the low 31 bits of a Name or OffsetToData field.
uint32_t TreeOffset(uint32_t field) { return field & ~HighBit; }

// The bytes of a structure of `size` at a tree offset, or null outside.
const uint8_t* TreeStructure(const ResourceTree& tree, uint64_t offset, uint32_t size) {
  uint64_t rva = tree.root + offset;
  if (!InImage(tree.image, rva, size)) return nullptr;
  return static_cast<const uint8_t*>(GuestPointer(tree.image.base + static_cast<uint32_t>(rva)));
}

uint32_t EntryCount(const uint8_t* directory) {
  return ReadField(directory, NumberOfNamedEntries) + ReadField(directory, NumberOfIdEntries);
}

// The OffsetToData of the first entry of the directory at `offset` that
// `key` selects; false when none does or the scan would leave the image.
bool FindInDirectory(const ResourceTree& tree, uint32_t offset, const ResourceKey& key, uint32_t& found) {
  const uint8_t* directory = TreeStructure(tree, offset, DirectoryHeaderSize);
  if (directory == nullptr) return false;
  uint32_t count = EntryCount(directory);
  for (uint32_t i = 0; i < count; ++i) {
    uint64_t at = uint64_t{offset} + DirectoryHeaderSize + uint64_t{i} * DirectoryEntrySize;
    const uint8_t* entry = TreeStructure(tree, at, DirectoryEntrySize);
    if (entry == nullptr) return false;
    uint32_t name = ReadField(entry, EntryName);
    uint32_t nameText = 0, nameLength = 0;
    // Only a string key reads a stored name, so a broken name does not
    // disturb lookups by id.
    if ((name & HighBit) != 0 && !key.isId) {
      const uint8_t* length = TreeStructure(tree, TreeOffset(name), 2);
      if (length == nullptr) return false;
      nameLength = ReadField(length, PeField{0, 2});
      if (TreeStructure(tree, uint64_t{TreeOffset(name)} + 2, nameLength * 2) == nullptr) return false;
      nameText = GuestAddress(length) + 2;
    }
    if (ResourceKeyMatches(key, name, nameText, nameLength)) {
      found = ReadField(entry, EntryOffsetToData);
      return true;
    }
  }
  return false;
}

// The data entry at `rva` when it and the bytes it describes lie inside the
// image, so that a resource handle always leads to readable data.
const uint8_t* CheckedDataEntry(const ImageBounds& image, uint64_t rva) {
  const uint8_t* entry = InImage(image, rva, DataEntrySize)
                             ? static_cast<const uint8_t*>(GuestPointer(image.base + static_cast<uint32_t>(rva)))
                             : nullptr;
  if (entry == nullptr || !InImage(image, ReadField(entry, DataOffsetToData), ReadField(entry, DataSize)))
    return nullptr;
  return entry;
}

// Reads the u16 length of a string-table string at `rva` and checks that
// its characters follow inside the image.
bool ReadBlockString(const ImageBounds& image, uint64_t rva, uint32_t& length) {
  if (!InImage(image, rva, 2)) return false;
  length = MemRead16(image.base + static_cast<uint32_t>(rva));
  return InImage(image, rva + 2, uint64_t{length} * 2);
}

}  // namespace

uint32_t FindResourceEntry(const GuestModule* module, uint32_t nameKey, uint32_t typeKey, ResourceMiss* miss) {
  ResourceMiss ignored;
  ResourceMiss& why = miss != nullptr ? *miss : ignored;
  why = ResourceMiss::NoResources;
  ResourceTree tree{};
  if (!OpenTree(module, tree)) return 0;
  ResourceKey type = ClassifyResourceKey(typeKey);
  ResourceKey name = ClassifyResourceKey(nameKey);

  uint32_t types = 0, languages = 0;
  why = ResourceMiss::Type;
  if (typeKey == 0 || !FindInDirectory(tree, 0, type, types) || (types & HighBit) == 0) return 0;
  why = ResourceMiss::Name;
  if (nameKey == 0 || !FindInDirectory(tree, TreeOffset(types), name, languages)) return 0;

  // The first language, whichever it is. An empty language directory has no
  // first entry and finds nothing.
  why = ResourceMiss::Language;
  const uint8_t* directory = TreeStructure(tree, TreeOffset(languages), DirectoryHeaderSize);
  if (directory == nullptr || EntryCount(directory) == 0) return 0;
  const uint8_t* entry = TreeStructure(tree, uint64_t{TreeOffset(languages)} + DirectoryHeaderSize, DirectoryEntrySize);
  if (entry == nullptr) return 0;
  uint32_t language = ReadField(entry, EntryOffsetToData);
  if ((language & HighBit) != 0) return 0;

  uint64_t rva = uint64_t{tree.root} + language;
  if (CheckedDataEntry(tree.image, rva) == nullptr) return 0;
  why = ResourceMiss::None;
  return tree.image.base + static_cast<uint32_t>(rva);
}

uint32_t ResourceData(const GuestModule* module, uint32_t entry) {
  if (entry == 0 || module == nullptr || module->imageBase == 0) return 0;
  ImageBounds image{module->imageBase, module->imageSize};
  // An entry below the base wraps to an RVA past the image.
  const uint8_t* data = CheckedDataEntry(image, entry - image.base);
  return data == nullptr ? 0 : image.base + ReadField(data, DataOffsetToData);
}

uint32_t ResourceSize(const GuestModule* module, uint32_t entry) {
  if (entry == 0 || module == nullptr || module->imageBase == 0) return 0;
  ImageBounds image{module->imageBase, module->imageSize};
  const uint8_t* data = CheckedDataEntry(image, entry - image.base);
  return data == nullptr ? 0 : ReadField(data, DataSize);
}

int32_t LoadStringResource(const GuestModule* module, uint32_t id, WCHAR* buffer, int32_t size) {
  if (size <= 0 || buffer == nullptr) return 0;
  const WCHAR terminator = 0;
  // The buffer is a guest pointer and need not be aligned.
  std::memcpy(buffer, &terminator, sizeof terminator);

  uint32_t block = ((id >> 4) + 1) & 0xFFFF;
  uint32_t entry = FindResourceEntry(module, block, RtString);
  if (entry == 0) return 0;
  ImageBounds image{module->imageBase, module->imageSize};
  uint64_t rva = ReadField(GuestPointer(entry), DataOffsetToData);

  uint32_t length = 0;
  for (uint32_t skip = id % StringsPerBlock; skip > 0; --skip) {
    if (!ReadBlockString(image, rva, length)) return 0;
    rva += 2 + uint64_t{length} * 2;
  }
  if (!ReadBlockString(image, rva, length)) return 0;
  uint32_t copied = length < static_cast<uint32_t>(size - 1) ? length : static_cast<uint32_t>(size - 1);
  std::memcpy(buffer, GuestPointer(image.base + static_cast<uint32_t>(rva) + 2), copied * sizeof(WCHAR));
  std::memcpy(reinterpret_cast<uint8_t*>(buffer) + copied * sizeof(WCHAR), &terminator, sizeof terminator);
  return static_cast<int32_t>(length);
}
