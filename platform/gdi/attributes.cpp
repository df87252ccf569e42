// The attributes of a DC and what the device says about itself.
#include "platform/device/display.h"
#include "platform/gdi/raster.h"
#include "platform/gdi/state.h"

namespace {

constexpr int LogPixels = 96;

// What the screen answers: a fixed value or one of its measures. -1 is
// "more than a palette could list".
enum class CapsFrom : uint8_t { Value, Width, Height, WidthMm, HeightMm };
struct CapsRow {
  int index;
  CapsFrom from;
  int value;
};
// clang-format off
constexpr CapsRow DeviceCaps[] = {
    /*   0 */ {DRIVERVERSION, CapsFrom::Value, 0x0400},
    /*   2 */ {TECHNOLOGY, CapsFrom::Value, DT_RASDISPLAY},
    /*   4 */ {HORZSIZE, CapsFrom::WidthMm, 0},
    /*   6 */ {VERTSIZE, CapsFrom::HeightMm, 0},
    /*   8 */ {HORZRES, CapsFrom::Width, 0},
    /*  10 */ {VERTRES, CapsFrom::Height, 0},
    /*  12 */ {BITSPIXEL, CapsFrom::Value, 32},
    /*  14 */ {PLANES, CapsFrom::Value, 1},
    /*  16 */ {NUMBRUSHES, CapsFrom::Value, -1},
    /*  18 */ {NUMPENS, CapsFrom::Value, -1},
    /*  20 */ {NUMMARKERS, CapsFrom::Value, 0},
    /*  22 */ {NUMFONTS, CapsFrom::Value, 0},
    /*  24 */ {NUMCOLORS, CapsFrom::Value, -1},
    /*  26 */ {PDEVICESIZE, CapsFrom::Value, 0},
    /*  28 */ {CURVECAPS, CapsFrom::Value, 0},
    /*  30 */ {LINECAPS, CapsFrom::Value, 0},
    /*  32 */ {POLYGONALCAPS, CapsFrom::Value, 0},
    /*  34 */ {TEXTCAPS, CapsFrom::Value, 0},
    /*  36 */ {CLIPCAPS, CapsFrom::Value, 1},
    /*  38 */ {RASTERCAPS, CapsFrom::Value, RC_BITBLT | RC_BITMAP64 | RC_DI_BITMAP | RC_DIBTODEV},
    /*  40 */ {ASPECTX, CapsFrom::Value, 36},
    /*  42 */ {ASPECTY, CapsFrom::Value, 36},
    /*  44 */ {ASPECTXY, CapsFrom::Value, 51},
    /*  88 */ {LOGPIXELSX, CapsFrom::Value, LogPixels},
    /*  90 */ {LOGPIXELSY, CapsFrom::Value, LogPixels},
    /* 104 */ {SIZEPALETTE, CapsFrom::Value, 0},
    /* 106 */ {NUMRESERVED, CapsFrom::Value, 0},
    /* 108 */ {COLORRES, CapsFrom::Value, 24},
};
// clang-format on

// Millimetres of `pixels` at LogPixels, rounded.
int Millimetres(int pixels) { return (pixels * 254 + LogPixels * 5) / (LogPixels * 10); }

}  // namespace

int GetDeviceCaps(HDC dc, int index) {
  if (FindDc(dc) == nullptr) return 0;
  for (const CapsRow& row : DeviceCaps) {
    if (row.index != index) continue;
    switch (row.from) {
      case CapsFrom::Value: return row.value;
      case CapsFrom::Width: return ScreenWidth();
      case CapsFrom::Height: return ScreenHeight();
      case CapsFrom::WidthMm: return Millimetres(ScreenWidth());
      case CapsFrom::HeightMm: return Millimetres(ScreenHeight());
    }
  }
  return 0;
}

COLORREF GetNearestColor(HDC dc, COLORREF color) {
  if (FindDc(dc) == nullptr) return CLR_INVALID;
  return color & PixelMask;
}

COLORREF SetTextColor(HDC dc, COLORREF color) {
  DeviceContext* found = FindDc(dc);
  if (found == nullptr) return CLR_INVALID;
  const COLORREF previous = found->textColor;
  found->textColor = color & PixelMask;
  return previous;
}

COLORREF SetBkColor(HDC dc, COLORREF color) {
  DeviceContext* found = FindDc(dc);
  if (found == nullptr) return CLR_INVALID;
  const COLORREF previous = found->bkColor;
  found->bkColor = color & PixelMask;
  return previous;
}

int SetBkMode(HDC dc, int mode) {
  DeviceContext* found = FindDc(dc);
  if (found == nullptr) return 0;
  if (mode != TRANSPARENT && mode != OPAQUE) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const int previous = found->bkMode;
  found->bkMode = mode;
  return previous;
}

UINT SetTextAlign(HDC dc, UINT align) {
  DeviceContext* found = FindDc(dc);
  if (found == nullptr) return GDI_ERROR;
  const UINT previous = found->textAlign;
  found->textAlign = align & (TA_UPDATECP | TA_CENTER | TA_BASELINE);
  return previous;
}

int SetROP2(HDC dc, int mode) {
  DeviceContext* found = FindDc(dc);
  if (found == nullptr) return 0;
  if (!IsRop2Mode(mode)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const int previous = found->rop2;
  found->rop2 = mode;
  return previous;
}

COLORREF GetBkColor(HDC dc) {
  const DeviceContext* found = FindDc(dc);
  return found == nullptr ? CLR_INVALID : found->bkColor;
}

COLORREF GetTextColor(HDC dc) {
  const DeviceContext* found = FindDc(dc);
  return found == nullptr ? CLR_INVALID : found->textColor;
}

int GetBkMode(HDC dc) {
  const DeviceContext* found = FindDc(dc);
  return found == nullptr ? 0 : found->bkMode;
}
