// libFuzzer target for the resource walker. An input is the RVA of the root
// resource directory (u32) followed by the image, which is put on the heap
// at exactly its own size so that AddressSanitizer sees any read outside it.
// Lookups by id, by name and by "#" number, string loads and data addresses.
//   fuzz_resources -max_len=16384 CORPUS
// A seed: the root RVA of resources.dll and its image as mapped (its
// sections at their RVAs).
#include <cstdint>
#include <cstring>
#include <vector>

#include "loader/resources.h"

namespace {

uint32_t Key(const char16_t* text) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(text)); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size <= 4) return 0;
  uint32_t root;
  std::memcpy(&root, data, 4);
  std::vector<uint8_t> image(data + 4, data + size);
  size -= 4;
  GuestModule module;
  module.imageBase = Key(reinterpret_cast<const char16_t*>(image.data()));
  module.imageSize = static_cast<uint32_t>(size);
  module.resourceDirectory = module.imageBase + root;

  const uint32_t types[] = {6, 10, 300, Key(u"#6"), Key(u"BLOB"), Key(u"B")};
  const uint32_t names[] = {1, 2, 42, Key(u"#1"), Key(u"MYDATA"), Key(u"M")};
  for (uint32_t type : types)
    for (uint32_t name : names) {
      uint32_t entry = FindResourceEntry(&module, name, type);
      uint32_t bytes = ResourceData(&module, entry);
      // A found resource is readable to its last byte.
      if (bytes != 0) {
        uint32_t length;
        std::memcpy(&length, reinterpret_cast<const void*>(static_cast<uintptr_t>(entry + 4)), 4);
        volatile uint8_t sink = 0;
        for (uint32_t i = 0; i < length; ++i) sink = sink + *reinterpret_cast<const uint8_t*>(bytes + i);
      }
    }
  for (uint32_t at = 0; at < 64 && at < size; at += 4) ResourceData(&module, module.imageBase + at);

  WCHAR buffer[300];
  for (uint32_t id : {0u, 1u, 15u, 16u, 17u, 0xFFFFu})
    for (int32_t room : {1, 8, 300}) LoadStringResource(&module, id, buffer, room);
  return 0;
}
