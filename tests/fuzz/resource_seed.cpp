// Writes the resource fuzzer's seed: the root directory's RVA (u32), then
// the image of a DLL as the loader maps it (its sections at their RVAs).
//   fuzz_resource_seed IMAGE.dll OUTPUT
#include <cstdint>
#include <cstdio>
#include <string>

#include "loader/guest_module.h"
#include "loader/pe_loader.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: fuzz_resource_seed IMAGE.dll OUTPUT\n");
    return 2;
  }
  const std::string path = argv[1];
  const std::u16string widePath(path.begin(), path.end());
  GuestModule module;
  if (!LoadFromFile(module, widePath.c_str()) || module.resourceDirectory == 0) {
    std::fprintf(stderr, "fuzz_resource_seed: %s: no image with resources\n", argv[1]);
    return 1;
  }
  FILE* out = std::fopen(argv[2], "wb");
  if (out == nullptr) {
    std::perror(argv[2]);
    return 1;
  }
  const uint32_t root = module.resourceDirectory - module.imageBase;
  std::fwrite(&root, 4, 1, out);
  std::fwrite(reinterpret_cast<const void*>(static_cast<uintptr_t>(module.imageBase)), 1, module.imageSize, out);
  return std::fclose(out) == 0 ? 0 : 1;
}
