#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/winapi.h"

namespace {

WORD TypeOf(DWORD infoType, char16_t c) {
  WORD type = 0xDEAD;
  EXPECT_TRUE(GetStringTypeExW(LOCALE_SYSTEM_DEFAULT, infoType, &c, 1, &type));
  return type;
}

// The character a 1252 byte stands for.
char16_t FromAnsi(uint8_t byte) {
  const char text[2] = {static_cast<char>(byte), 0};
  WCHAR wide[2] = {};
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, text, 1, wide, 2), 1);
  return wide[0];
}

struct Row {
  char16_t c;
  WORD ctype1;
  WORD ctype2;
  WORD ctype3;
};

void CheckRows(const Row* rows, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    const Row& r = rows[i];
    EXPECT_EQ(TypeOf(CT_CTYPE1, r.c), r.ctype1) << "U+" << std::hex << static_cast<int>(r.c);
    EXPECT_EQ(TypeOf(CT_CTYPE2, r.c), r.ctype2) << "U+" << std::hex << static_cast<int>(r.c);
    EXPECT_EQ(TypeOf(CT_CTYPE3, r.c), r.ctype3) << "U+" << std::hex << static_cast<int>(r.c);
  }
}

constexpr WORD D = C1_DEFINED;

TEST(StringTypes, Ascii) {
  // clang-format off
  const Row rows[] = {
      {u'\0', C1_CNTRL | D, C2_NOTAPPLICABLE, 0},
      {u'\t', C1_CNTRL | C1_SPACE | C1_BLANK | D, C2_SEGMENTSEPARATOR, 0},
      {u'\n', C1_CNTRL | C1_SPACE | D, C2_BLOCKSEPARATOR, 0},
      {u'\r', C1_CNTRL | C1_SPACE | D, C2_BLOCKSEPARATOR, 0},
      {0x1B, C1_CNTRL | D, C2_NOTAPPLICABLE, 0},
      {u' ', C1_SPACE | C1_BLANK | D, C2_WHITESPACE, C3_HALFWIDTH},
      {u'!', C1_PUNCT | D, C2_OTHERNEUTRAL, C3_HALFWIDTH},
      {u'$', C1_PUNCT | D, C2_EUROPETERMINATOR, C3_HALFWIDTH | C3_SYMBOL},
      {u'+', C1_PUNCT | D, C2_EUROPESEPARATOR, C3_HALFWIDTH | C3_SYMBOL},
      {u',', C1_PUNCT | D, C2_COMMONSEPARATOR, C3_HALFWIDTH},
      {u'0', C1_DIGIT | C1_XDIGIT | D, C2_EUROPENUMBER, C3_HALFWIDTH},
      {u'9', C1_DIGIT | C1_XDIGIT | D, C2_EUROPENUMBER, C3_HALFWIDTH},
      {u'A', C1_UPPER | C1_XDIGIT | C1_ALPHA | D, C2_LEFTTORIGHT, C3_ALPHA | C3_HALFWIDTH},
      {u'Z', C1_UPPER | C1_ALPHA | D, C2_LEFTTORIGHT, C3_ALPHA | C3_HALFWIDTH},
      {u'f', C1_LOWER | C1_XDIGIT | C1_ALPHA | D, C2_LEFTTORIGHT, C3_ALPHA | C3_HALFWIDTH},
      {u'g', C1_LOWER | C1_ALPHA | D, C2_LEFTTORIGHT, C3_ALPHA | C3_HALFWIDTH},
      {u'^', C1_PUNCT | D, C2_OTHERNEUTRAL, C3_HALFWIDTH | C3_SYMBOL | C3_DIACRITIC},
      {u'_', C1_PUNCT | D, C2_OTHERNEUTRAL, C3_HALFWIDTH},
      {u'~', C1_PUNCT | D, C2_OTHERNEUTRAL, C3_HALFWIDTH | C3_SYMBOL},
      {0x7F, C1_CNTRL | D, C2_NOTAPPLICABLE, 0},
  };
  // clang-format on
  CheckRows(rows, std::size(rows));
}

TEST(StringTypes, Windows1252Characters) {
  struct AnsiRow {
    uint8_t byte;
    WORD ctype1;
    const char* what;
  };
  // clang-format off
  const AnsiRow rows[] = {
      {0x80, C1_PUNCT | D, "euro sign"},
      {0x81, C1_CNTRL | D, "unassigned: the C1 control"},
      {0x83, C1_LOWER | C1_ALPHA | D, "f with hook"},
      {0x85, C1_PUNCT | D, "ellipsis"},
      {0x8A, C1_UPPER | C1_ALPHA | D, "S caron"},
      {0x8C, C1_UPPER | C1_ALPHA | D, "OE"},
      {0x8E, C1_UPPER | C1_ALPHA | D, "Z caron"},
      {0x93, C1_PUNCT | D, "left double quote"},
      {0x96, C1_PUNCT | D, "en dash"},
      {0x99, C1_PUNCT | D, "trade mark"},
      {0x9A, C1_LOWER | C1_ALPHA | D, "s caron"},
      {0x9C, C1_LOWER | C1_ALPHA | D, "oe"},
      {0x9E, C1_LOWER | C1_ALPHA | D, "z caron"},
      {0x9F, C1_UPPER | C1_ALPHA | D, "Y diaeresis"},
      {0xA0, C1_SPACE | C1_BLANK | D, "no-break space"},
      {0xA3, C1_PUNCT | D, "pound sign"},
      {0xAA, C1_LOWER | C1_ALPHA | D, "feminine ordinal"},
      {0xB2, C1_DIGIT | C1_PUNCT | D, "superscript two"},
      {0xB5, C1_LOWER | C1_ALPHA | D, "micro sign"},
      {0xBD, C1_PUNCT | D, "one half"},
      {0xC9, C1_UPPER | C1_ALPHA | D, "E acute"},
      {0xD7, C1_PUNCT | D, "multiplication sign"},
      {0xDF, C1_LOWER | C1_ALPHA | D, "sharp s"},
      {0xE9, C1_LOWER | C1_ALPHA | D, "e acute"},
      {0xF7, C1_PUNCT | D, "division sign"},
      {0xFF, C1_LOWER | C1_ALPHA | D, "y diaeresis"},
  };
  // clang-format on
  for (const AnsiRow& row : rows) {
    EXPECT_EQ(TypeOf(CT_CTYPE1, FromAnsi(row.byte)), row.ctype1) << row.what;
  }
  EXPECT_EQ(TypeOf(CT_CTYPE3, FromAnsi(0x80)), C3_SYMBOL);
  EXPECT_EQ(TypeOf(CT_CTYPE2, FromAnsi(0x80)), C2_EUROPETERMINATOR);
}

// Rules every Latin-1 classification must keep, whatever the row.
TEST(StringTypes, Latin1IsConsistent) {
  std::u16string all;
  for (char16_t c = 0; c <= 0xFF; ++c) all.push_back(c);
  std::vector<WORD> c1(256), c3(256);
  ASSERT_TRUE(GetStringTypeExW(LOCALE_SYSTEM_DEFAULT, CT_CTYPE1, all.data(), 256, c1.data()));
  ASSERT_TRUE(GetStringTypeExW(LOCALE_SYSTEM_DEFAULT, CT_CTYPE3, all.data(), 256, c3.data()));
  for (int c = 0; c <= 0xFF; ++c) {
    SCOPED_TRACE(c);
    const WORD t = c1[c];
    EXPECT_TRUE(t & C1_DEFINED);
    EXPECT_EQ((t & C1_ALPHA) != 0, (c3[c] & C3_ALPHA) != 0);
    if (t & (C1_UPPER | C1_LOWER)) {
      EXPECT_TRUE(t & C1_ALPHA);
    }
    EXPECT_FALSE((t & C1_UPPER) && (t & C1_LOWER));
    EXPECT_EQ((t & C1_CNTRL) != 0, c < 0x20 || (c >= 0x7F && c < 0xA0));
    EXPECT_EQ((t & C1_XDIGIT) != 0, (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'));
    EXPECT_EQ((t & C1_BLANK) != 0, c == '\t' || c == ' ' || c == 0xA0);
    // Latin-1 capitals and small letters are 0x20 apart, but for the
    // multiplication and division signs between them.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) {
      EXPECT_EQ(t, C1_UPPER | C1_ALPHA | D);
      EXPECT_EQ(c1[c + 0x20], C1_LOWER | C1_ALPHA | D);
    }
    if (c >= 'A' && c <= 'Z') {
      EXPECT_TRUE(t & C1_UPPER);
      EXPECT_TRUE(c1[c + 0x20] & C1_LOWER);
    }
  }
}

TEST(StringTypes, BeyondLatin1) {
  // clang-format off
  const Row rows[] = {
      {0x0100, C1_UPPER | C1_ALPHA | D, C2_LEFTTORIGHT, C3_ALPHA},  // A macron
      {0x0101, C1_LOWER | C1_ALPHA | D, C2_LEFTTORIGHT, C3_ALPHA},
      {0x0141, C1_UPPER | C1_ALPHA | D, C2_LEFTTORIGHT, C3_ALPHA},  // L stroke: odd capitals here
      {0x0142, C1_LOWER | C1_ALPHA | D, C2_LEFTTORIGHT, C3_ALPHA},
      {0x0391, C1_UPPER | C1_ALPHA | D, C2_LEFTTORIGHT, C3_ALPHA},  // Greek Alpha
      {0x03C9, C1_LOWER | C1_ALPHA | D, C2_LEFTTORIGHT, C3_ALPHA},  // omega
      {0x0414, C1_UPPER | C1_ALPHA | D, C2_LEFTTORIGHT, C3_ALPHA},  // Cyrillic De
      {0x0434, C1_LOWER | C1_ALPHA | D, C2_LEFTTORIGHT, C3_ALPHA},
      {0x05D0, C1_ALPHA | D, C2_RIGHTTOLEFT, C3_ALPHA},             // alef
      {0x0301, D, C2_NOTAPPLICABLE, C3_NONSPACING | C3_DIACRITIC},  // combining acute
      {0x2003, C1_SPACE | C1_BLANK | D, C2_WHITESPACE, 0},          // em space
      {0x2014, C1_PUNCT | D, C2_OTHERNEUTRAL, 0},                   // em dash
      {0x3000, C1_SPACE | C1_BLANK | D, C2_WHITESPACE, C3_FULLWIDTH},
      {0x3042, C1_ALPHA | D, C2_LEFTTORIGHT, C3_HIRAGANA | C3_FULLWIDTH | C3_ALPHA},
      {0x4E2D, C1_ALPHA | D, C2_LEFTTORIGHT, C3_IDEOGRAPH | C3_ALPHA},
      {0xFF21, C1_UPPER | C1_ALPHA | D, C2_LEFTTORIGHT, C3_FULLWIDTH | C3_ALPHA},
      {0xFF11, C1_DIGIT | D, C2_EUROPENUMBER, C3_FULLWIDTH},
      {0xD800, 0, C2_NOTAPPLICABLE, C3_HIGHSURROGATE},
      {0xDFFF, 0, C2_NOTAPPLICABLE, C3_LOWSURROGATE},
      {0x0378, D, C2_NOTAPPLICABLE, 0},  // no row: defined and nothing else
      {0xFFFF, 0, C2_NOTAPPLICABLE, 0},
  };
  // clang-format on
  CheckRows(rows, std::size(rows));
}

TEST(StringTypes, LengthsAndTerminator) {
  const char16_t text[] = u"a1 \0b";
  WORD types[8];
  std::fill(std::begin(types), std::end(types), 0xDEAD);
  // Negative: up to the NUL, which is classified too.
  ASSERT_TRUE(GetStringTypeExW(LOCALE_USER_DEFAULT, CT_CTYPE1, text, -1, types));
  EXPECT_EQ(types[0], C1_LOWER | C1_ALPHA | C1_XDIGIT | D);
  EXPECT_EQ(types[1], C1_DIGIT | C1_XDIGIT | D);
  EXPECT_EQ(types[2], C1_SPACE | C1_BLANK | D);
  EXPECT_EQ(types[3], C1_CNTRL | D);
  EXPECT_EQ(types[4], 0xDEAD);
  // Any negative length means the same.
  std::fill(std::begin(types), std::end(types), 0xDEAD);
  ASSERT_TRUE(GetStringTypeExW(LOCALE_USER_DEFAULT, CT_CTYPE1, text, -7, types));
  EXPECT_EQ(types[3], C1_CNTRL | D);
  EXPECT_EQ(types[4], 0xDEAD);
  // An explicit length goes past an embedded NUL and no further.
  std::fill(std::begin(types), std::end(types), 0xDEAD);
  ASSERT_TRUE(GetStringTypeExW(LOCALE_USER_DEFAULT, CT_CTYPE2, text, 5, types));
  EXPECT_EQ(types[3], C2_NOTAPPLICABLE);
  EXPECT_EQ(types[4], C2_LEFTTORIGHT);
  EXPECT_EQ(types[5], 0xDEAD);
}

TEST(StringTypes, BadArgumentsAreRefused) {
  const char16_t text[] = u"abc";
  WORD types[4];
  struct Case {
    DWORD infoType;
    const char16_t* text;
    int length;
    WORD* types;
    DWORD error;
    const char* why;
  };
  // clang-format off
  const Case cases[] = {
      {CT_CTYPE1, nullptr, 3, types, ERROR_INVALID_PARAMETER, "no text"},
      {CT_CTYPE1, text, 3, nullptr, ERROR_INVALID_PARAMETER, "no result array"},
      {CT_CTYPE1, text, 0, types, ERROR_INVALID_PARAMETER, "length 0"},
      {CT_CTYPE1, text, 3, reinterpret_cast<WORD*>(const_cast<char16_t*>(text)), ERROR_INVALID_PARAMETER,
       "text and result in the same place"},
      {0, text, 3, types, ERROR_INVALID_FLAGS, "no information type"},
      {CT_CTYPE1 | CT_CTYPE2, text, 3, types, ERROR_INVALID_FLAGS, "two types at once"},
      {8, text, 3, types, ERROR_INVALID_FLAGS, "an unknown type"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SetLastError(0);
    EXPECT_FALSE(GetStringTypeExW(LOCALE_USER_DEFAULT, c.infoType, c.text, c.length, c.types)) << c.why;
    EXPECT_EQ(GetLastError(), c.error) << c.why;
  }
}

}  // namespace
