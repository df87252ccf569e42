#include "pe_builder.h"

namespace pe_builder {

namespace {

uint32_t AlignUp(uint32_t value, uint32_t alignment) { return (value + alignment - 1) / alignment * alignment; }

void Grow(std::vector<uint8_t>& memory, uint32_t end) {
  if (memory.size() < end) memory.resize(end);
}

}  // namespace

void Image::Bytes(uint32_t rva, const std::vector<uint8_t>& data) {
  if (data.empty()) return;
  Grow(memory, rva + static_cast<uint32_t>(data.size()));
  std::memcpy(memory.data() + rva, data.data(), data.size());
}

void Image::U32(uint32_t rva, uint32_t value) {
  Grow(memory, rva + 4);
  Put32(memory, rva, value);
}

void Image::U16(uint32_t rva, uint32_t value) {
  Grow(memory, rva + 2);
  Put16(memory, rva, value);
}

void Image::Text(uint32_t rva, const std::string& text) {
  Bytes(rva, std::vector<uint8_t>(text.begin(), text.end()));
  Bytes(rva + static_cast<uint32_t>(text.size()), {0});
}

std::vector<uint8_t> BuildFile(const Image& image) {
  const uint32_t count = static_cast<uint32_t>(image.sections.size());
  const uint32_t headersSize = AlignUp(SectionHeaderOffset(count), FileAlignment);
  std::vector<uint8_t> file(headersSize);
  Put16(file, 0, 0x5A4D);  // "MZ"
  Put32(file, at::e_lfanew, NtOffset);
  Put32(file, at::Signature, 0x4550);
  Put16(file, at::Machine, 0x014C);
  Put16(file, at::NumberOfSections, count);
  Put16(file, at::SizeOfOptionalHeader, 0xE0);
  Put16(file, NtOffset + 22, image.dll ? 0x2102 : 0x0102);  // Characteristics: executable, 32-bit (DLL)
  Put16(file, at::Magic, 0x010B);
  Put32(file, at::AddressOfEntryPoint, image.entryPoint);
  Put32(file, at::ImageBase, image.imageBase);
  Put32(file, NtOffset + 56, 0x1000);         // SectionAlignment
  Put32(file, NtOffset + 60, FileAlignment);  // FileAlignment
  Put16(file, NtOffset + 64, 4);              // operating system version
  Put16(file, NtOffset + 72, 4);              // subsystem version
  Put32(file, at::SizeOfImage, static_cast<uint32_t>(image.memory.size()));
  Put32(file, at::SizeOfHeaders, headersSize);
  Put16(file, NtOffset + 92, 2);    // Subsystem: GUI
  Put32(file, NtOffset + 116, 16);  // NumberOfRvaAndSizes
  for (uint32_t i = 0; i < 16; ++i) {
    Put32(file, at::Directory(i), image.directories[i][0]);
    Put32(file, at::Directory(i) + 4, image.directories[i][1]);
  }
  for (uint32_t i = 0; i < count; ++i) {
    const Section& section = image.sections[i];
    const uint32_t header = SectionHeaderOffset(i);
    std::memcpy(file.data() + header, ".sect", 5);
    file[header + 5] = static_cast<uint8_t>('0' + i % 10);
    Put32(file, header + at::VirtualSize, section.virtualSize != 0 ? section.virtualSize : section.rawSize);
    Put32(file, header + at::VirtualAddress, section.virtualAddress);
    Put32(file, header + at::SizeOfRawData, section.rawSize);
    const uint32_t raw = static_cast<uint32_t>(file.size());
    Put32(file, header + at::PointerToRawData, section.rawSize != 0 ? raw : 0);
    Put32(file, header + 36, 0xC0000040);  // initialised data, read, write
    // Bytes the description does not reach are zero.
    file.resize(AlignUp(raw + section.rawSize, FileAlignment));
    for (uint32_t k = 0; k < section.rawSize; ++k) {
      uint64_t rva = uint64_t{section.virtualAddress} + k;
      if (rva < image.memory.size()) file[raw + k] = image.memory[static_cast<size_t>(rva)];
    }
  }
  return file;
}

uint32_t RawOffset(const std::vector<uint8_t>& file, uint32_t section) {
  return Get32(file, SectionHeaderOffset(section) + at::PointerToRawData);
}

std::vector<ImportLayout> WriteImports(Image& image, uint32_t rva, const std::vector<ImportedDll>& dlls) {
  std::vector<ImportLayout> layouts;
  const uint32_t count = static_cast<uint32_t>(dlls.size());
  uint32_t next = rva + 20 * (count + 1);
  image.Bytes(rva, std::vector<uint8_t>(20 * (count + 1)));  // the terminator stays zero
  for (uint32_t d = 0; d < count; ++d) {
    ImportLayout layout{};
    const uint32_t entries = static_cast<uint32_t>(dlls[d].names.size()) + 1;
    layout.descriptor = rva + 20 * d;
    layout.lookupTable = next;
    layout.addressTable = next + 4 * entries;
    next = layout.addressTable + 4 * entries;
    for (uint32_t k = 0; k + 1 < entries; ++k) {
      const std::string& name = dlls[d].names[k];
      uint32_t value = 0;
      if (name.size() > 1 && name[0] == '#') {
        value = 0x80000000 | static_cast<uint32_t>(std::stoul(name.substr(1)));
        layout.hintNames.push_back(0);
      } else {
        value = next;
        layout.hintNames.push_back(next);
        image.U16(next, 0);
        image.Text(next + 2, name);
        next = AlignUp(next + 2 + static_cast<uint32_t>(name.size()) + 1, 2);
      }
      image.U32(layout.lookupTable + 4 * k, value);
      image.U32(layout.addressTable + 4 * k, value);
    }
    image.U32(layout.lookupTable + 4 * (entries - 1), 0);
    image.U32(layout.addressTable + 4 * (entries - 1), 0);
    layout.dllName = next;
    image.Text(next, dlls[d].dll);
    next = AlignUp(next + static_cast<uint32_t>(dlls[d].dll.size()) + 1, 4);
    image.U32(layout.descriptor + 0, layout.lookupTable);
    image.U32(layout.descriptor + 12, layout.dllName);
    image.U32(layout.descriptor + 16, layout.addressTable);
    layouts.push_back(layout);
  }
  image.directories[ImportDirectory][0] = rva;
  image.directories[ImportDirectory][1] = 20 * (count + 1);
  return layouts;
}

uint32_t WriteExports(Image& image, uint32_t rva, const std::string& dllName, const std::vector<Export>& exports) {
  const uint32_t count = static_cast<uint32_t>(exports.size());
  const uint32_t functions = rva + 40;
  const uint32_t names = functions + 4 * count;
  const uint32_t ordinals = names + 4 * count;
  uint32_t next = ordinals + 2 * count;
  image.Bytes(rva, std::vector<uint8_t>(40));
  image.U32(rva + 12, next);  // Name
  image.Text(next, dllName);
  next += static_cast<uint32_t>(dllName.size()) + 1;
  image.U32(rva + 16, 1);  // Base
  image.U32(rva + 20, count);
  image.U32(rva + 24, count);
  image.U32(rva + 28, functions);
  image.U32(rva + 32, names);
  image.U32(rva + 36, ordinals);
  for (uint32_t i = 0; i < count; ++i) {
    image.U32(functions + 4 * i, exports[i].rva);
    image.U32(names + 4 * i, next);
    image.U16(ordinals + 2 * i, i);
    image.Text(next, exports[i].name);
    next += static_cast<uint32_t>(exports[i].name.size()) + 1;
  }
  image.directories[ExportDirectory][0] = rva;
  image.directories[ExportDirectory][1] = next - rva;
  return AlignUp(next, 4);
}

ResourceWriter::ResourceWriter(Image& target, uint32_t rootRva) : image(target), root(rootRva) {
  image.directories[ResourceDirectory][0] = rootRva;
  image.directories[ResourceDirectory][1] = 16;
}

void ResourceWriter::Directory(uint32_t offset, uint32_t namedEntries, uint32_t idEntries) {
  image.Bytes(root + offset, std::vector<uint8_t>(16));
  image.U16(root + offset + 12, namedEntries);
  image.U16(root + offset + 14, idEntries);
}

void ResourceWriter::Entry(uint32_t directory, uint32_t index, uint32_t name, uint32_t offsetToData) {
  image.U32(root + directory + 16 + 8 * index, name);
  image.U32(root + directory + 16 + 8 * index + 4, offsetToData);
}

void ResourceWriter::DataEntry(uint32_t offset, uint32_t dataRva, uint32_t size) {
  image.Bytes(root + offset, std::vector<uint8_t>(16));
  image.U32(root + offset, dataRva);
  image.U32(root + offset + 4, size);
}

void ResourceWriter::Name(uint32_t offset, const std::u16string& text) {
  image.U16(root + offset, static_cast<uint32_t>(text.size()));
  for (uint32_t i = 0; i < text.size(); ++i) image.U16(root + offset + 2 + 2 * i, text[i]);
}

void ResourceWriter::StringBlock(uint32_t rva, const std::vector<std::u16string>& strings) {
  for (uint32_t k = 0; k < 16; ++k) {
    const std::u16string text = k < strings.size() ? strings[k] : std::u16string();
    image.U16(rva, static_cast<uint32_t>(text.size()));
    for (uint32_t i = 0; i < text.size(); ++i) image.U16(rva + 2 + 2 * i, text[i]);
    rva += 2 + 2 * static_cast<uint32_t>(text.size());
  }
}

}  // namespace pe_builder
