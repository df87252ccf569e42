// Reading the pixels of a device-independent bitmap: the one decoder behind
// SetDIBitsToDevice, CreateDIBitmap and icons.
#pragma once

#include <cstdint>

#include "platform/gdi/state.h"

struct DibChannel {
  uint32_t mask;
  int shift;
  int bits;
};

struct DibFormat {
  int bitCount;
  const uint8_t* palette;  // RGBQUADs for 8 bits and fewer
  uint32_t paletteSize;
  bool plain32;  // 32-bit BI_RGB: the bytes are already a surface pixel
  DibChannel red, green, blue;
  const uint8_t* bitsAfterHeader;  // where packed bits start: after the palette or masks
};

// False for what is refused: RLE, palette-index colours, unknown depths.
bool ReadDibFormat(const BITMAPINFO* info, UINT colorUse, DibFormat& format);
uint32_t ReadDibPixel(const DibFormat& format, const uint8_t* row, int64_t column);
// Bytes from one row to the next.
constexpr int64_t DibStride(int64_t width, int bitCount) { return (width * bitCount + 31) / 32 * 4; }

// A DIB section of another depth than 32 bits: its format, from the header
// and colour table it keeps, and its making (dib_sections.cpp). False when
// out of memory.
DibFormat SectionFormat(const BitmapData& bitmap);
bool MakeSyncedDibSection(HBITMAP bitmap, const BITMAPINFO* info, const DibFormat& format);
