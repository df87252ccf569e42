// The live device: the screen shown in a window on the desktop through SDL2,
// the mouse as the stylus and the keyboard as the handheld's keys. Without
// a display, with TARN_DISPLAY=headless, or in a build without SDL2, the
// device stays headless and none of this shows anything.
#pragma once

#include <cstdint>

// Whether the run is live. Decided once, at the first call: TARN_DISPLAY
// "window" (or unset, when DISPLAY or WAYLAND_DISPLAY is set) opens the
// window, scaled by TARN_SCALE (default 2); "headless", a failed open or a
// build without SDL2 keep the headless device. The clock then follows real
// time, and waits really wait.
bool LiveDisplay();

// What the user did, in the handheld's terms: screen points of the
// framebuffer, and virtual-key codes.
enum class LiveEventKind { StylusDown, StylusMove, StylusUp, KeyDown, KeyUp, Close };
struct LiveEvent {
  LiveEventKind kind;
  int x;
  int y;
  int key;  // VK_ code for KeyDown and KeyUp
};

// Shows the screen in the window if it changed since it was last shown.
void PresentScreen();

// The next event, waiting at most timeoutMs for it (0: only what is there;
// negative: until one comes). Shows the screen before it sleeps, so that the
// window is current whenever the program waits.
bool NextLiveEvent(LiveEvent& event, int timeoutMs);

// TARN_DISPLAY's words: "headless", "window", or empty/unset for the
// default; false for anything else.
enum class DisplayChoice { Default, Headless, Window };
bool ParseDisplayChoice(const char* text, DisplayChoice& choice);
// TARN_SCALE: a whole number from 1 to 8; false otherwise.
bool ParseDisplayScale(const char* text, int& scale);
