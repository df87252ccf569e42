// Brushes and pens beyond the solid ones, curves, clip regions and saved
// DC states. A part of platform/winapi.h: include that header, not this one.
#pragma once

#include "platform/winapi_gui_types.h"

using ULONG_PTR = uint32_t;

// ---- Brushes ----------------------------------------------------------------

constexpr UINT BS_SOLID = 0;
constexpr UINT BS_NULL = 1;
constexpr UINT BS_HOLLOW = BS_NULL;
constexpr UINT BS_HATCHED = 2;
constexpr UINT BS_PATTERN = 3;
constexpr UINT BS_DIBPATTERN = 5;
constexpr UINT BS_DIBPATTERNPT = 6;

constexpr int HS_HORIZONTAL = 0;  // -----
constexpr int HS_VERTICAL = 1;    // |||||
constexpr int HS_FDIAGONAL = 2;   // \\\\\ .
constexpr int HS_BDIAGONAL = 3;   // /////
constexpr int HS_CROSS = 4;       // +++++
constexpr int HS_DIAGCROSS = 5;   // xxxxx

struct LOGBRUSH {
  UINT lbStyle;
  COLORREF lbColor;
  ULONG_PTR lbHatch;  // HS_* for BS_HATCHED, the bitmap for BS_PATTERN
};
static_assert(sizeof(LOGBRUSH) == 12);

// An 8x8 hatch: the lines in `color`, the gaps in the DC's background colour
// when its mode is OPAQUE, untouched when TRANSPARENT. The pattern repeats
// from the DC's brush origin. Null with ERROR_INVALID_PARAMETER for another
// style.
HBRUSH CreateHatchBrush(int style, COLORREF color);
// The bitmap repeated from the DC's brush origin; the brush keeps its copy,
// so the bitmap may be deleted. A monochrome bitmap draws its black in the
// DC's text colour and its white in the background colour.
HBRUSH CreatePatternBrush(HBITMAP bitmap);
// BS_SOLID, BS_NULL, BS_HATCHED and BS_PATTERN; the DIB patterns give
// ERROR_NOT_SUPPORTED.
HBRUSH CreateBrushIndirect(const LOGBRUSH* brush);
// Moves where hatches and patterns start, in device units from the DC's
// origin (0, 0 at first); the previous one goes to `previous`.
BOOL SetBrushOrgEx(HDC dc, int x, int y, POINT* previous);

// ---- Pens -------------------------------------------------------------------

constexpr DWORD PS_USERSTYLE = 7;
constexpr DWORD PS_ALTERNATE = 8;
constexpr DWORD PS_STYLE_MASK = 0x0000000F;
constexpr DWORD PS_ENDCAP_ROUND = 0x00000000;
constexpr DWORD PS_ENDCAP_SQUARE = 0x00000100;
constexpr DWORD PS_ENDCAP_FLAT = 0x00000200;
constexpr DWORD PS_ENDCAP_MASK = 0x00000F00;
constexpr DWORD PS_JOIN_ROUND = 0x00000000;
constexpr DWORD PS_JOIN_BEVEL = 0x00001000;
constexpr DWORD PS_JOIN_MITER = 0x00002000;
constexpr DWORD PS_JOIN_MASK = 0x0000F000;
constexpr DWORD PS_COSMETIC = 0x00000000;
constexpr DWORD PS_GEOMETRIC = 0x00010000;
constexpr DWORD PS_TYPE_MASK = 0x000F0000;

// A cosmetic pen is one pixel wide (width must be 1) and takes every style,
// PS_ALTERNATE (every other pixel) and PS_USERSTYLE (dash and gap lengths in
// pixels, from `styles`) included; its brush must be BS_SOLID. A geometric
// pen of BS_SOLID draws PS_SOLID, PS_NULL and PS_INSIDEFRAME at its width,
// as CreatePen's wide pens do (its end caps and joins all drawn alike), and
// the dashed styles when it is one pixel wide; a BS_NULL brush makes a null
// pen. Anything else is refused: ERROR_INVALID_PARAMETER, or
// ERROR_NOT_SUPPORTED for a wide dashed geometric pen or a patterned one.
HPEN ExtCreatePen(DWORD style, DWORD width, const LOGBRUSH* brush, DWORD styleCount, const DWORD* styles);

// ---- Curves and lines -------------------------------------------------------

// The shapes fill and outline the way Rectangle does: the outline lies
// inside [left, right) x [top, bottom), and without a pen the fill leaves
// out the right and bottom edges. A pixel belongs to the ellipse of that
// box when its centre lies inside the ellipse inscribed in the box; the pen
// covers the pixels of the ellipse that the ellipse of the box shrunk by
// the pen's width on every side leaves out, and the brush fills that inner
// ellipse. Outlines are drawn solid whatever the pen's style.
BOOL Ellipse(HDC dc, int left, int top, int right, int bottom);
// Corners are quarters of the ellipse of a box `width` x `height` (at most
// the rectangle's own size); the straight edges join them.
BOOL RoundRect(HDC dc, int left, int top, int right, int bottom, int width, int height);
// Counterclockwise on the screen from the ray of the centre through the
// first radial point to the ray through the second; the same ray twice is
// the whole ellipse. Arc draws the outline's pixels whose centres lie in
// that sweep; Pie fills the wedge and adds the two radii; Chord fills the
// part cut off by the line through the two ends and draws that line. (With
// a ROP2 mode other than R2_COPYPEN the pixels where those lines meet the
// arc are met twice.)
BOOL Arc(HDC dc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd);
BOOL Pie(HDC dc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd);
BOOL Chord(HDC dc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd);
// Lines through the points with the pen, as LineTo draws them, neither using
// nor moving the current position. From 2 to 2^20 points.
BOOL Polyline(HDC dc, const POINT* points, int count);
// User32's focus rectangle: every other pixel of the rectangle's one-pixel
// border inverted, so that drawing it twice takes it away.
BOOL DrawFocusRect(HDC dc, const RECT* rect);

COLORREF GetBkColor(HDC dc);    // CLR_INVALID for a bad DC
COLORREF GetTextColor(HDC dc);  // CLR_INVALID for a bad DC
int GetBkMode(HDC dc);          // 0 for a bad DC

// ---- Regions and clipping ---------------------------------------------------

constexpr int RGN_ERROR = 0;
constexpr int NULLREGION = 1;
constexpr int SIMPLEREGION = 2;
constexpr int COMPLEXREGION = 3;

// Rectangular regions; the corners are put in order. DeleteObject frees
// them.
HRGN CreateRectRgn(int left, int top, int right, int bottom);
BOOL SetRectRgn(HRGN region, int left, int top, int right, int bottom);
int GetRgnBox(HRGN region, RECT* rect);  // NULLREGION, SIMPLEREGION or RGN_ERROR

// The clip region is in device units (a window DC's are its client
// area's) and always lies within what the window system lets the DC draw
// on. SelectClipRgn copies the region (null: no clip region);
// IntersectClipRect narrows the clip to a rectangle in logical units,
// ExcludeClipRect cuts one out of it, OffsetClipRgn moves the clip region
// by device units (without one it changes nothing). Each returns the new
// clip's kind, RGN_ERROR on failure.
int SelectClipRgn(HDC dc, HRGN region);
int IntersectClipRect(HDC dc, int left, int top, int right, int bottom);
int ExcludeClipRect(HDC dc, int left, int top, int right, int bottom);
int OffsetClipRgn(HDC dc, int dx, int dy);
// The clip's bounds in logical units, and its kind.
int GetClipBox(HDC dc, RECT* rect);

// ---- Saved states -----------------------------------------------------------

// Saves the selected objects, colours, modes, position and clip; returns
// the saved state's number (1 for the first), 0 on failure. A saved object
// counts as selected, so DeleteObject refuses it until it is restored or
// dropped. RestoreDC goes back to state `saved` (negative: counted back
// from the newest, -1 being the newest) and drops it and every later one.
int SaveDC(HDC dc);
BOOL RestoreDC(HDC dc, int saved);
