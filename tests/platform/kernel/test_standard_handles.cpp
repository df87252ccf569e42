// The standard handles: the host's streams behind file handles, which
// survive the guest closing them.
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/winapi.h"

namespace {

TEST(StandardHandles, WriteToTheHostsStreamsAndSurviveBeingClosed) {
  HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  ASSERT_NE(output, nullptr);
  ASSERT_NE(output, INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetStdHandle(STD_OUTPUT_HANDLE), output) << "one handle for each stream";
  EXPECT_NE(GetStdHandle(STD_ERROR_HANDLE), output);
  DWORD written = 0;
  EXPECT_TRUE(WriteFile(output, "", 0, &written, nullptr));
  // Reading standard output is refused, as on Windows for a console output.
  char c;
  DWORD read = 0;
  EXPECT_FALSE(ReadFile(output, &c, 1, &read, nullptr));

  EXPECT_TRUE(CloseHandle(output));
  EXPECT_EQ(write(1, "", 0), 0) << "the host's own standard output stays open";
  HANDLE again = GetStdHandle(STD_OUTPUT_HANDLE);
  EXPECT_TRUE(WriteFile(again, "", 0, &written, nullptr));
}

TEST(StandardHandles, AnyOtherNumberIsAnInvalidHandle) {
  SetLastError(0);
  EXPECT_EQ(GetStdHandle(0), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

}  // namespace
