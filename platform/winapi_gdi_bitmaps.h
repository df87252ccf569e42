// Bitmaps made from bits and DIBs, DIB sections, stretching blits, what
// GetObject says about an object, and icons and cursors. A part of
// platform/winapi.h: include that header, not this one.
#pragma once

#include "platform/winapi_gui_types.h"

// ---- Bitmaps ----------------------------------------------------------------

struct BITMAP {
  LONG bmType;  // 0
  LONG bmWidth;
  LONG bmHeight;
  LONG bmWidthBytes;  // a row's bytes: 2-byte aligned, 4 for a DIB section
  WORD bmPlanes;
  WORD bmBitsPixel;
  LPVOID bmBits;  // a DIB section's bits, else null
};
static_assert(sizeof(BITMAP) == 24 && offsetof(BITMAP, bmPlanes) == 16 && offsetof(BITMAP, bmBits) == 20);

// Rows top to bottom, each padded to 2 bytes: 1 bit (the high bit first, 1
// white), 16 bits (5-5-5), 24 and 32 bits (blue first). Without bits the
// bitmap is black. A 1-bit bitmap is monochrome: it holds black and white
// only, a blit from it draws black in the destination's text colour and
// white in its background colour, and a blit into it turns the source's
// background colour white and every other colour black. Other depths are
// kept as 32 bits but report the depth they were made with; with bits
// they, and planes other than 1, give ERROR_INVALID_PARAMETER.
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);

constexpr DWORD CBM_INIT = 4;
// A 32-bit bitmap of the header's size (a null DC stands for the screen),
// filled from the DIB with CBM_INIT, black otherwise. The DIB formats are
// SetDIBitsToDevice's.
HBITMAP CreateDIBitmap(HDC dc, const BITMAPINFOHEADER* header, DWORD init, const void* bits, const BITMAPINFO* info,
                       UINT usage);

struct DIBSECTION {
  BITMAP dsBm;
  BITMAPINFOHEADER dsBmih;
  DWORD dsBitfields[3];
  HANDLE dshSection;
  DWORD dsOffset;
};
static_assert(sizeof(DIBSECTION) == 84 && offsetof(DIBSECTION, dsBitfields) == 64);

// Every format of SetDIBitsToDevice, bottom-up or top-down. At 32 bits with
// the masks 0xFF0000, 0xFF00 and 0xFF (BI_RGB) the bits are the bitmap
// itself. In other formats drawing reads the rows the guest changed when it
// starts and writes what it drew back at GdiFlush, which the service bridge
// calls after every service; colours drawn into a colour table's format
// take its nearest entry. A file mapping (`section`) gives
// ERROR_NOT_SUPPORTED, other failures ERROR_INVALID_PARAMETER.
HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section, DWORD offset);
// Writes what drawing changed in DIB sections back into their bits.
BOOL GdiFlush();

// ---- Stretching -------------------------------------------------------------

constexpr int BLACKONWHITE = 1;
constexpr int WHITEONBLACK = 2;
constexpr int COLORONCOLOR = 3;
constexpr int HALFTONE = 4;
constexpr int STRETCH_ANDSCANS = BLACKONWHITE;
constexpr int STRETCH_ORSCANS = WHITEONBLACK;
constexpr int STRETCH_DELETESCANS = COLORONCOLOR;
constexpr int STRETCH_HALFTONE = HALFTONE;

int SetStretchBltMode(HDC dc, int mode);  // the previous mode, 0 on failure
int GetStretchBltMode(HDC dc);

// Each destination pixel takes the source pixel under its centre; a
// negative width or height on one side mirrors. Shrinking in BLACKONWHITE
// or WHITEONBLACK mode combines the source pixels that fall on one
// destination pixel with AND or OR, as those modes keep thin lines;
// COLORONCOLOR and HALFTONE take one of them.
BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int sourceX, int sourceY, int sourceWidth,
                int sourceHeight, DWORD rop);

// ---- DIB rows to and from bitmaps -------------------------------------------

// The DIB (SetDIBitsToDevice's formats) stretched onto the DC as StretchBlt
// would; a bottom-up DIB counts sourceY from its bottom row. Returns the
// number of source rows inside the image, 0 on failure.
int StretchDIBits(HDC dc, int x, int y, int width, int height, int sourceX, int sourceY, int sourceWidth,
                  int sourceHeight, const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop);
// Rows `startScan` on (scan 0 is the first in memory: a bottom-up DIB's
// bottom row) into the bitmap; returns how many rows were given.
int SetDIBits(HDC dc, HBITMAP bitmap, UINT startScan, UINT lines, const void* bits, const BITMAPINFO* info,
              UINT usage);
// The bitmap's rows as a 24- or 32-bit BI_RGB DIB of the header's size. With
// null bits and a bit count of 0, fills the header (32 bits, bottom-up) and
// returns 1; with null bits and a depth, sets biSizeImage and returns the
// rows. Other formats give ERROR_INVALID_PARAMETER.
int GetDIBits(HDC dc, HBITMAP bitmap, UINT startScan, UINT lines, void* bits, BITMAPINFO* info, UINT usage);

// ---- What an object is ------------------------------------------------------

constexpr DWORD OBJ_PEN = 1;
constexpr DWORD OBJ_BRUSH = 2;
constexpr DWORD OBJ_DC = 3;
constexpr DWORD OBJ_PAL = 5;
constexpr DWORD OBJ_FONT = 6;
constexpr DWORD OBJ_BITMAP = 7;
constexpr DWORD OBJ_REGION = 8;
constexpr DWORD OBJ_MEMDC = 10;
constexpr DWORD OBJ_EXTPEN = 11;

// 0 with ERROR_INVALID_HANDLE for what is neither a DC nor a GDI object.
DWORD GetObjectType(HGDIOBJ object);
// The DC's selected object of OBJ_PEN, OBJ_BRUSH, OBJ_FONT, OBJ_BITMAP or
// OBJ_PAL (the default palette); null for another type.
HGDIOBJ GetCurrentObject(HDC dc, UINT type);

struct LOGPEN {
  UINT lopnStyle;
  POINT lopnWidth;  // x is the width
  COLORREF lopnColor;
};
static_assert(sizeof(LOGPEN) == 16);

struct EXTLOGPEN {
  DWORD elpPenStyle;
  DWORD elpWidth;
  UINT elpBrushStyle;
  COLORREF elpColor;
  ULONG_PTR elpHatch;
  DWORD elpNumEntries;
  DWORD elpStyleEntry[1];
};
static_assert(sizeof(EXTLOGPEN) == 28);

// The object's record: BITMAP (DIBSECTION for a DIB section given room for
// one), LOGPEN, EXTLOGPEN, LOGBRUSH, LOGFONTW, or a palette's WORD count.
// A null buffer asks for the size. Returns the bytes written, 0 on failure
// (a region, or a buffer too small; a font's record may be cut short).
int GetObjectW(HGDIOBJ object, int size, void* buffer);

// ---- Icons and cursors ------------------------------------------------------

constexpr DWORD LR_DEFAULTCOLOR = 0x0000;
constexpr DWORD LR_MONOCHROME = 0x0001;
constexpr DWORD LR_DEFAULTSIZE = 0x0040;
constexpr DWORD LR_SHARED = 0x8000;

// An icon or cursor from the data of an RT_ICON or RT_CURSOR resource (a
// cursor's starts with its hotspot): a DIB of twice the image's height, the
// image (1, 4, 8, 24 or 32 bits) above a 1-bit AND mask. `width` and
// `height` are taken from the DIB; 0 is its own size either way. With
// LR_SHARED the same data gives the same handle every time, and
// DestroyIcon leaves it. Null with ERROR_INVALID_PARAMETER for other data
// (PNG images included) and a version other than 0x30000.
HICON CreateIconFromResourceEx(const BYTE* data, DWORD size, BOOL icon, DWORD version, int width, int height,
                               UINT flags);

constexpr UINT DI_MASK = 0x0001;
constexpr UINT DI_IMAGE = 0x0002;
constexpr UINT DI_NORMAL = 0x0003;
constexpr UINT DI_COMPAT = 0x0004;
constexpr UINT DI_DEFAULTSIZE = 0x0008;

// Draws the mask with AND and the image with XOR (DI_NORMAL), either alone
// with DI_MASK or DI_IMAGE, at (x, y) and stretched to `width` x `height`
// (0: the icon's own size, or the system's 32 with DI_DEFAULTSIZE), each
// pixel taking the icon's pixel under its centre. `step`
// and `flickerFree` are not used: there are no animated cursors.
BOOL DrawIconEx(HDC dc, int x, int y, HICON icon, int width, int height, UINT step, HBRUSH flickerFree, UINT flags);

// FALSE for a shared icon, which lives as long as the process.
BOOL DestroyIcon(HICON icon);

// The system's icons (IDI_APPLICATION to IDI_SHIELD) and cursors
// (IDC_ARROW to IDC_HELP), 32x32; null with ERROR_INVALID_PARAMETER for
// another id. Stock handles are shared.
HICON StockIcon(int id);
HCURSOR StockCursor(int id);
