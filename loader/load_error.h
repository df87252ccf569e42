// Why an image file was refused: the reason of its "bad image" line.
#pragma once

struct LoadError {
  char text[128] = {};
};

// Formats the reason (printf style, 8-bit) and returns false, so that a check
// reads `return Refuse(error, "...")`.
bool Refuse(LoadError& error, const char* format, ...) __attribute__((format(printf, 2, 3)));
