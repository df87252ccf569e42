// Decimal conversions of doubles the way the Windows C runtime makes them:
// at most 17 significant digits from the binary value, zeros after them,
// and rounding half away from zero on those digits ("%.0f" of 2.5 is "3",
// "%.20f" of 0.1 is "0.10000000000000001000").
#pragma once

#include <string>

// The %e, %E, %f, %F, %g or %G text of a finite, non-negative magnitude,
// with a host-style exponent of at least two digits; precision >= 0.
std::string FormatFloatDigits(double magnitude, char conversion, int precision, bool alternate);
