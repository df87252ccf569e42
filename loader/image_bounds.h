// Checked access to a mapped image. Image files are untrusted input: every
// RVA the loader follows is tested against SizeOfImage first, in 64-bit
// arithmetic so that no sum can wrap.
#pragma once

#include <cstdint>
#include <cstring>

#include "loader/pe_format.h"
#include "memory/guest_memory.h"

struct ImageBounds {
  uint32_t base;
  uint32_t size;  // SizeOfImage
};

// [rva, rva + length) lies inside the image.
inline bool InImage(const ImageBounds& image, uint64_t rva, uint64_t length) {
  return rva <= image.size && length <= image.size - rva;
}

// A structure of `length` bytes at `rva`, or null when it does not fit.
inline const uint8_t* ImageStructure(const ImageBounds& image, uint32_t rva, uint32_t length) {
  if (!InImage(image, rva, length)) return nullptr;
  return static_cast<const uint8_t*>(GuestPointer(image.base + rva));
}

// A NUL-terminated 8-bit string at `rva`, or null when the terminator is not
// inside the image, or not within `limit` characters.
inline const char* ImageString(const ImageBounds& image, uint64_t rva, uint32_t limit = UINT32_MAX) {
  if (rva >= image.size) return nullptr;
  const char* text = static_cast<const char*>(GuestPointer(image.base + static_cast<uint32_t>(rva)));
  uint32_t room = image.size - static_cast<uint32_t>(rva);
  if (limit < UINT32_MAX && room > limit + 1) room = limit + 1;
  if (std::memchr(text, 0, room) == nullptr) return nullptr;
  return text;
}

// Reads entry `index` of a table of 2- or 4-byte values; false when the
// entry lies outside the image.
inline bool ReadImageEntry(const ImageBounds& image, uint32_t tableRva, uint32_t index, uint32_t width,
                           uint32_t& value) {
  uint64_t rva = static_cast<uint64_t>(tableRva) + static_cast<uint64_t>(index) * width;
  if (!InImage(image, rva, width)) return false;
  value = ReadField(GuestPointer(image.base + static_cast<uint32_t>(rva)), PeField{0, width});
  return true;
}
