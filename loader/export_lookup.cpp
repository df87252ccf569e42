// Export lookup in a mapped image, by name and by ordinal. An export table
// that lies outside the image finds nothing.
#include "loader/guest_module.h"
#include "loader/image_bounds.h"

namespace {

// The fixed part of the module's export directory, or null.
const uint8_t* ExportDirectory(const GuestModule* module, ImageBounds& image) {
  if (module == nullptr || module->exportDirectory == 0 || module->imageBase == 0) return nullptr;
  image = ImageBounds{module->imageBase, module->imageSize};
  return ImageStructure(image, module->exportDirectory - module->imageBase, pe::ExportDirectorySize);
}

// imageBase + AddressOfFunctions[index], or 0 when the entry, or the address
// it holds, is outside the image: nothing of the module lies there, and the
// sum could even wrap below its base.
uint32_t FunctionAddress(const ImageBounds& image, const uint8_t* directory, uint32_t index) {
  uint32_t rva;
  if (!ReadImageEntry(image, ReadField(directory, pe::AddressOfFunctions), index, 4, rva)) return 0;
  if (rva >= image.size) return 0;
  return image.base + rva;
}

// The exported name at `rva` equals `name`, its terminator inside the image.
// Compared in place, so that a long or unterminated name costs no more than
// the name looked for: a table of many names sharing one long string would
// otherwise make every lookup scan it once per entry.
bool ExportNameIs(const ImageBounds& image, uint32_t rva, const char* name) {
  if (rva >= image.size) return false;
  const char* exported = static_cast<const char*>(GuestPointer(image.base + rva));
  for (uint32_t room = image.size - rva, i = 0; i < room; ++i) {
    if (exported[i] != name[i]) return false;
    if (name[i] == 0) return true;
  }
  return false;
}

}  // namespace

uint32_t FindExport(const GuestModule* module, const char* name) {
  if (name == nullptr) return 0;
  ImageBounds image{};
  const uint8_t* directory = ExportDirectory(module, image);
  if (directory == nullptr) return 0;
  uint32_t count = ReadField(directory, pe::NumberOfNames);
  uint32_t names = ReadField(directory, pe::AddressOfNames);
  uint32_t ordinals = ReadField(directory, pe::AddressOfNameOrdinals);
  if (!InImage(image, names, uint64_t{count} * 4) || !InImage(image, ordinals, uint64_t{count} * 2)) return 0;
  // Linear from the first name: the table's sort order is not relied on.
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t nameRva = 0, index = 0;
    ReadImageEntry(image, names, i, 4, nameRva);
    if (!ExportNameIs(image, nameRva, name)) continue;
    ReadImageEntry(image, ordinals, i, 2, index);
    return FunctionAddress(image, directory, index);
  }
  return 0;
}

uint32_t FindExportByOrdinal(const GuestModule* module, uint32_t ordinal) {
  ImageBounds image{};
  const uint8_t* directory = ExportDirectory(module, image);
  if (directory == nullptr) return 0;
  uint32_t base = ReadField(directory, pe::ExportBase);
  if (ordinal < base || ordinal - base >= ReadField(directory, pe::NumberOfFunctions)) return 0;
  // An address-table entry of 0 is a gap in the ordinals, not an export.
  uint32_t address = FunctionAddress(image, directory, ordinal - base);
  return address == image.base ? 0 : address;
}
