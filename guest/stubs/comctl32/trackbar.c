/* The trackbar (msctls_trackbar32): a thumb on a channel. A tap puts the
   thumb under the stylus and a drag carries it; the parent hears of each
   move in WM_HSCROLL (WM_VSCROLL when vertical), as it does from a mouse. */
#include "comctl32_internal.h"

#define TBM_GETPOS (WM_USER)
#define TBM_GETRANGEMIN (WM_USER + 1)
#define TBM_GETRANGEMAX (WM_USER + 2)
#define TBM_SETPOS (WM_USER + 5)
#define TBM_SETRANGE (WM_USER + 6)
#define TBM_SETRANGEMIN (WM_USER + 7)
#define TBM_SETRANGEMAX (WM_USER + 8)
#define TBM_SETPAGESIZE (WM_USER + 21)
#define TBM_GETPAGESIZE (WM_USER + 22)
#define TBM_SETLINESIZE (WM_USER + 23)
#define TBM_GETLINESIZE (WM_USER + 24)
#define TBS_VERTICAL 0x0002

#define TB_LINEUP 0
#define TB_LINEDOWN 1
#define TB_PAGEUP 2
#define TB_PAGEDOWN 3
#define TB_THUMBPOSITION 4
#define TB_THUMBTRACK 5
#define TB_TOP 6
#define TB_BOTTOM 7
#define TB_ENDTRACK 8

#define ThumbLength 10 /* along the channel, in pixels */

typedef struct {
  int low, high, position, page, line;
  BOOL tracking;
} Trackbar;

static BOOL Vertical(HWND window) { return (GetWindowLongW(window, GWL_STYLE) & TBS_VERTICAL) != 0; }

static int Clamp(const Trackbar *bar, int position) {
  if (position < bar->low) return bar->low;
  if (position > bar->high) return bar->high;
  return position;
}

static void MoveTo(HWND window, Trackbar *bar, int position) {
  position = Clamp(bar, position);
  if (position == bar->position) return;
  bar->position = position;
  InvalidateRect(window, NULL, TRUE);
}

/* The pixels the thumb's centre travels, from its first place. */
static void Travel(HWND window, int *first, int *length) {
  RECT client;
  GetClientRect(window, &client);
  *first = ThumbLength / 2;
  *length = (Vertical(window) ? client.bottom : client.right) - ThumbLength;
  if (*length < 1) *length = 1;
}

static int PositionAt(HWND window, const Trackbar *bar, LPARAM point) {
  int first, length;
  const int at = Vertical(window) ? (short)HIWORD(point) : (short)LOWORD(point);
  Travel(window, &first, &length);
  return Clamp(bar, bar->low + MulDiv(at - first, bar->high - bar->low, length));
}

static void Tell(HWND window, const Trackbar *bar, int code) {
  const WORD position = (code == TB_THUMBTRACK || code == TB_THUMBPOSITION) ? (WORD)bar->position : 0;
  SendMessageW(GetParent(window), Vertical(window) ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, position),
               (LPARAM)window);
}

static void Paint(HWND window, const Trackbar *bar) {
  PAINTSTRUCT paint;
  RECT client, channel, thumb;
  HDC dc = BeginPaint(window, &paint);
  const BOOL vertical = Vertical(window);
  int first, length, centre;
  GetClientRect(window, &client);
  Travel(window, &first, &length);
  centre = first + (bar->high > bar->low ? MulDiv(bar->position - bar->low, length, bar->high - bar->low) : 0);
  if (vertical) {
    const int middle = client.right / 2;
    SetRect(&channel, middle - 2, first, middle + 2, first + length);
    SetRect(&thumb, 2, centre - ThumbLength / 2, client.right - 2, centre + ThumbLength / 2);
  } else {
    const int middle = client.bottom / 2;
    SetRect(&channel, first, middle - 2, first + length, middle + 2);
    SetRect(&thumb, centre - ThumbLength / 2, 2, centre + ThumbLength / 2, client.bottom - 2);
  }
  FillColour(dc, &channel, GetSysColor(COLOR_WINDOW));
  DrawFrame(dc, &channel, TRUE);
  FillColour(dc, &thumb, GetSysColor(COLOR_BTNFACE));
  DrawFrame(dc, &thumb, FALSE);
  EndPaint(window, &paint);
}

static LRESULT SetLimit(HWND window, Trackbar *bar, int *limit, int value, BOOL redraw) {
  *limit = value;
  bar->position = Clamp(bar, bar->position);
  if (redraw) InvalidateRect(window, NULL, TRUE);
  return 0;
}

static LRESULT Swap(int *field, int value) {
  const int previous = *field;
  *field = value;
  return previous;
}

/* The keys of a trackbar and what each tells the parent. */
/* clang-format off */
static const struct {
  WPARAM key;
  int code;
} Keys[] = {
    /* VK_LEFT  */ {VK_LEFT, TB_LINEUP},        /* VK_UP   */ {VK_UP, TB_LINEUP},
    /* VK_RIGHT */ {VK_RIGHT, TB_LINEDOWN},     /* VK_DOWN */ {VK_DOWN, TB_LINEDOWN},
    /* VK_PRIOR */ {TARN_VK_PRIOR, TB_PAGEUP},  /* VK_NEXT */ {TARN_VK_NEXT, TB_PAGEDOWN},
    /* VK_HOME  */ {TARN_VK_HOME, TB_TOP},      /* VK_END  */ {TARN_VK_END, TB_BOTTOM},
};
/* clang-format on */

static int KeyTarget(const Trackbar *bar, int code) {
  /* clang-format off */
  switch (code) {
    case TB_LINEUP:   return bar->position - bar->line;
    case TB_LINEDOWN: return bar->position + bar->line;
    case TB_PAGEUP:   return bar->position - bar->page;
    case TB_PAGEDOWN: return bar->position + bar->page;
    case TB_TOP:      return bar->low;
    default:          return bar->high; /* TB_BOTTOM */
  }
  /* clang-format on */
}

static void Key(HWND window, Trackbar *bar, WPARAM key) {
  size_t i;
  for (i = 0; i < sizeof Keys / sizeof Keys[0]; ++i) {
    if (Keys[i].key != key) continue;
    MoveTo(window, bar, KeyTarget(bar, Keys[i].code));
    Tell(window, bar, Keys[i].code);
    Tell(window, bar, TB_ENDTRACK);
    return;
  }
}

LRESULT WINAPI TrackbarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Trackbar *bar;
  bar = StateOf(window, message, sizeof *bar);
  if (bar == NULL) return DefWindowProcW(window, message, wParam, lParam);
  switch (message) {
    case WM_CREATE:
      bar->high = 100;
      bar->page = 20;
      bar->line = 1;
      return 0;
    case WM_PAINT: Paint(window, bar); return 0;
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case WM_KEYDOWN: Key(window, bar, wParam); return 0;
    case WM_LBUTTONDOWN:
      SetFocus(window);
      SetCapture(window);
      bar->tracking = TRUE;
      MoveTo(window, bar, PositionAt(window, bar, lParam));
      Tell(window, bar, TB_THUMBTRACK);
      return 0;
    case WM_MOUSEMOVE:
      if (!bar->tracking) return 0;
      MoveTo(window, bar, PositionAt(window, bar, lParam));
      Tell(window, bar, TB_THUMBTRACK);
      return 0;
    case WM_LBUTTONUP:
      if (!bar->tracking) return 0;
      bar->tracking = FALSE;
      ReleaseCapture();
      MoveTo(window, bar, PositionAt(window, bar, lParam));
      Tell(window, bar, TB_THUMBPOSITION);
      Tell(window, bar, TB_ENDTRACK);
      return 0;
    case TBM_GETPOS: return bar->position;
    case TBM_GETRANGEMIN: return bar->low;
    case TBM_GETRANGEMAX: return bar->high;
    case TBM_SETPOS:
      bar->position = Clamp(bar, (int)lParam);
      if (wParam) InvalidateRect(window, NULL, TRUE);
      return 0;
    case TBM_SETRANGE:
      bar->low = (short)LOWORD(lParam);
      return SetLimit(window, bar, &bar->high, (short)HIWORD(lParam), (BOOL)wParam);
    case TBM_SETRANGEMIN: return SetLimit(window, bar, &bar->low, (int)lParam, (BOOL)wParam);
    case TBM_SETRANGEMAX: return SetLimit(window, bar, &bar->high, (int)lParam, (BOOL)wParam);
    case TBM_SETPAGESIZE: return Swap(&bar->page, (int)lParam);
    case TBM_GETPAGESIZE: return bar->page;
    case TBM_SETLINESIZE: return Swap(&bar->line, (int)lParam);
    case TBM_GETLINESIZE: return bar->line;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}
