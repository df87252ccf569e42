// Lines, polygons, polylines, rectangles and single pixels.
#include <algorithm>
#include <vector>

#include "platform/gdi/clip_pieces.h"
#include "platform/gdi/lines.h"
#include "platform/gdi/raster.h"

namespace {

// Far more corners than a program draws; a count beyond it is a fault, and
// its copy of the points would not fit the host's memory.
constexpr int MaxPolygonPoints = 1 << 20;

constexpr int64_t CeilDiv(int64_t a, int64_t b) { return -FloorDiv(-a, b); }

// A pixel is inside when the point at its integer coordinates is, by the
// alternate rule; a point on a left or top edge is inside, one on a right
// or bottom edge outside, so shapes that share an edge never overlap.
void FillPolygon(const Surface& surface, const RECT& area, const DevicePoint* points, int count, const Paint& paint,
                 int rop2) {
  int64_t top = points[0].y;
  int64_t bottom = points[0].y;
  for (int i = 1; i < count; ++i) {
    top = std::min(top, points[i].y);
    bottom = std::max(bottom, points[i].y);
  }
  if (top < area.top) top = area.top;
  if (bottom > area.bottom) bottom = area.bottom;
  std::vector<int64_t> crossings;
  for (int64_t y = top; y < bottom; ++y) {
    crossings.clear();
    for (int i = 0; i < count; ++i) {
      const DevicePoint& a = points[i];
      const DevicePoint& b = points[(i + 1) % count];
      if (a.y == b.y || y < std::min(a.y, b.y) || y >= std::max(a.y, b.y)) continue;
      int64_t numerator = (y - a.y) * (b.x - a.x);
      int64_t denominator = b.y - a.y;
      if (denominator < 0) {
        numerator = -numerator;
        denominator = -denominator;
      }
      crossings.push_back(a.x + CeilDiv(numerator, denominator));
    }
    std::sort(crossings.begin(), crossings.end());
    for (size_t k = 0; k + 1 < crossings.size(); k += 2) {
      FillSpanPaint(surface, area, y, crossings[k], crossings[k + 1], paint, rop2);
    }
  }
}

// The points on the DC's surface; false with ERROR_INVALID_PARAMETER for a
// count outside 2 to MaxPolygonPoints.
bool DevicePath(const DeviceContext& dc, const POINT* points, int count, std::vector<DevicePoint>& path) {
  if (points == nullptr || count < 2 || count > MaxPolygonPoints) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  path.resize(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) path[i] = ToDevice(dc, points[i].x, points[i].y);
  return true;
}

}  // namespace

BOOL MoveToEx(HDC dc, int x, int y, POINT* previous) {
  DeviceContext* found = FindDc(dc);
  if (found == nullptr) return FALSE;
  if (previous != nullptr) *previous = found->position;
  found->position = POINT{x, y};
  return TRUE;
}

BOOL LineTo(HDC dc, int x, int y) {
  DeviceContext* found = FindDc(dc);
  if (found == nullptr) return FALSE;
  const Surface surface = SurfaceOf(*found);
  const ClipKeeper kept(*found, surface);
  const RECT area = DrawableArea(*found, surface);
  const DevicePoint path[2] = {ToDevice(*found, found->position.x, found->position.y), ToDevice(*found, x, y)};
  StrokePath(*found, surface, area, path, 2, false);
  found->position = POINT{x, y};
  return TRUE;
}

BOOL Polygon(HDC dc, const POINT* points, int count) {
  DeviceContext* found = FindDc(dc);
  std::vector<DevicePoint> path;
  if (found == nullptr || !DevicePath(*found, points, count, path)) return FALSE;
  const Surface surface = SurfaceOf(*found);
  const ClipKeeper kept(*found, surface);
  const RECT area = DrawableArea(*found, surface);
  const BrushData& brush = SelectedBrush(*found);
  std::vector<uint32_t> tile;
  if (!brush.hollow) FillPolygon(surface, area, path.data(), count, RealizeBrush(*found, brush, tile), found->rop2);
  StrokePath(*found, surface, area, path.data(), count, true);
  return TRUE;
}

BOOL Polyline(HDC dc, const POINT* points, int count) {
  DeviceContext* found = FindDc(dc);
  std::vector<DevicePoint> path;
  if (found == nullptr || !DevicePath(*found, points, count, path)) return FALSE;
  const Surface surface = SurfaceOf(*found);
  const ClipKeeper kept(*found, surface);
  StrokePath(*found, surface, DrawableArea(*found, surface), path.data(), count, false);
  return TRUE;
}

BOOL Rectangle(HDC dc, int left, int top, int right, int bottom) {
  DeviceContext* found = FindDc(dc);
  if (found == nullptr) return FALSE;
  DevicePoint a = ToDevice(*found, std::min(left, right), std::min(top, bottom));
  DevicePoint b = ToDevice(*found, std::max(left, right), std::max(top, bottom));
  const Surface surface = SurfaceOf(*found);
  const ClipKeeper kept(*found, surface);
  const RECT area = DrawableArea(*found, surface);
  const PenData& pen = SelectedPen(*found);
  const BrushData& brush = SelectedBrush(*found);
  std::vector<uint32_t> tile;
  const Paint paint = RealizeBrush(*found, brush, tile);
  const int rop2 = found->rop2;
  if (pen.style == PS_NULL) {
    // The path runs through the right and bottom pixels, and a fill leaves
    // out the right and bottom edges of its path.
    if (!brush.hollow) FillBoxPaint(surface, area, a.x, a.y, b.x - 1, b.y - 1, paint, rop2);
    return TRUE;
  }
  const int64_t w = pen.width;
  if (w > 1 && pen.style != PS_INSIDEFRAME) {
    // A wide pen is centred on the path through the outermost pixels, with
    // the pen's joins at the corners; the brush fills what it leaves inside.
    if (!brush.hollow) {
      FillBoxPaint(surface, area, a.x + (w + 1) / 2, a.y + (w + 1) / 2, b.x - 1 - w / 2, b.y - 1 - w / 2, paint, rop2);
    }
    if (b.x - a.x < 1 || b.y - a.y < 1) return TRUE;
    const DevicePoint path[4] = {{a.x, a.y}, {b.x - 1, a.y}, {b.x - 1, b.y - 1}, {a.x, b.y - 1}};
    StrokePath(*found, surface, area, path, 4, true);
    return TRUE;
  }
  if (!brush.hollow) FillBoxPaint(surface, area, a.x + w, a.y + w, b.x - w, b.y - w, paint, rop2);
  if ((pen.style == PS_SOLID || pen.style == PS_INSIDEFRAME) && pen.dashes.empty()) {
    // Four bands that never overlap, so each pixel meets the ROP2 mode once.
    const int64_t topEnd = std::min(a.y + w, b.y);
    const int64_t bottomStart = std::max(b.y - w, topEnd);
    const int64_t leftEnd = std::min(a.x + w, b.x);
    const int64_t rightStart = std::max(b.x - w, leftEnd);
    FillBox(surface, area, a.x, a.y, b.x, topEnd, pen.pixel, rop2);
    FillBox(surface, area, a.x, bottomStart, b.x, b.y, pen.pixel, rop2);
    FillBox(surface, area, a.x, topEnd, leftEnd, bottomStart, pen.pixel, rop2);
    FillBox(surface, area, rightStart, topEnd, b.x, bottomStart, pen.pixel, rop2);
    return TRUE;
  }
  if (b.x - a.x < 1 || b.y - a.y < 1) return TRUE;
  const DevicePoint path[4] = {{a.x, a.y}, {b.x - 1, a.y}, {b.x - 1, b.y - 1}, {a.x, b.y - 1}};
  StrokePath(*found, surface, area, path, 4, true);
  return TRUE;
}

COLORREF SetPixel(HDC dc, int x, int y, COLORREF color) {
  DeviceContext* found = FindDc(dc);
  if (found == nullptr) return CLR_INVALID;
  const Surface surface = SurfaceOf(*found);
  const RECT area = DrawableArea(*found, surface);
  const DevicePoint p = ToDevice(*found, x, y);
  if (p.x < area.left || p.x >= area.right || p.y < area.top || p.y >= area.bottom || !InClip(*found, p.x, p.y)) {
    return CLR_INVALID;
  }
  const uint32_t pixel = surface.monochrome ? MonoPixel(PixelFromColor(color)) : PixelFromColor(color);
  surface.Row(p.y)[p.x] = pixel;
  return ColorFromPixel(pixel);
}

COLORREF GetPixel(HDC dc, int x, int y) {
  DeviceContext* found = FindDc(dc);
  if (found == nullptr) return CLR_INVALID;
  const Surface surface = SurfaceOf(*found);
  const RECT area = DrawableArea(*found, surface);
  const DevicePoint p = ToDevice(*found, x, y);
  if (p.x < area.left || p.x >= area.right || p.y < area.top || p.y >= area.bottom || !InClip(*found, p.x, p.y)) {
    return CLR_INVALID;
  }
  const uint32_t pixel = surface.Row(p.y)[p.x];
  return ColorFromPixel(surface.monochrome ? MonoPixel(pixel) : pixel & PixelMask);
}

int FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
  DeviceContext* found = FindDc(dc);
  if (found == nullptr) return FALSE;
  BrushData fill{};
  if (rect == nullptr || !ResolveBrush(brush, fill)) {
    SetLastError(rect == nullptr ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (fill.hollow) return TRUE;
  const Surface surface = SurfaceOf(*found);
  const ClipKeeper kept(*found, surface);
  const RECT area = DrawableArea(*found, surface);
  const DevicePoint a = ToDevice(*found, rect->left, rect->top);
  const DevicePoint b = ToDevice(*found, rect->right, rect->bottom);
  std::vector<uint32_t> tile;
  FillBoxPaint(surface, area, a.x, a.y, b.x, b.y, RealizeBrush(*found, fill, tile), R2_COPYPEN);
  return TRUE;
}

BOOL DrawFocusRect(HDC dc, const RECT* rect) {
  DeviceContext* found = FindDc(dc);
  if (found == nullptr) return FALSE;
  if (rect == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const Surface surface = SurfaceOf(*found);
  const ClipKeeper kept(*found, surface);
  const RECT area = DrawableArea(*found, surface);
  const DevicePoint a = ToDevice(*found, std::min(rect->left, rect->right), std::min(rect->top, rect->bottom));
  const DevicePoint b = ToDevice(*found, std::max(rect->left, rect->right), std::max(rect->top, rect->bottom));
  // A checkerboard from the DC's origin: the same pixels every time, so a
  // second call puts back what the first inverted.
  auto invert = [&](int64_t x, int64_t y) {
    if (((x - found->origin.x) + (y - found->origin.y)) % 2 == 0) PlotPixel(surface, area, x, y, 0, R2_NOT);
  };
  const PixelBox box = ClipBox(a.x, a.y, b.x, b.y, area);
  if (box.Empty() || b.x <= a.x || b.y <= a.y) return TRUE;
  for (int x = box.left; x < box.right; ++x) {
    if (a.y >= box.top) invert(x, a.y);
    if (b.y - 1 > a.y && b.y - 1 < box.bottom) invert(x, b.y - 1);
  }
  for (int y = std::max<int64_t>(box.top, a.y + 1); y < std::min<int64_t>(box.bottom, b.y - 1); ++y) {
    if (a.x >= box.left) invert(a.x, y);
    if (b.x - 1 > a.x && b.x - 1 < box.right) invert(b.x - 1, y);
  }
  return TRUE;
}
