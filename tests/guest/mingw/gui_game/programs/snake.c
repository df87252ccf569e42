/* Snake: the arrows steer, food (a bitmap) makes the snake longer and
   scores ten. The Game menu starts, pauses and paces it; its food comes
   from its own random sequence so that every game goes the same way. */
#include <windows.h>

#include "snake.h"

#define COLS 20
#define ROWS 16
#define CELL 10
#define FIELD_TOP 20
#define MAX_LENGTH (COLS * ROWS)

typedef struct {
  int x, y;
} Cell;

static Cell Body[MAX_LENGTH]; /* Body[0] is the head */
static int Length, DirX, DirY, NextX, NextY, Score, Ticks, Paused, Over;
static Cell Food;
static unsigned Seed;
static UINT Interval = 100;
static HBITMAP FoodBitmap;
static HINSTANCE Instance;

static void Trace(const char *format, int a, int b, int c, int d) {
  char line[160];
  wsprintfA(line, format, a, b, c, d);
  OutputDebugStringA(line);
}

static unsigned NextRandom(void) {
  Seed = Seed * 1103515245u + 12345u;
  return (Seed >> 16) & 0x7FFF;
}

/* Whether (x, y) is one of the first `count` cells from the head. */
static int OnSnake(int x, int y, int count) {
  for (int i = 0; i < count; ++i)
    if (Body[i].x == x && Body[i].y == y) return 1;
  return 0;
}

static void PlaceFood(void) {
  do {
    const unsigned cell = NextRandom() % (COLS * ROWS);
    Food.x = (int)(cell % COLS);
    Food.y = (int)(cell / COLS);
  } while (OnSnake(Food.x, Food.y, Length));
  Trace("food at %d,%d\n", Food.x, Food.y, 0, 0);
}

static void NewGame(HWND window) {
  Seed = 20240301u;
  Length = 3;
  for (int i = 0; i < Length; ++i) {
    Body[i].x = 5 - i;
    Body[i].y = 8;
  }
  DirX = NextX = 1;
  DirY = NextY = 0;
  Score = Ticks = Paused = Over = 0;
  CheckMenuItem(GetMenu(window), IDM_PAUSE, MF_BYCOMMAND | MF_UNCHECKED);
  PlaceFood();
  SetTimer(window, 1, Interval, NULL);
  InvalidateRect(window, NULL, TRUE);
  OutputDebugStringA("new game\n");
}

static void Step(HWND window) {
  DirX = NextX;
  DirY = NextY;
  const int x = Body[0].x + DirX, y = Body[0].y + DirY;
  ++Ticks;
  const int grows = x == Food.x && y == Food.y;
  /* The tail moves away unless the snake grows, so the head may follow it. */
  if (x < 0 || y < 0 || x >= COLS || y >= ROWS || OnSnake(x, y, grows ? Length : Length - 1)) {
    Over = 1;
    KillTimer(window, 1);
    Trace("game over at %d,%d: score %d\n", x, y, Score, 0);
    InvalidateRect(window, NULL, FALSE);
    return;
  }
  if (grows && Length < MAX_LENGTH) ++Length;
  for (int i = Length - 1; i > 0; --i) Body[i] = Body[i - 1];
  Body[0].x = x;
  Body[0].y = y;
  if (grows) {
    Score += 10;
    Trace("ate at %d,%d: score %d, length %d\n", x, y, Score, Length);
    PlaceFood();
  }
  InvalidateRect(window, NULL, FALSE);
}

static void Steer(int x, int y) {
  if (x == -DirX && y == -DirY) return; /* no turning back into itself */
  NextX = x;
  NextY = y;
}

static void SetSpeed(HWND window, UINT id) {
  static const UINT intervals[] = {200, 100, 50};
  Interval = intervals[id - IDM_SLOW];
  CheckMenuRadioItem(GetMenu(window), IDM_SLOW, IDM_FAST, id, MF_BYCOMMAND);
  if (!Paused && !Over) SetTimer(window, 1, Interval, NULL);
  Trace("speed %d ms\n", (int)Interval, 0, 0, 0);
}

static void TogglePause(HWND window) {
  if (Over) return;
  Paused = !Paused;
  CheckMenuItem(GetMenu(window), IDM_PAUSE, MF_BYCOMMAND | (Paused ? MF_CHECKED : MF_UNCHECKED));
  if (Paused)
    KillTimer(window, 1);
  else
    SetTimer(window, 1, Interval, NULL);
  Trace("%s at %d,%d after %d ticks\n", (int)(Paused ? "paused" : "resumed"), Body[0].x, Body[0].y, Ticks);
  InvalidateRect(window, NULL, FALSE);
}

static void Paint(HWND window) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(window, &ps);
  RECT client;
  GetClientRect(window, &client);
  RECT status = {0, 0, client.right, FIELD_TOP};
  FillRect(dc, &status, (HBRUSH)GetStockObject(WHITE_BRUSH));
  HDC images = CreateCompatibleDC(dc);
  HBITMAP old = SelectObject(images, FoodBitmap);
  BITMAP info;
  GetObjectA(FoodBitmap, sizeof info, &info);
  /* The food, twice its size, beside the score. */
  StretchBlt(dc, client.right - 2 * info.bmWidth, 0, 2 * info.bmWidth, 2 * info.bmHeight, images, 0, 0, info.bmWidth,
             info.bmHeight, SRCCOPY);
  char text[48];
  int length = wsprintfA(text, "Score %d%s", Score, Over ? " - game over" : Paused ? " - paused" : "");
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(0, 0, 0));
  TextOutA(dc, 4, 3, text, length);
  HBRUSH grass = CreateSolidBrush(RGB(0, 96, 0));
  RECT field = {0, FIELD_TOP, COLS * CELL, FIELD_TOP + ROWS * CELL};
  FillRect(dc, &field, grass);
  DeleteObject(grass);
  BitBlt(dc, Food.x * CELL, FIELD_TOP + Food.y * CELL, CELL, CELL, images, 0, 0, SRCCOPY);
  SelectObject(images, old);
  DeleteDC(images);
  HBRUSH body = CreateSolidBrush(RGB(0, 0, 255));
  HBRUSH head = CreateSolidBrush(RGB(255, 255, 0));
  for (int i = Length - 1; i >= 0; --i) {
    RECT r = {Body[i].x * CELL + 1, FIELD_TOP + Body[i].y * CELL + 1, Body[i].x * CELL + CELL - 1,
              FIELD_TOP + Body[i].y * CELL + CELL - 1};
    FillRect(dc, &r, i == 0 ? head : body);
  }
  DeleteObject(body);
  DeleteObject(head);
  EndPaint(window, &ps);
}

static LRESULT CALLBACK SnakeProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      FoodBitmap = LoadBitmapA(Instance, MAKEINTRESOURCEA(IDB_FOOD));
      CheckMenuRadioItem(GetMenu(window), IDM_SLOW, IDM_FAST, IDM_NORMAL, MF_BYCOMMAND);
      NewGame(window);
      return 0;
    case WM_TIMER:
      if (wParam == 1 && !Paused && !Over) Step(window);
      return 0;
    case WM_KEYDOWN:
      switch (wParam) {
        case VK_LEFT: Steer(-1, 0); break;
        case VK_RIGHT: Steer(1, 0); break;
        case VK_UP: Steer(0, -1); break;
        case VK_DOWN: Steer(0, 1); break;
      }
      return 0;
    case WM_COMMAND:
      Trace("command %d%s\n", LOWORD(wParam), (int)(HIWORD(wParam) == 1 ? " (accelerator)" : ""), 0, 0);
      switch (LOWORD(wParam)) {
        case IDM_NEW: NewGame(window); break;
        case IDM_PAUSE: TogglePause(window); break;
        case IDM_SLOW:
        case IDM_NORMAL:
        case IDM_FAST: SetSpeed(window, LOWORD(wParam)); break;
        case IDM_ABOUT:
          MessageBoxA(window, "Snake 1.0\nArrows steer, P pauses.", "About Snake", MB_OK | MB_ICONINFORMATION);
          break;
        case IDM_EXIT: DestroyWindow(window); break;
      }
      return 0;
    case WM_PAINT: Paint(window); return 0;
    case WM_DESTROY:
      Trace("snake done: score %d, head %d,%d, length %d\n", Score, Body[0].x, Body[0].y, Length);
      DeleteObject(FoodBitmap);
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show) {
  (void)previous, (void)commandLine;
  Instance = instance;
  WNDCLASSEXA wc;
  ZeroMemory(&wc, sizeof wc);
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = SnakeProc;
  wc.hInstance = instance;
  wc.hIcon = LoadIconA(NULL, IDI_APPLICATION);
  wc.hIconSm = LoadIconA(NULL, IDI_APPLICATION);
  wc.hCursor = LoadCursorA(NULL, IDC_ARROW);
  wc.hbrBackground = (HBRUSH)(COLOR_BTNFACE + 1);
  wc.lpszMenuName = MAKEINTRESOURCEA(IDM_SNAKE);
  wc.lpszClassName = "SnakeGame";
  if (!RegisterClassExA(&wc)) return 1;
  RECT frame = {0, 0, COLS * CELL, FIELD_TOP + ROWS * CELL};
  AdjustWindowRect(&frame, WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, TRUE);
  HWND window =
      CreateWindowExA(0, "SnakeGame", "Snake", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, CW_USEDEFAULT,
                      CW_USEDEFAULT, frame.right - frame.left, frame.bottom - frame.top, NULL, NULL, instance, NULL);
  if (window == NULL) return 2;
  ShowWindow(window, show);
  UpdateWindow(window);
  POINT origin = {0, 0};
  ClientToScreen(window, &origin);
  RECT client;
  GetClientRect(window, &client);
  Trace("client %dx%d at %d,%d\n", client.right, client.bottom, origin.x, origin.y);
  HACCEL accelerators = LoadAcceleratorsA(instance, MAKEINTRESOURCEA(IDA_SNAKE));
  MSG msg;
  while (GetMessageA(&msg, NULL, 0, 0) > 0) {
    if (TranslateAcceleratorA(window, accelerators, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  return (int)msg.wParam;
}
