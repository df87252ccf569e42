/* The message benchmark: a guest that registers a window class, creates one
   window of it and sends that window MESSAGE_COUNT messages with SendMessageW
   in a loop. Each message crosses the whole window bridge: the stub's trap,
   the host's SendMessageW, the native window procedure and a nested run of
   the guest's procedure on a fresh CPU, and back.

   The procedure counts the messages and sums their wParam; WinMain checks
   both and ends through ExitProcess with MESSAGES_DONE when every message
   arrived, so the runner knows the work was done. messages_none.c builds the
   same program with no messages: the difference of the two run times is the
   time of the messages alone, without start-up and exit. */
#include <windows.h>

#ifndef MESSAGE_COUNT
#define MESSAGE_COUNT 200000
#endif

/* The exit statuses; anything else is a fault of the run itself. */
#define MESSAGES_DONE 100
#define MESSAGES_LOST 101
#define MESSAGES_GARBLED 102
#define MESSAGES_NO_WINDOW 103
#define MESSAGES_WRONG_RESULT 104

#define BENCH_MESSAGE (WM_USER + 7)

static unsigned Received;
static unsigned ParameterSum;

static LRESULT CALLBACK CountingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == BENCH_MESSAGE) {
    Received++;
    ParameterSum += wParam;
    /* A result the sender checks, so a lost return value shows too. */
    return (LRESULT)(wParam ^ (WPARAM)lParam);
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show) {
  (void)previous, (void)commandLine, (void)show;
  WNDCLASSW wc = {0};
  wc.lpfnWndProc = CountingProc;
  wc.hInstance = instance;
  wc.lpszClassName = L"BenchMessages";
  RegisterClassW(&wc);
  HWND window = CreateWindowExW(0, L"BenchMessages", L"messages", WS_POPUP, 0, 0, 40, 40, NULL, NULL, instance, NULL);
  if (window == NULL) ExitProcess(MESSAGES_NO_WINDOW);

  unsigned expectedSum = 0;
  int wrongResults = 0;
  for (unsigned i = 0; i < MESSAGE_COUNT; i++) {
    LRESULT result = SendMessageW(window, BENCH_MESSAGE, i, 0x5A5A);
    wrongResults |= result != (LRESULT)(i ^ 0x5A5A);
    expectedSum += i;
  }

  if (Received != MESSAGE_COUNT) ExitProcess(MESSAGES_LOST);
  if (ParameterSum != expectedSum) ExitProcess(MESSAGES_GARBLED);
  if (wrongResults) ExitProcess(MESSAGES_WRONG_RESULT);
  ExitProcess(MESSAGES_DONE);
  return 0;
}
