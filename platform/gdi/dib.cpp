// SetDIBitsToDevice: rows of a device-independent bitmap onto a DC.
#include <algorithm>
#include <bit>
#include <cstring>

#include "platform/gdi/clip_pieces.h"
#include "platform/gdi/dib.h"

namespace {

constexpr uint32_t HeaderSize = sizeof(BITMAPINFOHEADER);
// Headers of version 2 and up hold the BI_BITFIELDS masks themselves.
constexpr uint32_t HeaderWithMasks = 52;
constexpr int64_t MaxDibWidth = 1 << 24;

DibChannel ChannelOf(uint32_t mask) { return DibChannel{mask, mask == 0 ? 0 : std::countr_zero(mask), std::popcount(mask)}; }

// A channel widened to 8 bits by repeating its bits, so that full scale
// stays full scale (5-bit 31 is 255).
uint32_t Widen(uint32_t value, const DibChannel& channel) {
  if (channel.bits == 0) return 0;
  uint32_t v = (value & channel.mask) >> channel.shift;
  if (channel.bits >= 8) return v >> (channel.bits - 8);
  uint32_t out = 0;
  int filled = 0;
  while (filled < 8) {
    out = out << channel.bits | v;
    filled += channel.bits;
  }
  return out >> (filled - 8);
}

uint32_t PaletteEntry(const DibFormat& format, uint32_t index) {
  if (index >= format.paletteSize) return 0;  // beyond the palette: black
  const uint8_t* quad = format.palette + index * 4;
  return uint32_t{quad[2]} << 16 | uint32_t{quad[1]} << 8 | quad[0];
}

}  // namespace

uint32_t ReadDibPixel(const DibFormat& format, const uint8_t* row, int64_t column) {
  switch (format.bitCount) {
    case 1: return PaletteEntry(format, row[column >> 3] >> (7 - (column & 7)) & 1);
    case 4: return PaletteEntry(format, row[column >> 1] >> ((column & 1) ? 0 : 4) & 0xF);
    case 8: return PaletteEntry(format, row[column]);
    case 24: {
      const uint8_t* p = row + column * 3;
      return uint32_t{p[2]} << 16 | uint32_t{p[1]} << 8 | p[0];
    }
    default: break;
  }
  uint32_t value = 0;
  std::memcpy(&value, row + column * (format.bitCount / 8), format.bitCount / 8);
  if (format.plain32) return value & PixelMask;
  return Widen(value, format.red) << 16 | Widen(value, format.green) << 8 | Widen(value, format.blue);
}

bool ReadDibFormat(const BITMAPINFO* info, UINT colorUse, DibFormat& format) {
  const BITMAPINFOHEADER& header = info->bmiHeader;
  if (header.biSize < HeaderSize || header.biWidth <= 0 || header.biWidth > MaxDibWidth || header.biHeight == 0 ||
      header.biHeight == INT32_MIN || colorUse != DIB_RGB_COLORS) {
    return false;
  }
  const uint8_t* afterHeader = reinterpret_cast<const uint8_t*>(info) + header.biSize;
  format = DibFormat{};
  format.bitCount = header.biBitCount;
  switch (header.biBitCount) {
    case 1:
    case 4:
    case 8: {
      if (header.biCompression != BI_RGB) return false;
      const uint32_t most = 1u << header.biBitCount;
      format.palette = afterHeader;
      format.paletteSize = header.biClrUsed == 0 || header.biClrUsed > most ? most : header.biClrUsed;
      format.bitsAfterHeader = afterHeader + 4 * (header.biClrUsed == 0 ? most : header.biClrUsed);
      return true;
    }
    case 24: format.bitsAfterHeader = afterHeader; return header.biCompression == BI_RGB;
    case 16:
    case 32: break;
    default: return false;
  }
  uint32_t masks[3];
  format.bitsAfterHeader = afterHeader;
  if (header.biCompression == BI_BITFIELDS) {
    if (header.biSize < HeaderWithMasks) format.bitsAfterHeader = afterHeader + sizeof(masks);
    const uint8_t* at =
        header.biSize >= HeaderWithMasks ? reinterpret_cast<const uint8_t*>(info) + HeaderSize : afterHeader;
    std::memcpy(masks, at, sizeof(masks));
  } else if (header.biCompression != BI_RGB) {
    return false;
  } else if (header.biBitCount == 16) {
    masks[0] = 0x7C00, masks[1] = 0x03E0, masks[2] = 0x001F;
  } else {
    format.plain32 = true;
    masks[0] = 0xFF0000, masks[1] = 0x00FF00, masks[2] = 0x0000FF;
  }
  format.red = ChannelOf(masks[0]);
  format.green = ChannelOf(masks[1]);
  format.blue = ChannelOf(masks[2]);
  return true;
}

int SetDIBitsToDevice(HDC dc, int x, int y, DWORD width, DWORD height, int sourceX, int sourceY, UINT startScan,
                      UINT lines, const void* bits, const BITMAPINFO* info, UINT colorUse) {
  DeviceContext* found = FindDc(dc);
  if (found == nullptr) return 0;
  DibFormat format{};
  if (bits == nullptr || info == nullptr || !ReadDibFormat(info, colorUse, format)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const BITMAPINFOHEADER& header = info->bmiHeader;
  const bool topDown = header.biHeight < 0;
  const int64_t rows = topDown ? -int64_t{header.biHeight} : header.biHeight;
  if (startScan >= rows) return 0;
  const int64_t given = std::min<int64_t>(lines, rows - startScan);
  const int64_t stride = DibStride(header.biWidth, format.bitCount);
  const uint8_t* data = static_cast<const uint8_t*>(bits);

  // The source rectangle starts at (sourceX, sourceY) from the DIB's origin:
  // the bottom-left corner for bottom-up rows, the top-left for top-down.
  const Surface surface = SurfaceOf(*found);
  const ClipKeeper kept(*found, surface);
  const DevicePoint to = ToDevice(*found, x, y);
  int64_t columnFirst = std::max<int64_t>({0, -int64_t{sourceX}});
  int64_t columnLast = std::min<int64_t>({int64_t{width}, int64_t{header.biWidth} - sourceX});
  const PixelBox box =
      ClipBox(to.x + columnFirst, to.y, to.x + columnLast, to.y + int64_t{height}, DrawableArea(*found, surface));
  for (int py = box.top; py < box.bottom; ++py) {
    const int64_t j = py - to.y;
    const int64_t row = topDown ? sourceY + j : sourceY + (int64_t{height} - 1 - j);
    const int64_t memoryRow = row - startScan;
    if (row < 0 || row >= rows || memoryRow < 0 || memoryRow >= given) continue;
    const uint8_t* rowData = data + memoryRow * stride;
    uint32_t* out = surface.Row(py);
    for (int px = box.left; px < box.right; ++px) out[px] = ReadDibPixel(format, rowData, sourceX + (px - to.x));
  }
  return static_cast<int>(given);
}
