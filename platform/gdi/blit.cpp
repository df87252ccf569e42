// PatBlt, BitBlt and StretchBlt: ternary raster operations over a
// rectangle, with the brush's pattern, a source, or both.
#include <algorithm>
#include <vector>

#include "platform/gdi/clip_pieces.h"
#include "platform/gdi/raster.h"

namespace {

// The DC's brush as the pattern; false when the brush is hollow and the
// operation needs a pattern, which then draws nothing.
bool PatternOf(const DeviceContext& dc, uint8_t table, std::vector<uint32_t>& tile, Paint& paint) {
  const BrushData& brush = SelectedBrush(dc);
  paint = RealizeBrush(dc, brush, tile);
  return !(brush.hollow && RopReadsPattern(table));
}

// How a source pixel reads on the destination: between a monochrome
// bitmap and a colour one, black and white stand for the destination's
// text and background colours, and the source's background colour is
// what turns white.
struct SourceRead {
  bool fromMono;
  bool toMono;
  uint32_t text;        // the destination DC's
  uint32_t back;        // the destination DC's
  uint32_t sourceBack;  // the source DC's
  uint32_t operator()(uint32_t raw) const {
    if (fromMono) {
      const bool white = MonoPixel(raw) != 0;
      return toMono ? (white ? 0xFFFFFF : 0) : white ? back : text;
    }
    if (toMono) return (raw & PixelMask) == sourceBack ? 0xFFFFFF : 0;
    return raw & PixelMask;
  }
};

// Source columns (or rows) for each destination column: [first, last) of
// the source pixels it stands for; `first` alone unless shrinking combines.
struct Span {
  int64_t first;
  int64_t last;
};

struct BlitCall {
  HDC dest;
  int64_t x, y, width, height;
  HDC source;
  int64_t sourceX, sourceY, sourceWidth, sourceHeight;
  DWORD rop;
};

BOOL Blit(const BlitCall& call) {
  DeviceContext* target = FindDc(call.dest);
  if (target == nullptr) return FALSE;
  const uint8_t table = RopTable(call.rop);
  const bool readsSource = RopReadsSource(table);
  DeviceContext* from = readsSource ? FindDc(call.source) : nullptr;
  if (readsSource && from == nullptr) return FALSE;
  std::vector<uint32_t> tile;
  Paint pattern{};
  if (call.width == 0 || call.height == 0 || !PatternOf(*target, table, tile, pattern)) return TRUE;

  const Surface surface = SurfaceOf(*target);
  const ClipKeeper kept(*target, surface);
  const DevicePoint a = ToDevice(*target, call.x, call.y);
  const DevicePoint b = ToDevice(*target, call.x + call.width, call.y + call.height);
  const int64_t left = std::min(a.x, b.x), top = std::min(a.y, b.y);
  const int64_t width = std::max(a.x, b.x) - left, height = std::max(a.y, b.y) - top;
  const PixelBox box = ClipBox(left, top, left + width, top + height, DrawableArea(*target, surface));
  if (box.Empty()) return TRUE;
  const bool toMono = surface.monochrome;

  if (!readsSource) {
    for (int py = box.top; py < box.bottom; ++py) {
      uint32_t* row = surface.Row(py);
      for (int px = box.left; px < box.right; ++px) {
        uint32_t p = pattern.At(px, py);
        if (p == LeavePixel) continue;
        if (toMono) p = MonoPixel(p);
        row[px] = ApplyRop3(table, p, 0, toMono ? MonoPixel(row[px]) : row[px]);
      }
    }
    return TRUE;
  }

  const Surface sourceSurface = SurfaceOf(*from);
  const DevicePoint sa = ToDevice(*from, call.sourceX, call.sourceY);
  const DevicePoint sb = ToDevice(*from, call.sourceX + call.sourceWidth, call.sourceY + call.sourceHeight);
  const int64_t sourceLeft = std::min(sa.x, sb.x), sourceTop = std::min(sa.y, sb.y);
  const int64_t sourceWidth = std::max(sa.x, sb.x) - sourceLeft, sourceHeight = std::max(sa.y, sb.y) - sourceTop;
  if (sourceWidth == 0 || sourceHeight == 0) return TRUE;
  const bool mirrorX = (call.width < 0) != (call.sourceWidth < 0);
  const bool mirrorY = (call.height < 0) != (call.sourceHeight < 0);
  const bool combineAnd = target->stretchMode == BLACKONWHITE, combineOr = target->stretchMode == WHITEONBLACK;
  const bool combineX = (combineAnd || combineOr) && sourceWidth > width;
  const bool combineY = (combineAnd || combineOr) && sourceHeight > height;
  // Only the visible part is mapped, so a far-off rectangle costs nothing.
  std::vector<Span> columns(static_cast<size_t>(box.right - box.left));
  std::vector<Span> rows(static_cast<size_t>(box.bottom - box.top));
  // Destination pixel i of `size` takes the source pixel under its centre,
  // or all those from its start to the next one's when combining.
  auto mapOne = [](int64_t i, int64_t size, int64_t start, int64_t sourceSize, bool mirror, bool combine) {
    const int64_t j = mirror ? size - 1 - i : i;
    Span span{};
    if (combine) {
      span.first = start + j * sourceSize / size;
      span.last = std::max(start + (j + 1) * sourceSize / size, span.first + 1);
    } else {
      span.first = start + (2 * j + 1) * sourceSize / (2 * size);
      span.last = span.first + 1;
    }
    return span;
  };
  for (int px = box.left; px < box.right; ++px) {
    columns[static_cast<size_t>(px - box.left)] = mapOne(px - left, width, sourceLeft, sourceWidth, mirrorX, combineX);
  }
  for (int py = box.top; py < box.bottom; ++py) {
    rows[static_cast<size_t>(py - box.top)] = mapOne(py - top, height, sourceTop, sourceHeight, mirrorY, combineY);
  }

  // A blit within one surface reads from a copy of the rows it reads, so
  // overlapping moves work.
  const int64_t firstRow = std::max<int64_t>(0, std::min(rows.front().first, rows.back().first));
  const int64_t lastRow = std::min<int64_t>(sourceSurface.height, std::max(rows.front().last, rows.back().last));
  std::vector<uint32_t> copy;
  const bool sameSurface = sourceSurface.pixels == surface.pixels;
  if (sameSurface && firstRow < lastRow) {
    copy.resize(static_cast<size_t>((lastRow - firstRow) * sourceSurface.width));
    for (int64_t r = firstRow; r < lastRow; ++r) {
      const uint32_t* row = sourceSurface.Row(r);
      std::copy(row, row + sourceSurface.width, copy.begin() + (r - firstRow) * sourceSurface.width);
    }
  }
  auto sourceAt = [&](int64_t sx, int64_t sy) {
    return sameSurface ? copy[static_cast<size_t>((sy - firstRow) * sourceSurface.width + sx)] : sourceSurface.Row(sy)[sx];
  };
  const SourceRead read{sourceSurface.monochrome, toMono, PixelFromColor(target->textColor),
                        PixelFromColor(target->bkColor), PixelFromColor(from->bkColor)};

  for (int py = box.top; py < box.bottom; ++py) {
    const Span rowSpan = rows[static_cast<size_t>(py - box.top)];
    uint32_t* row = surface.Row(py);
    for (int px = box.left; px < box.right; ++px) {
      const Span columnSpan = columns[static_cast<size_t>(px - box.left)];
      // Destination pixels whose source lies off the source's surface stay.
      if (rowSpan.first < 0 || rowSpan.first >= sourceSurface.height || columnSpan.first < 0 ||
          columnSpan.first >= sourceSurface.width) {
        continue;
      }
      uint32_t s = read(sourceAt(columnSpan.first, rowSpan.first));
      for (int64_t sy = rowSpan.first; sy < std::min<int64_t>(rowSpan.last, sourceSurface.height); ++sy) {
        for (int64_t sx = columnSpan.first; sx < std::min<int64_t>(columnSpan.last, sourceSurface.width); ++sx) {
          const uint32_t more = read(sourceAt(sx, sy));
          s = combineOr ? (s | more) : (s & more);
        }
      }
      uint32_t p = pattern.At(px, py);
      if (p == LeavePixel) {
        if (RopReadsPattern(table)) continue;
        p = 0;
      }
      if (toMono) p = MonoPixel(p);
      row[px] = ApplyRop3(table, p, s, toMono ? MonoPixel(row[px]) : row[px]);
    }
  }
  return TRUE;
}

}  // namespace

BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop) {
  if (FindDc(dc) == nullptr) return FALSE;
  if (RopReadsSource(RopTable(rop))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return Blit(BlitCall{dc, x, y, width, height, nullptr, 0, 0, 0, 0, rop});
}

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int sourceX, int sourceY, DWORD rop) {
  if (width <= 0 || height <= 0) {
    if (FindDc(dest) == nullptr) return FALSE;
    if (RopReadsSource(RopTable(rop)) && FindDc(source) == nullptr) return FALSE;
    return TRUE;
  }
  return Blit(BlitCall{dest, x, y, width, height, source, sourceX, sourceY, width, height, rop});
}

BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int sourceX, int sourceY, int sourceWidth,
                int sourceHeight, DWORD rop) {
  return Blit(BlitCall{dest, x, y, width, height, source, sourceX, sourceY, sourceWidth, sourceHeight, rop});
}

int SetStretchBltMode(HDC dc, int mode) {
  DeviceContext* found = FindDc(dc);
  if (found == nullptr) return 0;
  if (mode < BLACKONWHITE || mode > HALFTONE) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const int previous = found->stretchMode;
  found->stretchMode = mode;
  return previous;
}

int GetStretchBltMode(HDC dc) {
  const DeviceContext* found = FindDc(dc);
  return found == nullptr ? 0 : found->stretchMode;
}
