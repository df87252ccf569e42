// Hatched and pattern brushes, and how any brush paints on a DC.
#include <utility>

#include "platform/gdi/raster.h"

namespace {

constexpr int HatchSide = 8;

// Rows of the 8x8 hatch, top to bottom; the high bit is the left column.
struct HatchRow {
  int style;
  uint8_t rows[HatchSide];
};
// clang-format off
constexpr HatchRow Hatches[] = {
    /* 0 HS_HORIZONTAL */ {HS_HORIZONTAL, {0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00, 0x00}},
    /* 1 HS_VERTICAL   */ {HS_VERTICAL, {0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08}},
    /* 2 HS_FDIAGONAL  */ {HS_FDIAGONAL, {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01}},
    /* 3 HS_BDIAGONAL  */ {HS_BDIAGONAL, {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80}},
    /* 4 HS_CROSS      */ {HS_CROSS, {0x08, 0x08, 0x08, 0xFF, 0x08, 0x08, 0x08, 0x08}},
    /* 5 HS_DIAGCROSS  */ {HS_DIAGCROSS, {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81}},
};
// clang-format on
static_assert([] {
  for (int i = 0; i < 6; ++i) {
    if (Hatches[i].style != i) return false;
  }
  return true;
}());

HBRUSH AddBrush(BrushData data) {
  GdiObject brush{};
  brush.kind = GdiKind::Brush;
  brush.brush = std::move(data);
  return AddNewObject(std::move(brush));
}

}  // namespace

HBRUSH CreateHatchBrush(int style, COLORREF color) {
  if (style < HS_HORIZONTAL || style > HS_DIAGCROSS) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  BrushData brush = SolidBrushData(color);
  brush.logStyle = BS_HATCHED;
  brush.hatch = style;
  return AddBrush(std::move(brush));
}

HBRUSH CreatePatternBrush(HBITMAP bitmap) {
  GdiObject* found = FindObjectOfKind(bitmap, GdiKind::Bitmap);
  if (found == nullptr) return nullptr;
  BitmapData& source = found->bitmap;
  const Surface surface = SurfaceOfBitmap(source);
  BrushData brush = SolidBrushData(0);
  brush.logStyle = BS_PATTERN;
  brush.patternWidth = surface.width;
  brush.patternHeight = surface.height;
  brush.monochrome = surface.monochrome;
  brush.pattern.reserve(static_cast<size_t>(surface.width) * surface.height);
  for (int y = 0; y < surface.height; ++y) {
    const uint32_t* row = surface.Row(y);
    for (int x = 0; x < surface.width; ++x) {
      brush.pattern.push_back(surface.monochrome ? MonoPixel(row[x]) : row[x] & PixelMask);
    }
  }
  return AddBrush(std::move(brush));
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* brush) {
  if (brush == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  switch (brush->lbStyle) {
    case BS_SOLID: return CreateSolidBrush(brush->lbColor);
    case BS_NULL: return GetStockObject(NULL_BRUSH);
    case BS_HATCHED: return CreateHatchBrush(static_cast<int>(brush->lbHatch), brush->lbColor);
    case BS_PATTERN: return CreatePatternBrush(reinterpret_cast<HBITMAP>(static_cast<uintptr_t>(brush->lbHatch)));
    case BS_DIBPATTERN:
    case BS_DIBPATTERNPT: SetLastError(ERROR_NOT_SUPPORTED); return nullptr;
    default: SetLastError(ERROR_INVALID_PARAMETER); return nullptr;
  }
}

Paint RealizeBrush(const DeviceContext& dc, const BrushData& brush, std::vector<uint32_t>& tile) {
  Paint paint{brush.pixel, nullptr, 1, 1, int64_t{dc.origin.x} + dc.brushOrigin.x, int64_t{dc.origin.y} + dc.brushOrigin.y};
  const uint32_t text = PixelFromColor(dc.textColor);
  const uint32_t back = PixelFromColor(dc.bkColor);
  if (brush.logStyle == BS_HATCHED) {
    const uint32_t gap = dc.bkMode == OPAQUE ? back : LeavePixel;
    tile.resize(HatchSide * HatchSide);
    for (int y = 0; y < HatchSide; ++y) {
      for (int x = 0; x < HatchSide; ++x) {
        tile[y * HatchSide + x] = (Hatches[brush.hatch].rows[y] >> (7 - x) & 1) ? brush.pixel : gap;
      }
    }
    paint.tileWidth = paint.tileHeight = HatchSide;
  } else if (brush.logStyle == BS_PATTERN) {
    tile = brush.pattern;
    if (brush.monochrome) {
      for (uint32_t& pixel : tile) pixel = pixel == 0 ? text : back;
    }
    paint.tileWidth = brush.patternWidth;
    paint.tileHeight = brush.patternHeight;
  } else {
    return paint;
  }
  paint.tile = tile.data();
  return paint;
}

BOOL SetBrushOrgEx(HDC dc, int x, int y, POINT* previous) {
  DeviceContext* found = FindDc(dc);
  if (found == nullptr) return FALSE;
  if (previous != nullptr) *previous = found->brushOrigin;
  found->brushOrigin = POINT{x, y};
  return TRUE;
}
