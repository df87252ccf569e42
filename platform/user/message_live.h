// A live run's input and waits (platform/device/live_window.h): the
// window's events become the same stylus and key messages as the script's,
// and a wait for messages sleeps until input comes or something falls due.
#pragma once

#include <cstdint>

// Delivers what the user has done since the last look, without waiting.
void PumpLiveInput();
// Sleeps until input comes or the clock reaches `due` (elapsed ms;
// UINT64_MAX: until input), showing the screen first, and delivers it.
void WaitForLiveInput(uint64_t due);
// The answers of MB_CANCELTRYCONTINUE's last two buttons (IDTRYAGAIN and
// IDCONTINUE on Windows), which the headless and the live box both give.
constexpr int IdTryAgain = 10;
constexpr int IdContinue = 11;

// A modal box on the live screen: the buttons of the set, answered by a
// tap on one (Enter takes the first, Escape IDCANCEL when there is one).
int LiveMessageBox(const char16_t* text, const char16_t* caption, const int* buttons, int buttonCount);
