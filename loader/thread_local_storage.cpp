#include "loader/thread_local_storage.h"

#include <cstring>

namespace {

// Far above any real program's thread data, and low enough that a header
// cannot make one thread take a large part of the address space.
constexpr uint32_t MaxTlsDataSize = 0x01000000;
constexpr uint32_t MaxTlsCallbacks = 1024;

ImageBounds BoundsOf(const GuestModule& module) { return ImageBounds{module.imageBase, module.imageSize}; }

// The address `va` of the image as an RVA; wraps to far outside for one below
// the base, which InImage then refuses.
uint32_t RvaOf(const ImageBounds& image, uint32_t va) { return va - image.base; }

}  // namespace

bool TlsDirectoryFits(const ImageBounds& image, uint32_t rva, LoadError& error) {
  const uint8_t* directory = ImageStructure(image, rva, pe::TlsDirectorySize);
  if (directory == nullptr) return Refuse(error, "TLS directory outside the image");
  const uint32_t start = ReadField(directory, pe::StartAddressOfRawData);
  const uint32_t end = ReadField(directory, pe::EndAddressOfRawData);
  const uint32_t index = ReadField(directory, pe::AddressOfIndex);
  const uint32_t callbacks = ReadField(directory, pe::AddressOfCallBacks);
  if (end < start || (end != start && !InImage(image, RvaOf(image, start), end - start)))
    return Refuse(error, "TLS template 0x%08X-0x%08X outside the image", start, end);
  if (uint64_t{end - start} + ReadField(directory, pe::SizeOfZeroFill) > MaxTlsDataSize)
    return Refuse(error, "TLS data of more than %u bytes", MaxTlsDataSize);
  if (!InImage(image, RvaOf(image, index), 4)) return Refuse(error, "TLS index slot 0x%08X outside the image", index);
  if (callbacks != 0 && !InImage(image, RvaOf(image, callbacks), 4))
    return Refuse(error, "TLS callbacks at 0x%08X outside the image", callbacks);
  return true;
}

std::vector<uint32_t> TlsCallbacks(const GuestModule& module) {
  std::vector<uint32_t> callbacks;
  if (module.tlsDirectory == 0) return callbacks;
  const ImageBounds image = BoundsOf(module);
  const uint8_t* directory = ImageStructure(image, module.tlsDirectory - image.base, pe::TlsDirectorySize);
  if (directory == nullptr) return callbacks;
  const uint32_t array = ReadField(directory, pe::AddressOfCallBacks);
  if (array == 0) return callbacks;
  for (uint32_t i = 0; i < MaxTlsCallbacks; ++i) {
    uint32_t callback = 0;
    if (!ReadImageEntry(image, RvaOf(image, array), i, 4, callback) || callback == 0) break;
    callbacks.push_back(callback);
  }
  return callbacks;
}

bool StartModuleTls(GuestModule& module, const GuestThreadHooks& hooks) {
  if (module.tlsDirectory == 0) return true;
  const ImageBounds image = BoundsOf(module);
  const uint8_t* directory = ImageStructure(image, module.tlsDirectory - image.base, pe::TlsDirectorySize);
  if (directory == nullptr) return false;
  const uint32_t start = ReadField(directory, pe::StartAddressOfRawData);
  const uint32_t rawSize = ReadField(directory, pe::EndAddressOfRawData) - start;
  const uint32_t size = rawSize + ReadField(directory, pe::SizeOfZeroFill);
  // Zero-filled, and aligned beyond any alignment the template can ask for.
  void* data = VirtualAlloc(nullptr, size == 0 ? 1 : size, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
  if (data == nullptr) return false;
  if (rawSize != 0) std::memcpy(data, GuestPointer(start), rawSize);
  uint32_t index = 0;
  if (!hooks.takeTlsSlot(GuestAddress(data), index)) {
    VirtualFree(data, 0, MEM_RELEASE);
    return false;
  }
  module.tlsIndex = index;
  module.tlsData = GuestAddress(data);
  MemWrite32(ReadField(directory, pe::AddressOfIndex), index);
  return true;
}

void EndModuleTls(GuestModule& module, const GuestThreadHooks& hooks) {
  if (module.tlsData == 0) return;
  hooks.releaseTlsSlot(module.tlsIndex);
  VirtualFree(GuestPointer(module.tlsData), 0, MEM_RELEASE);
  module.tlsData = 0;
  module.tlsIndex = 0;
}
