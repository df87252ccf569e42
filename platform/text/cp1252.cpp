// Windows-1252 differs from Latin-1 only in 0x80-0x9F.
#include "platform/text/cp1252.h"

namespace {

// clang-format off
constexpr char16_t HighControls[32] = {
    /* 80 */ 0x20AC, /* 81 */ 0x0081, /* 82 */ 0x201A, /* 83 */ 0x0192,
    /* 84 */ 0x201E, /* 85 */ 0x2026, /* 86 */ 0x2020, /* 87 */ 0x2021,
    /* 88 */ 0x02C6, /* 89 */ 0x2030, /* 8A */ 0x0160, /* 8B */ 0x2039,
    /* 8C */ 0x0152, /* 8D */ 0x008D, /* 8E */ 0x017D, /* 8F */ 0x008F,
    /* 90 */ 0x0090, /* 91 */ 0x2018, /* 92 */ 0x2019, /* 93 */ 0x201C,
    /* 94 */ 0x201D, /* 95 */ 0x2022, /* 96 */ 0x2013, /* 97 */ 0x2014,
    /* 98 */ 0x02DC, /* 99 */ 0x2122, /* 9A */ 0x0161, /* 9B */ 0x203A,
    /* 9C */ 0x0153, /* 9D */ 0x009D, /* 9E */ 0x017E, /* 9F */ 0x0178,
};
// clang-format on

}  // namespace

char16_t Cp1252ToUnicode(uint8_t byte) {
  if (byte >= 0x80 && byte <= 0x9F) return HighControls[byte - 0x80];
  return byte;
}

bool UnicodeToCp1252(char16_t c, uint8_t& byte) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
    byte = static_cast<uint8_t>(c);
    return true;
  }
  for (int i = 0; i < 32; ++i) {
    if (HighControls[i] == c) {
      byte = static_cast<uint8_t>(0x80 + i);
      return true;
    }
  }
  return false;
}
