// Bitmaps from bits and from DIBs, and DIB sections.
#include <cstring>
#include <new>
#include <utility>

#include "platform/gdi/dib.h"

namespace {

// Device bitmap rows are padded to 2 bytes.
constexpr int64_t DeviceStride(int64_t width, int bits) { return (width * bits + 15) / 16 * 2; }

uint32_t DevicePixel(const uint8_t* row, int64_t x, UINT bits) {
  switch (bits) {
    case 1: return (row[x >> 3] >> (7 - (x & 7)) & 1) ? 0xFFFFFF : 0;
    case 16: {
      const uint32_t v = row[2 * x] | uint32_t{row[2 * x + 1]} << 8;
      auto widen = [](uint32_t five) { return five << 3 | five >> 2; };
      return widen(v >> 10 & 31) << 16 | widen(v >> 5 & 31) << 8 | widen(v & 31);
    }
    case 24: return uint32_t{row[3 * x + 2]} << 16 | uint32_t{row[3 * x + 1]} << 8 | row[3 * x];
    default: {
      uint32_t v = 0;
      std::memcpy(&v, row + 4 * x, 4);
      return v & PixelMask;
    }
  }
}

}  // namespace

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
  const bool known = bitsPerPixel == 1 || bitsPerPixel == 4 || bitsPerPixel == 8 || bitsPerPixel == 16 ||
                     bitsPerPixel == 24 || bitsPerPixel == 32;
  const bool readable = bitsPerPixel == 1 || bitsPerPixel == 16 || bitsPerPixel == 24 || bitsPerPixel == 32;
  if (planes != 1 || !known || (bits != nullptr && !readable)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  HBITMAP handle = AddBitmap(width, height, static_cast<int>(bitsPerPixel));
  if (handle == nullptr || bits == nullptr || width == 0 || height == 0) return handle;
  BitmapData& bitmap = FindObject(handle)->bitmap;
  const uint8_t* data = static_cast<const uint8_t*>(bits);
  const int64_t stride = DeviceStride(width, static_cast<int>(bitsPerPixel));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      bitmap.pixels[static_cast<size_t>(y) * width + x] = DevicePixel(data + y * stride, x, bitsPerPixel);
    }
  }
  return handle;
}

HBITMAP CreateDIBitmap(HDC dc, const BITMAPINFOHEADER* header, DWORD init, const void* bits, const BITMAPINFO* info,
                       UINT usage) {
  if (dc != nullptr && FindDc(dc) == nullptr) return nullptr;
  if (header == nullptr || header->biWidth < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  const int64_t rows = header->biHeight < 0 ? -int64_t{header->biHeight} : header->biHeight;
  if (rows > INT32_MAX) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  DibFormat format{};
  if ((init & CBM_INIT) != 0 && (bits == nullptr || info == nullptr || !ReadDibFormat(info, usage, format))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  HBITMAP handle = AddBitmap(header->biWidth, static_cast<int>(rows), 32);
  if (handle == nullptr || (init & CBM_INIT) == 0) return handle;
  BitmapData& bitmap = FindObject(handle)->bitmap;
  // The rows come from the info's own header, which may differ in size.
  const BITMAPINFOHEADER& source = info->bmiHeader;
  const bool topDown = source.biHeight < 0;
  const int64_t sourceRows = topDown ? -int64_t{source.biHeight} : source.biHeight;
  const int64_t stride = DibStride(source.biWidth, format.bitCount);
  const uint8_t* data = static_cast<const uint8_t*>(bits);
  for (int64_t y = 0; y < bitmap.height && y < sourceRows; ++y) {
    const uint8_t* row = data + (topDown ? y : sourceRows - 1 - y) * stride;
    for (int64_t x = 0; x < bitmap.width && x < source.biWidth; ++x) {
      bitmap.pixels[static_cast<size_t>(y * bitmap.width + x)] = ReadDibPixel(format, row, x);
    }
  }
  return handle;
}

HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section, DWORD offset) {
  if (bits != nullptr) *bits = nullptr;
  if (dc != nullptr && FindDc(dc) == nullptr) return nullptr;
  (void)offset;
  if (info == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  const BITMAPINFOHEADER& header = info->bmiHeader;
  DibFormat format{};
  if (!ReadDibFormat(info, usage, format)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  const bool direct = format.bitCount == 32 && format.red.mask == 0xFF0000 && format.green.mask == 0xFF00 &&
                      format.blue.mask == 0xFF;
  if (section != nullptr) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return nullptr;
  }
  const int64_t rows = header.biHeight < 0 ? -int64_t{header.biHeight} : header.biHeight;
  HBITMAP handle = AddBitmap(header.biWidth, static_cast<int>(rows), format.bitCount);
  if (handle == nullptr) return nullptr;
  BitmapData& bitmap = FindObject(handle)->bitmap;
  bitmap.dibHeader = header;
  bitmap.dibHeader.biSize = sizeof(BITMAPINFOHEADER);
  bitmap.dibHeader.biSizeImage = static_cast<DWORD>(DibStride(header.biWidth, format.bitCount) * rows);
  if (direct) {
    // The pixel vector is the guest's bits, in the DIB's own row order; it
    // never grows, so the address stays.
    bitmap.dibBits = reinterpret_cast<uint8_t*>(bitmap.pixels.data());
  } else if (!MakeSyncedDibSection(handle, info, format)) {
    DeleteObject(handle);
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  if (bits != nullptr) *bits = bitmap.dibBits;
  return handle;
}
