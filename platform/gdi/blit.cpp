// PatBlt and BitBlt: ternary raster operations over a rectangle.
#include <algorithm>
#include <vector>

#include "platform/gdi/raster.h"

namespace {

// The pattern of a DC's brush; false when the brush is hollow and the
// operation needs a pattern, which then draws nothing.
bool PatternOf(const DeviceContext& dc, uint8_t table, uint32_t& pattern) {
  const BrushData& brush = SelectedBrush(dc);
  pattern = brush.pixel;
  return !(brush.hollow && RopReadsPattern(table));
}

}  // namespace

BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop) {
  DeviceContext* found = FindDc(dc);
  if (found == nullptr) return FALSE;
  const uint8_t table = RopTable(rop);
  if (RopReadsSource(table)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  uint32_t pattern = 0;
  if (!PatternOf(*found, table, pattern)) return TRUE;
  const DevicePoint a = ToDevice(*found, x, y);
  const DevicePoint b = ToDevice(*found, int64_t{x} + width, int64_t{y} + height);
  const Surface surface = SurfaceOf(*found);
  const PixelBox box = ClipBox(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y),
                               DrawableArea(*found, surface));
  for (int py = box.top; py < box.bottom; ++py) {
    uint32_t* row = surface.pixels + static_cast<size_t>(py) * surface.width;
    for (int px = box.left; px < box.right; ++px) row[px] = ApplyRop3(table, pattern, 0, row[px]);
  }
  return TRUE;
}

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int sourceX, int sourceY, DWORD rop) {
  DeviceContext* target = FindDc(dest);
  if (target == nullptr) return FALSE;
  const uint8_t table = RopTable(rop);
  const bool readsSource = RopReadsSource(table);
  DeviceContext* from = readsSource ? FindDc(source) : nullptr;
  if (readsSource && from == nullptr) return FALSE;
  uint32_t pattern = 0;
  if (width <= 0 || height <= 0 || !PatternOf(*target, table, pattern)) return TRUE;

  const Surface surface = SurfaceOf(*target);
  const DevicePoint to = ToDevice(*target, x, y);
  PixelBox box = ClipBox(to.x, to.y, to.x + width, to.y + height, DrawableArea(*target, surface));
  if (!readsSource) {
    for (int py = box.top; py < box.bottom; ++py) {
      uint32_t* row = surface.pixels + static_cast<size_t>(py) * surface.width;
      for (int px = box.left; px < box.right; ++px) row[px] = ApplyRop3(table, pattern, 0, row[px]);
    }
    return TRUE;
  }

  // Destination pixels whose source lies off the source's surface stay.
  const Surface sourceSurface = SurfaceOf(*from);
  const DevicePoint at = ToDevice(*from, sourceX, sourceY);
  const int64_t shiftX = at.x - to.x;
  const int64_t shiftY = at.y - to.y;
  const RECT sourceArea{0, 0, sourceSurface.width, sourceSurface.height};
  const RECT reachable{static_cast<LONG>(std::clamp<int64_t>(-shiftX, INT32_MIN, INT32_MAX)),
                       static_cast<LONG>(std::clamp<int64_t>(-shiftY, INT32_MIN, INT32_MAX)),
                       static_cast<LONG>(std::clamp<int64_t>(sourceArea.right - shiftX, INT32_MIN, INT32_MAX)),
                       static_cast<LONG>(std::clamp<int64_t>(sourceArea.bottom - shiftY, INT32_MIN, INT32_MAX))};
  box = ClipBox(box.left, box.top, box.right, box.bottom, reachable);
  if (box.Empty()) return TRUE;

  // A blit within one surface reads from a copy, so overlapping moves work.
  const int boxWidth = box.right - box.left;
  std::vector<uint32_t> copy;
  const uint32_t* sourcePixels = sourceSurface.pixels;
  int64_t sourceStride = sourceSurface.width;
  int64_t originX = shiftX;
  int64_t originY = shiftY;
  if (sourceSurface.pixels == surface.pixels) {
    copy.resize(static_cast<size_t>(boxWidth) * (box.bottom - box.top));
    for (int py = box.top; py < box.bottom; ++py) {
      const uint32_t* row = sourceSurface.pixels + (py + shiftY) * sourceStride + (box.left + shiftX);
      std::copy(row, row + boxWidth, copy.begin() + static_cast<size_t>(py - box.top) * boxWidth);
    }
    sourcePixels = copy.data();
    sourceStride = boxWidth;
    originX = -box.left;
    originY = -box.top;
  }
  for (int py = box.top; py < box.bottom; ++py) {
    uint32_t* row = surface.pixels + static_cast<size_t>(py) * surface.width;
    const int64_t sourceRow = (py + originY) * sourceStride + originX;
    for (int px = box.left; px < box.right; ++px) {
      row[px] = ApplyRop3(table, pattern, sourcePixels[sourceRow + px], row[px]);
    }
  }
  return TRUE;
}
