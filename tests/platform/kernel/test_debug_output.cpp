#include <string>

#include <gtest/gtest.h>

#include "platform/winapi.h"
#include "tests/platform/platform_test_util.h"

namespace {

using platform_test::CaptureStderr;

TEST(OutputDebugString, WritesUtf8ToStandardError) {
  struct Case {
    const char16_t* text;
    std::string bytes;
    const char* why;
  };
  // clang-format off
  const Case cases[] = {
      {u"app - load dll - user32.dll\n", "app - load dll - user32.dll\n", "ASCII as it is"},
      {u"caf\u00E9 \u20AC", "caf\xC3\xA9 \xE2\x82\xAC", "two- and three-byte forms"},
      {u"\U0001F600", "\xF0\x9F\x98\x80", "a surrogate pair is one character"},
      {u"a\xD800z", "a\xEF\xBF\xBDz", "a lone surrogate becomes U+FFFD"},
      {u"", "", "empty text writes nothing"},
      {nullptr, "", "a null pointer writes nothing"},
  };
  // clang-format on
  for (const Case& c : cases) {
    EXPECT_EQ(CaptureStderr([&] { OutputDebugStringW(c.text); }), c.bytes) << c.why;
  }
}

TEST(OutputDebugString, ConsecutiveCallsKeepTheirOrder) {
  const std::string out = CaptureStderr([] {
    OutputDebugStringW(u"one\n");
    OutputDebugStringW(u"two\n");
  });
  EXPECT_EQ(out, "one\ntwo\n");
}

}  // namespace
