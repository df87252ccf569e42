// Maps a PE32 image at its preferred base, or moved by its base relocations
// when that range is taken: sections, then headers, then the relocations, then
// the import binding. DLL entries and TLS are started later
// (loader/module_start.h), once the whole tree is bound.
#include "loader/pe_loader.h"

#include <vector>

#include "loader/debug_trace.h"
#include "loader/guest_file.h"
#include "loader/image_bounds.h"
#include "loader/import_binding.h"
#include "loader/load_error.h"
#include "loader/module_start.h"
#include "loader/relocations.h"
#include "loader/thread_local_storage.h"
#include "loader/trace.h"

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
bool ReadHeaders(GuestFile& file, uint32_t fileSize, uint8_t (&nt)[pe::NtHeadersSize], std::vector<uint8_t>& sections,
                 uint32_t& ntOffset, LoadError& error) {
  uint8_t dos[pe::DosHeaderSize];
  if (!InRange(0, sizeof dos, fileSize)) return Refuse(error, "%u bytes, too short for the DOS header", fileSize);
  if (!ReadGuestFile(file, dos, sizeof dos)) return Refuse(error, "the DOS header cannot be read");
  if (ReadField(dos, pe::e_magic) != pe::DosMagic) return Refuse(error, "no MZ signature");
  int32_t lfanew = static_cast<int32_t>(ReadField(dos, pe::e_lfanew));
  if (lfanew < static_cast<int32_t>(pe::DosHeaderSize)) return Refuse(error, "e_lfanew %d below 64", lfanew);
  if (!InRange(static_cast<uint32_t>(lfanew), pe::NtHeadersSize, fileSize))
    return Refuse(error, "PE headers at %d run past the end of the file (%u bytes)", lfanew, fileSize);
  ntOffset = static_cast<uint32_t>(lfanew);
  if (!SeekGuestFile(file, static_cast<uint32_t>(lfanew)) || !ReadGuestFile(file, nt, sizeof nt))
    return Refuse(error, "the PE headers cannot be read");
  if (ReadField(nt, pe::Signature) != pe::PeSignature) return Refuse(error, "no PE signature at %d", lfanew);
  if (ReadField(nt, pe::Machine) != pe::MachineI386)
    return Refuse(error, "machine 0x%04X, not i386", ReadField(nt, pe::Machine));
  if (ReadField(nt, pe::SizeOfOptionalHeader) != pe::OptionalHeaderSize)
    return Refuse(error, "optional header of %u bytes, not 224", ReadField(nt, pe::SizeOfOptionalHeader));
  if (ReadField(nt, pe::Magic) != pe::Pe32Magic)
    return Refuse(error, "optional header magic 0x%04X, not PE32", ReadField(nt, pe::Magic));
  // The section table follows directly.
  uint32_t count = ReadField(nt, pe::NumberOfSections);
  if (count == 0) return Refuse(error, "no sections");
  if (!InRange(uint64_t{static_cast<uint32_t>(lfanew)} + pe::NtHeadersSize, count * pe::SectionHeaderSize, fileSize))
    return Refuse(error, "section table (%u entries) runs past the end of the file", count);
  sections.resize(count * pe::SectionHeaderSize);
  if (!ReadGuestFile(file, sections.data(), static_cast<uint32_t>(sections.size())))
    return Refuse(error, "the section table cannot be read");
  return true;
}

// Every byte the load copies comes from inside the file and lands inside the
// SizeOfImage bytes of the region.
bool LayoutFits(const uint8_t* nt, const std::vector<uint8_t>& sections, uint32_t fileSize, LoadError& error) {
  uint32_t imageBase = ReadField(nt, pe::ImageBase);
  uint32_t imageSize = ReadField(nt, pe::SizeOfImage);
  uint32_t headersSize = ReadField(nt, pe::SizeOfHeaders);
  if (imageSize == 0) return Refuse(error, "SizeOfImage 0");
  // Regions are reserved in 64 KiB units; an image between them can never
  // have its preferred address.
  if (imageBase % 0x10000 != 0) return Refuse(error, "ImageBase 0x%08X not a multiple of 64 KiB", imageBase);
  if (imageBase == 0 || !InRange(imageBase, imageSize, uint64_t{1} << 32))
    return Refuse(error, "image of 0x%X bytes at 0x%08X outside the address space", imageSize, imageBase);
  if (headersSize == 0 || headersSize > imageSize || headersSize > fileSize)
    return Refuse(error, "SizeOfHeaders %u outside the image or the file", headersSize);
  // The run driver enters the image there; outside it no guest code exists.
  if (ReadField(nt, pe::AddressOfEntryPoint) >= imageSize)
    return Refuse(error, "entry point 0x%X outside the image", ReadField(nt, pe::AddressOfEntryPoint));
  for (size_t at = 0; at < sections.size(); at += pe::SectionHeaderSize) {
    const uint8_t* section = sections.data() + at;
    uint32_t index = static_cast<uint32_t>(at / pe::SectionHeaderSize);
    uint32_t rawSize = ReadField(section, pe::SizeOfRawData);
    if (rawSize == 0) continue;
    if (!InRange(ReadField(section, pe::PointerToRawData), rawSize, fileSize))
      return Refuse(error, "raw data of section %u outside the file", index);
    if (!InRange(ReadField(section, pe::SectionVirtualAddress), rawSize, imageSize))
      return Refuse(error, "section %u outside SizeOfImage", index);
  }
  return true;
}

// Sections in table order, then the headers over the first bytes.
bool CopyImage(GuestFile& file, uint32_t base, const uint8_t* nt, const std::vector<uint8_t>& sections,
               LoadError& error) {
  for (size_t at = 0; at < sections.size(); at += pe::SectionHeaderSize) {
    const uint8_t* section = sections.data() + at;
    uint32_t rawSize = ReadField(section, pe::SizeOfRawData);
    if (rawSize == 0) continue;
    void* destination = GuestPointer(base + ReadField(section, pe::SectionVirtualAddress));
    if (!SeekGuestFile(file, ReadField(section, pe::PointerToRawData)) || !ReadGuestFile(file, destination, rawSize))
      return Refuse(error, "section %u cannot be read", static_cast<uint32_t>(at / pe::SectionHeaderSize));
  }
  if (!SeekGuestFile(file, 0) || !ReadGuestFile(file, GuestPointer(base), ReadField(nt, pe::SizeOfHeaders)))
    return Refuse(error, "the headers cannot be read");
  return true;
}

// base + rva when the directory's fixed part lies inside the image, else 0.
uint32_t DirectoryAddress(const ImageBounds& image, uint32_t rva, uint32_t size) {
  return (rva != 0 && InImage(image, rva, size)) ? image.base + rva : 0;
}

void ForgetImage(GuestModule& module) {
  module.imageBase = 0;
  module.imageSize = 0;
  module.stackReserve = 0;
  module.exportDirectory = 0;
  module.resourceDirectory = 0;
  module.entryPoint = 0;
  module.dllEntry = 0;
  module.tlsDirectory = 0;
}

constexpr uint32_t AllocationGranularity = 0x10000;
// A 32-bit Windows program sees only the low 2 GiB, and may take addresses
// above them for negative numbers.
constexpr uint64_t UserSpaceEnd = 0x80000000;

// The image's region at exactly `base`, or null.
void* ReserveAt(uint64_t base, uint32_t size) {
  void* region =
      VirtualAlloc(GuestPointer(static_cast<uint32_t>(base)), size, MEM_RESERVE | MEM_COMMIT, PAGE_EXECUTE_READWRITE);
  if (region != nullptr && GuestAddress(region) != base) {
    VirtualFree(region, 0, MEM_RELEASE);
    return nullptr;
  }
  return region;
}

// The preferred range; for an image that carries relocations and finds it
// taken, the first free 64 KiB-aligned range above it, else below it, in the
// low 2 GiB. Null when there is none.
void* ReserveImage(uint32_t preferred, uint32_t size, bool relocatable) {
  if (void* region = ReserveAt(preferred, size)) return region;
  if (!relocatable) return nullptr;
  for (uint64_t base = uint64_t{preferred} + AllocationGranularity; base + size <= UserSpaceEnd;
       base += AllocationGranularity)
    if (void* region = ReserveAt(base, size)) return region;
  for (uint64_t base = AllocationGranularity; base < preferred && base + size <= UserSpaceEnd;
       base += AllocationGranularity)
    if (void* region = ReserveAt(base, size)) return region;
  return nullptr;
}

// Moves the mapped image from its preferred base to where it lies, and the
// header's ImageBase with it when the mapped headers hold the NT headers, as
// programs that read their own ImageBase expect.
bool Relocate(const ImageBounds& image, const uint8_t* nt, uint32_t preferred, uint32_t ntOffset, LoadError& error) {
  if (!ApplyRelocations(image, ReadField(nt, pe::RelocationDirectoryRva), ReadField(nt, pe::RelocationDirectorySize),
                        image.base - preferred, error))
    return false;
  if (uint64_t{ntOffset} + pe::NtHeadersSize <= ReadField(nt, pe::SizeOfHeaders))
    MemWrite32(image.base + ntOffset + pe::ImageBase.offset, image.base);
  return true;
}

// False with `error` empty when the file is sound but cannot be mapped now
// (its range is taken and it cannot move), with the reason when the file
// itself is at fault.
bool MapImage(GuestModule& module, GuestFile& file, LoadError& error) {
  uint32_t fileSize;
  uint8_t nt[pe::NtHeadersSize];
  std::vector<uint8_t> sections;
  if (!GuestFileSize(file, fileSize)) return Refuse(error, "size unknown or 2 GiB or more");
  uint32_t ntOffset = 0;
  if (!ReadHeaders(file, fileSize, nt, sections, ntOffset, error) || !LayoutFits(nt, sections, fileSize, error))
    return false;

  const uint32_t preferred = ReadField(nt, pe::ImageBase);
  const uint32_t characteristics = ReadField(nt, pe::Characteristics);
  const bool relocatable = (characteristics & pe::RelocsStripped) == 0 &&
                           ReadField(nt, pe::RelocationDirectoryRva) != 0 &&
                           ReadField(nt, pe::RelocationDirectorySize) != 0;
  void* region = ReserveImage(preferred, ReadField(nt, pe::SizeOfImage), relocatable);
  if (region == nullptr) return false;
  const ImageBounds image{GuestAddress(region), ReadField(nt, pe::SizeOfImage)};
  module.imageBase = image.base;
  module.imageSize = image.size;

  const uint32_t importRva = ReadField(nt, pe::ImportDirectoryRva);
  const uint32_t tlsRva = ReadField(nt, pe::TlsDirectoryRva);
  const bool mapped = CopyImage(file, image.base, nt, sections, error) &&
                      (image.base == preferred || Relocate(image, nt, preferred, ntOffset, error)) &&
                      (importRva == 0 || ImportsInsideImage(image, importRva, error)) &&
                      (tlsRva == 0 || TlsDirectoryFits(image, tlsRva, error));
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
  if (Tracing(TraceLoader)) TraceModuleMapped(module);
  if (importRva != 0) BindImports(module, image, importRva);
  const uint32_t entryRva = ReadField(nt, pe::AddressOfEntryPoint);
  module.entryPoint = image.base + entryRva;
  // A DLL linked without an entry (the stub DLLs) has none to call.
  module.dllEntry = ((characteristics & pe::FileIsDll) != 0 && entryRva != 0) ? module.entryPoint : 0;
  module.tlsDirectory = tlsRva == 0 ? 0 : image.base + tlsRva;
  module.stackReserve = ReadField(nt, pe::SizeOfStackReserve);
  return true;
}

}  // namespace

bool LoadFromFile(GuestModule& module, LPCWSTR path) {
  ClearModule(module);
  if (!SetModulePath(module, path)) return false;
  GuestFile file;
  LoadError error;
  bool loaded = SetGuestFilePath(file, path) && OpenGuestFile(file) && MapImage(module, file, error);
  CloseGuestFile(file);
  // A file that cannot be opened, or a range that is taken, is the caller's
  // to report; a broken file is named here with what is wrong in it.
  if (!loaded && error.text[0] != 0) DebugTrace(u"%s - bad image - %S\n", module.path, error.text);
  if (loaded) MarkModuleLoaded(module);
  return loaded;
}
