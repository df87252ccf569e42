// The handheld's screen: one framebuffer, shown nowhere on a headless run
// and written out by the screenshot.
#pragma once

#include <cstdint>

// 0x00RRGGBB per pixel (the byte order of a 32-bit DIB), rows top to bottom,
// `width` pixels apart.
struct Framebuffer {
  uint32_t* pixels;
  int width;
  int height;
};

constexpr int DefaultScreenWidth = 240;
constexpr int DefaultScreenHeight = 320;
constexpr int MaxScreenSide = 8192;

// The screen, made white on first use at the size TARN_SCREEN gives ("WxH").
// A bad value is reported on standard error and the default size is used.
Framebuffer& Display();
int ScreenWidth();  // Display().width
int ScreenHeight();

// Parses "WxH" with both sides from 1 to MaxScreenSide; false otherwise.
bool ParseScreenSize(const char* text, int& width, int& height);

// Makes the screen anew at this size, all white.
void ResetDisplay(int width, int height);

// The program's last frame: the screen as it was just before its last
// top-level window went away, which is what a user last saw of it. The
// window system keeps it then and forgets it when a new top-level window
// comes, so that a program with windows left ends on the screen as it is.
void KeepLastFrame();
void ForgetLastFrame();
// The kept frame, or the screen when none is kept.
const Framebuffer& LastFrame();
