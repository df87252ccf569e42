#include <string>

#include <gtest/gtest.h>

#include "platform/winapi.h"
#include "tests/platform/platform_test_util.h"

namespace {

using platform_test::CaptureStderr;

TEST(MessageBox, PrintsOneLineOnStandardError) {
  struct Case {
    const char16_t* text;
    const char16_t* caption;
    std::string line;
    const char* why;
  };
  // clang-format off
  const Case cases[] = {
      {u"LoadFromFile failed", u"", "[MessageBox] LoadFromFile failed\n", "empty caption"},
      {u"LoadFromFile failed", nullptr, "[MessageBox] LoadFromFile failed\n", "null caption"},
      {u"Disk full", u"Notes", "[MessageBox] Notes: Disk full\n", "caption and text"},
      {nullptr, u"Title", "[MessageBox] Title: \n", "null text prints as empty"},
      {u"\u00C4rger \u20AC", u"Caf\u00E9", "[MessageBox] Caf\xC3\xA9: \xC3\x84rger \xE2\x82\xAC\n", "UTF-8"},
  };
  // clang-format on
  for (const Case& c : cases) {
    int result = 0;
    const std::string out = CaptureStderr([&] { result = MessageBoxW(nullptr, c.text, c.caption, MB_ICONERROR); });
    EXPECT_EQ(out, c.line) << c.why;
    EXPECT_EQ(result, IDOK) << c.why;
  }
}

TEST(MessageBox, AnswersWithTheFirstButton) {
  struct Case {
    UINT type;
    int answer;
  };
  // clang-format off
  const Case cases[] = {
      {MB_OK, IDOK},
      {MB_OKCANCEL, IDOK},
      {MB_ABORTRETRYIGNORE, IDABORT},
      {MB_YESNOCANCEL, IDYES},
      {MB_YESNO | MB_ICONQUESTION, IDYES},
      {MB_RETRYCANCEL | MB_ICONWARNING, IDRETRY},
      {MB_CANCELTRYCONTINUE, IDCANCEL},
  };
  // clang-format on
  for (const Case& c : cases) {
    int result = 0;
    CaptureStderr([&] { result = MessageBoxW(nullptr, u"?", u"", c.type); });
    EXPECT_EQ(result, c.answer) << "type " << c.type;
  }
}

TEST(MessageBox, UnknownButtonSetFailsWithoutOutput) {
  int result = -1;
  SetLastError(0);
  const std::string out = CaptureStderr([&] { result = MessageBoxW(nullptr, u"text", u"", 0x0000000F); });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(out, "");
}

}  // namespace
