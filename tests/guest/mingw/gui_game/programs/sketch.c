/* A small sketch pad: a ball the timer moves along the top, strokes drawn
   with the mouse held down, and a status line. The menu picks the pen. */
#include <windows.h>

#include "sketch.h"

#define MAX_POINTS 2048
#define MAX_STROKES 64
#define BALL_STEPS 30
#define STATUS_TOP 200

static POINT Points[MAX_POINTS];
static int StrokeStart[MAX_STROKES + 1];
static COLORREF StrokeColour[MAX_STROKES];
static int PointCount, StrokeCount;
static int Drawing;
static int Ticks;
static COLORREF Pen = RGB(0, 0, 0);

static void Trace(const char *format, int a, int b, int c) {
  char line[128];
  wsprintfA(line, format, a, b, c);
  OutputDebugStringA(line);
}

static RECT BallRect(void) {
  RECT r = {10 + Ticks * 5, 10, 30 + Ticks * 5, 30};
  return r;
}

static void DrawStroke(HDC dc, int stroke) {
  HPEN pen = CreatePen(PS_SOLID, 3, StrokeColour[stroke]);
  HPEN old = SelectObject(dc, pen);
  const int end = stroke + 1 <= StrokeCount ? StrokeStart[stroke + 1] : PointCount;
  for (int i = StrokeStart[stroke]; i < end; ++i) {
    if (i == StrokeStart[stroke])
      MoveToEx(dc, Points[i].x, Points[i].y, NULL);
    else
      LineTo(dc, Points[i].x, Points[i].y);
  }
  SelectObject(dc, old);
  DeleteObject(pen);
}

static void Paint(HWND window) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(window, &ps);
  RECT client;
  GetClientRect(window, &client);
  /* The track the ball runs on. */
  HBRUSH track = CreateSolidBrush(RGB(255, 255, 192));
  HBRUSH old = SelectObject(dc, track);
  Rectangle(dc, 5, 5, client.right - 5, 35);
  HBRUSH ball = CreateSolidBrush(RGB(0, 128, 0));
  SelectObject(dc, ball);
  RECT b = BallRect();
  Ellipse(dc, b.left, b.top, b.right, b.bottom);
  SelectObject(dc, old);
  DeleteObject(ball);
  DeleteObject(track);
  for (int s = 0; s < StrokeCount + Drawing; ++s) DrawStroke(dc, s);
  char status[64];
  const int length = wsprintfA(status, "ticks %d strokes %d", Ticks, StrokeCount);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(0, 0, 160));
  TextOutA(dc, 8, STATUS_TOP, status, length);
  EndPaint(window, &ps);
}

static void AddPoint(HWND window, LPARAM lParam) {
  if (PointCount == MAX_POINTS) return;
  POINT p = {(short)LOWORD(lParam), (short)HIWORD(lParam)};
  Points[PointCount++] = p;
  HDC dc = GetDC(window);
  HPEN pen = CreatePen(PS_SOLID, 3, Pen);
  HPEN old = SelectObject(dc, pen);
  if (PointCount - 1 > StrokeStart[StrokeCount]) {
    MoveToEx(dc, Points[PointCount - 2].x, Points[PointCount - 2].y, NULL);
    LineTo(dc, p.x, p.y);
  }
  SelectObject(dc, old);
  DeleteObject(pen);
  ReleaseDC(window, dc);
}

static void SetPen(HWND window, UINT id) {
  static const COLORREF colours[] = {RGB(0, 0, 0), RGB(255, 0, 0), RGB(0, 0, 255)};
  Pen = colours[id - IDM_BLACK];
  CheckMenuRadioItem(GetMenu(window), IDM_BLACK, IDM_BLUE, id, MF_BYCOMMAND);
  char name[16];
  MENUITEMINFOA item;
  ZeroMemory(&item, sizeof item);
  item.cbSize = sizeof item;
  item.fMask = MIIM_STRING | MIIM_FTYPE | MIIM_STATE;
  item.dwTypeData = name;
  item.cch = sizeof name;
  GetMenuItemInfoA(GetMenu(window), id, FALSE, &item);
  Trace("pen %d: %s, radio %d\n", (int)(id - IDM_BLACK), (int)name,
        (item.fType & MFT_RADIOCHECK) && (item.fState & MFS_CHECKED));
}

static LRESULT CALLBACK SketchProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: SetTimer(window, 1, 40, NULL); return 0;
    case WM_TIMER: {
      RECT before = BallRect();
      ++Ticks;
      if (Ticks == BALL_STEPS) KillTimer(window, 1);
      RECT after = BallRect();
      RECT both;
      UnionRect(&both, &before, &after);
      InvalidateRect(window, &both, TRUE);
      RECT status = {0, STATUS_TOP, 240, STATUS_TOP + 20};
      InvalidateRect(window, &status, TRUE);
      return 0;
    }
    case WM_LBUTTONDOWN:
      if (StrokeCount == MAX_STROKES) return 0;
      SetCapture(window);
      Drawing = 1;
      StrokeStart[StrokeCount] = PointCount;
      StrokeColour[StrokeCount] = Pen;
      AddPoint(window, lParam);
      return 0;
    case WM_MOUSEMOVE:
      if (Drawing && (wParam & MK_LBUTTON)) AddPoint(window, lParam);
      return 0;
    case WM_LBUTTONUP:
      if (!Drawing) return 0;
      AddPoint(window, lParam);
      ReleaseCapture();
      return 0;
    case WM_CAPTURECHANGED:
      if (Drawing) {
        Drawing = 0;
        ++StrokeCount;
        StrokeStart[StrokeCount] = PointCount;
        Trace("stroke %d: %d points, capture %d\n", StrokeCount,
              StrokeStart[StrokeCount] - StrokeStart[StrokeCount - 1], GetCapture() == window);
        RECT status = {0, STATUS_TOP, 240, STATUS_TOP + 20};
        InvalidateRect(window, &status, TRUE);
      }
      return 0;
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDM_BLACK:
        case IDM_RED:
        case IDM_BLUE: SetPen(window, LOWORD(wParam)); break;
        case IDM_CLEAR:
          PointCount = StrokeCount = 0;
          InvalidateRect(window, NULL, TRUE);
          OutputDebugStringA("cleared\n");
          break;
      }
      return 0;
    case WM_PAINT: Paint(window); return 0;
    case WM_DESTROY:
      Trace("sketch done: ticks %d, strokes %d, points %d\n", Ticks, StrokeCount, PointCount);
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show) {
  (void)previous, (void)commandLine;
  WNDCLASSEXA wc;
  ZeroMemory(&wc, sizeof wc);
  wc.cbSize = sizeof wc;
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = SketchProc;
  wc.hInstance = instance;
  wc.hIcon = LoadIconA(NULL, IDI_APPLICATION);
  wc.hCursor = LoadCursorA(NULL, IDC_CROSS);
  wc.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
  wc.lpszMenuName = MAKEINTRESOURCEA(IDM_SKETCH);
  wc.lpszClassName = "SketchPad";
  if (!RegisterClassExA(&wc)) return 1;
  HWND window = CreateWindowExA(0, "SketchPad", "Sketch", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT, 220, 280,
                                NULL, NULL, instance, NULL);
  if (window == NULL) return 2;
  ShowWindow(window, show);
  UpdateWindow(window);
  POINT origin = {0, 0};
  ClientToScreen(window, &origin);
  Trace("client at %d,%d, icon %d\n", origin.x, origin.y, wc.hIcon != NULL);
  MSG msg;
  while (GetMessageA(&msg, NULL, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  return (int)msg.wParam;
}
