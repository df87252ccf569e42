// TARN_TRACE: which words turn on which lines of the call trace.
#include <string>

#include <gtest/gtest.h>

#include "loader/trace.h"

namespace {

struct SettingCase {
  const char* text;
  uint32_t kinds;
  const char* bad;  // the first unknown word; "" for none
};

// clang-format off
const SettingCase Settings[] = {
    {"",                      0,                            ""},        // set but empty: nothing
    {"services",              TraceServices,                ""},
    {"messages,files",        TraceMessages | TraceFiles,   ""},
    {"LOADER",                TraceLoader,                  ""},        // any letter case
    {"all",                   TraceAll,                     ""},
    {"services,,files,",      TraceServices | TraceFiles,   ""},        // empty words are nothing
    {"service",               0,                            "service"}, // no abbreviations
    {"files,bogus,messages",  TraceFiles | TraceMessages,   "bogus"},   // the good words still count
    {"files messages",        0,                            "files messages"}, // commas separate, not blanks
};
// clang-format on

TEST(TraceSetting, EachWordTurnsOnItsLinesAndAnUnknownWordIsNamed) {
  for (const SettingCase& row : Settings) {
    uint32_t kinds = 0xFFFF;
    std::string bad = "stale";
    EXPECT_EQ(ParseTraceKinds(row.text, kinds, bad), row.bad[0] == 0) << row.text;
    EXPECT_EQ(kinds, row.kinds) << row.text;
    EXPECT_EQ(bad, row.bad) << row.text;
  }
}

TEST(TraceSetting, UnsetTracesNothing) {
  uint32_t kinds = 0xFFFF;
  std::string bad;
  EXPECT_TRUE(ParseTraceKinds(nullptr, kinds, bad));
  EXPECT_EQ(kinds, 0u);
}

}  // namespace
