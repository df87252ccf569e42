// The rectangle calls of the window system that need no window.
#include "platform/winapi.h"

namespace {

// Guest coordinates may sit anywhere in 32 bits; unsigned arithmetic wraps
// where signed arithmetic would be undefined.
LONG Add(LONG a, int b) { return static_cast<LONG>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b)); }
LONG Subtract(LONG a, int b) { return static_cast<LONG>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b)); }

}  // namespace

BOOL SetRect(RECT* rect, int left, int top, int right, int bottom) {
  if (rect == nullptr) return FALSE;
  *rect = RECT{left, top, right, bottom};
  return TRUE;
}

BOOL OffsetRect(RECT* rect, int dx, int dy) {
  if (rect == nullptr) return FALSE;
  rect->left = Add(rect->left, dx);
  rect->right = Add(rect->right, dx);
  rect->top = Add(rect->top, dy);
  rect->bottom = Add(rect->bottom, dy);
  return TRUE;
}

BOOL InflateRect(RECT* rect, int dx, int dy) {
  if (rect == nullptr) return FALSE;
  rect->left = Subtract(rect->left, dx);
  rect->right = Add(rect->right, dx);
  rect->top = Subtract(rect->top, dy);
  rect->bottom = Add(rect->bottom, dy);
  return TRUE;
}

BOOL PtInRect(const RECT* rect, POINT point) {
  if (rect == nullptr) return FALSE;
  return point.x >= rect->left && point.x < rect->right && point.y >= rect->top && point.y < rect->bottom;
}
