// GetStringTypeExW over a table of character ranges. U+0000-U+00FF is
// classified character by character from the Unicode general categories and
// bidirectional classes, as the Windows tables are; beyond it the scripts a
// Western handheld meets get their letters, digits, spaces and punctuation,
// and every other character is just defined.
#include <algorithm>
#include <iterator>
#include <string>

#include "platform/winapi.h"

namespace {

// How the case of a range's letters is told: fixed by the row, or by the
// parity of the code point where upper and lower case letters alternate.
enum class Case : uint8_t { Row, EvenUpper, OddUpper };

struct TypeRange {
  char16_t first;
  char16_t last;
  WORD ctype1;  // C1_DEFINED is added for every row whose ctype1 is not 0
  WORD ctype2;
  WORD ctype3;
  Case letterCase;
};

constexpr WORD CNTRL = C1_CNTRL;
constexpr WORD SPACE = C1_SPACE;
constexpr WORD BLANK = C1_BLANK;
constexpr WORD PUNCT = C1_PUNCT;
constexpr WORD DIGIT = C1_DIGIT;
constexpr WORD UPPER = C1_UPPER | C1_ALPHA;
constexpr WORD LOWER = C1_LOWER | C1_ALPHA;
constexpr WORD ALPHA = C1_ALPHA;
constexpr WORD HEX = C1_XDIGIT;
constexpr WORD BN = C2_NOTAPPLICABLE;  // boundary neutrals: controls, format characters
constexpr WORD L = C2_LEFTTORIGHT;
constexpr WORD R = C2_RIGHTTOLEFT;
constexpr WORD EN = C2_EUROPENUMBER;
constexpr WORD ES = C2_EUROPESEPARATOR;
constexpr WORD ET = C2_EUROPETERMINATOR;
constexpr WORD AN = C2_ARABICNUMBER;
constexpr WORD CS = C2_COMMONSEPARATOR;
constexpr WORD B = C2_BLOCKSEPARATOR;
constexpr WORD S = C2_SEGMENTSEPARATOR;
constexpr WORD WS = C2_WHITESPACE;
constexpr WORD ON = C2_OTHERNEUTRAL;
constexpr WORD HW = C3_HALFWIDTH;
constexpr WORD FW = C3_FULLWIDTH;
constexpr WORD SYM = C3_SYMBOL;
constexpr WORD DIA = C3_DIACRITIC;
constexpr WORD A3 = C3_ALPHA;
constexpr Case Row = Case::Row;
constexpr Case Even = Case::EvenUpper;
constexpr Case Odd = Case::OddUpper;

// Sorted and disjoint (checked below). Characters between rows are defined
// and nothing else.
// clang-format off
constexpr TypeRange Ranges[] = {
    // ASCII
    /* 0000-0008 */ {0x0000, 0x0008, CNTRL, BN, 0, Row},
    /* 0009 TAB */ {0x0009, 0x0009, CNTRL | SPACE | BLANK, S, 0, Row},
    /* 000A LF */ {0x000A, 0x000A, CNTRL | SPACE, B, 0, Row},
    /* 000B VT */ {0x000B, 0x000B, CNTRL | SPACE, S, 0, Row},
    /* 000C FF */ {0x000C, 0x000C, CNTRL | SPACE, WS, 0, Row},
    /* 000D CR */ {0x000D, 0x000D, CNTRL | SPACE, B, 0, Row},
    /* 000E-001B */ {0x000E, 0x001B, CNTRL, BN, 0, Row},
    /* 001C-001E */ {0x001C, 0x001E, CNTRL, B, 0, Row},
    /* 001F */ {0x001F, 0x001F, CNTRL, S, 0, Row},
    /* 0020 space */ {0x0020, 0x0020, SPACE | BLANK, WS, HW, Row},
    /* 0021-0022 ! " */ {0x0021, 0x0022, PUNCT, ON, HW, Row},
    /* 0023 # */ {0x0023, 0x0023, PUNCT, ET, HW, Row},
    /* 0024 $ */ {0x0024, 0x0024, PUNCT, ET, HW | SYM, Row},
    /* 0025 % */ {0x0025, 0x0025, PUNCT, ET, HW, Row},
    /* 0026-002A & ' ( ) * */ {0x0026, 0x002A, PUNCT, ON, HW, Row},
    /* 002B + */ {0x002B, 0x002B, PUNCT, ES, HW | SYM, Row},
    /* 002C , */ {0x002C, 0x002C, PUNCT, CS, HW, Row},
    /* 002D - */ {0x002D, 0x002D, PUNCT, ES, HW, Row},
    /* 002E-002F . / */ {0x002E, 0x002F, PUNCT, CS, HW, Row},
    /* 0030-0039 0-9 */ {0x0030, 0x0039, DIGIT | HEX, EN, HW, Row},
    /* 003A : */ {0x003A, 0x003A, PUNCT, CS, HW, Row},
    /* 003B ; */ {0x003B, 0x003B, PUNCT, ON, HW, Row},
    /* 003C-003E < = > */ {0x003C, 0x003E, PUNCT, ON, HW | SYM, Row},
    /* 003F-0040 ? @ */ {0x003F, 0x0040, PUNCT, ON, HW, Row},
    /* 0041-0046 A-F */ {0x0041, 0x0046, UPPER | HEX, L, HW | A3, Row},
    /* 0047-005A G-Z */ {0x0047, 0x005A, UPPER, L, HW | A3, Row},
    /* 005B-005D [ \ ] */ {0x005B, 0x005D, PUNCT, ON, HW, Row},
    /* 005E ^ */ {0x005E, 0x005E, PUNCT, ON, HW | SYM | DIA, Row},
    /* 005F _ */ {0x005F, 0x005F, PUNCT, ON, HW, Row},
    /* 0060 ` */ {0x0060, 0x0060, PUNCT, ON, HW | SYM | DIA, Row},
    /* 0061-0066 a-f */ {0x0061, 0x0066, LOWER | HEX, L, HW | A3, Row},
    /* 0067-007A g-z */ {0x0067, 0x007A, LOWER, L, HW | A3, Row},
    /* 007B { */ {0x007B, 0x007B, PUNCT, ON, HW, Row},
    /* 007C | */ {0x007C, 0x007C, PUNCT, ON, HW | SYM, Row},
    /* 007D } */ {0x007D, 0x007D, PUNCT, ON, HW, Row},
    /* 007E ~ */ {0x007E, 0x007E, PUNCT, ON, HW | SYM, Row},
    // C1 controls and Latin-1
    /* 007F-0084 */ {0x007F, 0x0084, CNTRL, BN, 0, Row},
    /* 0085 NEL */ {0x0085, 0x0085, CNTRL | SPACE, B, 0, Row},
    /* 0086-009F */ {0x0086, 0x009F, CNTRL, BN, 0, Row},
    /* 00A0 NBSP */ {0x00A0, 0x00A0, SPACE | BLANK, CS, 0, Row},
    /* 00A1 inverted ! */ {0x00A1, 0x00A1, PUNCT, ON, 0, Row},
    /* 00A2-00A5 cent to yen */ {0x00A2, 0x00A5, PUNCT, ET, SYM, Row},
    /* 00A6 broken bar */ {0x00A6, 0x00A6, PUNCT, ON, SYM, Row},
    /* 00A7 section */ {0x00A7, 0x00A7, PUNCT, ON, 0, Row},
    /* 00A8 diaeresis */ {0x00A8, 0x00A8, PUNCT, ON, SYM | DIA, Row},
    /* 00A9 copyright */ {0x00A9, 0x00A9, PUNCT, ON, SYM, Row},
    /* 00AA feminine ordinal */ {0x00AA, 0x00AA, LOWER, L, A3, Row},
    /* 00AB << */ {0x00AB, 0x00AB, PUNCT, ON, 0, Row},
    /* 00AC not */ {0x00AC, 0x00AC, PUNCT, ON, SYM, Row},
    /* 00AD soft hyphen */ {0x00AD, 0x00AD, PUNCT, BN, 0, Row},
    /* 00AE registered */ {0x00AE, 0x00AE, PUNCT, ON, SYM, Row},
    /* 00AF macron */ {0x00AF, 0x00AF, PUNCT, ON, SYM | DIA, Row},
    /* 00B0-00B1 degree, +- */ {0x00B0, 0x00B1, PUNCT, ET, SYM, Row},
    /* 00B2-00B3 superscripts */ {0x00B2, 0x00B3, DIGIT | PUNCT, EN, 0, Row},
    /* 00B4 acute */ {0x00B4, 0x00B4, PUNCT, ON, SYM | DIA, Row},
    /* 00B5 micro */ {0x00B5, 0x00B5, LOWER, L, A3, Row},
    /* 00B6 pilcrow */ {0x00B6, 0x00B6, PUNCT, ON, 0, Row},
    /* 00B7 middle dot */ {0x00B7, 0x00B7, PUNCT, ON, DIA, Row},
    /* 00B8 cedilla */ {0x00B8, 0x00B8, PUNCT, ON, SYM | DIA, Row},
    /* 00B9 superscript 1 */ {0x00B9, 0x00B9, DIGIT | PUNCT, EN, 0, Row},
    /* 00BA masculine ordinal */ {0x00BA, 0x00BA, LOWER, L, A3, Row},
    /* 00BB-00BF >> fractions ? */ {0x00BB, 0x00BF, PUNCT, ON, 0, Row},
    /* 00C0-00D6 */ {0x00C0, 0x00D6, UPPER, L, A3, Row},
    /* 00D7 times */ {0x00D7, 0x00D7, PUNCT, ON, SYM, Row},
    /* 00D8-00DE */ {0x00D8, 0x00DE, UPPER, L, A3, Row},
    /* 00DF-00F6 sharp s, small */ {0x00DF, 0x00F6, LOWER, L, A3, Row},
    /* 00F7 divide */ {0x00F7, 0x00F7, PUNCT, ON, SYM, Row},
    /* 00F8-00FF */ {0x00F8, 0x00FF, LOWER, L, A3, Row},
    // Latin Extended-A, where capitals and small letters alternate
    /* 0100-0137 */ {0x0100, 0x0137, ALPHA, L, A3, Even},
    /* 0138 kra */ {0x0138, 0x0138, LOWER, L, A3, Row},
    /* 0139-0148 */ {0x0139, 0x0148, ALPHA, L, A3, Odd},
    /* 0149 n apostrophe */ {0x0149, 0x0149, LOWER, L, A3, Row},
    /* 014A-0177 */ {0x014A, 0x0177, ALPHA, L, A3, Even},
    /* 0178 Y diaeresis */ {0x0178, 0x0178, UPPER, L, A3, Row},
    /* 0179-017E */ {0x0179, 0x017E, ALPHA, L, A3, Odd},
    /* 017F long s */ {0x017F, 0x017F, LOWER, L, A3, Row},
    // Latin Extended-B and IPA
    /* 0180-0191 */ {0x0180, 0x0191, ALPHA, L, A3, Row},
    /* 0192 f hook */ {0x0192, 0x0192, LOWER, L, A3, Row},
    /* 0193-024F */ {0x0193, 0x024F, ALPHA, L, A3, Row},
    /* 0250-02AF IPA */ {0x0250, 0x02AF, LOWER, L, A3, Row},
    /* 02C6 circumflex */ {0x02C6, 0x02C6, PUNCT, ON, DIA, Row},
    /* 02DC small tilde */ {0x02DC, 0x02DC, PUNCT, ON, SYM | DIA, Row},
    /* 0300-036F combining */ {0x0300, 0x036F, C1_DEFINED, BN, C3_NONSPACING | DIA, Row},
    // Greek and Coptic
    /* 0386 */ {0x0386, 0x0386, UPPER, L, A3, Row},
    /* 0388-038A */ {0x0388, 0x038A, UPPER, L, A3, Row},
    /* 038C */ {0x038C, 0x038C, UPPER, L, A3, Row},
    /* 038E-038F */ {0x038E, 0x038F, UPPER, L, A3, Row},
    /* 0390 */ {0x0390, 0x0390, LOWER, L, A3, Row},
    /* 0391-03A1 */ {0x0391, 0x03A1, UPPER, L, A3, Row},
    /* 03A3-03AB */ {0x03A3, 0x03AB, UPPER, L, A3, Row},
    /* 03AC-03CE */ {0x03AC, 0x03CE, LOWER, L, A3, Row},
    // Cyrillic
    /* 0400-042F */ {0x0400, 0x042F, UPPER, L, A3, Row},
    /* 0430-045F */ {0x0430, 0x045F, LOWER, L, A3, Row},
    /* 0460-0481 */ {0x0460, 0x0481, ALPHA, L, A3, Even},
    /* 048A-04BF */ {0x048A, 0x04BF, ALPHA, L, A3, Even},
    /* 04C0 */ {0x04C0, 0x04C0, UPPER, L, A3, Row},
    /* 04C1-04CE */ {0x04C1, 0x04CE, ALPHA, L, A3, Odd},
    /* 04CF */ {0x04CF, 0x04CF, LOWER, L, A3, Row},
    /* 04D0-04FF */ {0x04D0, 0x04FF, ALPHA, L, A3, Even},
    // Armenian, Hebrew, Arabic, Thai
    /* 0531-0556 */ {0x0531, 0x0556, UPPER, L, A3, Row},
    /* 0561-0587 */ {0x0561, 0x0587, LOWER, L, A3, Row},
    /* 05D0-05EA */ {0x05D0, 0x05EA, ALPHA, R, A3, Row},
    /* 0620-064A */ {0x0620, 0x064A, ALPHA, R, A3, Row},
    /* 0660-0669 */ {0x0660, 0x0669, DIGIT, AN, 0, Row},
    /* 06F0-06F9 */ {0x06F0, 0x06F9, DIGIT, EN, 0, Row},
    /* 0E01-0E30 */ {0x0E01, 0x0E30, ALPHA, L, A3, Row},
    // Latin Extended Additional, Greek Extended
    /* 1E00-1E95 */ {0x1E00, 0x1E95, ALPHA, L, A3, Even},
    /* 1E96-1E9D */ {0x1E96, 0x1E9D, LOWER, L, A3, Row},
    /* 1E9E capital sharp s */ {0x1E9E, 0x1E9E, UPPER, L, A3, Row},
    /* 1E9F */ {0x1E9F, 0x1E9F, LOWER, L, A3, Row},
    /* 1EA0-1EFF */ {0x1EA0, 0x1EFF, ALPHA, L, A3, Even},
    /* 1F00-1FFF */ {0x1F00, 0x1FFF, ALPHA, L, A3, Row},
    // General punctuation, currency and symbols
    /* 2000-200A spaces */ {0x2000, 0x200A, SPACE | BLANK, WS, 0, Row},
    /* 2010-2027 dashes, quotes, bullet, ellipsis */ {0x2010, 0x2027, PUNCT, ON, 0, Row},
    /* 2028 line separator */ {0x2028, 0x2028, SPACE, WS, 0, Row},
    /* 2029 paragraph separator */ {0x2029, 0x2029, SPACE, B, 0, Row},
    /* 202F narrow NBSP */ {0x202F, 0x202F, SPACE | BLANK, CS, 0, Row},
    /* 2030-2034 per mille, primes */ {0x2030, 0x2034, PUNCT, ET, 0, Row},
    /* 2035-205E */ {0x2035, 0x205E, PUNCT, ON, 0, Row},
    /* 205F math space */ {0x205F, 0x205F, SPACE | BLANK, WS, 0, Row},
    /* 20A0-20CF currency */ {0x20A0, 0x20CF, PUNCT, ET, SYM, Row},
    /* 2100-214F letterlike */ {0x2100, 0x214F, PUNCT, ON, SYM, Row},
    /* 2150-218F number forms */ {0x2150, 0x218F, PUNCT, ON, 0, Row},
    /* 2190-23FF arrows, maths, technical */ {0x2190, 0x23FF, PUNCT, ON, SYM, Row},
    /* 2460-24FF enclosed */ {0x2460, 0x24FF, PUNCT, ON, SYM, Row},
    /* 2500-27BF boxes, shapes, dingbats */ {0x2500, 0x27BF, PUNCT, ON, SYM, Row},
    // East Asian
    /* 3000 ideographic space */ {0x3000, 0x3000, SPACE | BLANK, WS, FW, Row},
    /* 3001-3003 */ {0x3001, 0x3003, PUNCT, ON, FW, Row},
    /* 3041-3096 hiragana */ {0x3041, 0x3096, ALPHA, L, C3_HIRAGANA | FW | A3, Row},
    /* 30A1-30FA katakana */ {0x30A1, 0x30FA, ALPHA, L, C3_KATAKANA | FW | A3, Row},
    /* 3400-4DBF CJK ext A */ {0x3400, 0x4DBF, ALPHA, L, C3_IDEOGRAPH | A3, Row},
    /* 4E00-9FFF CJK */ {0x4E00, 0x9FFF, ALPHA, L, C3_IDEOGRAPH | A3, Row},
    /* AC00-D7A3 Hangul */ {0xAC00, 0xD7A3, ALPHA, L, A3, Row},
    // Surrogate halves are no characters on their own.
    /* D800-DBFF */ {0xD800, 0xDBFF, 0, BN, C3_HIGHSURROGATE, Row},
    /* DC00-DFFF */ {0xDC00, 0xDFFF, 0, BN, C3_LOWSURROGATE, Row},
    /* F900-FAFF CJK compatibility */ {0xF900, 0xFAFF, ALPHA, L, C3_IDEOGRAPH | A3, Row},
    // Full-width and half-width forms
    /* FF01-FF0F */ {0xFF01, 0xFF0F, PUNCT, ON, FW, Row},
    /* FF10-FF19 */ {0xFF10, 0xFF19, DIGIT, EN, FW, Row},
    /* FF1A-FF20 */ {0xFF1A, 0xFF20, PUNCT, ON, FW, Row},
    /* FF21-FF3A */ {0xFF21, 0xFF3A, UPPER, L, FW | A3, Row},
    /* FF3B-FF40 */ {0xFF3B, 0xFF40, PUNCT, ON, FW, Row},
    /* FF41-FF5A */ {0xFF41, 0xFF5A, LOWER, L, FW | A3, Row},
    /* FF5B-FF60 */ {0xFF5B, 0xFF60, PUNCT, ON, FW, Row},
    /* FF61-FF65 */ {0xFF61, 0xFF65, PUNCT, ON, HW, Row},
    /* FF66-FF9F */ {0xFF66, 0xFF9F, ALPHA, L, C3_KATAKANA | HW | A3, Row},
    /* FFFD replacement */ {0xFFFD, 0xFFFD, PUNCT, ON, SYM, Row},
    /* FFFE-FFFF non-characters */ {0xFFFE, 0xFFFF, 0, BN, 0, Row},
};
// clang-format on

constexpr bool SortedAndDisjoint() {
  for (size_t i = 0; i < std::size(Ranges); ++i) {
    if (Ranges[i].first > Ranges[i].last) return false;
    if (i > 0 && Ranges[i - 1].last >= Ranges[i].first) return false;
  }
  return true;
}
static_assert(SortedAndDisjoint());

const TypeRange* FindRange(char16_t c) {
  const TypeRange* end = std::end(Ranges);
  const TypeRange* it =
      std::lower_bound(std::begin(Ranges), end, c, [](const TypeRange& r, char16_t v) { return r.last < v; });
  return it != end && it->first <= c ? it : nullptr;
}

WORD CharacterType(DWORD infoType, char16_t c) {
  const TypeRange* range = FindRange(c);
  if (range == nullptr) return infoType == CT_CTYPE1 ? C1_DEFINED : 0;
  if (infoType == CT_CTYPE2) return range->ctype2;
  if (infoType == CT_CTYPE3) return range->ctype3;
  WORD type = range->ctype1;
  if (range->letterCase != Case::Row) {
    const bool even = (c & 1) == 0;
    const bool upper = even == (range->letterCase == Case::EvenUpper);
    type |= upper ? C1_UPPER : C1_LOWER;
  }
  return type == 0 ? 0 : type | C1_DEFINED;
}

}  // namespace

BOOL GetStringTypeExW(LCID /*locale*/, DWORD infoType, LPCWSTR text, int length, WORD* charTypes) {
  if (text == nullptr || charTypes == nullptr || length == 0 ||
      static_cast<const void*>(text) == static_cast<const void*>(charTypes)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (infoType != CT_CTYPE1 && infoType != CT_CTYPE2 && infoType != CT_CTYPE3) {
    SetLastError(ERROR_INVALID_FLAGS);
    return FALSE;
  }
  const size_t count = length < 0 ? std::char_traits<char16_t>::length(text) + 1 : static_cast<size_t>(length);
  for (size_t i = 0; i < count; ++i) charTypes[i] = CharacterType(infoType, text[i]);
  return TRUE;
}
