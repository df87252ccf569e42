// Writes the built broken images as seeds for the two loader fuzzers:
//   write_loader_seeds IMAGE_FOLDER RESOURCE_FOLDER
// Image files go to IMAGE_FOLDER as seed-<row>-<file>, keeping the file's
// extension; each resource tree goes to RESOURCE_FOLDER in the resource
// fuzzer's input form (root RVA, then the image as mapped).
#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "malformed_images.h"

namespace {

bool WriteFile(const std::string& path, const std::vector<uint8_t>& prefix, const std::vector<uint8_t>& bytes) {
  FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) {
    std::perror(path.c_str());
    return false;
  }
  std::fwrite(prefix.data(), 1, prefix.size(), out);
  std::fwrite(bytes.data(), 1, bytes.size(), out);
  return std::fclose(out) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: write_loader_seeds IMAGE_FOLDER RESOURCE_FOLDER\n");
    return 2;
  }
  const std::string images = argv[1], resources = argv[2];
  mkdir(images.c_str(), 0777);
  mkdir(resources.c_str(), 0777);
  bool written = true;
  std::vector<malformed::ImageRow> rows = malformed::HeaderRows();
  for (malformed::ImageRow& row : malformed::ImportRows()) rows.push_back(std::move(row));
  for (const malformed::ImageRow& row : rows)
    for (const malformed::BuiltFile& file : row.build())
      written &= WriteFile(images + "/seed-" + row.name + "-" + file.name, {}, file.bytes);
  for (const malformed::TreeRow& row : malformed::TreeRows()) {
    pe_builder::Image image = row.build();
    written &= WriteFile(images + "/seed-tree-" + row.name + ".exe", {}, pe_builder::BuildFile(image));
    std::vector<uint8_t> root(4);
    pe_builder::Put32(root, 0, image.directories[pe_builder::ResourceDirectory][0]);
    written &= WriteFile(resources + "/tree-" + row.name, root, image.memory);
  }
  return written ? 0 : 1;
}
