// DIB sections of 1 to 24 bits per pixel (and 16 or 32 with masks other
// than 8-8-8): the guest writes its bits in their own format while drawing
// works on 32-bit pixels, so the two are kept in step. Drawing reads the
// guest's rows that changed since the last conversion; GdiFlush, which the
// service bridge calls after every drawing service, writes back the pixels
// that drawing changed. Only sections handed out for drawing since the
// last flush are compared, and only their changed rows and pixels
// converted, so a large section costs nothing in calls that do not draw.
#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "platform/gdi/dib.h"
#include "platform/gdi/raster.h"

namespace {

std::vector<HBITMAP>& SyncedSections() {
  static std::vector<HBITMAP> sections;
  return sections;
}

uint32_t Narrow(uint32_t value8, const DibChannel& channel) {
  if (channel.bits == 0) return 0;
  const uint32_t v = channel.bits >= 8 ? value8 << (channel.bits - 8) : value8 >> (8 - channel.bits);
  return (v << channel.shift) & channel.mask;
}

// The colour table's entry nearest the pixel: the first of the nearest.
uint32_t NearestIndex(const DibFormat& format, uint32_t pixel) {
  uint32_t best = 0;
  int64_t bestDistance = -1;
  for (uint32_t i = 0; i < format.paletteSize; ++i) {
    const uint8_t* quad = format.palette + 4 * i;
    const int64_t dr = int64_t{quad[2]} - (pixel >> 16 & 0xFF), dg = int64_t{quad[1]} - (pixel >> 8 & 0xFF),
                  db = int64_t{quad[0]} - (pixel & 0xFF);
    const int64_t distance = dr * dr + dg * dg + db * db;
    if (bestDistance < 0 || distance < bestDistance) {
      best = i;
      bestDistance = distance;
      if (distance == 0) break;
    }
  }
  return best;
}

void WritePixel(const DibFormat& format, uint8_t* row, int64_t x, uint32_t pixel) {
  switch (format.bitCount) {
    case 1: {
      const uint8_t bit = static_cast<uint8_t>(0x80 >> (x & 7));
      row[x >> 3] = NearestIndex(format, pixel) ? row[x >> 3] | bit : row[x >> 3] & ~bit;
      return;
    }
    case 4: {
      const uint32_t index = NearestIndex(format, pixel);
      uint8_t& byte = row[x >> 1];
      byte = (x & 1) ? static_cast<uint8_t>((byte & 0xF0) | index) : static_cast<uint8_t>((byte & 0x0F) | index << 4);
      return;
    }
    case 8: row[x] = static_cast<uint8_t>(NearestIndex(format, pixel)); return;
    case 24:
      row[3 * x] = static_cast<uint8_t>(pixel);
      row[3 * x + 1] = static_cast<uint8_t>(pixel >> 8);
      row[3 * x + 2] = static_cast<uint8_t>(pixel >> 16);
      return;
    default: {
      const uint32_t value = Narrow(pixel >> 16 & 0xFF, format.red) | Narrow(pixel >> 8 & 0xFF, format.green) |
                             Narrow(pixel & 0xFF, format.blue);
      std::memcpy(row + x * (format.bitCount / 8), &value, static_cast<size_t>(format.bitCount / 8));
    }
  }
}

// The guest's memory row of image row y.
int64_t MemoryRow(const BitmapData& bitmap, int64_t y) {
  return bitmap.dibHeader.biHeight < 0 ? y : bitmap.height - 1 - y;
}

void Push(BitmapData& bitmap) {
  const DibFormat format = SectionFormat(bitmap);
  const int64_t stride = DibStride(bitmap.width, format.bitCount);
  const size_t width = static_cast<size_t>(bitmap.width);
  for (int64_t y = 0; y < bitmap.height; ++y) {
    uint32_t* now = bitmap.pixels.data() + y * bitmap.width;
    uint32_t* then = bitmap.syncedPixels.data() + y * bitmap.width;
    if (std::memcmp(now, then, width * sizeof(uint32_t)) == 0) continue;
    const int64_t m = MemoryRow(bitmap, y);
    uint8_t* bits = bitmap.dibStore.data() + m * stride;
    for (size_t x = 0; x < width; ++x) {
      if (now[x] == then[x]) continue;
      WritePixel(format, bits, static_cast<int64_t>(x), now[x] & PixelMask);
      // The pixel becomes what its bits say, a colour table's entry, as
      // it would be had drawing gone into the bits themselves.
      now[x] = ReadDibPixel(format, bits, static_cast<int64_t>(x));
    }
    // Both sides as they now are, so that a later pull sees only the
    // guest's own writing.
    std::memcpy(bitmap.syncedBits.data() + m * stride, bits, static_cast<size_t>(stride));
    std::memcpy(then, now, width * sizeof(uint32_t));
  }
}

}  // namespace

bool IsSyncedDibSection(const BitmapData& bitmap) { return !bitmap.dibStore.empty(); }

DibFormat SectionFormat(const BitmapData& bitmap) {
  DibFormat format{};
  ReadDibFormat(reinterpret_cast<const BITMAPINFO*>(bitmap.dibInfo.data()), DIB_RGB_COLORS, format);
  return format;
}

void PullDibSection(BitmapData& bitmap) {
  const DibFormat format = SectionFormat(bitmap);
  const int64_t stride = DibStride(bitmap.width, format.bitCount);
  for (int64_t y = 0; y < bitmap.height; ++y) {
    const int64_t m = MemoryRow(bitmap, y);
    const uint8_t* bits = bitmap.dibStore.data() + m * stride;
    uint8_t* then = bitmap.syncedBits.data() + m * stride;
    if (std::memcmp(bits, then, static_cast<size_t>(stride)) == 0) continue;
    uint32_t* row = bitmap.pixels.data() + y * bitmap.width;
    for (int64_t x = 0; x < bitmap.width; ++x) row[x] = ReadDibPixel(format, bits, x);
    std::memcpy(then, bits, static_cast<size_t>(stride));
    std::memcpy(bitmap.syncedPixels.data() + y * bitmap.width, row, static_cast<size_t>(bitmap.width) * 4);
  }
}

bool MakeSyncedDibSection(HBITMAP handle, const BITMAPINFO* info, const DibFormat& format) {
  BitmapData& bitmap = FindObject(handle)->bitmap;
  // The header and everything up to the bits: the colour table or masks.
  const size_t infoSize = static_cast<size_t>(format.bitsAfterHeader - reinterpret_cast<const uint8_t*>(info));
  const size_t bitsSize = static_cast<size_t>(DibStride(bitmap.width, format.bitCount) * bitmap.height);
  try {
    bitmap.dibInfo.assign(reinterpret_cast<const uint8_t*>(info), reinterpret_cast<const uint8_t*>(info) + infoSize);
    bitmap.dibStore.assign(bitsSize, 0);
    bitmap.syncedBits.assign(bitsSize, 0);
    SyncedSections().push_back(handle);
  } catch (const std::bad_alloc&) {
    return false;
  }
  // Zero bits are colour 0, which need not be black: start in step.
  for (int64_t y = 0; y < bitmap.height; ++y) {
    for (int64_t x = 0; x < bitmap.width; ++x) {
      bitmap.pixels[static_cast<size_t>(y * bitmap.width + x)] = ReadDibPixel(format, bitmap.dibStore.data(), x);
    }
  }
  bitmap.syncedPixels = bitmap.pixels;
  bitmap.dibBits = bitmap.dibStore.data();
  return true;
}

BOOL GdiFlush() {
  std::vector<HBITMAP>& sections = SyncedSections();
  sections.erase(std::remove_if(sections.begin(), sections.end(),
                                [](HBITMAP handle) {
                                  GdiObject* found = FindObjectQuietly(handle);
                                  if (found == nullptr || found->kind != GdiKind::Bitmap ||
                                      !IsSyncedDibSection(found->bitmap)) {
                                    return true;  // deleted, and perhaps its handle given to another object
                                  }
                                  if (found->bitmap.drawnSinceFlush) Push(found->bitmap);
                                  found->bitmap.drawnSinceFlush = false;
                                  return false;
                                }),
                 sections.end());
  return TRUE;
}
