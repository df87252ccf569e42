// The PE/COFF fields the loader reads: offset within each structure and
// width in bytes, little-endian, in the order of the structures.
#pragma once

#include <cstdint>
#include <cstring>

struct PeField {
  uint32_t offset;
  uint32_t width;  // 2 or 4
};

// Reads a field from a buffer that holds the whole structure.
inline uint32_t ReadField(const void* structure, PeField field) {
  const uint8_t* bytes = static_cast<const uint8_t*>(structure) + field.offset;
  if (field.width == 2) {
    uint16_t value;
    std::memcpy(&value, bytes, 2);
    return value;
  }
  uint32_t value;
  std::memcpy(&value, bytes, 4);
  return value;
}

namespace pe {

// DOS header.
constexpr uint32_t DosHeaderSize = 64;
/*   0 */ constexpr PeField e_magic{0, 2};
/*  60 */ constexpr PeField e_lfanew{60, 4};  // signed
constexpr uint32_t DosMagic = 0x5A4D;         // "MZ"

// NT headers: signature, file header, 224-byte optional header.
constexpr uint32_t NtHeadersSize = 248;
/*   0 */ constexpr PeField Signature{0, 4};
/*   4 */ constexpr PeField Machine{4, 2};
/*   6 */ constexpr PeField NumberOfSections{6, 2};
/*  22 */ constexpr PeField Characteristics{22, 2};
/*  20 */ constexpr PeField SizeOfOptionalHeader{20, 2};
/*  24 */ constexpr PeField Magic{24, 2};
/*  40 */ constexpr PeField AddressOfEntryPoint{40, 4};
/*  52 */ constexpr PeField ImageBase{52, 4};
/*  80 */ constexpr PeField SizeOfImage{80, 4};
/*  84 */ constexpr PeField SizeOfHeaders{84, 4};
/*  96 */ constexpr PeField SizeOfStackReserve{96, 4};
/* 120 */ constexpr PeField ExportDirectoryRva{120, 4};
/* 128 */ constexpr PeField ImportDirectoryRva{128, 4};
/* 136 */ constexpr PeField ResourceDirectoryRva{136, 4};
/* 160 */ constexpr PeField RelocationDirectoryRva{160, 4};
/* 164 */ constexpr PeField RelocationDirectorySize{164, 4};
/* 192 */ constexpr PeField TlsDirectoryRva{192, 4};
constexpr uint32_t PeSignature = 0x4550;  // "PE\0\0"
constexpr uint32_t MachineI386 = 0x014C;
constexpr uint32_t OptionalHeaderSize = 0xE0;
constexpr uint32_t Pe32Magic = 0x010B;
// Characteristics bits.
constexpr uint32_t RelocsStripped = 0x0001;  // the image can live only at its ImageBase
constexpr uint32_t FileIsDll = 0x2000;       // its entry, when it has one, is a DllMain

// Section header, right after the NT headers.
constexpr uint32_t SectionHeaderSize = 40;
/*  12 */ constexpr PeField SectionVirtualAddress{12, 4};
/*  16 */ constexpr PeField SizeOfRawData{16, 4};
/*  20 */ constexpr PeField PointerToRawData{20, 4};

// Import descriptor; a descriptor whose OriginalFirstThunk is 0 ends the list.
constexpr uint32_t ImportDescriptorSize = 20;
/*   0 */ constexpr PeField OriginalFirstThunk{0, 4};
/*  12 */ constexpr PeField ImportName{12, 4};
/*  16 */ constexpr PeField FirstThunk{16, 4};
// Lookup-table entries are 32 bits; with the high bit set the low 16 bits
// are an ordinal, otherwise the entry is the RVA of a hint/name entry.
constexpr uint32_t ImportByOrdinal = 0x80000000;
constexpr uint32_t HintSize = 2;  // the name follows the 16-bit hint

// Export directory.
constexpr uint32_t ExportDirectorySize = 40;
/*  16 */ constexpr PeField ExportBase{16, 4};
/*  20 */ constexpr PeField NumberOfFunctions{20, 4};
/*  24 */ constexpr PeField NumberOfNames{24, 4};
/*  28 */ constexpr PeField AddressOfFunctions{28, 4};
/*  32 */ constexpr PeField AddressOfNames{32, 4};
/*  36 */ constexpr PeField AddressOfNameOrdinals{36, 4};

// Base relocation block: a page's RVA, the block's size in bytes including
// this header, then 16-bit entries (type in the top 4 bits, offset in the
// page below them).
constexpr uint32_t RelocationBlockHeaderSize = 8;
/*   0 */ constexpr PeField RelocationPage{0, 4};
/*   4 */ constexpr PeField SizeOfBlock{4, 4};
constexpr uint32_t RelocationAbsolute = 0;  // padding that keeps blocks 4-byte aligned
constexpr uint32_t RelocationHighLow = 3;   // a 32-bit address

// TLS directory; every field but the last two is an address (a VA, not an
// RVA), itself moved by the base relocations.
constexpr uint32_t TlsDirectorySize = 24;
/*   0 */ constexpr PeField StartAddressOfRawData{0, 4};
/*   4 */ constexpr PeField EndAddressOfRawData{4, 4};
/*   8 */ constexpr PeField AddressOfIndex{8, 4};
/*  12 */ constexpr PeField AddressOfCallBacks{12, 4};  // a null-terminated array of addresses
/*  16 */ constexpr PeField SizeOfZeroFill{16, 4};

// Resource directory: the fixed part of the root table.
constexpr uint32_t ResourceDirectorySize = 16;

}  // namespace pe
