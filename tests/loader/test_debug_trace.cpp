// DebugTrace: the Windows conversions (%s wide, %S 8-bit), and output cut at
// 511 characters but still terminated.
#include "loader/debug_trace.h"
#include "loader_test_support.h"

namespace {

TEST(DebugTrace, FormatsWideAndNarrowStrings) {
  StderrCapture capture;
  DebugTrace(u"%s - load dll - %S\n", u"main.exe", "kernel32.dll");
  DebugTrace(u"%s - can't find proc %S in %S\n", u"main.exe", "#9", "beta.dll");
  EXPECT_EQ(capture.Finish(),
            "main.exe - load dll - kernel32.dll\n"
            "main.exe - can't find proc #9 in beta.dll\n");
}

struct LengthCase {
  size_t length;   // characters the format produces
  size_t written;  // characters that reach the output
};

// clang-format off
constexpr LengthCase Lengths[] = {
    {510, 510},
    {511, 511},  // exactly fits
    {512, 511},  // one over: cut
    {2000, 511},
};
// clang-format on

TEST(DebugTrace, OutputIsCutAt511Characters) {
  for (const LengthCase& row : Lengths) {
    std::u16string text(row.length, u'x');
    StderrCapture capture;
    DebugTrace(u"%s", text.c_str());
    EXPECT_EQ(capture.Finish(), std::string(row.written, 'x')) << row.length;
  }
}

}  // namespace
