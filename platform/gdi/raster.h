// Raster operations and the pixel loops every drawing call ends in.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gdi/state.h"

// A binary raster operation (R2_BLACK to R2_WHITE) of pen and destination;
// false for a mode outside that range.
bool IsRop2Mode(int mode);
uint32_t ApplyRop2(int mode, uint32_t pen, uint32_t dest);

// A ternary raster operation's truth table (bits 16 to 23 of the code):
// bit (pattern << 2 | source << 1 | dest) of the table is the result for
// those three bits.
constexpr uint8_t RopTable(uint32_t rop) { return static_cast<uint8_t>(rop >> 16); }
// Whether the result depends on the source, or on the pattern.
constexpr bool RopReadsSource(uint8_t table) { return (((table >> 2) ^ table) & 0x33) != 0; }
constexpr bool RopReadsPattern(uint8_t table) { return (((table >> 4) ^ table) & 0x0F) != 0; }
uint32_t ApplyRop3(uint8_t table, uint32_t pattern, uint32_t source, uint32_t dest);

// A monochrome surface holds black and white only: a colour of half
// intensity or more is white.
constexpr uint32_t MonoPixel(uint32_t pixel) {
  return ((pixel >> 16 & 0xFF) + (pixel >> 8 & 0xFF) + (pixel & 0xFF)) >= 3 * 128 ? 0xFFFFFF : 0;
}

// A brush made ready for one DC: one pixel, or a tile repeated from the
// DC's origin. A tile entry of LeavePixel leaves its destination alone.
constexpr uint32_t LeavePixel = 0x80000000;
struct Paint {
  uint32_t pixel;
  const uint32_t* tile;  // null for a solid brush
  int64_t tileWidth;
  int64_t tileHeight;
  int64_t originX;
  int64_t originY;
  uint32_t At(int64_t x, int64_t y) const {
    if (tile == nullptr) return pixel;
    int64_t tx = (x - originX) % tileWidth;
    int64_t ty = (y - originY) % tileHeight;
    if (tx < 0) tx += tileWidth;
    if (ty < 0) ty += tileHeight;
    return tile[ty * tileWidth + tx];
  }
};
// The tile, if the brush needs one, is built into `tile`, which must live as
// long as the Paint.
Paint RealizeBrush(const DeviceContext& dc, const BrushData& brush, std::vector<uint32_t>& tile);

// Pixels in `area` only; coordinates outside it are skipped.
void PlotPixel(const Surface& surface, const RECT& area, int64_t x, int64_t y, uint32_t pixel, int rop2);
// [x0, x1) on row y.
void FillSpan(const Surface& surface, const RECT& area, int64_t y, int64_t x0, int64_t x1, uint32_t pixel, int rop2);
// [left, right) x [top, bottom).
void FillBox(const Surface& surface, const RECT& area, int64_t left, int64_t top, int64_t right, int64_t bottom,
             uint32_t pixel, int rop2);
// The same with a brush's paint.
void FillSpanPaint(const Surface& surface, const RECT& area, int64_t y, int64_t x0, int64_t x1, const Paint& paint,
                   int rop2);
void FillBoxPaint(const Surface& surface, const RECT& area, int64_t left, int64_t top, int64_t right, int64_t bottom,
                  const Paint& paint, int rop2);
