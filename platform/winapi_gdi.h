// Device contexts, GDI objects, drawing and text output.
// A part of platform/winapi.h: include that header, not this one.
//
// Every surface is 32 bits per pixel; the screen is the display framebuffer
// (platform/device/display.h). Drawing is clipped to the DC's clip rectangle
// and its surface. A bad DC or object handle fails with the call's failure value and
// ERROR_INVALID_HANDLE. Coordinates are clamped to +-2^27, the range GDI
// coordinates have, so that no far-away point can overflow the arithmetic.
#pragma once

#include <cstddef>

#include "platform/winapi_gui_types.h"

constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;
constexpr DWORD GDI_ERROR = 0xFFFFFFFF;

// ---- Stock objects ----------------------------------------------------------

constexpr int WHITE_BRUSH = 0;
constexpr int LTGRAY_BRUSH = 1;
constexpr int GRAY_BRUSH = 2;
constexpr int DKGRAY_BRUSH = 3;
constexpr int BLACK_BRUSH = 4;
constexpr int NULL_BRUSH = 5;
constexpr int HOLLOW_BRUSH = NULL_BRUSH;
constexpr int WHITE_PEN = 6;
constexpr int BLACK_PEN = 7;
constexpr int NULL_PEN = 8;
constexpr int OEM_FIXED_FONT = 10;
constexpr int ANSI_FIXED_FONT = 11;
constexpr int ANSI_VAR_FONT = 12;
constexpr int SYSTEM_FONT = 13;
constexpr int DEVICE_DEFAULT_FONT = 14;
constexpr int DEFAULT_PALETTE = 15;
constexpr int SYSTEM_FIXED_FONT = 16;
constexpr int DEFAULT_GUI_FONT = 17;

// Null with ERROR_INVALID_PARAMETER for an index that has no stock object.
HGDIOBJ GetStockObject(int index);

// ---- Pens, brushes, bitmaps -------------------------------------------------

constexpr int PS_SOLID = 0;
constexpr int PS_DASH = 1;
constexpr int PS_DOT = 2;
constexpr int PS_DASHDOT = 3;
constexpr int PS_DASHDOTDOT = 4;
constexpr int PS_NULL = 5;
constexpr int PS_INSIDEFRAME = 6;

// Width 0 is one pixel; a styled pen wider than one pixel draws solid.
HPEN CreatePen(int style, int width, COLORREF color);
HBRUSH CreateSolidBrush(COLORREF color);

// A 32-bit bitmap whatever the DC, zero-filled (black). A size of 0 gives a
// 1x1 bitmap; a negative size or one too big for memory gives null.
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);

// ---- Fonts ------------------------------------------------------------------

constexpr LONG FW_DONTCARE = 0;
constexpr LONG FW_THIN = 100;
constexpr LONG FW_LIGHT = 300;
constexpr LONG FW_NORMAL = 400;
constexpr LONG FW_MEDIUM = 500;
constexpr LONG FW_SEMIBOLD = 600;
constexpr LONG FW_BOLD = 700;
constexpr LONG FW_HEAVY = 900;

constexpr BYTE ANSI_CHARSET = 0;
constexpr BYTE DEFAULT_CHARSET = 1;
constexpr BYTE DEFAULT_PITCH = 0;
constexpr BYTE FIXED_PITCH = 1;
constexpr BYTE VARIABLE_PITCH = 2;
constexpr BYTE FF_DONTCARE = 0x00;
constexpr BYTE FF_ROMAN = 0x10;
constexpr BYTE FF_SWISS = 0x20;
constexpr BYTE FF_MODERN = 0x30;
constexpr BYTE DEFAULT_QUALITY = 0;
constexpr BYTE NONANTIALIASED_QUALITY = 3;
constexpr BYTE ANTIALIASED_QUALITY = 4;
constexpr uint32_t LF_FACESIZE = 32;

struct LOGFONTW {
  LONG lfHeight;  // < 0: character height, > 0: cell height, 0: default
  LONG lfWidth;
  LONG lfEscapement;
  LONG lfOrientation;
  LONG lfWeight;
  BYTE lfItalic;
  BYTE lfUnderline;
  BYTE lfStrikeOut;
  BYTE lfCharSet;
  BYTE lfOutPrecision;
  BYTE lfClipPrecision;
  BYTE lfQuality;
  BYTE lfPitchAndFamily;
  WCHAR lfFaceName[LF_FACESIZE];
};
static_assert(sizeof(LOGFONTW) == 92);
static_assert(offsetof(LOGFONTW, lfWeight) == 16 && offsetof(LOGFONTW, lfItalic) == 20);
static_assert(offsetof(LOGFONTW, lfQuality) == 26 && offsetof(LOGFONTW, lfPitchAndFamily) == 27);
static_assert(offsetof(LOGFONTW, lfFaceName) == 28);

// Text is rendered from DejaVu Sans (Bold from FW_SEMIBOLD up; Sans Mono for
// fixed pitch, FF_MODERN or a "Courier" face; Serif for FF_ROMAN or a
// "Times" face), without anti-aliasing. Escapement, width and italics are
// not rendered.
HFONT CreateFontIndirectW(const LOGFONTW* logFont);

struct TEXTMETRICW {
  LONG tmHeight;
  LONG tmAscent;
  LONG tmDescent;
  LONG tmInternalLeading;
  LONG tmExternalLeading;
  LONG tmAveCharWidth;
  LONG tmMaxCharWidth;
  LONG tmWeight;
  LONG tmOverhang;
  LONG tmDigitizedAspectX;
  LONG tmDigitizedAspectY;
  WCHAR tmFirstChar;
  WCHAR tmLastChar;
  WCHAR tmDefaultChar;
  WCHAR tmBreakChar;
  BYTE tmItalic;
  BYTE tmUnderlined;
  BYTE tmStruckOut;
  BYTE tmPitchAndFamily;
  BYTE tmCharSet;
};
static_assert(sizeof(TEXTMETRICW) == 60);
static_assert(offsetof(TEXTMETRICW, tmFirstChar) == 44 && offsetof(TEXTMETRICW, tmItalic) == 52);
static_assert(offsetof(TEXTMETRICW, tmCharSet) == 56);

BOOL GetTextMetricsW(HDC dc, TEXTMETRICW* metrics);

// ---- Device contexts and selection ------------------------------------------

// A memory DC with a 1x1 bitmap selected, compatible with the screen (the
// only device) whatever `dc` is; null when `dc` is neither null nor a DC.
HDC CreateCompatibleDC(HDC dc);
// Deletes a memory DC and releases what is selected into it. A window's DC
// is released by the window system, not here: FALSE.
BOOL DeleteDC(HDC dc);

// Returns the object of the same kind that was selected before, or null. A
// bitmap goes only into a memory DC and into one DC at a time.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
// FALSE for stock objects and for objects selected into a DC.
BOOL DeleteObject(HGDIOBJ object);

constexpr int DRIVERVERSION = 0;
constexpr int TECHNOLOGY = 2;
constexpr int HORZSIZE = 4;
constexpr int VERTSIZE = 6;
constexpr int HORZRES = 8;
constexpr int VERTRES = 10;
constexpr int BITSPIXEL = 12;
constexpr int PLANES = 14;
constexpr int NUMBRUSHES = 16;
constexpr int NUMPENS = 18;
constexpr int NUMMARKERS = 20;
constexpr int NUMFONTS = 22;
constexpr int NUMCOLORS = 24;
constexpr int PDEVICESIZE = 26;
constexpr int CURVECAPS = 28;
constexpr int LINECAPS = 30;
constexpr int POLYGONALCAPS = 32;
constexpr int TEXTCAPS = 34;
constexpr int CLIPCAPS = 36;
constexpr int RASTERCAPS = 38;
constexpr int ASPECTX = 40;
constexpr int ASPECTY = 42;
constexpr int ASPECTXY = 44;
constexpr int LOGPIXELSX = 88;
constexpr int LOGPIXELSY = 90;
constexpr int SIZEPALETTE = 104;
constexpr int NUMRESERVED = 106;
constexpr int COLORRES = 108;

constexpr int DT_RASDISPLAY = 1;
constexpr int RC_BITBLT = 0x0001;
constexpr int RC_BITMAP64 = 0x0008;
constexpr int RC_DI_BITMAP = 0x0080;
constexpr int RC_DIBTODEV = 0x0200;

// 0 for a bad DC or an index the device does not answer.
int GetDeviceCaps(HDC dc, int index);
// The surfaces hold 24-bit colour: the colour itself without its top byte.
COLORREF GetNearestColor(HDC dc, COLORREF color);

// ---- Attributes -------------------------------------------------------------

constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;

constexpr UINT TA_NOUPDATECP = 0;
constexpr UINT TA_UPDATECP = 1;
constexpr UINT TA_LEFT = 0;
constexpr UINT TA_RIGHT = 2;
constexpr UINT TA_CENTER = 6;
constexpr UINT TA_TOP = 0;
constexpr UINT TA_BOTTOM = 8;
constexpr UINT TA_BASELINE = 24;

constexpr int R2_BLACK = 1;
constexpr int R2_NOTMERGEPEN = 2;
constexpr int R2_MASKNOTPEN = 3;
constexpr int R2_NOTCOPYPEN = 4;
constexpr int R2_MASKPENNOT = 5;
constexpr int R2_NOT = 6;
constexpr int R2_XORPEN = 7;
constexpr int R2_NOTMASKPEN = 8;
constexpr int R2_MASKPEN = 9;
constexpr int R2_NOTXORPEN = 10;
constexpr int R2_NOP = 11;
constexpr int R2_MERGENOTPEN = 12;
constexpr int R2_COPYPEN = 13;
constexpr int R2_MERGEPENNOT = 14;
constexpr int R2_MERGEPEN = 15;
constexpr int R2_WHITE = 16;

COLORREF SetTextColor(HDC dc, COLORREF color);  // the previous colour, or CLR_INVALID
COLORREF SetBkColor(HDC dc, COLORREF color);    // the previous colour, or CLR_INVALID
int SetBkMode(HDC dc, int mode);                // the previous mode, or 0
UINT SetTextAlign(HDC dc, UINT align);          // the previous alignment, or GDI_ERROR
int SetROP2(HDC dc, int mode);                  // the previous mode, or 0
BOOL MoveToEx(HDC dc, int x, int y, POINT* previous);

// ---- Lines and shapes -------------------------------------------------------

// From the current position to (x, y), which is not drawn and becomes the
// current position. Pixels follow Bresenham's rule, a tie staying on the
// start's side.
BOOL LineTo(HDC dc, int x, int y);
// Filled with the brush by the alternate rule (a pixel is inside when its
// centre is, right and bottom edges excluded), then outlined with the pen.
// From 2 to 2^20 points; other counts give ERROR_INVALID_PARAMETER.
BOOL Polygon(HDC dc, const POINT* points, int count);
// The pen's outline lies inside [left, right) x [top, bottom); the inside is
// filled with the brush. Both follow the DC's ROP2 mode.
BOOL Rectangle(HDC dc, int left, int top, int right, int bottom);
COLORREF SetPixel(HDC dc, int x, int y, COLORREF color);  // CLR_INVALID outside the clip
COLORREF GetPixel(HDC dc, int x, int y);                  // CLR_INVALID outside the clip

// ---- Blits ------------------------------------------------------------------

// Ternary raster operations: the truth table over pattern, source and
// destination is bits 16 to 23, and every one of the 256 is carried out.
constexpr DWORD SRCCOPY = 0x00CC0020;
constexpr DWORD SRCPAINT = 0x00EE0086;
constexpr DWORD SRCAND = 0x008800C6;
constexpr DWORD SRCINVERT = 0x00660046;
constexpr DWORD SRCERASE = 0x00440328;
constexpr DWORD NOTSRCCOPY = 0x00330008;
constexpr DWORD NOTSRCERASE = 0x001100A6;
constexpr DWORD MERGECOPY = 0x00C000CA;
constexpr DWORD MERGEPAINT = 0x00BB0226;
constexpr DWORD PATCOPY = 0x00F00021;
constexpr DWORD PATPAINT = 0x00FB0A09;
constexpr DWORD PATINVERT = 0x005A0049;
constexpr DWORD DSTINVERT = 0x00550009;
constexpr DWORD BLACKNESS = 0x00000042;
constexpr DWORD WHITENESS = 0x00FF0062;

// The pattern is the DC's brush. A raster operation that reads a source
// fails here with ERROR_INVALID_PARAMETER. A negative width or height
// extends the rectangle to the left or up.
BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop);
// Source pixels outside the source's surface leave their destination
// pixels as they were. Overlapping blits within one surface are safe.
BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int sourceX, int sourceY, DWORD rop);

// ---- Device-independent bitmaps ---------------------------------------------

constexpr DWORD BI_RGB = 0;
constexpr DWORD BI_RLE8 = 1;
constexpr DWORD BI_RLE4 = 2;
constexpr DWORD BI_BITFIELDS = 3;
constexpr UINT DIB_RGB_COLORS = 0;
constexpr UINT DIB_PAL_COLORS = 1;

struct BITMAPINFOHEADER {
  DWORD biSize;
  LONG biWidth;
  LONG biHeight;  // > 0: bottom-up rows, < 0: top-down
  WORD biPlanes;
  WORD biBitCount;
  DWORD biCompression;
  DWORD biSizeImage;
  LONG biXPelsPerMeter;
  LONG biYPelsPerMeter;
  DWORD biClrUsed;
  DWORD biClrImportant;
};
static_assert(sizeof(BITMAPINFOHEADER) == 40);
static_assert(offsetof(BITMAPINFOHEADER, biBitCount) == 14 && offsetof(BITMAPINFOHEADER, biCompression) == 16);
static_assert(offsetof(BITMAPINFOHEADER, biClrUsed) == 32);

struct RGBQUAD {
  BYTE rgbBlue;
  BYTE rgbGreen;
  BYTE rgbRed;
  BYTE rgbReserved;
};
static_assert(sizeof(RGBQUAD) == 4);

struct BITMAPINFO {
  BITMAPINFOHEADER bmiHeader;
  RGBQUAD bmiColors[1];  // the palette, or the three BI_BITFIELDS masks
};
static_assert(sizeof(BITMAPINFO) == 44 && offsetof(BITMAPINFO, bmiColors) == 40);

// 1, 4 and 8 bits with a palette, 16 bits as 5-5-5 or BI_BITFIELDS masks,
// 24 bits, 32 bits (BI_RGB or BI_BITFIELDS), bottom-up or top-down; rows
// padded to 4 bytes. `startScan` and `lines` say which rows `bits` holds,
// counted from the first row in memory. Returns the number of rows given,
// 0 on failure (RLE, DIB_PAL_COLORS and bad headers are refused).
int SetDIBitsToDevice(HDC dc, int x, int y, DWORD width, DWORD height, int sourceX, int sourceY, UINT startScan,
                      UINT lines, const void* bits, const BITMAPINFO* info, UINT colorUse);

// ---- Text -------------------------------------------------------------------

constexpr UINT ETO_OPAQUE = 0x0002;
constexpr UINT ETO_CLIPPED = 0x0004;

// The text's colour, its alignment and, with OPAQUE, the background colour
// behind the character cells. ETO_OPAQUE fills `rect` with the background
// colour; ETO_CLIPPED clips the text to it. `dx`, when given, holds the
// advance of each character.
BOOL ExtTextOutW(HDC dc, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT count, const int* dx);
// The extent of `count` characters; with `fit`, how many fit in
// `maxExtent` (all of them when it is negative), and with `extents` the
// distance from the start to the end of each of those characters.
BOOL GetTextExtentExPointW(HDC dc, LPCWSTR text, int count, int maxExtent, int* fit, int* extents, SIZE* size);
BOOL GetTextExtentPoint32W(HDC dc, LPCWSTR text, int count, SIZE* size);

constexpr UINT DT_TOP = 0x0000;
constexpr UINT DT_LEFT = 0x0000;
constexpr UINT DT_CENTER = 0x0001;
constexpr UINT DT_RIGHT = 0x0002;
constexpr UINT DT_VCENTER = 0x0004;
constexpr UINT DT_BOTTOM = 0x0008;
constexpr UINT DT_WORDBREAK = 0x0010;
constexpr UINT DT_SINGLELINE = 0x0020;
constexpr UINT DT_EXPANDTABS = 0x0040;
constexpr UINT DT_NOCLIP = 0x0100;
constexpr UINT DT_CALCRECT = 0x0400;
constexpr UINT DT_NOPREFIX = 0x0800;

// User32's text box: lines split at '\n' (and at blanks with DT_WORDBREAK),
// '&' marks the next character unless DT_NOPREFIX ("&&" is one '&'), tabs
// expand to eight average characters with DT_EXPANDTABS. A negative count
// means NUL-terminated. Returns the height of the text, 0 on failure.
int DrawTextW(HDC dc, LPCWSTR text, int count, RECT* rect, UINT format);

// ---- System colours and FillRect ---------------------------------------------

// On CE the indices carry SYS_COLOR_INDEX_FLAG; both forms are accepted.
constexpr int SYS_COLOR_INDEX_FLAG = 0x40000000;
constexpr int COLOR_SCROLLBAR = 0;
constexpr int COLOR_BACKGROUND = 1;
constexpr int COLOR_ACTIVECAPTION = 2;
constexpr int COLOR_INACTIVECAPTION = 3;
constexpr int COLOR_MENU = 4;
constexpr int COLOR_WINDOW = 5;
constexpr int COLOR_WINDOWFRAME = 6;
constexpr int COLOR_MENUTEXT = 7;
constexpr int COLOR_WINDOWTEXT = 8;
constexpr int COLOR_CAPTIONTEXT = 9;
constexpr int COLOR_ACTIVEBORDER = 10;
constexpr int COLOR_INACTIVEBORDER = 11;
constexpr int COLOR_APPWORKSPACE = 12;
constexpr int COLOR_HIGHLIGHT = 13;
constexpr int COLOR_HIGHLIGHTTEXT = 14;
constexpr int COLOR_BTNFACE = 15;
constexpr int COLOR_BTNSHADOW = 16;
constexpr int COLOR_GRAYTEXT = 17;
constexpr int COLOR_BTNTEXT = 18;
constexpr int COLOR_INACTIVECAPTIONTEXT = 19;
constexpr int COLOR_BTNHIGHLIGHT = 20;
constexpr int COLOR_3DDKSHADOW = 21;
constexpr int COLOR_3DLIGHT = 22;
constexpr int COLOR_INFOTEXT = 23;
constexpr int COLOR_INFOBK = 24;
constexpr int COLOR_STATIC = 25;
constexpr int COLOR_STATICTEXT = 26;
constexpr int COLOR_GRADIENTACTIVECAPTION = 27;
constexpr int COLOR_GRADIENTINACTIVECAPTION = 28;
constexpr int COLOR_3DFACE = COLOR_BTNFACE;
constexpr int COLOR_3DSHADOW = COLOR_BTNSHADOW;
constexpr int COLOR_3DHIGHLIGHT = COLOR_BTNHIGHLIGHT;

// The classic grey scheme; 0 for an index that names no colour.
DWORD GetSysColor(int index);
// A stock brush of the system colour, which DeleteObject refuses; null for
// an index that names no colour.
HBRUSH GetSysColorBrush(int index);

// Fills [left, right) x [top, bottom) with the brush, ignoring the ROP2
// mode. The brush may be a system colour index plus one, as for a class
// background.
int FillRect(HDC dc, const RECT* rect, HBRUSH brush);
#include "platform/winapi_gdi_shapes.h"
#include "platform/winapi_gdi_bitmaps.h"
