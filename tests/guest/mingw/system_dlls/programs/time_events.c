/* timeSetEvent callbacks on the one thread: during Sleep, each at its due
   time and in order; during an idle GetMessage, which wakes for the event;
   and the calls' refusals. */
#include <stdio.h>
#include <windows.h>

static DWORD Start;
static char Log[512];
static int Length;
static UINT Fired[8];

static void CALLBACK Note(UINT id, UINT message, DWORD_PTR user, DWORD_PTR reserved1, DWORD_PTR reserved2) {
  Length += sprintf(Log + Length, " %c@%lu", (char)user, timeGetTime() - Start);
  if (message != 0 || reserved1 != 0 || reserved2 != 0) Length += sprintf(Log + Length, "(bad arguments)");
  Fired[user & 7] = id;
}

static HWND Window;

static void CALLBACK Wake(UINT id, UINT message, DWORD_PTR user, DWORD_PTR reserved1, DWORD_PTR reserved2) {
  PostMessageA(Window, WM_APP, 0, (LPARAM)(timeGetTime() - Start));
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR command, int show) {
  Start = timeGetTime();
  UINT a = timeSetEvent(30, 1, Note, 'A', TIME_ONESHOT);
  UINT b = timeSetEvent(10, 1, Note, 'B', TIME_PERIODIC | TIME_CALLBACK_FUNCTION);
  UINT c = timeSetEvent(25, 0, Note, 'C', TIME_ONESHOT);
  Sleep(45);
  printf("during Sleep(45):%s\n", Log);
  printf("ids: %s\n", a && b && c && a != b && b != c && Fired['A' & 7] == a && Fired['B' & 7] == b ? "distinct, given to their callbacks" : "wrong");
  MMRESULT killed = timeKillEvent(b), again = timeKillEvent(b), oneShot = timeKillEvent(a);
  printf("kill the periodic one: %u, again: %u, the fired one-shot: %u\n", killed, again, oneShot);
  Length = 0;
  Log[0] = 0;
  Sleep(100);
  printf("after the kills:%s\n", Log[0] ? Log : " nothing");

  HANDLE event = (HANDLE)0x1234;
  printf("refused: delay 0 %u, event to set %u, event to pulse %u, no callback %u\n",
         timeSetEvent(0, 1, Note, 'D', TIME_ONESHOT),
         timeSetEvent(10, 1, (LPTIMECALLBACK)event, 0, TIME_CALLBACK_EVENT_SET),
         timeSetEvent(10, 1, (LPTIMECALLBACK)event, 0, TIME_CALLBACK_EVENT_PULSE),
         timeSetEvent(10, 1, NULL, 'E', TIME_ONESHOT));
  TIMECAPS caps;
  MMTIME time;
  MMRESULT capsResult = timeGetDevCaps(&caps, sizeof caps), timeResult = timeGetSystemTime(&time, sizeof time);
  MMRESULT begin = timeBeginPeriod(1), beginZero = timeBeginPeriod(0), endZero = timeEndPeriod(0);
  printf("caps %u: %u to %u; periods: 1 %u, 0 %u, end 0 %u; system time %u type %u, short record %u\n", capsResult,
         caps.wPeriodMin, caps.wPeriodMax, begin, beginZero, endZero, timeResult, time.wType,
         timeGetSystemTime(&time, sizeof time - 1));
  printf("sounds: %d %d %d %d, %u output devices\n", PlaySoundA("SystemStart", NULL, SND_ALIAS | SND_ASYNC),
         PlaySoundW(L"ding.wav", NULL, SND_FILENAME), sndPlaySoundA("ding.wav", SND_ASYNC),
         sndPlaySoundW(L"ding.wav", SND_SYNC), waveOutGetNumDevs());

  WNDCLASSA type = {0, DefWindowProcA, 0, 0, instance, NULL, NULL, NULL, NULL, "Events"};
  RegisterClassA(&type);
  Window = CreateWindowA("Events", "Events", WS_OVERLAPPED, 0, 0, 100, 100, NULL, NULL, instance, NULL);
  Start = timeGetTime();
  timeSetEvent(700, 10, Wake, 0, TIME_ONESHOT);
  MSG message;
  while (GetMessageA(&message, NULL, 0, 0) > 0) {
    if (message.message == WM_APP) {
      printf("an idle GetMessage woke for the event at %ld, the message came at %lu\n", (long)message.lParam,
             timeGetTime() - Start);
      break;
    }
    DispatchMessageA(&message);
  }
  /* A frame loop's wait: the event's callback runs inside it, and posts the
     message that ends it. */
  Start = timeGetTime();
  timeSetEvent(120, 10, Wake, 0, TIME_ONESHOT);
  DWORD woke = MsgWaitForMultipleObjects(0, NULL, FALSE, 1000, QS_POSTMESSAGE);
  printf("MsgWaitForMultipleObjects: %lu at %lu\n", woke, timeGetTime() - Start);
  DestroyWindow(Window);
  return 0;
}
