/* The up-down control (msctls_updown32): two arrows that step a position
   within a range, told to the parent and, with UDS_SETBUDDYINT, written into
   the buddy window as a number. A tap on the upper (or, horizontal, the
   right) half steps towards the maximum. */
#include "comctl32_internal.h"

#define UDM_SETRANGE (WM_USER + 101)
#define UDM_GETRANGE (WM_USER + 102)
#define UDM_SETPOS (WM_USER + 103)
#define UDM_GETPOS (WM_USER + 104)
#define UDM_SETBUDDY (WM_USER + 105)
#define UDM_GETBUDDY (WM_USER + 106)
#define UDM_SETBASE (WM_USER + 109)
#define UDM_GETBASE (WM_USER + 110)
#define UDM_SETRANGE32 (WM_USER + 111)
#define UDM_GETRANGE32 (WM_USER + 112)
#define UDM_SETPOS32 (WM_USER + 113)
#define UDM_GETPOS32 (WM_USER + 114)

#define UDS_WRAP 0x0001
#define UDS_SETBUDDYINT 0x0002
#define UDS_ALIGNRIGHT 0x0004
#define UDS_ALIGNLEFT 0x0008
#define UDS_AUTOBUDDY 0x0010
#define UDS_ARROWKEYS 0x0020
#define UDS_HORZ 0x0040
#define UDS_NOTHOUSANDS 0x0080

#define UDN_DELTAPOS ((UINT)-722)
#define SB_THUMBPOSITION 4
#define SB_ENDSCROLL 8

typedef struct {
  TarnNotifyHeader hdr;
  int iPos;
  int iDelta;
} NMUPDOWN;

typedef struct {
  int low, high, position, base;
  HWND buddy;
} UpDown;

static DWORD Style(HWND window) { return (DWORD)GetWindowLongW(window, GWL_STYLE); }

static int Smaller(int a, int b) { return a < b ? a : b; }
static int Larger(int a, int b) { return a > b ? a : b; }

static int Clamp(const UpDown *control, int position) {
  const int least = Smaller(control->low, control->high), most = Larger(control->low, control->high);
  return position < least ? least : position > most ? most : position;
}

static void WriteBuddy(HWND window, const UpDown *control) {
  WCHAR text[16];
  if (control->buddy == NULL || !(Style(window) & UDS_SETBUDDYINT)) return;
  wsprintfW(text, control->base == 16 ? L"0x%04X" : L"%d", control->position);
  SetWindowTextW(control->buddy, text);
}

/* The buddy's number, or FALSE when its text is not one. */
static BOOL ReadBuddy(const UpDown *control, int *value) {
  WCHAR text[32];
  int i = 0, sign = 1, number = 0, digits = 0;
  GetWindowTextW(control->buddy, text, 32);
  while (text[i] == L' ') ++i;
  if (text[i] == L'-') sign = -1, ++i;
  if (control->base == 16 && text[i] == L'0' && (text[i + 1] == L'x' || text[i + 1] == L'X')) i += 2;
  for (;; ++i, ++digits) {
    const WCHAR c = text[i];
    int digit;
    if (c == L',' && control->base == 10) { /* a thousands separator */
      --digits;
      continue;
    }
    if (c >= L'0' && c <= L'9')
      digit = c - L'0';
    else if (control->base == 16 && c >= L'a' && c <= L'f')
      digit = c - L'a' + 10;
    else if (control->base == 16 && c >= L'A' && c <= L'F')
      digit = c - L'A' + 10;
    else
      break;
    number = number * control->base + digit;
  }
  while (text[i] == L' ') ++i;
  if (digits == 0 || text[i] != 0) return FALSE;
  *value = sign * number;
  return TRUE;
}

/* Binds the buddy and, with an ALIGN style, sits the arrows in its edge. */
static HWND SetBuddy(HWND window, UpDown *control, HWND buddy) {
  const HWND previous = control->buddy;
  const DWORD style = Style(window);
  control->buddy = buddy;
  if (buddy != NULL && (style & (UDS_ALIGNRIGHT | UDS_ALIGNLEFT))) {
    RECT own, place;
    int width;
    GetWindowRect(window, &own);
    GetWindowRect(buddy, &place);
    MapWindowPoints(NULL, GetParent(window), (POINT *)&place, 2);
    width = own.right - own.left;
    if (style & UDS_ALIGNRIGHT) {
      MoveWindow(buddy, place.left, place.top, place.right - place.left - width, place.bottom - place.top, TRUE);
      MoveWindow(window, place.right - width, place.top, width, place.bottom - place.top, TRUE);
    } else {
      MoveWindow(buddy, place.left + width, place.top, place.right - place.left - width, place.bottom - place.top,
                 TRUE);
      MoveWindow(window, place.left, place.top, width, place.bottom - place.top, TRUE);
    }
  }
  WriteBuddy(window, control);
  return previous;
}

/* One step towards the maximum (delta 1) or the minimum (-1). */
static void Step(HWND window, UpDown *control, int towardsMaximum) {
  NMUPDOWN notice;
  int delta = control->high >= control->low ? towardsMaximum : -towardsMaximum;
  int next;
  if (control->buddy != NULL && (Style(window) & UDS_SETBUDDYINT)) {
    int typed;
    if (ReadBuddy(control, &typed)) control->position = Clamp(control, typed);
  }
  notice.iPos = control->position;
  notice.iDelta = delta;
  if (NotifyParent(window, UDN_DELTAPOS, &notice.hdr) != 0) return; /* the parent refused it */
  delta = notice.iDelta;
  next = control->position + delta;
  if (next != Clamp(control, next)) {
    const int least = Smaller(control->low, control->high), most = Larger(control->low, control->high);
    if (Style(window) & UDS_WRAP)
      next = next > most ? least : most;
    else
      next = Clamp(control, next);
  }
  control->position = next;
  WriteBuddy(window, control);
  SendMessageW(GetParent(window), (Style(window) & UDS_HORZ) ? WM_HSCROLL : WM_VSCROLL,
               MAKEWPARAM(SB_THUMBPOSITION, (WORD)control->position), (LPARAM)window);
  SendMessageW(GetParent(window), (Style(window) & UDS_HORZ) ? WM_HSCROLL : WM_VSCROLL,
               MAKEWPARAM(SB_ENDSCROLL, (WORD)control->position), (LPARAM)window);
}

static void Tap(HWND window, UpDown *control, LPARAM point) {
  RECT client;
  GetClientRect(window, &client);
  if (Style(window) & UDS_HORZ)
    Step(window, control, (short)LOWORD(point) >= client.right / 2 ? 1 : -1);
  else
    Step(window, control, (short)HIWORD(point) < client.bottom / 2 ? 1 : -1);
}

/* An arrow in each half, pointing away from the middle. */
static void PaintArrow(HDC dc, const RECT *half, int direction, BOOL horizontal) {
  POINT tip[3];
  const int cx = (half->left + half->right) / 2, cy = (half->top + half->bottom) / 2;
  HBRUSH brush = CreateSolidBrush(GetSysColor(COLOR_BTNTEXT));
  HGDIOBJ oldBrush = SelectObject(dc, brush);
  HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
  if (horizontal) {
    tip[0].x = cx + 2 * direction, tip[0].y = cy;
    tip[1].x = cx - 2 * direction, tip[1].y = cy - 3;
    tip[2].x = cx - 2 * direction, tip[2].y = cy + 3;
  } else {
    tip[0].x = cx, tip[0].y = cy - 2 * direction;
    tip[1].x = cx - 3, tip[1].y = cy + 2 * direction;
    tip[2].x = cx + 3, tip[2].y = cy + 2 * direction;
  }
  Polygon(dc, tip, 3);
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
  DeleteObject(brush);
}

static void Paint(HWND window) {
  PAINTSTRUCT paint;
  RECT client, first, second;
  HDC dc = BeginPaint(window, &paint);
  const BOOL horizontal = (Style(window) & UDS_HORZ) != 0;
  GetClientRect(window, &client);
  first = second = client;
  if (horizontal)
    first.right = second.left = client.right / 2;
  else
    first.bottom = second.top = client.bottom / 2;
  FillColour(dc, &client, GetSysColor(COLOR_BTNFACE));
  DrawFrame(dc, &first, FALSE);
  DrawFrame(dc, &second, FALSE);
  /* Up (towards the maximum) is the top half, or the right one. */
  PaintArrow(dc, horizontal ? &second : &first, 1, horizontal);
  PaintArrow(dc, horizontal ? &first : &second, -1, horizontal);
  EndPaint(window, &paint);
}

LRESULT WINAPI UpDownProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  UpDown *control;
  control = StateOf(window, message, sizeof *control);
  if (control == NULL) return DefWindowProcW(window, message, wParam, lParam);
  switch (message) {
    case WM_CREATE:
      /* As on Windows: the maximum below the minimum, so that up counts down
         until a range is set. */
      control->low = 100;
      control->high = 0;
      control->position = 0;
      control->base = 10;
      if (Style(window) & UDS_AUTOBUDDY) {
        /* The sibling made just before: above in the z-order on Windows;
           below it where new children go on top. */
        HWND buddy = GetWindow(window, GW_HWNDPREV);
        if (buddy == NULL) buddy = GetWindow(window, GW_HWNDNEXT);
        SetBuddy(window, control, buddy);
      }
      return 0;
    case WM_PAINT: Paint(window); return 0;
    case WM_LBUTTONDOWN: Tap(window, control, lParam); return 0;
    case WM_GETDLGCODE: return (Style(window) & UDS_ARROWKEYS) ? DLGC_WANTARROWS : 0;
    case WM_KEYDOWN:
      if (!(Style(window) & UDS_ARROWKEYS)) break;
      if (wParam == VK_UP || wParam == VK_RIGHT)
        Step(window, control, 1);
      else if (wParam == VK_DOWN || wParam == VK_LEFT)
        Step(window, control, -1);
      return 0;
    case UDM_SETRANGE:
      control->high = (short)LOWORD(lParam);
      control->low = (short)HIWORD(lParam);
      return 0;
    case UDM_GETRANGE: return MAKELONG(control->high, control->low);
    case UDM_SETRANGE32:
      control->low = (int)wParam;
      control->high = (int)lParam;
      return 0;
    case UDM_GETRANGE32:
      if (wParam != 0) *(int *)wParam = control->low;
      if (lParam != 0) *(int *)lParam = control->high;
      return 0;
    case UDM_SETPOS:
    case UDM_SETPOS32: {
      const int previous = control->position;
      control->position = Clamp(control, message == UDM_SETPOS ? (short)LOWORD(lParam) : (int)lParam);
      WriteBuddy(window, control);
      return previous;
    }
    case UDM_GETPOS:
    case UDM_GETPOS32: {
      BOOL failed = FALSE;
      if (control->buddy != NULL && (Style(window) & UDS_SETBUDDYINT)) {
        int typed;
        if (ReadBuddy(control, &typed))
          control->position = Clamp(control, typed);
        else
          failed = TRUE;
      }
      if (message == UDM_GETPOS32) {
        if (lParam != 0) *(BOOL *)lParam = failed;
        return control->position;
      }
      return MAKELONG(control->position, failed ? 1 : 0);
    }
    case UDM_SETBUDDY: return (LRESULT)SetBuddy(window, control, (HWND)wParam);
    case UDM_GETBUDDY: return (LRESULT)control->buddy;
    case UDM_SETBASE: {
      const int previous = control->base;
      if (wParam != 10 && wParam != 16) return 0;
      control->base = (int)wParam;
      WriteBuddy(window, control);
      return previous;
    }
    case UDM_GETBASE: return control->base;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}
