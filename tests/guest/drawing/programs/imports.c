/* imports.exe: the later drawing calls as a MinGW-w64 program calls them,
   through MinGW's own headers and import libraries; every one of its
   gdi32.dll and user32.dll imports must bind by name. It draws on the
   screen's DC and makes and frees each kind of object once. */
#include <windows.h>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show) {
  (void)previous, (void)commandLine, (void)show;
  HDC dc = GetDC(NULL);
  HFONT font = CreateFontA(-12, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Tahoma");
  HGDIOBJ oldFont = SelectObject(dc, font);
  TextOutA(dc, 0, 0, "Tarn", 4);
  TextOutW(dc, 0, 16, L"Tarn", 4);
  TEXTMETRICA metrics;
  GetTextMetricsA(dc, &metrics);
  RECT box = {0, 32, 100, 48};
  DrawTextA(dc, "box", -1, &box, DT_CENTER);
  SelectObject(dc, oldFont);
  DeleteObject(font);

  SetBkColor(dc, RGB(255, 255, 255));
  Ellipse(dc, 0, 50, 20, 70);
  RoundRect(dc, 20, 50, 40, 70, 6, 6);
  Arc(dc, 40, 50, 60, 70, 60, 60, 50, 50);
  Pie(dc, 60, 50, 80, 70, 80, 60, 70, 50);
  Chord(dc, 80, 50, 100, 70, 100, 60, 80, 60);
  POINT points[] = {{0, 80}, {20, 80}, {20, 90}};
  Polyline(dc, points, 3);

  LOGBRUSH solid = {BS_SOLID, RGB(0, 0, 255), 0};
  HPEN pen = ExtCreatePen(PS_GEOMETRIC | PS_SOLID, 2, &solid, 0, NULL);
  HBRUSH hatch = CreateHatchBrush(HS_DIAGCROSS, RGB(0, 128, 0));
  FrameRect(dc, &box, GetSysColorBrush(COLOR_WINDOWTEXT));
  DrawFocusRect(dc, &box);

  BITMAPINFOHEADER header = {sizeof(header), 2, 2, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  DWORD pixels[4] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
  HBITMAP dib = CreateDIBitmap(dc, &header, CBM_INIT, pixels, (BITMAPINFO *)&header, DIB_RGB_COLORS);
  BITMAP info;
  GetObjectA(dib, sizeof(info), &info);
  HBRUSH pattern = CreatePatternBrush(dib);
  void *bits = NULL;
  HBITMAP section = CreateDIBSection(dc, (BITMAPINFO *)&header, DIB_RGB_COLORS, &bits, NULL, 0);
  BYTE maskBits[2] = {0xC0, 0};
  HBITMAP mask = CreateBitmap(2, 1, 1, 1, maskBits);
  HDC memory = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(memory, dib);
  StretchBlt(dc, 0, 100, 8, 8, memory, 0, 0, 2, 2, SRCCOPY);
  StretchDIBits(dc, 8, 100, 4, 4, 0, 0, 2, 2, pixels, (BITMAPINFO *)&header, DIB_RGB_COLORS, SRCCOPY);
  GetDIBits(dc, dib, 0, 2, pixels, (BITMAPINFO *)&header, DIB_RGB_COLORS);
  SetDIBits(dc, section, 0, 2, pixels, (BITMAPINFO *)&header, DIB_RGB_COLORS);
  SetBrushOrgEx(dc, 1, 1, NULL);
  GetCurrentObject(dc, OBJ_BRUSH);
  SelectObject(memory, old);
  DeleteDC(memory);

  int saved = SaveDC(dc);
  IntersectClipRect(dc, 0, 0, 10, 10);
  HRGN region = CreateRectRgn(0, 0, 50, 50);
  SelectClipRgn(dc, region);
  ExcludeClipRect(dc, 5, 5, 8, 8);
  OffsetClipRgn(dc, 1, 1);
  RestoreDC(dc, saved);

  HICON icon = LoadIconA(NULL, IDI_APPLICATION);
  HCURSOR cursor = LoadCursorA(NULL, IDC_ARROW);
  DrawIcon(dc, 100, 100, icon);
  SetCursor(cursor);
  HANDLE image = LoadImageA(NULL, (LPCSTR)IDI_WARNING, IMAGE_ICON, 0, 0, LR_SHARED);
  HBITMAP missing = LoadBitmapA(instance, "NONE");
  DestroyIcon((HICON)image);
  DestroyCursor(cursor);

  DeleteObject(region);
  DeleteObject(mask);
  DeleteObject(section);
  DeleteObject(pattern);
  DeleteObject(dib);
  DeleteObject(hatch);
  DeleteObject(pen);
  ReleaseDC(NULL, dc);
  return missing == NULL ? 0 : 1;
}
