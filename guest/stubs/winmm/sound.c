/* Sounds. The handheld has no sound device in Tarn: a sound asked for
   plays silently and its call succeeds, as it would with the volume at
   zero, and the device counts are 0, so programs that look first know. */
#define WINMMAPI
#include <mmsystem.h>

BOOL WINAPI PlaySoundA(LPCSTR sound, HMODULE module, DWORD flags) {
  (void)sound, (void)module, (void)flags;
  return TRUE;
}

BOOL WINAPI PlaySoundW(LPCWSTR sound, HMODULE module, DWORD flags) {
  (void)sound, (void)module, (void)flags;
  return TRUE;
}

BOOL WINAPI sndPlaySoundA(LPCSTR sound, UINT flags) {
  (void)sound, (void)flags;
  return TRUE;
}

BOOL WINAPI sndPlaySoundW(LPCWSTR sound, UINT flags) {
  (void)sound, (void)flags;
  return TRUE;
}

UINT WINAPI waveOutGetNumDevs(void) { return 0; }
UINT WINAPI waveInGetNumDevs(void) { return 0; }
UINT WINAPI midiOutGetNumDevs(void) { return 0; }
