#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/kernel/command_line.h"

namespace {

std::u16string Build(std::vector<const char*> args) {
  args.insert(args.begin(), "/usr/bin/tarn");
  return BuildCeCommandLine(static_cast<int>(args.size()), args.data());
}

TEST(CommandLine, JoinsArgumentsVerbatim) {
  struct Case {
    std::vector<const char*> args;
    std::u16string line;
    const char* why;
  };
  // clang-format off
  const Case cases[] = {
      {{}, u"", "no arguments: empty"},
      {{"prog.exe"}, u"prog.exe", "a bare name"},
      {{"games/prog.exe"}, u"games\\prog.exe", "'/' becomes '\\'"},
      {{"/home/me/prog.exe"}, u"\\home\\me\\prog.exe", "an absolute path"},
      {{"a\\b.exe"}, u"a\\b.exe", "'\\' stays"},
      {{"\"my prog.exe\""}, u"\"my prog.exe\"", "quotes are kept"},
      {{"my", "prog.exe"}, u"my prog.exe", "joined by one blank"},
      {{" lead", "trail "}, u" lead trail ", "nothing is trimmed"},
      {{"", "x"}, u" x", "an empty argument still takes its blank"},
      {{"caf\xC3\xA9.exe"}, u"caf\u00E9.exe", "UTF-8 becomes UTF-16"},
      {{"\xF0\x9F\x98\x80"}, u"\U0001F600", "a surrogate pair"},
      {{"bad\xFF"}, u"bad\uFFFD", "invalid UTF-8 is replaced"},
  };
  // clang-format on
  for (const Case& c : cases) {
    EXPECT_EQ(Build(c.args), c.line) << c.why;
  }
}

}  // namespace
