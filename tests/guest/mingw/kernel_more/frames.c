/* A game's frame loop: it empties its queue, draws a frame every 20 ms by
   the performance counter, and sleeps in MsgWaitForMultipleObjects until
   the next frame is due, input arrives or its event is set. It ends when
   its window is closed, and tells how its waits ended. */
#include <stdio.h>
#include <windows.h>

#define FRAME_MS 20

static int Paints;
static int Keys;
static char KeyText[16];
static LONGLONG KeyTimes[4];
static LARGE_INTEGER Start, Frequency;

static LONGLONG NowMs(void) {
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return (now.QuadPart - Start.QuadPart) * 1000 / Frequency.QuadPart;
}

static LRESULT CALLBACK FrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paint;
      BeginPaint(window, &paint);
      ++Paints;
      EndPaint(window, &paint);
      return 0;
    }
    case WM_KEYDOWN:
      if (Keys < 4) KeyTimes[Keys] = NowMs();
      if (Keys < 15) KeyText[Keys++] = (char)wParam;
      return 0;
    case WM_DESTROY: PostQuitMessage(7); return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

int main(void) {
  WNDCLASSA windowClass = {0};
  windowClass.lpfnWndProc = FrameProc;
  windowClass.hInstance = GetModuleHandleA(NULL);
  windowClass.lpszClassName = "Frames";
  RegisterClassA(&windowClass);
  HWND window = CreateWindowA("Frames", "Frames", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 200, NULL, NULL,
                              windowClass.hInstance, NULL);
  HANDLE event = CreateEventA(NULL, FALSE, FALSE, NULL);

  QueryPerformanceFrequency(&Frequency);
  QueryPerformanceCounter(&Start);
  int frames = 0, timeouts = 0, inputs = 0, events = 0, late = 0;
  LONGLONG nextFrame = 0;
  MSG message;
  for (;;) {
    while (PeekMessageA(&message, NULL, 0, 0, PM_REMOVE)) {
      if (message.message == WM_QUIT) goto done;
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
    LONGLONG now = NowMs();
    if (now >= nextFrame) {
      if (now > nextFrame + FRAME_MS) ++late;
      ++frames;
      nextFrame += FRAME_MS;
      InvalidateRect(window, NULL, FALSE);
      if (frames == 5) SetEvent(event);
      continue;
    }
    DWORD result = MsgWaitForMultipleObjects(1, &event, FALSE, (DWORD)(nextFrame - now), QS_ALLINPUT);
    if (result == WAIT_OBJECT_0) ++events;
    else if (result == WAIT_OBJECT_0 + 1) ++inputs;
    else if (result == WAIT_TIMEOUT) ++timeouts;
    else printf("wait failed: %lx, error %lu\n", result, GetLastError());
  }
done:
  printf("exit code %d after %lld ms\n", (int)message.wParam, NowMs());
  printf("frames %d (late %d), paints %d\n", frames, late, Paints);
  printf("waits: %d timed out, %d ended by input, %d by the event\n", timeouts, inputs, events);
  printf("keys %s at %lld and %lld ms\n", KeyText, KeyTimes[0], KeyTimes[1]);
  SetLastError(0);
  DWORD nothing = MsgWaitForMultipleObjects(1, &event, FALSE, 0, QS_ALLINPUT);
  printf("a look with nothing queued: %lx\n", nothing);
  return frames;
}
