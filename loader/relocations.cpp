#include "loader/relocations.h"

#include "memory/guest_memory.h"

bool ApplyRelocations(const ImageBounds& image, uint32_t rva, uint32_t size, uint32_t delta, LoadError& error) {
  if (!InImage(image, rva, size)) return Refuse(error, "relocation table outside the image");
  for (uint32_t at = 0; at < size;) {
    const uint8_t* block = ImageStructure(image, rva + at, pe::RelocationBlockHeaderSize);
    if (block == nullptr || size - at < pe::RelocationBlockHeaderSize)
      return Refuse(error, "relocation block at RVA 0x%X cut short", rva + at);
    const uint32_t page = ReadField(block, pe::RelocationPage);
    const uint32_t blockSize = ReadField(block, pe::SizeOfBlock);
    // A block smaller than its header, or an odd one, would never end the walk
    // on a block boundary.
    if (blockSize < pe::RelocationBlockHeaderSize || blockSize > size - at || blockSize % 2 != 0)
      return Refuse(error, "relocation block at RVA 0x%X of %u bytes", rva + at, blockSize);
    for (uint32_t entry = pe::RelocationBlockHeaderSize; entry < blockSize; entry += 2) {
      const uint32_t value = ReadField(block + entry, PeField{0, 2});
      const uint32_t type = value >> 12;
      const uint64_t target = uint64_t{page} + (value & 0xFFF);
      if (type == pe::RelocationAbsolute) continue;
      if (type != pe::RelocationHighLow)
        return Refuse(error, "relocation type %u at RVA 0x%llX, not one a PE32 x86 image uses", type,
                      static_cast<unsigned long long>(target));
      if (!InImage(image, target, 4))
        return Refuse(error, "relocation at RVA 0x%llX outside the image", static_cast<unsigned long long>(target));
      const uint32_t address = image.base + static_cast<uint32_t>(target);
      MemWrite32(address, MemRead32(address) + delta);
    }
    at += blockSize;
  }
  return true;
}
