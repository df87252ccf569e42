// Windows-1252, the ANSI code page (CP_ACP) of this platform.
#pragma once

#include <cstdint>

// Every byte has a character: 0x00-0x7F and 0xA0-0xFF are Latin-1, and the
// five bytes 1252 leaves unassigned map to the C1 controls of the same value.
char16_t Cp1252ToUnicode(uint8_t byte);

// The byte for `c`, or false when 1252 has none.
bool UnicodeToCp1252(char16_t c, uint8_t& byte);
