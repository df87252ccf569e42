/* The status bar (msctls_statusbar32): a strip along the bottom of its
   parent, in parts that each show a text, or one simple part. It places
   itself at its parent's bottom (top with CCS_TOP) whenever it is sized. */
#include "comctl32_internal.h"

#define SB_SETTEXTA (WM_USER + 1)
#define SB_GETTEXTA (WM_USER + 2)
#define SB_GETTEXTLENGTHA (WM_USER + 3)
#define SB_SETPARTS (WM_USER + 4)
#define SB_GETPARTS (WM_USER + 6)
#define SB_GETBORDERS (WM_USER + 7)
#define SB_SETMINHEIGHT (WM_USER + 8)
#define SB_SIMPLE (WM_USER + 9)
#define SB_GETRECT (WM_USER + 10)
#define SB_SETTEXTW (WM_USER + 11)
#define SB_GETTEXTLENGTHW (WM_USER + 12)
#define SB_GETTEXTW (WM_USER + 13)
#define SB_ISSIMPLE (WM_USER + 14)
#define SB_SIMPLEID 0xFF
#define CCS_TOP 0x0001
#define CCS_NORESIZE 0x0004
#define CCS_NOPARENTALIGN 0x0008

#define MaxParts 32
#define TextLength 128
#define BorderX 2 /* pixels between parts, and at the ends */

typedef struct {
  WCHAR text[TextLength];
  WORD flags; /* the SBT_ bits given with the text */
} Part;

typedef struct {
  int parts;
  int edges[MaxParts]; /* right edges; -1 reaches the right of the bar */
  Part part[MaxParts];
  Part simple;
  BOOL isSimple;
  int minHeight;
  HFONT font;
} StatusBar;

static int BarHeight(HWND window, const StatusBar *bar) {
  TEXTMETRICW metrics;
  HDC dc = GetDC(window);
  HGDIOBJ old = bar->font != NULL ? SelectObject(dc, bar->font) : NULL;
  int height;
  GetTextMetricsW(dc, &metrics);
  if (old != NULL) SelectObject(dc, old);
  ReleaseDC(window, dc);
  height = metrics.tmHeight + 6;
  return height > bar->minHeight ? height : bar->minHeight;
}

static void Place(HWND window, const StatusBar *bar) {
  const DWORD style = (DWORD)GetWindowLongW(window, GWL_STYLE);
  HWND parent = GetParent(window);
  RECT client;
  int height;
  if (parent == NULL || (style & CCS_NORESIZE)) return;
  GetClientRect(parent, &client);
  height = BarHeight(window, bar);
  if (style & CCS_TOP)
    MoveWindow(window, 0, 0, client.right, height, TRUE);
  else
    MoveWindow(window, 0, client.bottom - height, client.right, height, TRUE);
}

/* Part `index`'s rectangle in the bar's client; FALSE when there is none. */
static BOOL PartRect(HWND window, const StatusBar *bar, int index, RECT *rect) {
  RECT client;
  GetClientRect(window, &client);
  if (bar->isSimple) {
    if (index != 0 && index != SB_SIMPLEID) return FALSE;
    SetRect(rect, BorderX, 2, client.right - BorderX, client.bottom);
    return TRUE;
  }
  if (index < 0 || index >= bar->parts) return FALSE;
  rect->left = index == 0 ? BorderX : bar->edges[index - 1] + BorderX;
  rect->right = bar->edges[index] < 0 ? client.right - BorderX : bar->edges[index];
  rect->top = 2;
  rect->bottom = client.bottom;
  return TRUE;
}

static void Paint(HWND window, const StatusBar *bar) {
  PAINTSTRUCT paint;
  RECT client;
  int i;
  HDC dc = BeginPaint(window, &paint);
  HGDIOBJ old = bar->font != NULL ? SelectObject(dc, bar->font) : NULL;
  GetClientRect(window, &client);
  FillColour(dc, &client, GetSysColor(COLOR_BTNFACE));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
  for (i = 0; i < (bar->isSimple ? 1 : bar->parts); ++i) {
    const Part *part = bar->isSimple ? &bar->simple : &bar->part[i];
    RECT rect, text;
    if (!PartRect(window, bar, i, &rect)) continue;
    if (!(part->flags & 0x100)) DrawFrame(dc, &rect, !(part->flags & 0x200)); /* SBT_NOBORDERS, SBT_POPOUT */
    text = rect;
    InflateRect(&text, -2, -1);
    DrawTextW(dc, part->text, -1, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  }
  if (old != NULL) SelectObject(dc, old);
  EndPaint(window, &paint);
}

static Part *FindPart(StatusBar *bar, int index) {
  if (index == SB_SIMPLEID) return &bar->simple;
  return index >= 0 && index < bar->parts ? &bar->part[index] : NULL;
}

/* At most count - 1 characters and the terminator. */
static void CopyText(LPWSTR to, LPCWSTR from, int count) {
  int i = 0;
  if (count <= 0) return;
  for (; i < count - 1 && from[i] != 0; ++i) to[i] = from[i];
  to[i] = 0;
}

static BOOL SetText(HWND window, StatusBar *bar, WPARAM which, LPCWSTR wide, LPCSTR narrow) {
  Part *part = FindPart(bar, (int)(which & 0xFF));
  if (part == NULL) return FALSE;
  part->flags = (WORD)(which & 0xFF00);
  part->text[0] = 0;
  if (wide != NULL)
    CopyText(part->text, wide, TextLength);
  else if (narrow != NULL && MultiByteToWideChar(0, 0, narrow, -1, part->text, TextLength) == 0)
    part->text[TextLength - 1] = 0;
  part->text[TextLength - 1] = 0;
  InvalidateRect(window, NULL, FALSE);
  return TRUE;
}

/* MAKELONG(length, flags), the text copied when a buffer is given. */
static LRESULT GetText(StatusBar *bar, WPARAM index, LPWSTR wide, LPSTR narrow) {
  const Part *part = FindPart(bar, (int)index);
  if (part == NULL) return 0;
  if (wide != NULL) lstrcpyW(wide, part->text);
  if (narrow != NULL) WideCharToMultiByte(0, 0, part->text, -1, narrow, 2 * TextLength, NULL, NULL);
  return MAKELONG(narrow != NULL ? lstrlenA(narrow) : lstrlenW(part->text), part->flags);
}

static LRESULT SetParts(HWND window, StatusBar *bar, int count, const int *edges) {
  int i;
  if (count < 1 || count > MaxParts || edges == NULL) return FALSE;
  for (i = 0; i < count; ++i) bar->edges[i] = edges[i];
  for (i = count; i < bar->parts; ++i) bar->part[i].text[0] = 0;
  bar->parts = count;
  InvalidateRect(window, NULL, FALSE);
  return TRUE;
}

LRESULT WINAPI StatusBarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  StatusBar *bar;
  bar = StateOf(window, message, sizeof *bar);
  if (bar == NULL) return DefWindowProcW(window, message, wParam, lParam);
  switch (message) {
    case WM_CREATE: {
      const CREATESTRUCTW *create = (const CREATESTRUCTW *)lParam;
      bar->parts = 1;
      bar->edges[0] = -1;
      if (create->lpszName != NULL) SetText(window, bar, 0, create->lpszName, NULL);
      Place(window, bar);
      return 0;
    }
    case WM_SIZE:
      /* Parents pass their own WM_SIZE on: the bar finds its place anew. */
      Place(window, bar);
      return 0;
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: Paint(window, bar); return 0;
    case WM_SETFONT:
      bar->font = (HFONT)wParam;
      if (LOWORD(lParam)) InvalidateRect(window, NULL, FALSE);
      return 0;
    case WM_GETFONT: return (LRESULT)bar->font;
    case WM_SETTEXT: return SetText(window, bar, 0, (LPCWSTR)lParam, NULL);
    case WM_GETTEXT:
      if (wParam == 0) return 0;
      CopyText((LPWSTR)lParam, FindPart(bar, 0)->text, (int)wParam);
      return lstrlenW((LPCWSTR)lParam);
    case WM_GETTEXTLENGTH: return lstrlenW(FindPart(bar, 0)->text);
    case SB_SETTEXTW: return SetText(window, bar, wParam, (LPCWSTR)lParam, NULL);
    case SB_SETTEXTA: return SetText(window, bar, wParam, NULL, (LPCSTR)lParam);
    case SB_GETTEXTW: return GetText(bar, wParam, (LPWSTR)lParam, NULL);
    case SB_GETTEXTA: return GetText(bar, wParam, NULL, (LPSTR)lParam);
    case SB_GETTEXTLENGTHW:
    case SB_GETTEXTLENGTHA: return GetText(bar, wParam, NULL, NULL);
    case SB_SETPARTS: return SetParts(window, bar, (int)wParam, (const int *)lParam);
    case SB_GETPARTS: {
      int i;
      for (i = 0; lParam != 0 && i < (int)wParam && i < bar->parts; ++i) ((int *)lParam)[i] = bar->edges[i];
      return bar->parts;
    }
    case SB_GETBORDERS:
      if (lParam == 0) return FALSE;
      ((int *)lParam)[0] = 0;
      ((int *)lParam)[1] = 2;
      ((int *)lParam)[2] = BorderX;
      return TRUE;
    case SB_SETMINHEIGHT: bar->minHeight = (int)wParam; return 0;
    case SB_SIMPLE:
      bar->isSimple = wParam != 0;
      InvalidateRect(window, NULL, FALSE);
      return 0;
    case SB_ISSIMPLE: return bar->isSimple;
    case SB_GETRECT: return lParam != 0 && PartRect(window, bar, (int)wParam, (RECT *)lParam);
  }
  return DefWindowProcW(window, message, wParam, lParam);
}
