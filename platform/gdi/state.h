// The drawing layer's own records: device contexts, GDI objects and the
// surfaces they draw on. Shared by platform/gdi_*.cpp and font_*.cpp only;
// the rest of Tarn sees the Windows calls of platform/winapi.h.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/winapi.h"

enum class GdiKind : uint8_t { Pen, Brush, Font, Bitmap, Palette, Region, Icon };

// Colours are held as surface pixels, 0x00RRGGBB.
struct PenData {
  int style;  // how it draws: PS_SOLID to PS_INSIDEFRAME
  int width;  // at least 1
  uint32_t pixel;
  // A one-pixel pen's own dashes (PS_ALTERNATE, PS_USERSTYLE): one entry per
  // pixel of the period, nonzero where the pen draws. Empty: by `style`.
  std::vector<uint8_t> dashes;
  // What GetObject reports: a LOGPEN, or an EXTLOGPEN for ExtCreatePen's.
  bool extended;
  DWORD logStyle;
  DWORD logWidth;
  COLORREF color;
  UINT brushStyle;
  std::vector<DWORD> userStyle;
};
PenData SimplePen(int style, int width, COLORREF color);

// A hatched brush draws its lines in `pixel` and its gaps in the DC's
// background colour (OPAQUE) or not at all (TRANSPARENT); a pattern brush
// repeats its own copy of a bitmap from the DC's origin.
struct BrushData {
  bool hollow;
  uint32_t pixel;
  UINT logStyle;  // BS_SOLID, BS_HOLLOW, BS_HATCHED or BS_PATTERN
  COLORREF color;
  int hatch;  // HS_* of a hatched brush
  int patternWidth;
  int patternHeight;
  bool monochrome;  // a 1-bit pattern: black draws the text colour, white the background
  std::vector<uint32_t> pattern;  // rows top to bottom
};
BrushData SolidBrushData(COLORREF color);

struct BitmapData {
  int width;
  int height;
  std::vector<uint32_t> pixels;  // rows top to bottom
  HDC selectedInto;              // the memory DC holding it, or null
  int bitsPixel;                 // what GetObject reports; 1 is monochrome
  // A DIB section of 32 bits draws straight into the guest's bits, whose
  // rows run bottom-up unless the header's height is negative. One of
  // another depth keeps `pixels` and the guest's bits in step
  // (dib_sections.cpp): the header, colour table or masks in `dibInfo`,
  // and both sides as they were when last converted.
  uint8_t* dibBits;
  BITMAPINFOHEADER dibHeader;
  std::vector<uint8_t> dibInfo;
  std::vector<uint8_t> dibStore;
  std::vector<uint8_t> syncedBits;
  std::vector<uint32_t> syncedPixels;
  // Its pixels were handed out for drawing since the last GdiFlush, which
  // compares only such sections.
  bool drawnSinceFlush;
};
bool IsSyncedDibSection(const BitmapData& bitmap);
// The guest's rows that changed since the last conversion, into `pixels`.
void PullDibSection(BitmapData& bitmap);

// An icon or cursor: an image and the AND mask it is drawn through.
struct IconData {
  bool isIcon;
  bool shared;  // loaded from a resource or a stock one: DestroyIcon keeps it
  int width;
  int height;
  POINT hotspot;
  std::vector<uint32_t> image;  // rows top to bottom
  std::vector<uint8_t> mask;    // 1 where the screen shows through
  const void* resource;         // the resource data a shared icon was made from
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
  RECT region;  // a rectangular region; empty when it holds nothing
  IconData icon;
};

enum class DcKind : uint8_t { Window, Memory };

struct DeviceContext {
  DcKind kind;
  POINT origin;  // where logical (0, 0) lies on the surface
  RECT clip;     // surface pixels, the clip's bounds; drawing also stays on the surface
  // When the clip is more than one rectangle: its disjoint pieces, within
  // `clip` (clip_pieces.h). Empty when `clip` is the whole of it.
  std::vector<RECT> clipPieces;
  RECT systemClip;    // what the window system gave; clip lies inside it
  bool clipRegion;    // a clip region is selected: the clip is regionClip within systemClip
  std::vector<RECT> regionClip;  // surface pixels, disjoint
  int stretchMode;
  POINT brushOrigin;  // device units from `origin`
  std::vector<DeviceContext> saved;  // SaveDC's states, oldest first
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
  uint32_t* pixels;  // row 0
  int width;
  int height;
  int64_t stride;   // pixels from one row to the next; negative for a bottom-up DIB section
  bool monochrome;  // read as black and white: a pixel of half intensity or more is white
  uint32_t* Row(int64_t y) const { return pixels + y * stride; }
};

// Null with ERROR_INVALID_HANDLE when the handle is not a live DC or object
// (of that kind).
DeviceContext* FindDc(HDC dc);
GdiObject* FindObject(HGDIOBJ object);
GdiObject* FindObjectQuietly(HGDIOBJ object);  // null without touching the last error
DeviceContext* FindDcQuietly(HDC dc);  // null without touching the last error
GdiObject* FindObjectOfKind(HGDIOBJ object, GdiKind kind);

// The objects a DC has selected; a DC always has one of each.
const PenData& SelectedPen(const DeviceContext& dc);
const BrushData& SelectedBrush(const DeviceContext& dc);
const LOGFONTW& SelectedFont(const DeviceContext& dc);

// What the DC draws on, and the part of it drawing may touch: the clip
// rectangle within the surface. Empty when nothing may be drawn.
Surface SurfaceOf(const DeviceContext& dc);
Surface SurfaceOfBitmap(BitmapData& bitmap);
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
// The same, failing with ERROR_NOT_ENOUGH_MEMORY: what a Create call returns.
HGDIOBJ AddNewObject(GdiObject object);
HDC AddDc(const DeviceContext& dc);
void RemoveObject(HGDIOBJ object);
void RemoveDc(HDC dc);

// A black bitmap; a size of 0 is 1x1. Null with ERROR_INVALID_PARAMETER for
// a negative size or one too big, ERROR_NOT_ENOUGH_MEMORY when out of it.
HBITMAP AddBitmap(int width, int height, int bitsPixel);

// The stock object of a GetStockObject index, or null.
HGDIOBJ StockObject(int index);
// The 1x1 bitmap every new memory DC starts with.
HGDIOBJ DefaultBitmap();
