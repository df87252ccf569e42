// GetUserNameW: the host user's name, sized as Windows sizes it.
#include <stdlib.h>

#include <string>

#include <gtest/gtest.h>

#include "platform/winapi.h"

namespace {

class UserName : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* user = getenv("USER");
    saved = user != nullptr ? user : "";
    had = user != nullptr;
    setenv("USER", "anna", 1);
  }
  void TearDown() override {
    if (had)
      setenv("USER", saved.c_str(), 1);
    else
      unsetenv("USER");
  }
  std::string saved;
  bool had = false;
};

TEST_F(UserName, FitsWithItsTerminatorOrSaysTheSizeItNeeds) {
  WCHAR name[16] = u"xxxxxxxx";
  DWORD size = 16;
  ASSERT_TRUE(GetUserNameW(name, &size));
  EXPECT_EQ(std::u16string(name), u"anna");
  EXPECT_EQ(size, 5u) << "the terminator counts";

  size = 4;
  SetLastError(0);
  EXPECT_FALSE(GetUserNameW(name, &size));
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  EXPECT_EQ(size, 5u);
  size = 0;
  EXPECT_FALSE(GetUserNameW(nullptr, &size));
  EXPECT_EQ(size, 5u);

  SetLastError(0);
  EXPECT_FALSE(GetUserNameW(name, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

}  // namespace
