/* The rectangle arithmetic of user32.dll that needs no window. A rectangle
   is empty when it has no width or no height; results that come out empty
   are written as all zeros, as Windows writes them. */
#define WINUSERAPI
#include <windows.h>

BOOL WINAPI IsRectEmpty(const RECT *rect) {
  return rect == NULL || rect->right <= rect->left || rect->bottom <= rect->top;
}

BOOL WINAPI SetRectEmpty(LPRECT rect) {
  if (rect == NULL) return FALSE;
  rect->left = rect->top = rect->right = rect->bottom = 0;
  return TRUE;
}

BOOL WINAPI CopyRect(LPRECT destination, const RECT *source) {
  if (destination == NULL || source == NULL) return FALSE;
  *destination = *source;
  return TRUE;
}

BOOL WINAPI EqualRect(const RECT *a, const RECT *b) {
  if (a == NULL || b == NULL) return FALSE;
  return a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom;
}

BOOL WINAPI IntersectRect(LPRECT destination, const RECT *a, const RECT *b) {
  if (destination == NULL || a == NULL || b == NULL) return FALSE;
  RECT r;
  r.left = a->left > b->left ? a->left : b->left;
  r.top = a->top > b->top ? a->top : b->top;
  r.right = a->right < b->right ? a->right : b->right;
  r.bottom = a->bottom < b->bottom ? a->bottom : b->bottom;
  if (IsRectEmpty(a) || IsRectEmpty(b) || IsRectEmpty(&r)) {
    SetRectEmpty(destination);
    return FALSE;
  }
  *destination = r;
  return TRUE;
}

BOOL WINAPI UnionRect(LPRECT destination, const RECT *a, const RECT *b) {
  if (destination == NULL || a == NULL || b == NULL) return FALSE;
  const int aEmpty = IsRectEmpty(a), bEmpty = IsRectEmpty(b);
  if (aEmpty && bEmpty) {
    SetRectEmpty(destination);
    return FALSE;
  }
  if (aEmpty || bEmpty) {
    *destination = aEmpty ? *b : *a;
    return TRUE;
  }
  RECT r;
  r.left = a->left < b->left ? a->left : b->left;
  r.top = a->top < b->top ? a->top : b->top;
  r.right = a->right > b->right ? a->right : b->right;
  r.bottom = a->bottom > b->bottom ? a->bottom : b->bottom;
  *destination = r;
  return TRUE;
}

/* Only a part that spans the whole width or height of `a` can be taken away. */
BOOL WINAPI SubtractRect(LPRECT destination, const RECT *a, const RECT *b) {
  if (destination == NULL || a == NULL || b == NULL) return FALSE;
  RECT r = *a, cut;
  if (IntersectRect(&cut, a, b)) {
    if (cut.left <= a->left && cut.right >= a->right) {
      if (cut.top <= a->top) r.top = cut.bottom;
      else if (cut.bottom >= a->bottom) r.bottom = cut.top;
    } else if (cut.top <= a->top && cut.bottom >= a->bottom) {
      if (cut.left <= a->left) r.left = cut.right;
      else if (cut.right >= a->right) r.right = cut.left;
    }
  }
  if (IsRectEmpty(&r)) {
    SetRectEmpty(destination);
    return FALSE;
  }
  *destination = r;
  return TRUE;
}
