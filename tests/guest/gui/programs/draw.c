/* draw.exe: the drawing services on a white window: lines, a polygon, a
   rectangle with pen and brush, R2_XORPEN and PATINVERT, text in two sizes
   with its extents, and a 4x2 image in 8, 16, 24 and 32 bits per pixel. */
#include <stdio.h>
#include <windows.h>

#include "test_window.h"

static const WCHAR Word[] = L"Tarn";

/* Top row red, green, blue, white; bottom row black, magenta, yellow, cyan.
   Bottom-up images store the bottom row first; rows are padded to 4 bytes. */
static const BYTE Bits8[] = {4, 5, 6, 7, 0, 1, 2, 3};
static const WORD Bits16[] = {0x0000, 0x7C1F, 0x7FE0, 0x03FF, 0x7C00, 0x03E0, 0x001F, 0x7FFF};
static const BYTE Bits24[] = {0, 0, 0,   255, 0,   255, 0,   255, 255, 255, 255, 0,
                              0, 0, 255, 0,   255, 0,   255, 0,   0,   255, 255, 255};
static const DWORD Bits32[] = {0x000000, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};

static struct {
  BITMAPINFOHEADER header;
  RGBQUAD colors[8];
} Info = {{sizeof(BITMAPINFOHEADER), 4, 2, 1, 8, BI_RGB, 0, 0, 0, 8, 0},
          {{0, 0, 255, 0},
           {0, 255, 0, 0},
           {255, 0, 0, 0},
           {255, 255, 255, 0},
           {0, 0, 0, 0},
           {255, 0, 255, 0},
           {0, 255, 255, 0},
           {255, 255, 0, 0}}};

static void DrawImage(HDC dc, int x, int bits, const void* data) {
  Info.header.biBitCount = (WORD)bits;
  Info.header.biClrUsed = bits == 8 ? 8 : 0;
  int lines = SetDIBitsToDevice(dc, x, 200, 4, 2, 0, 0, 0, 2, data, (const BITMAPINFO*)&Info, DIB_RGB_COLORS);
  printf("image %d bits: %d lines\n", bits, lines);
}

static void DrawWord(HDC dc, int height, int y) {
  LOGFONTW font = {0};
  font.lfHeight = -height;
  font.lfWeight = FW_NORMAL;
  HFONT created = CreateFontIndirectW(&font);
  HGDIOBJ old = SelectObject(dc, created);
  SIZE size;
  int fit = 0;
  int extents[4];
  GetTextExtentExPointW(dc, Word, 4, 0, NULL, extents, &size);
  GetTextExtentExPointW(dc, Word, 4, extents[1], &fit, NULL, &size);
  printf("text %d at %d: extent %ldx%ld, prefixes %d %d %d %d, fit %d\n", height, y, size.cx, size.cy, extents[0],
         extents[1], extents[2], extents[3], fit);
  ExtTextOutW(dc, 10, y, 0, NULL, Word, 4, NULL);
  SelectObject(dc, old);
  DeleteObject(created);
}

static void Draw(HDC dc) {
  RECT rect = {0, 0, 220, 280};
  FillRect(dc, &rect, (HBRUSH)GetStockObject(WHITE_BRUSH));
  HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
  MoveToEx(dc, 10, 10, NULL);
  LineTo(dc, 60, 10);
  MoveToEx(dc, 10, 20, NULL);
  LineTo(dc, 10, 50);
  MoveToEx(dc, 70, 10, NULL);
  LineTo(dc, 100, 40);

  POINT triangle[3] = {{120, 10}, {180, 10}, {120, 50}};
  HBRUSH blue = CreateSolidBrush(RGB(0, 0, 200));
  HGDIOBJ oldBrush = SelectObject(dc, blue);
  Polygon(dc, triangle, 3);

  HPEN green = CreatePen(PS_SOLID, 1, RGB(0, 160, 0));
  HBRUSH yellow = CreateSolidBrush(RGB(255, 255, 0));
  SelectObject(dc, green);
  SelectObject(dc, yellow);
  Rectangle(dc, 10, 60, 60, 100);

  SetRect(&rect, 70, 60, 130, 100);
  FillRect(dc, &rect, blue);
  SelectObject(dc, GetStockObject(WHITE_PEN));
  SetROP2(dc, R2_XORPEN);
  MoveToEx(dc, 70, 80, NULL);
  LineTo(dc, 130, 80);
  SetROP2(dc, R2_COPYPEN);
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  SelectObject(dc, red);
  PatBlt(dc, 140, 60, 40, 40, PATINVERT);

  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
  DeleteObject(green);
  DeleteObject(yellow);
  DeleteObject(blue);
  DeleteObject(red);

  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(0, 0, 0));
  DrawWord(dc, 12, 120);
  DrawWord(dc, 24, 150);

  Info.header.biHeight = 2;
  DrawImage(dc, 10, 8, Bits8);
  DrawImage(dc, 30, 16, Bits16);
  DrawImage(dc, 50, 24, Bits24);
  DrawImage(dc, 70, 32, Bits32);
}

static LRESULT CALLBACK DrawProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paint;
      Draw(BeginPaint(window, &paint));
      EndPaint(window, &paint);
      return 0;
    }
    case WM_DESTROY: PostQuitMessage(0); return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show) {
  (void)previous, (void)commandLine, (void)show;
  OpenTestWindow(instance, DrawProc, L"DrawTest", NULL, 220, 280);
  return RunMessageLoop();
}
