// DIB rows to and from bitmaps: StretchDIBits, SetDIBits and GetDIBits.
#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/gdi/dib.h"
#include "platform/gdi/raster.h"

namespace {

// The DIB's rows, top to bottom, as a bitmap that lives until the end of
// the caller's scope.
struct DecodedDib {
  HBITMAP bitmap = nullptr;
  ~DecodedDib() {
    if (bitmap != nullptr) DeleteObject(bitmap);
  }
};

bool Decode(const void* bits, const BITMAPINFO* info, UINT usage, DecodedDib& out) {
  DibFormat format{};
  if (bits == nullptr || info == nullptr || !ReadDibFormat(info, usage, format)) return false;
  out.bitmap = CreateDIBitmap(nullptr, &info->bmiHeader, CBM_INIT, bits, info, usage);
  return out.bitmap != nullptr;
}

int64_t RowsOf(const BITMAPINFOHEADER& header) {
  return header.biHeight < 0 ? -int64_t{header.biHeight} : header.biHeight;
}

}  // namespace

int StretchDIBits(HDC dc, int x, int y, int width, int height, int sourceX, int sourceY, int sourceWidth,
                  int sourceHeight, const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop) {
  if (FindDc(dc) == nullptr) return 0;
  DecodedDib dib;
  if (!Decode(bits, info, usage, dib)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const int64_t rows = RowsOf(info->bmiHeader);
  // A bottom-up DIB counts its source rows from the bottom.
  int64_t top = sourceY;
  if (info->bmiHeader.biHeight > 0) top = rows - (int64_t{sourceY} + sourceHeight);
  HDC memory = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(memory, dib.bitmap);
  const BOOL drawn = StretchBlt(dc, x, y, width, height, memory, sourceX, static_cast<int>(top), sourceWidth,
                                sourceHeight, rop);
  SelectObject(memory, old);
  DeleteDC(memory);
  if (!drawn) return 0;
  const int64_t first = std::max<int64_t>(0, top), last = std::min<int64_t>(rows, top + sourceHeight);
  return static_cast<int>(std::max<int64_t>(0, last - first));
}

int SetDIBits(HDC dc, HBITMAP bitmap, UINT startScan, UINT lines, const void* bits, const BITMAPINFO* info,
              UINT usage) {
  if (dc != nullptr && FindDc(dc) == nullptr) return 0;
  GdiObject* target = FindObjectOfKind(bitmap, GdiKind::Bitmap);
  if (target == nullptr) return 0;
  DibFormat format{};
  if (bits == nullptr || info == nullptr || !ReadDibFormat(info, usage, format)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const BITMAPINFOHEADER& header = info->bmiHeader;
  const int64_t rows = RowsOf(header);
  if (startScan >= rows) return 0;
  const int64_t given = std::min<int64_t>(lines, rows - startScan);
  const int64_t stride = DibStride(header.biWidth, format.bitCount);
  const Surface surface = SurfaceOfBitmap(target->bitmap);
  // Scan 0 is the DIB's first row in memory: the bottom one of a bottom-up DIB.
  for (int64_t m = 0; m < given; ++m) {
    const int64_t scan = startScan + m;
    const int64_t row = header.biHeight < 0 ? scan : rows - 1 - scan;
    if (row < 0 || row >= surface.height) continue;
    const uint8_t* data = static_cast<const uint8_t*>(bits) + m * stride;
    uint32_t* out = surface.Row(row);
    for (int64_t column = 0; column < surface.width && column < header.biWidth; ++column) {
      const uint32_t pixel = ReadDibPixel(format, data, column);
      out[column] = surface.monochrome ? MonoPixel(pixel) : pixel;
    }
  }
  return static_cast<int>(given);
}

int GetDIBits(HDC dc, HBITMAP bitmap, UINT startScan, UINT lines, void* bits, BITMAPINFO* info, UINT usage) {
  if (FindDc(dc) == nullptr) return 0;
  GdiObject* source = FindObjectOfKind(bitmap, GdiKind::Bitmap);
  if (source == nullptr) return 0;
  if (info == nullptr || info->bmiHeader.biSize < sizeof(BITMAPINFOHEADER) || usage != DIB_RGB_COLORS) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  BITMAPINFOHEADER& header = info->bmiHeader;
  const Surface surface = SurfaceOfBitmap(source->bitmap);
  if (bits == nullptr && header.biBitCount == 0) {
    // Only the header is asked for: the bitmap as a 32-bit bottom-up DIB.
    header.biWidth = surface.width;
    header.biHeight = surface.height;
    header.biPlanes = 1;
    header.biBitCount = 32;
    header.biCompression = BI_RGB;
    header.biSizeImage = static_cast<DWORD>(DibStride(surface.width, 32) * surface.height);
    header.biClrUsed = 0;
    return 1;
  }
  const int bitCount = header.biBitCount;
  if ((bitCount != 24 && bitCount != 32) || header.biCompression != BI_RGB || header.biWidth <= 0 ||
      header.biHeight == 0 || header.biHeight == INT32_MIN) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const int64_t rows = RowsOf(header);
  const int64_t stride = DibStride(header.biWidth, bitCount);
  header.biSizeImage = static_cast<DWORD>(stride * rows);
  if (bits == nullptr) return static_cast<int>(rows);
  if (startScan >= rows) return 0;
  const int64_t given = std::min<int64_t>(lines, rows - startScan);
  for (int64_t m = 0; m < given; ++m) {
    const int64_t scan = startScan + m;
    const int64_t row = header.biHeight < 0 ? scan : rows - 1 - scan;
    uint8_t* out = static_cast<uint8_t*>(bits) + m * stride;
    std::memset(out, 0, static_cast<size_t>(stride));
    if (row < 0 || row >= surface.height) continue;
    const uint32_t* in = surface.Row(row);
    for (int64_t column = 0; column < header.biWidth && column < surface.width; ++column) {
      const uint32_t pixel = surface.monochrome ? MonoPixel(in[column]) : in[column] & PixelMask;
      uint8_t* p = out + column * (bitCount / 8);
      p[0] = static_cast<uint8_t>(pixel);
      p[1] = static_cast<uint8_t>(pixel >> 8);
      p[2] = static_cast<uint8_t>(pixel >> 16);
    }
  }
  return static_cast<int>(given);
}
