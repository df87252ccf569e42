// Types and records shared by the window system and the drawing calls, with
// their exact Win32 layouts (guest code reads and writes them in place).
// A part of platform/winapi.h: include that header, not this one.
#pragma once

using HDC = void*;
using HGDIOBJ = void*;
using HBRUSH = void*;
using HPEN = void*;
using HFONT = void*;
using HBITMAP = void*;
using HRGN = void*;
using HMENU = void*;
using HICON = void*;
using HCURSOR = void*;
using ATOM = WORD;
using COLORREF = DWORD;

using WNDPROC = LRESULT(WINAPI*)(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

struct POINT {
  LONG x;
  LONG y;
};
static_assert(sizeof(POINT) == 8);

struct SIZE {
  LONG cx;
  LONG cy;
};
static_assert(sizeof(SIZE) == 8);

struct RECT {
  LONG left;
  LONG top;
  LONG right;
  LONG bottom;
};
static_assert(sizeof(RECT) == 16);

constexpr COLORREF RGB(uint32_t r, uint32_t g, uint32_t b) {
  return (r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16);
}
constexpr uint32_t GetRValue(COLORREF c) { return c & 0xFF; }
constexpr uint32_t GetGValue(COLORREF c) { return (c >> 8) & 0xFF; }
constexpr uint32_t GetBValue(COLORREF c) { return (c >> 16) & 0xFF; }
