// Raster operations and the pixel loops every drawing call ends in.
#pragma once

#include <cstdint>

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

// Pixels in `area` only; coordinates outside it are skipped.
void PlotPixel(const Surface& surface, const RECT& area, int64_t x, int64_t y, uint32_t pixel, int rop2);
// [x0, x1) on row y.
void FillSpan(const Surface& surface, const RECT& area, int64_t y, int64_t x0, int64_t x1, uint32_t pixel, int rop2);
// [left, right) x [top, bottom).
void FillBox(const Surface& surface, const RECT& area, int64_t left, int64_t top, int64_t right, int64_t bottom,
             uint32_t pixel, int rop2);
