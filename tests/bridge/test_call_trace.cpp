// The names the call trace gives: services by their export, messages by
// their WM_ name, and what it says of a number it does not know.
#include <gtest/gtest.h>

#include "bridge/call_trace.h"
#include "loader/trace.h"

namespace {

struct NameCase {
  uint32_t number;
  const char* name;
};

// clang-format off
const NameCase ServiceCases[] = {
    {0x10000, "ExitProcess"},        // the exit service
    {36,      "CreateWindowExW"},    // a window service
    {0x20005, "GetTextExtentPoint32W"}, // two exports share it: the first row's name
    {0x1001F, "service 0x1001F"},    // a number that no export carries
    {0x2FFFF, "service 0x2FFFF"},    // a number outside every table
};
const NameCase MessageCases[] = {
    {0x0001, "WM_CREATE"},
    {0x000F, "WM_PAINT"},
    {0x0102, "WM_CHAR"},
    {0x00F5, "BM_CLICK"},            // control messages below WM_USER have names too
    {0x0400, "WM_USER+0"},
    {0x0402, "WM_USER+2"},
    {0x8001, "WM_APP+1"},
    {0x0099, "0x0099"},              // unknown: the number
    {0xC123, "0xC123"},              // a registered message
};
// clang-format on

TEST(CallTraceNames, ServicesGoByTheirExportAndTheRestByNumber) {
  for (const NameCase& row : ServiceCases) EXPECT_EQ(ServiceTraceName(row.number), row.name) << std::hex << row.number;
}

TEST(CallTraceNames, MessagesGoByTheirNameOrAsAnOffsetFromWmUserOrApp) {
  for (const NameCase& row : MessageCases) EXPECT_EQ(MessageTraceName(row.number), row.name) << std::hex << row.number;
}

}  // namespace
