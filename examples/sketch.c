/* sketch.exe: a small sketch pad. Pick a colour from the palette, draw
   with the stylus, watch the dot bounce and the clock tick, and clear the
   page with the button. Closing the window asks for a goodbye. */
#include <string.h>
#include <windows.h>

#define WIDTH 220
#define HEIGHT 280
#define CLEAR_ID 1
#define TICK_MS 50
#define MAX_POINTS 2000

// clang-format off
static const COLORREF Palette[] = {
    RGB(20, 20, 20), RGB(220, 40, 40), RGB(250, 150, 20), RGB(40, 170, 60), RGB(30, 110, 220), RGB(150, 60, 200),
};
// clang-format on
#define COLOURS ((int)(sizeof Palette / sizeof Palette[0]))

static const RECT Canvas = {8, 70, 212, 238};
static const RECT Lane = {8, 246, 132, 274};

struct Point {
  short x, y;
  unsigned char colour;
  unsigned char starts; /* the first point of a stroke */
};
static struct Point Points[MAX_POINTS];
static int PointCount;
static int Colour = 1;
static int Drawing;
static HFONT TitleFont, SmallFont;
static int DotX = 20, DotStep = 3;
static int Ticks;

static RECT PaletteSquare(int i) {
  RECT r;
  SetRect(&r, 8 + i * 34, 40, 8 + i * 34 + 26, 64);
  return r;
}

static HFONT MakeFont(int height, int weight) {
  LOGFONTW font;
  memset(&font, 0, sizeof font);
  font.lfHeight = -height;
  font.lfWeight = weight;
  return CreateFontIndirectW(&font);
}

static void Fill(HDC dc, const RECT *r, COLORREF colour) {
  HBRUSH brush = CreateSolidBrush(colour);
  FillRect(dc, r, brush);
  DeleteObject(brush);
}

static void Segment(HDC dc, const struct Point *from, const struct Point *to) {
  HPEN pen = CreatePen(PS_SOLID, 3, Palette[to->colour]);
  HGDIOBJ old = SelectObject(dc, pen);
  MoveToEx(dc, from->x, from->y, NULL);
  LineTo(dc, to->x, to->y);
  SetPixel(dc, to->x, to->y, Palette[to->colour]);
  SelectObject(dc, old);
  DeleteObject(pen);
}

static void DrawText(HDC dc, int x, int y, HFONT font, COLORREF colour, const WCHAR *text) {
  HGDIOBJ old = SelectObject(dc, font);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, colour);
  ExtTextOutW(dc, x, y, 0, NULL, text, lstrlenW(text), NULL);
  SelectObject(dc, old);
}

static void PaintLane(HDC dc) {
  WCHAR clock[16];
  RECT dotBox;
  int seconds = Ticks * TICK_MS / 1000;
  Fill(dc, &Lane, RGB(235, 238, 245));
  SetRect(&dotBox, Lane.left + DotX - 6, Lane.top + 8, Lane.left + DotX + 6, Lane.top + 20);
  HBRUSH brush = CreateSolidBrush(Palette[Colour]);
  HGDIOBJ oldBrush = SelectObject(dc, brush);
  HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
  POINT diamond[4] = {{dotBox.left + 6, dotBox.top - 2},
                      {dotBox.right + 2, dotBox.top + 6},
                      {dotBox.left + 6, dotBox.bottom + 2},
                      {dotBox.left - 2, dotBox.top + 6}};
  Polygon(dc, diamond, 4);
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
  DeleteObject(brush);
  wsprintfW(clock, L"%d:%02d", seconds / 60, seconds % 60);
  DrawText(dc, Lane.right - 34, Lane.top + 7, SmallFont, RGB(90, 90, 110), clock);
}

static void Paint(HWND window) {
  PAINTSTRUCT paint;
  RECT r;
  HDC dc = BeginPaint(window, &paint);
  GetClientRect(window, &r);
  Fill(dc, &r, RGB(245, 246, 250));
  SetRect(&r, 0, 0, WIDTH, 34);
  Fill(dc, &r, RGB(30, 50, 110));
  DrawText(dc, 10, 4, TitleFont, RGB(255, 255, 255), L"Tarn Sketch");
  for (int i = 0; i < COLOURS; ++i) {
    RECT square = PaletteSquare(i);
    if (i == Colour) {
      RECT ring = square;
      InflateRect(&ring, 3, 3);
      Fill(dc, &ring, RGB(30, 50, 110));
      InflateRect(&ring, -2, -2);
      Fill(dc, &ring, RGB(255, 255, 255));
    }
    Fill(dc, &square, Palette[i]);
  }
  SelectObject(dc, GetStockObject(BLACK_PEN));
  SelectObject(dc, GetStockObject(WHITE_BRUSH));
  Rectangle(dc, Canvas.left - 1, Canvas.top - 1, Canvas.right + 1, Canvas.bottom + 1);
  for (int i = 1; i < PointCount; ++i)
    if (!Points[i].starts) Segment(dc, &Points[i - 1], &Points[i]);
  PaintLane(dc);
  EndPaint(window, &paint);
}

static void AddPoint(HWND window, int x, int y, int starts) {
  if (PointCount == MAX_POINTS) return;
  if (x < Canvas.left + 2) x = Canvas.left + 2;
  if (x > Canvas.right - 3) x = Canvas.right - 3;
  if (y < Canvas.top + 2) y = Canvas.top + 2;
  if (y > Canvas.bottom - 3) y = Canvas.bottom - 3;
  struct Point *p = &Points[PointCount++];
  p->x = (short)x;
  p->y = (short)y;
  p->colour = (unsigned char)Colour;
  p->starts = (unsigned char)starts;
  if (!starts) {
    HDC dc = GetDC(window);
    Segment(dc, p - 1, p);
    ReleaseDC(window, dc);
  }
}

static LRESULT CALLBACK SketchProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  POINT at = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  switch (message) {
    case WM_CREATE:
      TitleFont = MakeFont(22, FW_BOLD);
      SmallFont = MakeFont(11, FW_NORMAL);
      CreateWindowExW(0, L"BUTTON", L"Clear", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 140, 246, 72, 28, window,
                      (HMENU)CLEAR_ID, NULL, NULL);
      SetTimer(window, 1, TICK_MS, NULL);
      return 0;
    case WM_PAINT: Paint(window); return 0;
    case WM_LBUTTONDOWN:
      for (int i = 0; i < COLOURS; ++i) {
        RECT square = PaletteSquare(i);
        if (PtInRect(&square, at)) {
          Colour = i;
          SetRect(&square, 0, 34, WIDTH, 68);
          InvalidateRect(window, &square, FALSE);
          return 0;
        }
      }
      if (PtInRect(&Canvas, at)) {
        Drawing = 1;
        AddPoint(window, at.x, at.y, 1);
      }
      return 0;
    case WM_MOUSEMOVE:
      if (Drawing && (wParam & MK_LBUTTON)) AddPoint(window, at.x, at.y, 0);
      return 0;
    case WM_LBUTTONUP:
      if (Drawing) AddPoint(window, at.x, at.y, 0);
      Drawing = 0;
      return 0;
    case WM_COMMAND:
      if (LOWORD(wParam) == CLEAR_ID) {
        PointCount = 0;
        InvalidateRect(window, &Canvas, FALSE);
      }
      return 0;
    case WM_TIMER: {
      HDC dc;
      ++Ticks;
      DotX += DotStep;
      if (DotX < 10 || DotX > Lane.right - Lane.left - 48) DotStep = -DotStep;
      dc = GetDC(window);
      PaintLane(dc);
      ReleaseDC(window, dc);
      return 0;
    }
    case WM_CLOSE:
      MessageBoxW(window, L"Thanks for sketching on Tarn!", L"Tarn Sketch", MB_OK | MB_ICONINFORMATION);
      break;
    case WM_DESTROY:
      KillTimer(window, 1);
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show) {
  WNDCLASSW wc;
  MSG msg;
  (void)previous, (void)commandLine;
  memset(&wc, 0, sizeof wc);
  wc.lpfnWndProc = SketchProc;
  wc.hInstance = instance;
  wc.lpszClassName = L"TarnSketch";
  if (!RegisterClassW(&wc)) return 1;
  HWND window = CreateWindowExW(0, L"TarnSketch", L"Tarn Sketch", WS_POPUP | WS_VISIBLE, 0, 0, WIDTH, HEIGHT, NULL,
                                NULL, instance, NULL);
  if (window == NULL) return 1;
  ShowWindow(window, show);
  UpdateWindow(window);
  while (GetMessageW(&msg, NULL, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return 0;
}
