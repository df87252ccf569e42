/* shapes.exe: each later drawing call on a white window, at the places the
   test probes: curves, lines, frames and hatches; 8-bit text; bitmaps from a
   resource, from bits and a DIB section; icons and cursors of the program
   and of the system; clipping, saved states and extended pens; a clip with a hole, wide
   pens' caps and joins, and dashes round a curve. */
#include <stdio.h>
#include <windows.h>

#include "../../gui/programs/test_window.h"

static HINSTANCE Instance;

static void Curves(HDC dc) {
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
  HGDIOBJ oldBrush = SelectObject(dc, red);
  Ellipse(dc, 10, 10, 41, 41);
  SelectObject(dc, blue);
  RoundRect(dc, 50, 10, 90, 40, 10, 10);
  SelectObject(dc, red);
  Pie(dc, 100, 10, 131, 41, 131, 25, 115, 10);
  Chord(dc, 140, 10, 171, 41, 171, 30, 140, 30);
  Arc(dc, 180, 10, 211, 41, 211, 25, 180, 25);
  SelectObject(dc, oldBrush);
  DeleteObject(red);
  DeleteObject(blue);
}

static void LinesAndFrames(HDC dc) {
  const POINT corner[] = {{10, 50}, {40, 50}, {40, 80}};
  Polyline(dc, corner, 3);
  HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
  RECT frame = {50, 50, 90, 80};
  FrameRect(dc, &frame, blue);
  DeleteObject(blue);
  RECT focus = {100, 50, 140, 80};
  DrawFocusRect(dc, &focus);
  HBRUSH hatch = CreateHatchBrush(HS_CROSS, RGB(0, 160, 0));
  RECT hatched = {150, 50, 182, 82};
  FillRect(dc, &hatched, hatch);
  DeleteObject(hatch);
}

static void Text(HDC dc) {
  SetBkMode(dc, TRANSPARENT);
  HFONT font = CreateFontA(-16, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, VARIABLE_PITCH, "Tahoma");
  HGDIOBJ oldFont = SelectObject(dc, font);
  SIZE narrow, wide;
  GetTextExtentPoint32A(dc, "Tarn", 4, &narrow);
  GetTextExtentPoint32W(dc, L"Tarn", 4, &wide);
  TextOutA(dc, 10, 90, "Tarn", 4);
  TextOutW(dc, 10, 110, L"Tarn", 4);
  TEXTMETRICA metrics;
  GetTextMetricsA(dc, &metrics);
  LOGFONTA back;
  GetObjectA(font, sizeof(back), &back);
  printf("text extents %ldx%ld and %ldx%ld, height %ld, last char %d, face %s\n", narrow.cx, narrow.cy, wide.cx,
         wide.cy, metrics.tmHeight, metrics.tmLastChar, back.lfFaceName);
  RECT box = {100, 90, 200, 130};
  int height = DrawTextA(dc, "Centre", -1, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  printf("DrawTextA height %d\n", height);
  SelectObject(dc, oldFont);
  DeleteObject(font);
  SetBkMode(dc, OPAQUE);
}

static void Bitmaps(HDC dc) {
  HBITMAP tile = LoadBitmapA(Instance, "TILE");
  BITMAP info = {0};
  GetObjectW(tile, sizeof(info), &info);
  printf("tile %ldx%ld\n", info.bmWidth, info.bmHeight);
  HDC memory = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(memory, tile);
  SetStretchBltMode(dc, COLORONCOLOR);
  StretchBlt(dc, 10, 140, 16, 8, memory, 0, 0, 4, 2, SRCCOPY);
  SelectObject(memory, old);

  static const BYTE maskBits[] = {0xF0, 0x00};
  HBITMAP mask = CreateBitmap(8, 1, 1, 1, maskBits);
  SelectObject(memory, mask);
  SetTextColor(dc, RGB(0, 0, 255));
  SetBkColor(dc, RGB(255, 255, 0));
  BitBlt(dc, 40, 140, 8, 1, memory, 0, 0, SRCCOPY);
  SetTextColor(dc, RGB(0, 0, 0));
  SetBkColor(dc, RGB(255, 255, 255));
  SelectObject(memory, old);
  DeleteObject(mask);

  BITMAPINFO dib = {{sizeof(BITMAPINFOHEADER), 4, -4, 1, 32, BI_RGB, 0, 0, 0, 0, 0}};
  DWORD *bits = NULL;
  HBITMAP section = CreateDIBSection(dc, &dib, DIB_RGB_COLORS, (void **)&bits, NULL, 0);
  for (int i = 0; i < 16; ++i) bits[i] = (i % 4) < 2 ? 0xFF0000 : 0x00FF00;
  SelectObject(memory, section);
  BitBlt(dc, 60, 140, 4, 4, memory, 0, 0, SRCCOPY);
  SelectObject(memory, old);
  DeleteObject(section);

  HBITMAP doubled = (HBITMAP)LoadImageA(Instance, "TILE", IMAGE_BITMAP, 8, 4, 0);
  SelectObject(memory, doubled);
  BitBlt(dc, 110, 140, 8, 4, memory, 0, 0, SRCCOPY);
  SelectObject(memory, old);
  DeleteObject(doubled);

  static const DWORD pair[] = {0xFF0000, 0x0000FF};
  BITMAPINFO pairInfo = {{sizeof(BITMAPINFOHEADER), 2, 1, 1, 32, BI_RGB, 0, 0, 0, 0, 0}};
  StretchDIBits(dc, 130, 140, 4, 2, 0, 0, 2, 1, pair, &pairInfo, DIB_RGB_COLORS, SRCCOPY);

  /* An 8-bit section: the program's indices drawn, and a colour drawn into
     it found in its bits as the nearest entry once the call returns. */
  struct {
    BITMAPINFOHEADER header;
    RGBQUAD colours[3];
  } indexed = {{sizeof(BITMAPINFOHEADER), 3, -1, 1, 8, BI_RGB, 0, 0, 0, 3, 0},
               {{0, 0, 0, 0}, {0, 0, 255, 0}, {255, 0, 0, 0}}};
  BYTE *indices = NULL;
  HBITMAP eight = CreateDIBSection(dc, (BITMAPINFO *)&indexed, DIB_RGB_COLORS, (void **)&indices, NULL, 0);
  indices[0] = 1;
  indices[1] = 2;
  SelectObject(memory, eight);
  SetPixel(memory, 2, 0, RGB(240, 20, 20));
  printf("8-bit section: %d %d %d\n", indices[0], indices[1], indices[2]);
  BitBlt(dc, 140, 140, 3, 1, memory, 0, 0, SRCCOPY);
  SelectObject(memory, old);
  DeleteObject(eight);

  HBRUSH pattern = CreatePatternBrush(tile);
  RECT patterned = {90, 140, 98, 144};
  FillRect(dc, &patterned, pattern);
  DeleteObject(pattern);
  DeleteObject(tile);
  DeleteDC(memory);
}

static void Icons(HDC dc) {
  HICON mark = LoadIconA(Instance, "MARK");
  DrawIcon(dc, 10, 190, mark);
  DrawIconEx(dc, 50, 190, mark, 16, 16, 0, NULL, DI_NORMAL);
  DrawIcon(dc, 80, 190, LoadIconW(NULL, IDI_HAND));
  HCURSOR pointer = LoadCursorA(Instance, "POINTER");
  DrawIcon(dc, 120, 190, pointer);
  HICON small = (HICON)LoadImageA(Instance, "MARK", IMAGE_ICON, 16, 16, 0);
  DrawIconEx(dc, 160, 190, small, 0, 0, 0, NULL, DI_NORMAL);
  HCURSOR arrow = LoadCursorW(NULL, IDC_ARROW);
  HCURSOR first = SetCursor(arrow);
  HCURSOR second = SetCursor(pointer);
  printf("icons %s, cursors %s, the same icon again %s; SetCursor gave %s then %s; small icon destroyed %d\n",
         mark ? "loaded" : "missing", pointer && arrow ? "loaded" : "missing",
         LoadIconA(Instance, "MARK") == mark ? "shared" : "new", first == NULL ? "none" : "?",
         second == arrow ? "the arrow" : "?", DestroyIcon(small));
}

static void ClipAndPens(HDC dc) {
  int saved = SaveDC(dc);
  IntersectClipRect(dc, 10, 250, 20, 260);
  RECT all = {0, 245, 40, 270};
  FillRect(dc, &all, (HBRUSH)GetStockObject(BLACK_BRUSH));
  RestoreDC(dc, saved);
  LOGBRUSH black = {BS_SOLID, RGB(0, 0, 0), 0};
  HPEN alternate = ExtCreatePen(PS_COSMETIC | PS_ALTERNATE, 1, &black, 0, NULL);
  HGDIOBJ oldPen = SelectObject(dc, alternate);
  SetBkMode(dc, TRANSPARENT);
  MoveToEx(dc, 50, 255, NULL);
  LineTo(dc, 70, 255);
  LOGBRUSH red = {BS_SOLID, RGB(255, 0, 0), 0};
  HPEN wide = ExtCreatePen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_FLAT, 3, &red, 0, NULL);
  SelectObject(dc, wide);
  MoveToEx(dc, 80, 255, NULL);
  LineTo(dc, 100, 255);
  SelectObject(dc, oldPen);
  DeleteObject(alternate);
  DeleteObject(wide);
  SetBkMode(dc, OPAQUE);
}

/* A clip with a hole, a round-ended wide line, a dotted ellipse and a
   mitred corner. */
static void HolesCapsAndJoins(HDC dc) {
  int saved = SaveDC(dc);
  ExcludeClipRect(dc, 115, 250, 125, 260);
  RECT all = {110, 245, 130, 265};
  FillRect(dc, &all, (HBRUSH)GetStockObject(BLACK_BRUSH));
  RestoreDC(dc, saved);
  HPEN round = CreatePen(PS_SOLID, 5, RGB(255, 0, 0));
  HGDIOBJ oldPen = SelectObject(dc, round);
  MoveToEx(dc, 140, 255, NULL);
  LineTo(dc, 150, 255);
  HPEN dot = CreatePen(PS_DOT, 1, RGB(0, 0, 0));
  SelectObject(dc, dot);
  HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
  SetBkMode(dc, TRANSPARENT);
  Ellipse(dc, 165, 245, 172, 252);
  SetBkMode(dc, OPAQUE);
  LOGBRUSH blue = {BS_SOLID, RGB(0, 0, 255), 0};
  HPEN mitred = ExtCreatePen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_FLAT | PS_JOIN_MITER, 5, &blue, 0, NULL);
  SelectObject(dc, mitred);
  const POINT corner[] = {{183, 270}, {183, 263}, {190, 263}};
  Polyline(dc, corner, 3);
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
  DeleteObject(round);
  DeleteObject(dot);
  DeleteObject(mitred);
}

static LRESULT CALLBACK ShapesProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(window, &paint);
      RECT rect = {0, 0, 220, 280};
      FillRect(dc, &rect, (HBRUSH)GetStockObject(WHITE_BRUSH));
      Curves(dc);
      LinesAndFrames(dc);
      Text(dc);
      Bitmaps(dc);
      Icons(dc);
      ClipAndPens(dc);
      HolesCapsAndJoins(dc);
      EndPaint(window, &paint);
      return 0;
    }
    case WM_DESTROY: PostQuitMessage(0); return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show) {
  (void)previous, (void)commandLine, (void)show;
  Instance = instance;
  OpenTestWindow(instance, ShapesProc, L"ShapesTest", NULL, 220, 280);
  return RunMessageLoop();
}
