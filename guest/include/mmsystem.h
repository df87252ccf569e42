/* winmm.dll: the multimedia clock, timer events and sounds. */
#ifndef TARN_GUEST_MMSYSTEM_H
#define TARN_GUEST_MMSYSTEM_H

#include <windows.h>

/* winmm.dll's own C defines this empty. */
#ifndef WINMMAPI
#define WINMMAPI __declspec(dllimport)
#endif

typedef UINT MMRESULT;
typedef ULONG_PTR DWORD_PTR;

#define TIMERR_NOERROR 0
#define TIMERR_NOCANDO 97
#define TIMERR_STRUCT 129

#define TIME_ONESHOT 0x0000
#define TIME_PERIODIC 0x0001
#define TIME_CALLBACK_FUNCTION 0x0000
#define TIME_CALLBACK_EVENT_SET 0x0010
#define TIME_CALLBACK_EVENT_PULSE 0x0020
#define TIME_KILL_SYNCHRONOUS 0x0100

#define TIME_MS 0x0001

typedef struct timecaps_tag {
  UINT wPeriodMin;
  UINT wPeriodMax;
} TIMECAPS, *LPTIMECAPS;

typedef struct mmtime_tag {
  UINT wType;
  union {
    DWORD ms;
    DWORD sample;
    DWORD cb;
    DWORD ticks;
    struct {
      BYTE hour, min, sec, frame, fps, dummy, pad[2];
    } smpte;
    struct {
      DWORD songptrpos;
    } midi;
  } u;
} MMTIME, *LPMMTIME;

typedef void(WINAPI *LPTIMECALLBACK)(UINT timerId, UINT message, DWORD_PTR user, DWORD_PTR reserved1,
                                     DWORD_PTR reserved2);

WINMMAPI DWORD WINAPI timeGetTime(void);
WINMMAPI MMRESULT WINAPI timeGetSystemTime(LPMMTIME time, UINT size);
WINMMAPI MMRESULT WINAPI timeGetDevCaps(LPTIMECAPS caps, UINT size);
WINMMAPI MMRESULT WINAPI timeBeginPeriod(UINT period);
WINMMAPI MMRESULT WINAPI timeEndPeriod(UINT period);
WINMMAPI MMRESULT WINAPI timeSetEvent(UINT delay, UINT resolution, LPTIMECALLBACK callback, DWORD_PTR user, UINT flags);
WINMMAPI MMRESULT WINAPI timeKillEvent(UINT timerId);

WINMMAPI BOOL WINAPI PlaySoundA(LPCSTR sound, HMODULE module, DWORD flags);
WINMMAPI BOOL WINAPI PlaySoundW(LPCWSTR sound, HMODULE module, DWORD flags);
WINMMAPI BOOL WINAPI sndPlaySoundA(LPCSTR sound, UINT flags);
WINMMAPI BOOL WINAPI sndPlaySoundW(LPCWSTR sound, UINT flags);
WINMMAPI UINT WINAPI waveOutGetNumDevs(void);
WINMMAPI UINT WINAPI waveInGetNumDevs(void);
WINMMAPI UINT WINAPI midiOutGetNumDevs(void);

#endif
