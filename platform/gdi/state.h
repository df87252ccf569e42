// The drawing layer's own records: device contexts, GDI objects and the
// surfaces they draw on. Shared by platform/gdi_*.cpp and font_*.cpp only;
// the rest of Tarn sees the Windows calls of platform/winapi.h.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/winapi.h"

enum class GdiKind : uint8_t { Pen, Brush, Font, Bitmap, Palette };

// Colours are held as surface pixels, 0x00RRGGBB.
struct PenData {
  int style;
  int width;  // at least 1
  uint32_t pixel;
};

struct BrushData {
  bool hollow;
  uint32_t pixel;
};

struct BitmapData {
  int width;
  int height;
  std::vector<uint32_t> pixels;  // rows top to bottom
  HDC selectedInto;              // the memory DC holding it, or null
};

// One record for every kind keeps the handle table plain; only the member
// of `kind` means anything.
struct GdiObject {
  GdiKind kind;
  bool stock;
  int selections;  // how many DCs have it selected
  PenData pen;
  BrushData brush;
  LOGFONTW font;
  BitmapData bitmap;
};

enum class DcKind : uint8_t { Window, Memory };

struct DeviceContext {
  DcKind kind;
  POINT origin;  // where logical (0, 0) lies on the surface
  RECT clip;     // surface pixels; drawing also stays on the surface
  HGDIOBJ pen;
  HGDIOBJ brush;
  HGDIOBJ font;
  HGDIOBJ bitmap;  // memory DCs only
  COLORREF textColor;
  COLORREF bkColor;
  int bkMode;
  UINT textAlign;
  int rop2;
  POINT position;  // the current position, logical
};

struct Surface {
  uint32_t* pixels;
  int width;
  int height;
};

// Null with ERROR_INVALID_HANDLE when the handle is not a live DC or object
// (of that kind).
DeviceContext* FindDc(HDC dc);
GdiObject* FindObject(HGDIOBJ object);
GdiObject* FindObjectOfKind(HGDIOBJ object, GdiKind kind);

// The objects a DC has selected; a DC always has one of each.
const PenData& SelectedPen(const DeviceContext& dc);
const BrushData& SelectedBrush(const DeviceContext& dc);
const LOGFONTW& SelectedFont(const DeviceContext& dc);

// What the DC draws on, and the part of it drawing may touch: the clip
// rectangle within the surface. Empty when nothing may be drawn.
Surface SurfaceOf(const DeviceContext& dc);
RECT DrawableArea(const DeviceContext& dc, const Surface& surface);

// A brush handle or a system colour index plus one; false when it is
// neither.
bool ResolveBrush(HBRUSH brush, BrushData& out);

// The system colour of an index (with or without SYS_COLOR_INDEX_FLAG);
// false when the index names none.
bool SystemColor(int index, COLORREF& color);

constexpr uint32_t PixelFromColor(COLORREF color) {
  return ((color & 0xFF) << 16) | (color & 0xFF00) | ((color >> 16) & 0xFF);
}
constexpr COLORREF ColorFromPixel(uint32_t pixel) { return PixelFromColor(pixel); }
constexpr uint32_t PixelMask = 0x00FFFFFF;

// GDI coordinates have 27 bits; clamping there keeps every product of two
// coordinate differences within 64 bits.
constexpr int64_t CoordinateLimit = int64_t{1} << 27;
constexpr int64_t ClampCoordinate(int64_t value) {
  return value < -CoordinateLimit ? -CoordinateLimit : value > CoordinateLimit ? CoordinateLimit : value;
}

// A logical point on the DC's surface.
struct DevicePoint {
  int64_t x;
  int64_t y;
};
inline DevicePoint ToDevice(const DeviceContext& dc, int64_t x, int64_t y) {
  return DevicePoint{ClampCoordinate(x) + dc.origin.x, ClampCoordinate(y) + dc.origin.y};
}

// The part of [left, right) x [top, bottom) inside `area`, in 32 bits.
struct PixelBox {
  int left;
  int top;
  int right;
  int bottom;
  bool Empty() const { return left >= right || top >= bottom; }
};
PixelBox ClipBox(int64_t left, int64_t top, int64_t right, int64_t bottom, const RECT& area);

// ---- The handle table ---------------------------------------------------------

// DCs and objects share one counter, so a handle of one kind is never a
// handle of the other, and a freed value is not handed out again until the
// counter wraps. Null when no value is free.
HGDIOBJ AddObject(GdiObject object);
HDC AddDc(const DeviceContext& dc);
void RemoveObject(HGDIOBJ object);
void RemoveDc(HDC dc);

// The stock object of a GetStockObject index, or null.
HGDIOBJ StockObject(int index);
// The 1x1 bitmap every new memory DC starts with.
HGDIOBJ DefaultBitmap();
