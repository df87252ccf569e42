/* The rectangle calls that are arithmetic alone. A rectangle is empty when
   its right edge is not past its left or its bottom not below its top. */
#define WINUSERAPI
#include <windows.h>

static BOOL Empty(const RECT *r) { return r->right <= r->left || r->bottom <= r->top; }

BOOL WINAPI SetRectEmpty(LPRECT rect) {
  if (rect == NULL) return FALSE;
  rect->left = rect->top = rect->right = rect->bottom = 0;
  return TRUE;
}

BOOL WINAPI CopyRect(LPRECT to, const RECT *from) {
  if (to == NULL || from == NULL) return FALSE;
  *to = *from;
  return TRUE;
}

BOOL WINAPI IsRectEmpty(const RECT *rect) { return rect == NULL || Empty(rect); }

BOOL WINAPI EqualRect(const RECT *a, const RECT *b) {
  if (a == NULL || b == NULL) return FALSE;
  return a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom;
}

/* No overlap leaves the empty rectangle (0, 0, 0, 0). */
BOOL WINAPI IntersectRect(LPRECT to, const RECT *a, const RECT *b) {
  if (to == NULL || a == NULL || b == NULL) return FALSE;
  RECT r;
  r.left = a->left > b->left ? a->left : b->left;
  r.top = a->top > b->top ? a->top : b->top;
  r.right = a->right < b->right ? a->right : b->right;
  r.bottom = a->bottom < b->bottom ? a->bottom : b->bottom;
  if (Empty(a) || Empty(b) || Empty(&r)) {
    SetRectEmpty(to);
    return FALSE;
  }
  *to = r;
  return TRUE;
}

/* An empty rectangle adds nothing to the other. */
BOOL WINAPI UnionRect(LPRECT to, const RECT *a, const RECT *b) {
  if (to == NULL || a == NULL || b == NULL) return FALSE;
  if (Empty(a) && Empty(b)) {
    SetRectEmpty(to);
    return FALSE;
  }
  if (Empty(a)) {
    *to = *b;
  } else if (Empty(b)) {
    *to = *a;
  } else {
    RECT r;
    r.left = a->left < b->left ? a->left : b->left;
    r.top = a->top < b->top ? a->top : b->top;
    r.right = a->right > b->right ? a->right : b->right;
    r.bottom = a->bottom > b->bottom ? a->bottom : b->bottom;
    *to = r;
  }
  return TRUE;
}

/* from less what `cut` covers, where that leaves a rectangle: `cut` must
   span `from` across one whole side; otherwise `from` stays as it is. */
BOOL WINAPI SubtractRect(LPRECT to, const RECT *from, const RECT *cut) {
  if (to == NULL || from == NULL || cut == NULL) return FALSE;
  RECT result = *from;
  RECT overlap;
  if (IntersectRect(&overlap, from, cut)) {
    if (EqualRect(&overlap, from)) {
      SetRectEmpty(to);
      return FALSE;
    }
    if (overlap.left == from->left && overlap.right == from->right) {
      if (overlap.top == from->top)
        result.top = overlap.bottom;
      else if (overlap.bottom == from->bottom)
        result.bottom = overlap.top;
    } else if (overlap.top == from->top && overlap.bottom == from->bottom) {
      if (overlap.left == from->left)
        result.left = overlap.right;
      else if (overlap.right == from->right)
        result.right = overlap.left;
    }
  }
  *to = result;
  return !Empty(&result);
}
