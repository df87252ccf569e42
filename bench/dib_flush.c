/* The DIB section benchmark: a program holding a screen-sized 8-bit DIB
   section in a memory DC while it makes SERVICE_COUNT calls that do not
   draw (GetTickCount), with a SetPixel into the section every 1000th. Every
   service ends with GdiFlush, which keeps the section's bits current; its
   cost in the calls that do not draw is what this times. Timed under two
   builds of tarn, one after the other (a paired run), the difference is
   the flush's cost alone.

   Each SetPixel's colour must be in the bits when the call returns, and
   the program ends through ExitProcess with FLUSH_DONE when it was. */
#include <windows.h>

#define SERVICE_COUNT 200000
#define WIDTH 240
#define HEIGHT 320

#define FLUSH_DONE 100
#define FLUSH_NO_SECTION 101
#define FLUSH_STALE_BITS 102

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show) {
  (void)instance, (void)previous, (void)commandLine, (void)show;
  struct {
    BITMAPINFOHEADER header;
    RGBQUAD colours[2];
  } info = {{sizeof(BITMAPINFOHEADER), WIDTH, -HEIGHT, 1, 8, BI_RGB, 0, 0, 0, 2, 0},
            {{0, 0, 0, 0}, {255, 255, 255, 0}}};
  BYTE *bits = NULL;
  HDC memory = CreateCompatibleDC(NULL);
  HBITMAP section = CreateDIBSection(memory, (BITMAPINFO *)&info, DIB_RGB_COLORS, (void **)&bits, NULL, 0);
  if (section == NULL || bits == NULL) ExitProcess(FLUSH_NO_SECTION);
  SelectObject(memory, section);

  DWORD sum = 0;
  int stale = 0;
  for (unsigned i = 0; i < SERVICE_COUNT; i++) {
    sum += GetTickCount();
    if (i % 1000 == 0) {
      const int x = (int)(i / 1000) % WIDTH, y = (int)(i / 1000) % HEIGHT;
      const int white = (i / 1000) % 2;
      SetPixel(memory, x, y, white ? RGB(250, 250, 250) : RGB(5, 5, 5));
      stale |= bits[y * WIDTH + x] != white;
    }
  }
  (void)sum;
  DeleteDC(memory);
  DeleteObject(section);
  ExitProcess(stale ? FLUSH_STALE_BITS : FLUSH_DONE);
}
