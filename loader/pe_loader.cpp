// Maps a PE32 image at its preferred base: sections, then headers, then the
// import binding. Nothing is relocated, no DLL entry is called.
#include "loader/pe_loader.h"

#include <vector>

#include "loader/guest_file.h"
#include "loader/image_bounds.h"
#include "loader/import_binding.h"

namespace {

constexpr uint32_t NameCapacity = sizeof(GuestModule::name) / sizeof(WCHAR);

// [offset, offset + length) lies inside a range of `size` bytes.
bool InRange(uint64_t offset, uint64_t length, uint64_t size) { return offset <= size && length <= size - offset; }

// The path copy and the file name after the last backslash. A path that
// would not fit the file reader, or a name that would not fit `name`, is
// refused rather than cut, and leaves the module empty.
bool SetModulePath(GuestModule& module, LPCWSTR path) {
  if (path == nullptr) return false;
  uint32_t length = BoundedWideLength(path, MAX_PATH - 1);
  if (length > MAX_PATH - 1) return false;
  uint32_t nameStart = 0;
  for (uint32_t i = 0; i < length; ++i)
    if (path[i] == u'\\') nameStart = i + 1;
  if (length - nameStart > NameCapacity - 1) return false;

  module.path = new WCHAR[length + 1];
  for (uint32_t i = 0; i <= length; ++i) module.path[i] = path[i];
  for (uint32_t i = nameStart; i <= length; ++i) module.name[i - nameStart] = path[i];
  return true;
}

// Header checks: an i386 PE32 image with the standard optional header.
bool ReadHeaders(GuestFile& file, uint32_t fileSize, uint8_t (&nt)[pe::NtHeadersSize],
                 std::vector<uint8_t>& sections) {
  uint8_t dos[pe::DosHeaderSize];
  if (!ReadGuestFile(file, dos, sizeof dos)) return false;
  int32_t lfanew = static_cast<int32_t>(ReadField(dos, pe::e_lfanew));
  if (ReadField(dos, pe::e_magic) != pe::DosMagic || lfanew < static_cast<int32_t>(pe::DosHeaderSize)) return false;
  if (!InRange(static_cast<uint32_t>(lfanew), pe::NtHeadersSize, fileSize)) return false;
  if (!SeekGuestFile(file, static_cast<uint32_t>(lfanew)) || !ReadGuestFile(file, nt, sizeof nt)) return false;
  if (ReadField(nt, pe::Signature) != pe::PeSignature || ReadField(nt, pe::Machine) != pe::MachineI386 ||
      ReadField(nt, pe::SizeOfOptionalHeader) != pe::OptionalHeaderSize || ReadField(nt, pe::Magic) != pe::Pe32Magic)
    return false;
  // The section table follows directly; an image without sections fails
  // here as a read of no bytes.
  sections.resize(ReadField(nt, pe::NumberOfSections) * pe::SectionHeaderSize);
  return ReadGuestFile(file, sections.data(), static_cast<uint32_t>(sections.size()));
}

// Every byte the load copies comes from inside the file and lands inside the
// SizeOfImage bytes of the region.
bool LayoutFits(const uint8_t* nt, const std::vector<uint8_t>& sections, uint32_t fileSize) {
  uint32_t imageSize = ReadField(nt, pe::SizeOfImage);
  uint32_t headersSize = ReadField(nt, pe::SizeOfHeaders);
  if (imageSize == 0 || !InRange(ReadField(nt, pe::ImageBase), imageSize, uint64_t{1} << 32)) return false;
  if (headersSize == 0 || headersSize > imageSize || headersSize > fileSize) return false;
  for (size_t at = 0; at < sections.size(); at += pe::SectionHeaderSize) {
    const uint8_t* section = sections.data() + at;
    uint32_t rawSize = ReadField(section, pe::SizeOfRawData);
    if (rawSize == 0) continue;
    if (!InRange(ReadField(section, pe::PointerToRawData), rawSize, fileSize)) return false;
    if (!InRange(ReadField(section, pe::SectionVirtualAddress), rawSize, imageSize)) return false;
  }
  return true;
}

// Sections in table order, then the headers over the first bytes.
bool CopyImage(GuestFile& file, uint32_t base, const uint8_t* nt, const std::vector<uint8_t>& sections) {
  for (size_t at = 0; at < sections.size(); at += pe::SectionHeaderSize) {
    const uint8_t* section = sections.data() + at;
    uint32_t rawSize = ReadField(section, pe::SizeOfRawData);
    if (rawSize == 0) continue;
    void* destination = GuestPointer(base + ReadField(section, pe::SectionVirtualAddress));
    if (!SeekGuestFile(file, ReadField(section, pe::PointerToRawData)) ||
        !ReadGuestFile(file, destination, rawSize))
      return false;
  }
  return SeekGuestFile(file, 0) && ReadGuestFile(file, GuestPointer(base), ReadField(nt, pe::SizeOfHeaders));
}

// base + rva when the directory's fixed part lies inside the image, else 0.
uint32_t DirectoryAddress(const ImageBounds& image, uint32_t rva, uint32_t size) {
  return (rva != 0 && InImage(image, rva, size)) ? image.base + rva : 0;
}

void ForgetImage(GuestModule& module) {
  module.imageBase = 0;
  module.imageSize = 0;
  module.exportDirectory = 0;
  module.resourceDirectory = 0;
  module.entryPoint = 0;
}

bool MapImage(GuestModule& module, GuestFile& file) {
  uint32_t fileSize;
  uint8_t nt[pe::NtHeadersSize];
  std::vector<uint8_t> sections;
  if (!GuestFileSize(file, fileSize) || !ReadHeaders(file, fileSize, nt, sections) ||
      !LayoutFits(nt, sections, fileSize))
    return false;

  uint32_t preferred = ReadField(nt, pe::ImageBase);
  ImageBounds image{preferred, ReadField(nt, pe::SizeOfImage)};
  void* region = VirtualAlloc(GuestPointer(preferred), image.size, MEM_RESERVE | MEM_COMMIT, PAGE_EXECUTE_READWRITE);
  // There is no fall-back address: images are never relocated.
  if (region == nullptr) return false;
  if (GuestAddress(region) != preferred) {
    VirtualFree(region, 0, MEM_RELEASE);
    return false;
  }
  module.imageBase = image.base;
  module.imageSize = image.size;

  uint32_t importRva = ReadField(nt, pe::ImportDirectoryRva);
  bool mapped = CopyImage(file, image.base, nt, sections) && (importRva == 0 || ImportsInsideImage(image, importRva));
  if (!mapped) {
    VirtualFree(region, 0, MEM_RELEASE);
    ForgetImage(module);
    return false;
  }
  // Before the imports are bound, so that a DLL importing back from this
  // image finds its exports.
  module.exportDirectory = DirectoryAddress(image, ReadField(nt, pe::ExportDirectoryRva), pe::ExportDirectorySize);
  module.resourceDirectory =
      DirectoryAddress(image, ReadField(nt, pe::ResourceDirectoryRva), pe::ResourceDirectorySize);
  if (importRva != 0) BindImports(module, image, importRva);
  module.entryPoint = image.base + ReadField(nt, pe::AddressOfEntryPoint);
  return true;
}

}  // namespace

bool LoadFromFile(GuestModule& module, LPCWSTR path) {
  ClearModule(module);
  if (!SetModulePath(module, path)) return false;
  GuestFile file;
  bool loaded = SetGuestFilePath(file, path) && OpenGuestFile(file) && MapImage(module, file);
  CloseGuestFile(file);
  return loaded;
}
