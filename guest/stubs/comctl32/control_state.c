/* The state behind each control window, and what the controls share. */
#include "comctl32_internal.h"

void *StateOf(HWND window, UINT message, size_t size) {
  void *state = (void *)GetWindowLongW(window, 0);
  if (message == WM_NCDESTROY) {
    free((void *)SetWindowLongW(window, 0, 0));
    return NULL;
  }
  if (state != NULL) return state;
  state = malloc(size);
  if (state == NULL) return NULL;
  memset(state, 0, size);
  SetWindowLongW(window, 0, (LONG)state);
  return state;
}

void FillColour(HDC dc, const RECT *rect, COLORREF colour) {
  HBRUSH brush = CreateSolidBrush(colour);
  FillRect(dc, rect, brush);
  DeleteObject(brush);
}

void DrawFrame(HDC dc, const RECT *rect, BOOL sunken) {
  const COLORREF dark = GetSysColor(COLOR_BTNSHADOW);
  const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
  const COLORREF topLeft = sunken ? dark : light;
  const COLORREF bottomRight = sunken ? light : dark;
  RECT edge;
  SetRect(&edge, rect->left, rect->top, rect->right, rect->top + 1);
  FillColour(dc, &edge, topLeft);
  SetRect(&edge, rect->left, rect->top, rect->left + 1, rect->bottom);
  FillColour(dc, &edge, topLeft);
  SetRect(&edge, rect->left, rect->bottom - 1, rect->right, rect->bottom);
  FillColour(dc, &edge, bottomRight);
  SetRect(&edge, rect->right - 1, rect->top, rect->right, rect->bottom);
  FillColour(dc, &edge, bottomRight);
}

LRESULT NotifyParent(HWND window, UINT code, TarnNotifyHeader *header) {
  header->hwndFrom = window;
  header->idFrom = (UINT)GetWindowLongW(window, GWL_ID);
  header->code = code;
  return SendMessageW(GetParent(window), WM_NOTIFY, header->idFrom, (LPARAM)header);
}
