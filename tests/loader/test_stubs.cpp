// The generated stub DLLs as the loader sees them: found in the \Windows
// folder, bound to a C guest, each export the service trap and its RET.
#include <cstdlib>
#include <cstring>

#include "loader_test_support.h"

namespace {

struct StubCase {
  const char* dll;
  const char* name;
  uint8_t code[9];  // 0F FF, the service number, RET n
  uint32_t length;
};

// Rows of guest/stubs/stubs.table as machine code.
// clang-format off
constexpr StubCase Stubs[] = {
    {"kernel32.dll", "ExitProcess", {0x0F, 0xFF, 0x00, 0x00, 0x01, 0x00, 0xC2, 0x04, 0x00}, 9},
};
// clang-format on

TEST_F(LoaderTest, CGuestBindsTheGeneratedStubs) {
  setenv("TARN_WINDOWS_DIR", TARN_STUB_FOLDER, 1);
  GuestModule main;
  StderrCapture capture;
  ASSERT_TRUE(LoadFromFile(main, CePath(FixturePath("cguest.exe")).c_str()));
  EXPECT_EQ(capture.Finish(), "cguest.exe - load dll - kernel32.dll\n");
  GuestModule* kernel32 = FindModule("kernel32.dll");
  ASSERT_NE(kernel32, nullptr);
  EXPECT_EQ(kernel32->imageBase, 0x1F000000u);
  EXPECT_EQ(main.entryPoint, 0x00801000u);

  for (const StubCase& row : Stubs) {
    GuestModule* dll = LoadModule(row.dll);
    ASSERT_NE(dll, nullptr) << row.dll;
    uint32_t address = FindExport(dll, row.name);
    ASSERT_NE(address, 0u) << row.name;
    EXPECT_EQ(std::memcmp(GuestPointer(address), row.code, row.length), 0) << row.name;
  }
}

}  // namespace
