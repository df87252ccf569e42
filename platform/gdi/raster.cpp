// Raster operations as truth tables, applied bit by bit to whole pixels.
#include "platform/gdi/raster.h"

namespace {

// The binary modes: bit (pen << 1 | dest) of each row's truth table is the
// result for those two bits.
struct Rop2Row {
  int mode;
  uint8_t table;
};
// clang-format off
constexpr Rop2Row Rop2[] = {
    /*  1 R2_BLACK       0       */ {R2_BLACK, 0x0},
    /*  2 R2_NOTMERGEPEN ~(P|D)  */ {R2_NOTMERGEPEN, 0x1},
    /*  3 R2_MASKNOTPEN  ~P & D  */ {R2_MASKNOTPEN, 0x2},
    /*  4 R2_NOTCOPYPEN  ~P      */ {R2_NOTCOPYPEN, 0x3},
    /*  5 R2_MASKPENNOT  P & ~D  */ {R2_MASKPENNOT, 0x4},
    /*  6 R2_NOT         ~D      */ {R2_NOT, 0x5},
    /*  7 R2_XORPEN      P ^ D   */ {R2_XORPEN, 0x6},
    /*  8 R2_NOTMASKPEN  ~(P&D)  */ {R2_NOTMASKPEN, 0x7},
    /*  9 R2_MASKPEN     P & D   */ {R2_MASKPEN, 0x8},
    /* 10 R2_NOTXORPEN   ~(P^D)  */ {R2_NOTXORPEN, 0x9},
    /* 11 R2_NOP         D       */ {R2_NOP, 0xA},
    /* 12 R2_MERGENOTPEN ~P | D  */ {R2_MERGENOTPEN, 0xB},
    /* 13 R2_COPYPEN     P       */ {R2_COPYPEN, 0xC},
    /* 14 R2_MERGEPENNOT P | ~D  */ {R2_MERGEPENNOT, 0xD},
    /* 15 R2_MERGEPEN    P | D   */ {R2_MERGEPEN, 0xE},
    /* 16 R2_WHITE       1       */ {R2_WHITE, 0xF},
};
// clang-format on
static_assert([] {
  for (int i = 0; i < 16; ++i) {
    if (Rop2[i].mode != i + 1 || Rop2[i].table != i) return false;
  }
  return true;
}());

uint32_t* Row(const Surface& surface, int64_t y) { return surface.Row(y); }

}  // namespace

bool IsRop2Mode(int mode) { return mode >= R2_BLACK && mode <= R2_WHITE; }

uint32_t ApplyRop2(int mode, uint32_t pen, uint32_t dest) {
  if (mode == R2_COPYPEN) return pen;
  const uint8_t table = Rop2[mode - 1].table;
  uint32_t out = 0;
  if (table & 0x1) out |= ~pen & ~dest;
  if (table & 0x2) out |= ~pen & dest;
  if (table & 0x4) out |= pen & ~dest;
  if (table & 0x8) out |= pen & dest;
  return out & PixelMask;
}

uint32_t ApplyRop3(uint8_t table, uint32_t pattern, uint32_t source, uint32_t dest) {
  if (table == 0xCC) return source;  // SRCCOPY, the blit nearly every program does
  uint32_t out = 0;
  for (int minterm = 0; minterm < 8; ++minterm) {
    if ((table >> minterm & 1) == 0) continue;
    const uint32_t p = (minterm & 4) ? pattern : ~pattern;
    const uint32_t s = (minterm & 2) ? source : ~source;
    const uint32_t d = (minterm & 1) ? dest : ~dest;
    out |= p & s & d;
  }
  return out & PixelMask;
}

void PlotPixel(const Surface& surface, const RECT& area, int64_t x, int64_t y, uint32_t pixel, int rop2) {
  if (x < area.left || x >= area.right || y < area.top || y >= area.bottom) return;
  uint32_t& dest = Row(surface, y)[x];
  dest = ApplyRop2(rop2, surface.monochrome ? MonoPixel(pixel) : pixel, dest);
}

void FillSpan(const Surface& surface, const RECT& area, int64_t y, int64_t x0, int64_t x1, uint32_t pixel, int rop2) {
  if (y < area.top || y >= area.bottom) return;
  if (x0 < area.left) x0 = area.left;
  if (x1 > area.right) x1 = area.right;
  uint32_t* row = Row(surface, y);
  if (surface.monochrome) pixel = MonoPixel(pixel);
  if (rop2 == R2_COPYPEN) {
    for (int64_t x = x0; x < x1; ++x) row[x] = pixel;
    return;
  }
  for (int64_t x = x0; x < x1; ++x) row[x] = ApplyRop2(rop2, pixel, row[x]);
}

void FillBox(const Surface& surface, const RECT& area, int64_t left, int64_t top, int64_t right, int64_t bottom,
             uint32_t pixel, int rop2) {
  const PixelBox box = ClipBox(left, top, right, bottom, area);
  if (box.Empty()) return;
  for (int y = box.top; y < box.bottom; ++y) FillSpan(surface, area, y, box.left, box.right, pixel, rop2);
}

void FillSpanPaint(const Surface& surface, const RECT& area, int64_t y, int64_t x0, int64_t x1, const Paint& paint,
                   int rop2) {
  if (paint.tile == nullptr) {
    FillSpan(surface, area, y, x0, x1, paint.pixel, rop2);
    return;
  }
  if (y < area.top || y >= area.bottom) return;
  if (x0 < area.left) x0 = area.left;
  if (x1 > area.right) x1 = area.right;
  uint32_t* row = Row(surface, y);
  for (int64_t x = x0; x < x1; ++x) {
    uint32_t pixel = paint.At(x, y);
    if (pixel == LeavePixel) continue;
    if (surface.monochrome) pixel = MonoPixel(pixel);
    row[x] = ApplyRop2(rop2, pixel, row[x]);
  }
}

void FillBoxPaint(const Surface& surface, const RECT& area, int64_t left, int64_t top, int64_t right, int64_t bottom,
                  const Paint& paint, int rop2) {
  const PixelBox box = ClipBox(left, top, right, bottom, area);
  if (box.Empty()) return;
  for (int y = box.top; y < box.bottom; ++y) FillSpanPaint(surface, area, y, box.left, box.right, paint, rop2);
}
