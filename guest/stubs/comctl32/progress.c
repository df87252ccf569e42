/* The progress bar (msctls_progress32): a range, a position and a step,
   painted as a bar filled in proportion. */
#include "comctl32_internal.h"

#define PBM_SETRANGE (WM_USER + 1)
#define PBM_SETPOS (WM_USER + 2)
#define PBM_DELTAPOS (WM_USER + 3)
#define PBM_SETSTEP (WM_USER + 4)
#define PBM_STEPIT (WM_USER + 5)
#define PBM_SETRANGE32 (WM_USER + 6)
#define PBM_GETRANGE (WM_USER + 7)
#define PBM_GETPOS (WM_USER + 8)
#define PBM_SETBARCOLOR (WM_USER + 9)
#define PBM_SETBKCOLOR 0x2001 /* CCM_SETBKCOLOR */
#define PBS_VERTICAL 0x04

typedef struct {
  int low, high, position, step;
  COLORREF bar, background;
} Progress;

typedef struct {
  int iLow, iHigh;
} PBRANGE;

static int Clamp(const Progress *bar, int position) {
  if (position < bar->low) return bar->low;
  if (position > bar->high) return bar->high;
  return position;
}

/* The previous position; redraws only on a change. */
static int MoveTo(HWND window, Progress *bar, int position) {
  const int previous = bar->position;
  bar->position = Clamp(bar, position);
  if (bar->position != previous) InvalidateRect(window, NULL, FALSE);
  return previous;
}

static LRESULT SetRange(HWND window, Progress *bar, int low, int high) {
  const LRESULT previous = MAKELONG(bar->low, bar->high);
  bar->low = low;
  bar->high = high;
  bar->position = Clamp(bar, bar->position);
  InvalidateRect(window, NULL, FALSE);
  return previous;
}

static COLORREF Chosen(COLORREF colour, int fallback) { return colour == CLR_DEFAULT ? GetSysColor(fallback) : colour; }

static void Paint(HWND window, const Progress *bar) {
  PAINTSTRUCT paint;
  RECT client, inside, filled;
  HDC dc = BeginPaint(window, &paint);
  const int span = bar->high - bar->low;
  const int done = bar->position - bar->low;
  GetClientRect(window, &client);
  DrawFrame(dc, &client, TRUE);
  inside = client;
  InflateRect(&inside, -1, -1);
  FillColour(dc, &inside, Chosen(bar->background, COLOR_BTNFACE));
  filled = inside;
  if (GetWindowLongW(window, GWL_STYLE) & PBS_VERTICAL)
    filled.top = inside.bottom - (span > 0 ? MulDiv(inside.bottom - inside.top, done, span) : 0);
  else
    filled.right = inside.left + (span > 0 ? MulDiv(inside.right - inside.left, done, span) : 0);
  if (filled.right > filled.left && filled.bottom > filled.top)
    FillColour(dc, &filled, Chosen(bar->bar, COLOR_HIGHLIGHT));
  EndPaint(window, &paint);
}

LRESULT WINAPI ProgressProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Progress *bar;
  bar = StateOf(window, message, sizeof *bar);
  if (bar == NULL) return DefWindowProcW(window, message, wParam, lParam);
  switch (message) {
    case WM_CREATE:
      bar->high = 100;
      bar->step = 10;
      bar->bar = bar->background = CLR_DEFAULT;
      return 0;
    case WM_ERASEBKGND: return 1; /* the paint covers the whole client */
    case WM_PAINT: Paint(window, bar); return 0;
    case PBM_SETRANGE: return SetRange(window, bar, LOWORD(lParam), HIWORD(lParam));
    case PBM_SETRANGE32: return SetRange(window, bar, (int)wParam, (int)lParam);
    case PBM_SETPOS: return MoveTo(window, bar, (int)wParam);
    case PBM_DELTAPOS: return MoveTo(window, bar, bar->position + (int)wParam);
    case PBM_SETSTEP: {
      const int previous = bar->step;
      bar->step = (int)wParam;
      return previous;
    }
    case PBM_STEPIT: {
      /* Past the end the bar starts over from the beginning. */
      int next = bar->position + bar->step;
      if (next > bar->high)
        next = bar->low + (next - bar->high) % (bar->high - bar->low + 1);
      else if (next < bar->low)
        next = bar->high - (bar->low - next) % (bar->high - bar->low + 1);
      return MoveTo(window, bar, next);
    }
    case PBM_GETRANGE:
      if (lParam != 0) {
        ((PBRANGE *)lParam)->iLow = bar->low;
        ((PBRANGE *)lParam)->iHigh = bar->high;
      }
      return wParam ? bar->low : bar->high;
    case PBM_GETPOS: return bar->position;
    case PBM_SETBARCOLOR:
    case PBM_SETBKCOLOR: {
      COLORREF *colour = message == PBM_SETBARCOLOR ? &bar->bar : &bar->background;
      const COLORREF previous = *colour;
      *colour = (COLORREF)lParam;
      InvalidateRect(window, NULL, FALSE);
      return (LRESULT)previous;
    }
  }
  return DefWindowProcW(window, message, wParam, lParam);
}
