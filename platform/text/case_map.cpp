// The simple one-to-one case map of the scripts Western programs show:
// Latin-1, Latin Extended-A, Greek and Cyrillic. Characters without a
// partner in the other case map to themselves.
#include "platform/winapi.h"

namespace {

// A block whose letters alternate upper, lower (or lower, upper).
struct AlternatingBlock {
  WCHAR first;
  WCHAR last;
  bool upperFirst;  // the even offsets from `first` are the capitals
};

// clang-format off
constexpr AlternatingBlock Alternating[] = {
    /* U+0100 A macron .. U+012F i ogonek  */ {0x0100, 0x012F, true},
    /* U+0132 IJ       .. U+0137 k cedilla */ {0x0132, 0x0137, true},
    /* U+0139 L acute  .. U+0148 n caron   */ {0x0139, 0x0148, true},
    /* U+014A ENG      .. U+0177 y circ.   */ {0x014A, 0x0177, true},
    /* U+0179 Z acute  .. U+017E z caron   */ {0x0179, 0x017E, true},
};
// clang-format on

const AlternatingBlock* FindAlternating(WCHAR c) {
  for (const AlternatingBlock& block : Alternating) {
    if (c >= block.first && c <= block.last) return &block;
  }
  return nullptr;
}

}  // namespace

WCHAR UpperCaseWide(WCHAR c) {
  if (c >= u'a' && c <= u'z') return static_cast<WCHAR>(c - 0x20);
  if (c < 0x80) return c;
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<WCHAR>(c - 0x20);
  if (c == 0xFF) return 0x0178;
  if (const AlternatingBlock* block = FindAlternating(c)) {
    return ((c - block->first) % 2 == 1) == block->upperFirst ? static_cast<WCHAR>(c - 1) : c;
  }
  if (c == 0x0131) return u'I';    // dotless i
  if (c == 0x03C2) return 0x03A3;  // final sigma
  if (c >= 0x03B1 && c <= 0x03C9) return static_cast<WCHAR>(c - 0x20);
  if (c >= 0x0430 && c <= 0x044F) return static_cast<WCHAR>(c - 0x20);
  if (c >= 0x0450 && c <= 0x045F) return static_cast<WCHAR>(c - 0x50);
  return c;
}

WCHAR LowerCaseWide(WCHAR c) {
  if (c >= u'A' && c <= u'Z') return static_cast<WCHAR>(c + 0x20);
  if (c < 0x80) return c;
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<WCHAR>(c + 0x20);
  if (c == 0x0178) return 0xFF;
  if (const AlternatingBlock* block = FindAlternating(c)) {
    return ((c - block->first) % 2 == 0) == block->upperFirst ? static_cast<WCHAR>(c + 1) : c;
  }
  if (c == 0x0130) return u'i';  // capital I with dot
  if (c >= 0x0391 && c <= 0x03A9 && c != 0x03A2) return static_cast<WCHAR>(c + 0x20);
  if (c >= 0x0410 && c <= 0x042F) return static_cast<WCHAR>(c + 0x20);
  if (c >= 0x0400 && c <= 0x040F) return static_cast<WCHAR>(c + 0x50);
  return c;
}
