// The screen written out as a PNG file.
#pragma once

#include "platform/device/display.h"

// Writes the screen (or the given frame) as an 8-bit RGB PNG; false when the
// file cannot be written.
bool WriteScreenshot(const char* path);
bool WriteFrame(const char* path, const Framebuffer& frame);

// At the end of the guest: when TARN_SCREENSHOT names a file, writes the
// program's last frame there and says so on standard error ("tarn: screenshot written to
// PATH"), or says that it could not. Does its work once per process.
void WriteScreenshotAtExit();
