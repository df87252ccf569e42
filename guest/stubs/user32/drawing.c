/* user32.dll's drawing calls written over others: DrawTextA and FrameRect. */
#define WINUSERAPI
#include <stdlib.h>
#include <windows.h>

int WINAPI DrawTextA(HDC dc, LPCSTR text, int count, LPRECT rect, UINT format) {
  if (text == NULL) return DrawTextW(dc, NULL, count, rect, format);
  if (count < 0) count = lstrlenA(text);
  WCHAR stack[256];
  WCHAR *wide = stack;
  int needed = count == 0 ? 0 : MultiByteToWideChar(CP_ACP, 0, text, count, NULL, 0);
  if (needed > (int)(sizeof(stack) / sizeof(stack[0]))) {
    wide = (WCHAR *)malloc((size_t)needed * sizeof(WCHAR));
    if (wide == NULL) return 0;
  }
  int length = needed == 0 ? 0 : MultiByteToWideChar(CP_ACP, 0, text, count, wide, needed);
  int height = DrawTextW(dc, wide, length, rect, format);
  if (wide != stack) free(wide);
  return height;
}

/* The rectangle's one-pixel border in the brush: four fills that never
   overlap. An empty rectangle draws nothing. */
int WINAPI FrameRect(HDC dc, const RECT *rect, HBRUSH brush) {
  if (rect == NULL) return 0;
  if (rect->right <= rect->left || rect->bottom <= rect->top) return 1;
  RECT edge;
  SetRect(&edge, rect->left, rect->top, rect->right, rect->top + 1);
  if (!FillRect(dc, &edge, brush)) return 0;
  SetRect(&edge, rect->left, rect->bottom - 1, rect->right, rect->bottom);
  FillRect(dc, &edge, brush);
  SetRect(&edge, rect->left, rect->top + 1, rect->left + 1, rect->bottom - 1);
  FillRect(dc, &edge, brush);
  SetRect(&edge, rect->right - 1, rect->top + 1, rect->right, rect->bottom - 1);
  FillRect(dc, &edge, brush);
  return 1;
}
