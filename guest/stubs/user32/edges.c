/* DrawEdge's three-dimensional borders and InvertRect. Each border is a
   pair of one-pixel frames, outer then inner: the top and left lines in
   one colour, the bottom and right lines in another, the latter taking
   both far corners. */
#include "ansi.h"

#define BDR_RAISEDOUTER 0x0001
#define BDR_SUNKENOUTER 0x0002
#define BDR_RAISEDINNER 0x0004
#define BDR_SUNKENINNER 0x0008
#define BF_LEFT 0x0001
#define BF_TOP 0x0002
#define BF_RIGHT 0x0004
#define BF_BOTTOM 0x0008
#define BF_DIAGONAL 0x0010
#define BF_MIDDLE 0x0800
#define BF_ADJUST 0x2000
#define BF_FLAT 0x4000
#define BF_MONO 0x8000
#define COLOR_3DDKSHADOW_INDEX 21
#define COLOR_3DLIGHT_INDEX 22

static void Line(HDC dc, int left, int top, int right, int bottom, int colour) {
  RECT r = {left, top, right, bottom};
  FillRect(dc, &r, GetSysColorBrush(colour));
}

/* One frame, shrinking the rectangle by a pixel on each side drawn. */
static void Frame(HDC dc, RECT *r, UINT sides, int topLeft, int bottomRight) {
  if (sides & BF_TOP) Line(dc, r->left, r->top, r->right - ((sides & BF_RIGHT) ? 1 : 0), r->top + 1, topLeft);
  if (sides & BF_LEFT) Line(dc, r->left, r->top, r->left + 1, r->bottom - ((sides & BF_BOTTOM) ? 1 : 0), topLeft);
  if (sides & BF_BOTTOM) Line(dc, r->left, r->bottom - 1, r->right, r->bottom, bottomRight);
  if (sides & BF_RIGHT) Line(dc, r->right - 1, r->top, r->right, r->bottom, bottomRight);
  if (sides & BF_LEFT) ++r->left;
  if (sides & BF_TOP) ++r->top;
  if (sides & BF_RIGHT) --r->right;
  if (sides & BF_BOTTOM) --r->bottom;
}

BOOL WINAPI DrawEdge(HDC dc, LPRECT rect, UINT edge, UINT flags) {
  if (rect == NULL || (flags & BF_DIAGONAL)) {
    /* Diagonal edges are not drawn here. */
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  RECT inside = *rect;
  const UINT sides = flags & (BF_LEFT | BF_TOP | BF_RIGHT | BF_BOTTOM);
  if (flags & (BF_FLAT | BF_MONO)) {
    /* One colour round: the shadow (flat) or the frame colour (mono). */
    const int outer = (flags & BF_MONO) ? COLOR_WINDOWFRAME : COLOR_BTNSHADOW;
    const int inner = (flags & BF_MONO) ? COLOR_WINDOW : COLOR_BTNFACE;
    if (edge & (BDR_RAISEDOUTER | BDR_SUNKENOUTER)) Frame(dc, &inside, sides, outer, outer);
    if (edge & (BDR_RAISEDINNER | BDR_SUNKENINNER)) Frame(dc, &inside, sides, inner, inner);
  } else {
    if (edge & BDR_RAISEDOUTER)
      Frame(dc, &inside, sides, COLOR_3DLIGHT_INDEX, COLOR_3DDKSHADOW_INDEX);
    else if (edge & BDR_SUNKENOUTER)
      Frame(dc, &inside, sides, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT);
    if (edge & BDR_RAISEDINNER)
      Frame(dc, &inside, sides, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW);
    else if (edge & BDR_SUNKENINNER)
      Frame(dc, &inside, sides, COLOR_3DDKSHADOW_INDEX, COLOR_3DLIGHT_INDEX);
  }
  if ((flags & BF_MIDDLE) && inside.left < inside.right && inside.top < inside.bottom)
    FillRect(dc, &inside, GetSysColorBrush((flags & BF_MONO) ? COLOR_WINDOW : COLOR_BTNFACE));
  if (flags & BF_ADJUST) *rect = inside;
  return TRUE;
}

BOOL WINAPI InvertRect(HDC dc, const RECT *rect) {
  if (rect == NULL) return FALSE;
  return PatBlt(dc, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, DSTINVERT);
}
