/* The tooltip control (tooltips_class32). A tip appears when the pointer
   rests on a tool, and a stylus screen has no resting pointer: the control
   keeps the tools it is given, answers for them, and never shows. */
#include "comctl32_internal.h"

#define TTM_ACTIVATE (WM_USER + 1)
#define TTM_SETDELAYTIME (WM_USER + 3)
#define TTM_ADDTOOLA (WM_USER + 4)
#define TTM_DELTOOLA (WM_USER + 5)
#define TTM_NEWTOOLRECTA (WM_USER + 6)
#define TTM_RELAYEVENT (WM_USER + 7)
#define TTM_UPDATETIPTEXTA (WM_USER + 12)
#define TTM_GETTOOLCOUNT (WM_USER + 13)
#define TTM_SETTIPBKCOLOR (WM_USER + 19)
#define TTM_SETTIPTEXTCOLOR (WM_USER + 20)
#define TTM_SETMAXTIPWIDTH (WM_USER + 24)
#define TTM_POP (WM_USER + 28)
#define TTM_ADDTOOLW (WM_USER + 50)
#define TTM_DELTOOLW (WM_USER + 51)
#define TTM_NEWTOOLRECTW (WM_USER + 52)
#define TTM_UPDATETIPTEXTW (WM_USER + 57)

#define MaxTools 64

/* The start of TTTOOLINFO, the same in both character sets. */
typedef struct {
  UINT cbSize;
  UINT uFlags;
  HWND hwnd;
  UINT uId;
} ToolKey;

typedef struct {
  int count;
  ToolKey tools[MaxTools];
  int maxWidth;
} ToolTips;

static int FindTool(const ToolTips *tips, const ToolKey *key) {
  int i;
  for (i = 0; i < tips->count; ++i)
    if (tips->tools[i].hwnd == key->hwnd && tips->tools[i].uId == key->uId) return i;
  return -1;
}

LRESULT WINAPI ToolTipsProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  ToolTips *tips;
  const ToolKey *key = (const ToolKey *)lParam;
  tips = StateOf(window, message, sizeof *tips);
  if (tips == NULL) return DefWindowProcW(window, message, wParam, lParam);
  switch (message) {
    case WM_CREATE: tips->maxWidth = -1; return 0;
    case WM_SHOWWINDOW: return 0;
    case TTM_ADDTOOLA:
    case TTM_ADDTOOLW:
      if (key == NULL || tips->count == MaxTools) return FALSE;
      if (FindTool(tips, key) < 0) tips->tools[tips->count++] = *key;
      return TRUE;
    case TTM_DELTOOLA:
    case TTM_DELTOOLW: {
      const int at = key != NULL ? FindTool(tips, key) : -1;
      if (at >= 0) tips->tools[at] = tips->tools[--tips->count];
      return 0;
    }
    case TTM_GETTOOLCOUNT: return tips->count;
    case TTM_SETMAXTIPWIDTH: {
      const int previous = tips->maxWidth;
      tips->maxWidth = (int)lParam;
      return previous;
    }
    case TTM_ACTIVATE:
    case TTM_SETDELAYTIME:
    case TTM_NEWTOOLRECTA:
    case TTM_NEWTOOLRECTW:
    case TTM_RELAYEVENT:
    case TTM_UPDATETIPTEXTA:
    case TTM_UPDATETIPTEXTW:
    case TTM_SETTIPBKCOLOR:
    case TTM_SETTIPTEXTCOLOR:
    case TTM_POP: return 0; /* nothing shows, so nothing changes on screen */
  }
  return DefWindowProcW(window, message, wParam, lParam);
}
