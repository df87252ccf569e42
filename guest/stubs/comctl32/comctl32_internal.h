/* What the common controls share: their messages and styles, the state
   each window keeps behind its first extra word, and the painting helpers. */
#ifndef TARN_COMCTL32_INTERNAL_H
#define TARN_COMCTL32_INTERNAL_H

#include <stdlib.h>
#include <string.h>
#include <windows.h>

#ifndef WM_NOTIFY
#define WM_NOTIFY 0x004E
#endif
#ifndef WM_HSCROLL
#define WM_HSCROLL 0x0114
#define WM_VSCROLL 0x0115
#endif
#ifndef WM_CAPTURECHANGED
#define WM_CAPTURECHANGED 0x0215
#endif
#ifndef CS_GLOBALCLASS
#define CS_GLOBALCLASS 0x4000
#endif
#ifndef DLGC_WANTARROWS
#define DLGC_WANTARROWS 0x0001
#endif
#define TARN_VK_PRIOR 0x21
#define TARN_VK_NEXT 0x22
#define TARN_VK_END 0x23
#define TARN_VK_HOME 0x24

typedef struct {
  HWND hwndFrom;
  UINT idFrom;
  UINT code;
} TarnNotifyHeader; /* NMHDR */

/* Drawn with the system colours a control of that kind has on Windows. */
#define CLR_DEFAULT 0xFF000000

/* ---- The classes ---------------------------------------------------------- */

LRESULT WINAPI ProgressProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT WINAPI TrackbarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT WINAPI UpDownProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT WINAPI StatusBarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT WINAPI ToolTipsProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

/* Registers every class this DLL builds, once. */
void RegisterControlClasses(void);

/* ---- Per-window state ------------------------------------------------------- */

/* The state of `window` for `message`, made zeroed at its first use (its
   size fixed per class). NULL, for default processing, at WM_NCDESTROY,
   which frees it, and when there is no memory. */
void *StateOf(HWND window, UINT message, size_t size);

/* ---- Painting -------------------------------------------------------------- */

void FillColour(HDC dc, const RECT *rect, COLORREF colour);
/* A sunken (or raised) two-tone frame one pixel wide around `rect`. */
void DrawFrame(HDC dc, const RECT *rect, BOOL sunken);

/* Sends `code` from `window` to its parent in WM_NOTIFY; the parent's answer. */
LRESULT NotifyParent(HWND window, UINT code, TarnNotifyHeader *header);

#endif
