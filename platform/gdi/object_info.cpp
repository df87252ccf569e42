// GetObjectType and GetObjectW: what a handle is and the record it was
// made from.
#include <cstring>
#include <vector>

#include "platform/gdi/dib.h"

namespace {

int Give(const void* record, int length, int size, void* buffer) {
  if (buffer == nullptr) return length;
  if (size < length) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::memcpy(buffer, record, static_cast<size_t>(length));
  return length;
}

int BitmapInfo(const BitmapData& bitmap, int size, void* buffer) {
  DIBSECTION dib{};
  dib.dsBm.bmWidth = bitmap.width;
  dib.dsBm.bmHeight = bitmap.height;
  dib.dsBm.bmPlanes = 1;
  dib.dsBm.bmBitsPixel = static_cast<WORD>(bitmap.bitsPixel);
  if (bitmap.dibBits == nullptr) {
    dib.dsBm.bmWidthBytes = (bitmap.width * bitmap.bitsPixel + 15) / 16 * 2;
    return Give(&dib.dsBm, sizeof(BITMAP), size, buffer);
  }
  dib.dsBm.bmWidthBytes = static_cast<LONG>(DibStride(bitmap.width, bitmap.bitsPixel));
  dib.dsBm.bmBits = bitmap.dibBits;
  if (buffer != nullptr && size < static_cast<int>(sizeof(DIBSECTION))) return Give(&dib.dsBm, sizeof(BITMAP), size, buffer);
  dib.dsBmih = bitmap.dibHeader;
  if (dib.dsBmih.biCompression == BI_BITFIELDS) {
    const DibFormat format = IsSyncedDibSection(bitmap) ? SectionFormat(bitmap) : DibFormat{};
    dib.dsBitfields[0] = IsSyncedDibSection(bitmap) ? format.red.mask : 0xFF0000;
    dib.dsBitfields[1] = IsSyncedDibSection(bitmap) ? format.green.mask : 0x00FF00;
    dib.dsBitfields[2] = IsSyncedDibSection(bitmap) ? format.blue.mask : 0x0000FF;
  }
  return Give(&dib, sizeof(DIBSECTION), size, buffer);
}

int PenInfo(const PenData& pen, int size, void* buffer) {
  if (!pen.extended) {
    const LOGPEN record{pen.logStyle, POINT{static_cast<LONG>(pen.logWidth), 0}, pen.color};
    return Give(&record, sizeof(LOGPEN), size, buffer);
  }
  const size_t entries = pen.userStyle.size();
  std::vector<uint8_t> bytes(sizeof(EXTLOGPEN) + (entries > 1 ? (entries - 1) * sizeof(DWORD) : 0));
  EXTLOGPEN head{pen.logStyle, pen.logWidth, pen.brushStyle, pen.color, 0, static_cast<DWORD>(entries), {0}};
  std::memcpy(bytes.data(), &head, sizeof(EXTLOGPEN));
  if (entries != 0) {
    std::memcpy(bytes.data() + offsetof(EXTLOGPEN, elpStyleEntry), pen.userStyle.data(), entries * sizeof(DWORD));
  }
  // The record ends with its entries; without any it is one entry short.
  const int length = static_cast<int>(offsetof(EXTLOGPEN, elpStyleEntry) + entries * sizeof(DWORD));
  return Give(bytes.data(), length, size, buffer);
}

}  // namespace

DWORD GetObjectType(HGDIOBJ object) {
  if (const DeviceContext* dc = FindDcQuietly(object)) return dc->kind == DcKind::Memory ? OBJ_MEMDC : OBJ_DC;
  const GdiObject* found = FindObject(object);
  if (found == nullptr) return 0;
  switch (found->kind) {
    case GdiKind::Pen: return found->pen.extended ? OBJ_EXTPEN : OBJ_PEN;
    case GdiKind::Brush: return OBJ_BRUSH;
    case GdiKind::Font: return OBJ_FONT;
    case GdiKind::Bitmap: return OBJ_BITMAP;
    case GdiKind::Palette: return OBJ_PAL;
    case GdiKind::Region: return OBJ_REGION;
    case GdiKind::Icon: break;
  }
  SetLastError(ERROR_INVALID_HANDLE);
  return 0;
}

HGDIOBJ GetCurrentObject(HDC dc, UINT type) {
  const DeviceContext* found = FindDc(dc);
  if (found == nullptr) return nullptr;
  switch (type) {
    case OBJ_PEN: return found->pen;
    case OBJ_BRUSH: return found->brush;
    case OBJ_FONT: return found->font;
    case OBJ_BITMAP: return found->kind == DcKind::Memory ? found->bitmap : nullptr;
    case OBJ_PAL: return StockObject(DEFAULT_PALETTE);
    default: SetLastError(ERROR_INVALID_PARAMETER); return nullptr;
  }
}

int GetObjectW(HGDIOBJ object, int size, void* buffer) {
  const GdiObject* found = FindObject(object);
  if (found == nullptr) return 0;
  if (buffer != nullptr && size <= 0) return 0;
  switch (found->kind) {
    case GdiKind::Bitmap: return BitmapInfo(found->bitmap, size, buffer);
    case GdiKind::Pen: return PenInfo(found->pen, size, buffer);
    case GdiKind::Brush: {
      const BrushData& brush = found->brush;
      const LOGBRUSH record{brush.logStyle, brush.color,
                            brush.logStyle == BS_HATCHED ? static_cast<ULONG_PTR>(brush.hatch) : 0};
      return Give(&record, sizeof(LOGBRUSH), size, buffer);
    }
    case GdiKind::Font: {
      // A font's record may be read in part: its first fields alone.
      if (buffer == nullptr) return sizeof(LOGFONTW);
      const int length = size < static_cast<int>(sizeof(LOGFONTW)) ? size : static_cast<int>(sizeof(LOGFONTW));
      std::memcpy(buffer, &found->font, static_cast<size_t>(length));
      return length;
    }
    case GdiKind::Palette: {
      const WORD entries = 20;  // the default palette's system colours
      return Give(&entries, sizeof(WORD), size, buffer);
    }
    case GdiKind::Region:
    case GdiKind::Icon: break;
  }
  SetLastError(ERROR_INVALID_HANDLE);
  return 0;
}
