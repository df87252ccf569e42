// CompareStringW and LCMapStringW: the English word sort and string sort
// over weights in three levels (letter, accent, case) and the hyphen and
// apostrophe of the word sort, which weigh only when all else is equal.
// Ligatures and sharp s sort as their first letter (no expansions).
#include <algorithm>
#include <string_view>
#include <vector>

#include "platform/winapi.h"

namespace {

// Primary weights, by group: symbols, then digits, then letters, then every
// other character by code point.
constexpr uint32_t SymbolWeights = 0x00100;
constexpr uint32_t DigitWeights = 0x00400;
constexpr uint32_t LetterWeights = 0x00500;
constexpr uint32_t OtherWeights = 0x10000;

// The symbols in the order they sort; the two of the word sort's second
// rank come where the string sort puts them.
constexpr std::u16string_view SymbolOrder =
    u"\t\n\v\f\r \u00A0!\"#$%&'()*,-./:;?@[\\]^_`{|}~\u00A1\u00A6\u00A8\u00AF\u00B4\u00B8\u00BF"
    u"\u2018\u2019\u201A\u201C\u201D\u201E\u2039\u203A\u2013\u2014\u2026\u00A2\u00A3\u00A4\u00A5\u20AC"
    u"+\u00B1\u00AB\u00BB\u00D7\u00F7<=>\u00AC\u00A7\u00A9\u00AE\u00B0\u00B5\u00B6\u00B7\u00AA\u00BA"
    u"\u00BC\u00BD\u00BE\u00AD";

// Latin-1 letters U+00C0..U+00DE (and, 0x20 above, their small forms): the
// letter each sorts as and its accent.
enum Accent : uint8_t { Plain, Acute, Grave, Circumflex, Diaeresis, Tilde, Ring, Cedilla, Stroke, Ligature };
struct LatinLetter {
  char16_t base;  // 0: not a letter
  Accent accent;
};
// clang-format off
constexpr LatinLetter LatinLetters[0x1F] = {
    /* C0 */ {u'a', Grave}, {u'a', Acute}, {u'a', Circumflex}, {u'a', Tilde}, {u'a', Diaeresis}, {u'a', Ring},
    /* C6 */ {u'a', Ligature}, {u'c', Cedilla}, {u'e', Grave}, {u'e', Acute}, {u'e', Circumflex}, {u'e', Diaeresis},
    /* CC */ {u'i', Grave}, {u'i', Acute}, {u'i', Circumflex}, {u'i', Diaeresis}, {u'd', Stroke}, {u'n', Tilde},
    /* D2 */ {u'o', Grave}, {u'o', Acute}, {u'o', Circumflex}, {u'o', Tilde}, {u'o', Diaeresis}, {0, Plain},
    /* D8 */ {u'o', Stroke}, {u'u', Grave}, {u'u', Acute}, {u'u', Circumflex}, {u'u', Diaeresis}, {u'y', Acute},
    /* DE */ {u'z' + 1, Plain},  // thorn sorts after z
};
// clang-format on

enum class Kind : uint8_t { Ignored, Special, Symbol, Weighted };

struct Weight {
  Kind kind;
  uint32_t primary;
  uint8_t accent;
  uint8_t upper;  // 1 for a capital: small letters sort first
};

Weight WeightOf(char16_t c, bool stringSort) {
  const bool upper = LowerCaseWide(c) != c;
  const char16_t lower = LowerCaseWide(c);
  if ((c == u'-' || c == u'\'') && !stringSort) return {Kind::Special, 0, 0, 0};
  if (const size_t at = SymbolOrder.find(c); at != std::u16string_view::npos) {
    return {Kind::Symbol, SymbolWeights + static_cast<uint32_t>(at), 0, 0};
  }
  if (c < 0x20 || c == 0x7F) return {Kind::Ignored, 0, 0, 0};
  if (c >= u'0' && c <= u'9') return {Kind::Weighted, DigitWeights + (c - u'0'), 0, 0};
  if (c == 0xB9) return {Kind::Weighted, DigitWeights + 1, 1, 0};  // superscript digits
  if (c == 0xB2 || c == 0xB3) return {Kind::Weighted, DigitWeights + (c - 0xB0), 1, 0};
  if (lower >= u'a' && lower <= u'z') return {Kind::Weighted, LetterWeights + 2 * (lower - u'a'), 0, upper};
  if (c == 0xDF) return {Kind::Weighted, LetterWeights + 2 * (u's' - u'a'), Ligature, 0};
  if (c == 0xFF) return {Kind::Weighted, LetterWeights + 2 * (u'y' - u'a'), Diaeresis, 0};
  if (lower >= 0xE0 && lower <= 0xFE && LatinLetters[lower - 0xE0].base != 0) {
    const LatinLetter& letter = LatinLetters[lower - 0xE0];
    return {Kind::Weighted, LetterWeights + 2 * static_cast<uint32_t>(letter.base - u'a'), letter.accent, upper};
  }
  if (c < 0x100) return {Kind::Symbol, SymbolWeights + static_cast<uint32_t>(SymbolOrder.size()) + c, 0, 0};
  return {Kind::Weighted, OtherWeights + lower, 0, upper};
}

// One string's weights, level by level.
struct SortLevels {
  std::vector<uint32_t> primary;
  std::vector<uint8_t> accents;
  std::vector<uint8_t> cases;
  std::vector<uint32_t> specials;  // position among the primaries << 16 | character
};

SortLevels Levels(std::u16string_view text, DWORD flags) {
  const bool stringSort = (flags & SORT_STRINGSORT) != 0;
  const bool ignoreCase = (flags & (NORM_IGNORECASE | LINGUISTIC_IGNORECASE)) != 0;
  const bool ignoreAccents = (flags & (NORM_IGNORENONSPACE | LINGUISTIC_IGNOREDIACRITIC)) != 0;
  SortLevels levels;
  for (const char16_t c : text) {
    const Weight w = WeightOf(c, stringSort);
    if (w.kind == Kind::Ignored) continue;
    if ((flags & NORM_IGNORESYMBOLS) != 0 && (w.kind == Kind::Symbol || w.kind == Kind::Special)) continue;
    if (w.kind == Kind::Special) {
      levels.specials.push_back(static_cast<uint32_t>(levels.primary.size()) << 16 | c);
      continue;
    }
    levels.primary.push_back(w.primary);
    levels.accents.push_back(ignoreAccents ? 0 : w.accent);
    levels.cases.push_back(ignoreCase ? 0 : w.upper);
  }
  return levels;
}

template <typename T>
int CompareLevel(const std::vector<T>& a, const std::vector<T>& b) {
  const size_t n = a.size() < b.size() ? a.size() : b.size();
  for (size_t i = 0; i < n; ++i) {
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

constexpr DWORD CompareFlags = NORM_IGNORECASE | NORM_IGNORENONSPACE | NORM_IGNORESYMBOLS | LINGUISTIC_IGNORECASE |
                               LINGUISTIC_IGNOREDIACRITIC | NORM_IGNOREKANATYPE | NORM_IGNOREWIDTH |
                               NORM_LINGUISTIC_CASING | SORT_STRINGSORT;
constexpr DWORD LCMAP_LINGUISTIC_CASING = 0x01000000;

int Fail(DWORD error) {
  SetLastError(error);
  return 0;
}

std::u16string_view TextOf(LPCWSTR text, int count) {
  if (count < 0) return std::u16string_view(text);
  return std::u16string_view(text, static_cast<size_t>(count));
}

// `value` as `digits` digits of base 254, each stored plus 2, so that no
// byte of a key is 0 (its end) or 1 (the end of a level) and the bytes
// order as the values.
void AppendDigits(std::vector<uint8_t>& key, uint64_t value, int digits) {
  uint8_t out[8];
  for (int i = digits - 1; i >= 0; --i) {
    out[i] = static_cast<uint8_t>(value % 254 + 2);
    value /= 254;
  }
  key.insert(key.end(), out, out + digits);
}

// Each level's weights, the levels parted by 1 and the key ended by 0, so
// that a key that is a prefix of another sorts first under memcmp and
// strcmp alike.
std::vector<uint8_t> SortKey(const SortLevels& levels) {
  std::vector<uint8_t> key;
  for (const uint32_t p : levels.primary) AppendDigits(key, p, 3);
  key.push_back(1);
  for (const uint8_t a : levels.accents) key.push_back(static_cast<uint8_t>(a + 2));
  key.push_back(1);
  for (const uint8_t c : levels.cases) key.push_back(static_cast<uint8_t>(c + 2));
  key.push_back(1);
  for (const uint32_t s : levels.specials) AppendDigits(key, s, 5);
  key.push_back(0);
  return key;
}

}  // namespace

int CompareStringW(LCID, DWORD flags, LPCWSTR first, int firstCount, LPCWSTR second, int secondCount) {
  if (first == nullptr || second == nullptr) return Fail(ERROR_INVALID_PARAMETER);
  if ((flags & ~CompareFlags) != 0) return Fail(ERROR_INVALID_FLAGS);
  const SortLevels a = Levels(TextOf(first, firstCount), flags);
  const SortLevels b = Levels(TextOf(second, secondCount), flags);
  int order = CompareLevel(a.primary, b.primary);
  if (order == 0) order = CompareLevel(a.accents, b.accents);
  if (order == 0) order = CompareLevel(a.cases, b.cases);
  if (order == 0) order = CompareLevel(a.specials, b.specials);
  return CSTR_EQUAL + order;
}

int LCMapStringW(LCID, DWORD flags, LPCWSTR source, int sourceCount, LPWSTR destination, int destinationCount) {
  if (source == nullptr || sourceCount == 0 || destinationCount < 0 ||
      (destinationCount > 0 && destination == nullptr)) {
    return Fail(ERROR_INVALID_PARAMETER);
  }
  const DWORD map = flags & (LCMAP_LOWERCASE | LCMAP_UPPERCASE | LCMAP_SORTKEY);
  const DWORD allowed = map == LCMAP_SORTKEY ? (LCMAP_SORTKEY | CompareFlags) : (map | LCMAP_LINGUISTIC_CASING);
  if ((map != LCMAP_LOWERCASE && map != LCMAP_UPPERCASE && map != LCMAP_SORTKEY) || (flags & ~allowed) != 0) {
    return Fail(ERROR_INVALID_FLAGS);
  }
  std::u16string_view text = TextOf(source, sourceCount);
  if (map == LCMAP_SORTKEY) {
    const std::vector<uint8_t> key = SortKey(Levels(text, flags));
    const int size = static_cast<int>(key.size());
    if (destinationCount == 0) return size;
    if (destinationCount < size) return Fail(ERROR_INSUFFICIENT_BUFFER);
    std::copy(key.begin(), key.end(), reinterpret_cast<uint8_t*>(destination));
    return size;
  }
  // A count of -1 maps the terminator too.
  const int size = static_cast<int>(text.size()) + (sourceCount < 0 ? 1 : 0);
  if (destinationCount == 0) return size;
  if (destinationCount < size) return Fail(ERROR_INSUFFICIENT_BUFFER);
  for (int i = 0; i < size; ++i) {
    const WCHAR c = source[i];
    destination[i] = map == LCMAP_UPPERCASE ? UpperCaseWide(c) : LowerCaseWide(c);
  }
  return size;
}
