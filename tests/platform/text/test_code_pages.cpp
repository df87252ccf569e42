#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "platform/winapi.h"

namespace {

// Converts with an output buffer of exactly the size asked for first.
std::u16string ToWide(UINT codePage, const std::string& bytes, DWORD flags = 0) {
  const int n = MultiByteToWideChar(codePage, flags, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
  std::u16string out(static_cast<size_t>(n), u'#');
  if (n > 0) {
    EXPECT_EQ(MultiByteToWideChar(codePage, flags, bytes.data(), static_cast<int>(bytes.size()), out.data(), n), n);
  }
  return out;
}

std::string ToBytes(UINT codePage, const std::u16string& text, LPCSTR defaultChar = nullptr, BOOL* used = nullptr) {
  const int count = static_cast<int>(text.size());
  const int n = WideCharToMultiByte(codePage, 0, text.data(), count, nullptr, 0, defaultChar, used);
  std::string out(static_cast<size_t>(n), '#');
  if (n > 0) {
    EXPECT_EQ(WideCharToMultiByte(codePage, 0, text.data(), count, out.data(), n, defaultChar, used), n);
  }
  return out;
}

TEST(CodePages, Windows1252HighBytes) {
  struct Case {
    unsigned char byte;
    char16_t unicode;
    const char* why;
  };
  // clang-format off
  const Case cases[] = {
      {0x41, u'A', "ASCII"},
      {0x80, 0x20AC, "euro sign"},
      {0x8A, 0x0160, "S with caron"},
      {0x92, 0x2019, "right single quote"},
      {0x9F, 0x0178, "Y with diaeresis"},
      {0x81, 0x0081, "unassigned: the C1 control"},
      {0x8D, 0x008D, "unassigned: the C1 control"},
      {0x8F, 0x008F, "unassigned: the C1 control"},
      {0x90, 0x0090, "unassigned: the C1 control"},
      {0x9D, 0x009D, "unassigned: the C1 control"},
      {0xA0, 0x00A0, "Latin-1 from here on"},
      {0xE9, 0x00E9, "e acute"},
      {0xFF, 0x00FF, "y with diaeresis"},
  };
  // clang-format on
  for (const Case& c : cases) {
    const std::string byte(1, static_cast<char>(c.byte));
    EXPECT_EQ(ToWide(CP_ACP, byte), std::u16string(1, c.unicode)) << c.why;
    EXPECT_EQ(ToWide(1252, byte), std::u16string(1, c.unicode)) << c.why;
    EXPECT_EQ(ToBytes(CP_ACP, std::u16string(1, c.unicode)), byte) << c.why;
  }
}

TEST(CodePages, Windows1252RoundTripsEveryByte) {
  std::string all;
  for (int b = 1; b < 256; ++b) all.push_back(static_cast<char>(b));
  const std::u16string wide = ToWide(CP_ACP, all, MB_ERR_INVALID_CHARS);
  ASSERT_EQ(wide.size(), 255u);
  BOOL used = TRUE;
  EXPECT_EQ(ToBytes(CP_ACP, wide, nullptr, &used), all);
  EXPECT_FALSE(used);
}

TEST(CodePages, Windows1252DefaultCharacter) {
  BOOL used = FALSE;
  EXPECT_EQ(ToBytes(CP_ACP, u"a\u0100b", nullptr, &used), "a?b");
  EXPECT_TRUE(used);
  EXPECT_EQ(ToBytes(CP_ACP, u"\u0100", "*", &used), "*");
  // U+0080 is a C1 control that 1252 does not hold.
  EXPECT_EQ(ToBytes(CP_ACP, u"\u0080"), "?");
  // A surrogate pair is one character and gets one default character.
  EXPECT_EQ(ToBytes(CP_ACP, u"x\U0001F600y"), "x?y");
}

TEST(CodePages, Utf8Decoding) {
  struct Case {
    std::string bytes;
    std::u16string text;
    const char* why;
  };
  // clang-format off
  const Case cases[] = {
      {"plain", u"plain", "ASCII"},
      {"\xC3\xA9\xE2\x82\xAC", u"\u00E9\u20AC", "two- and three-byte forms"},
      {"\xF0\x9F\x98\x80", u"\U0001F600", "four bytes become a surrogate pair"},
      {"a\xFF" "b", u"a\uFFFDb", "a byte that never starts a character"},
      {"\xE2\x82", u"\uFFFD", "a truncated sequence is one replacement"},
      {"\xE2\x82z", u"\uFFFDz", "a truncated sequence before ASCII"},
      {"\xC0\xAF", u"\uFFFD\uFFFD", "an overlong form"},
      {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD", "an encoded surrogate"},
      {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD", "beyond U+10FFFF"},
      {"\x80", u"\uFFFD", "a lone continuation byte"},
  };
  // clang-format on
  for (const Case& c : cases) {
    EXPECT_EQ(ToWide(CP_UTF8, c.bytes), c.text) << c.why;
  }
  // Under MB_ERR_INVALID_CHARS invalid input fails instead.
  char16_t out[8];
  SetLastError(0);
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, "a\xFF", 2, out, 8), 0);
  EXPECT_EQ(GetLastError(), ERROR_NO_UNICODE_TRANSLATION);
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, "\xC3\xA9", 2, out, 8), 1);
}

TEST(CodePages, Utf8Encoding) {
  EXPECT_EQ(ToBytes(CP_UTF8, u"\u00E9\u20AC\U0001F600"), "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
  EXPECT_EQ(ToBytes(CP_UTF8,
                    u"a\xDC00"
                    "b"),
            "a\xEF\xBF\xBD"
            "b");  // lone surrogate
  char out[8];
  const char16_t lone[] = {u'a', 0xD800};
  SetLastError(0);
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, lone, 2, out, 8, nullptr, nullptr), 0);
  EXPECT_EQ(GetLastError(), ERROR_NO_UNICODE_TRANSLATION);
  // UTF-8 has no default character.
  BOOL used;
  SetLastError(0);
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"a", 1, out, 8, nullptr, &used), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST(CodePages, SizesAndTerminators) {
  char16_t wide[8];
  std::fill(std::begin(wide), std::end(wide), u'#');
  // -1 takes the input up to its NUL, and counts and writes the NUL.
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", -1, nullptr, 0), 4);
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", -1, wide, 8), 4);
  EXPECT_EQ(std::u16string(wide, 5), std::u16string(u"abc\0#", 5));
  // An explicit count converts just those bytes, without a terminator.
  std::fill(std::begin(wide), std::end(wide), u'#');
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "abc", 2, wide, 8), 2);
  EXPECT_EQ(std::u16string(wide, 3), u"ab#");
  // An exact fit is enough; one short is not.
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "abc", -1, wide, 4), 4);
  SetLastError(0);
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "abc", -1, wide, 3), 0);
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);

  char bytes[8];
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"\u20AC", -1, nullptr, 0, nullptr, nullptr), 4);
  SetLastError(0);
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"\u20AC", -1, bytes, 3, nullptr, nullptr), 0);
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"\u00E9", -1, bytes, 2, nullptr, nullptr), 2);
  EXPECT_EQ(std::string(bytes, 2), std::string("\xE9\0", 2));
}

TEST(CodePages, BadArgumentsFail) {
  static char16_t wide[8];
  static char bytes[8];
  struct Case {
    int (*call)();
    DWORD error;
    const char* why;
  };
  // clang-format off
  const Case cases[] = {
      {[] { return MultiByteToWideChar(932, 0, "a", 1, wide, 8); }, ERROR_INVALID_PARAMETER, "unknown code page"},
      {[] { return MultiByteToWideChar(CP_ACP, 0, nullptr, 1, wide, 8); }, ERROR_INVALID_PARAMETER, "null input"},
      {[] { return MultiByteToWideChar(CP_ACP, 0, "a", 0, wide, 8); }, ERROR_INVALID_PARAMETER, "input count 0"},
      {[] { return MultiByteToWideChar(CP_ACP, 0, "a", -2, wide, 8); }, ERROR_INVALID_PARAMETER, "input count -2"},
      {[] { return MultiByteToWideChar(CP_ACP, 0, "a", 1, nullptr, 8); }, ERROR_INVALID_PARAMETER, "null output with a size"},
      {[] { return MultiByteToWideChar(CP_ACP, 0, "a", 1, wide, -1); }, ERROR_INVALID_PARAMETER, "negative output size"},
      {[] { return MultiByteToWideChar(CP_UTF8, MB_PRECOMPOSED, "a", 1, wide, 8); }, ERROR_INVALID_FLAGS, "UTF-8 takes no such flag"},
      {[] { return MultiByteToWideChar(CP_ACP, 0x100, "a", 1, wide, 8); }, ERROR_INVALID_FLAGS, "unknown flag"},
      {[] { return WideCharToMultiByte(65000, 0, u"a", 1, bytes, 8, nullptr, nullptr); }, ERROR_INVALID_PARAMETER, "unknown code page"},
      {[] { return WideCharToMultiByte(CP_ACP, 0, nullptr, 1, bytes, 8, nullptr, nullptr); }, ERROR_INVALID_PARAMETER, "null input"},
      {[] { return WideCharToMultiByte(CP_ACP, 0, u"a", 0, bytes, 8, nullptr, nullptr); }, ERROR_INVALID_PARAMETER, "input count 0"},
      {[] { return WideCharToMultiByte(CP_ACP, 0, u"a", 1, nullptr, 8, nullptr, nullptr); }, ERROR_INVALID_PARAMETER, "null output with a size"},
      {[] { return WideCharToMultiByte(CP_ACP, WC_ERR_INVALID_CHARS, u"a", 1, bytes, 8, nullptr, nullptr); }, ERROR_INVALID_FLAGS, "a UTF-8 flag for 1252"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SetLastError(0);
    EXPECT_EQ(c.call(), 0) << c.why;
    EXPECT_EQ(GetLastError(), c.error) << c.why;
  }
}

}  // namespace
