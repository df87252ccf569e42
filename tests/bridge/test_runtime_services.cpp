// The services of the C runtime's kernel32 calls, through the slots as the
// stubs pass them: what each row hands the platform and what comes back.
#include <cstdio>
#include <fstream>
#include <string>

#include "service_fixture.h"
#include "temp_dir.h"
#include "generated/service_numbers.h"
#include "platform/winapi.h"
#include "run/thread_block.h"

namespace {

using RuntimeServiceRows = ServiceTest;

TEST_F(RuntimeServiceRows, SetLastErrorLeavesEaxAndGetLastErrorReadsIt) {
  EXPECT_EQ(Call(Service::SetLastError, {1234}), EaxMarker);
  EXPECT_EQ(Call(Service::GetLastError, {}), 1234u);
}

TEST_F(RuntimeServiceRows, StandardOutputTakesWritesAndOtherNumbersAreNoHandle) {
  const uint32_t output = Call(Service::GetStdHandle, {STD_OUTPUT_HANDLE});
  ASSERT_NE(output, 0u);
  ASSERT_NE(output, 0xFFFFFFFFu);
  DWORD written = 7;
  EXPECT_EQ(Call(Service::WriteFile, {output, G(""), 0, G(&written), 0}), 1u);
  EXPECT_EQ(written, 0u);
  EXPECT_EQ(Call(Service::GetStdHandle, {0}), 0xFFFFFFFFu) << "no such standard handle";
}

TEST_F(RuntimeServiceRows, SetFilePointerMovesInAFileOpenedByName) {
  test_support::TempDir dir;
  const std::string path = dir / "data.bin";
  std::ofstream(path) << "0123456789";
  const uint32_t file = Call(Service::CreateFileA, {G(path.c_str()), GENERIC_READ, 0, 0, OPEN_EXISTING, 0, 0});
  ASSERT_NE(file, 0xFFFFFFFFu);
  EXPECT_EQ(Call(Service::SetFilePointer, {file, 4, 0, FILE_BEGIN}), 4u);
  EXPECT_EQ(Call(Service::SetFilePointer, {file, static_cast<uint32_t>(-1), 0, FILE_END}), 9u);
  char c = 0;
  DWORD read = 0;
  EXPECT_EQ(Call(Service::ReadFile, {file, G(&c), 1, G(&read), 0}), 1u);
  EXPECT_EQ(c, '9');
  EXPECT_EQ(Call(Service::TarnCloseHandle, {file}), 1u);
}

TEST_F(RuntimeServiceRows, MoveFileANeverReplacesAndDeleteFileARemoves) {
  test_support::TempDir dir;
  const std::string from = dir / "from.txt", to = dir / "to.txt";
  std::ofstream(from) << "a";
  std::ofstream(to) << "b";
  EXPECT_EQ(Call(Service::MoveFileA, {G(from.c_str()), G(to.c_str())}), 0u);
  EXPECT_EQ(Call(Service::GetLastError, {}), ERROR_ALREADY_EXISTS);
  EXPECT_EQ(Call(Service::DeleteFileA, {G(to.c_str())}), 1u);
  EXPECT_EQ(Call(Service::MoveFileA, {G(from.c_str()), G(to.c_str())}), 1u) << "both names, each its own buffer";
  std::ifstream moved(to);
  EXPECT_EQ(moved.get(), 'a');
  EXPECT_EQ(Call(Service::DeleteFileA, {G(from.c_str())}), 0u);
  EXPECT_EQ(Call(Service::GetLastError, {}), ERROR_FILE_NOT_FOUND);
}

TEST_F(RuntimeServiceRows, VirtualQueryAndVirtualProtectSeeTheGuestsRegions) {
  void* block = VirtualAlloc(nullptr, 0x2000, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
  ASSERT_NE(block, nullptr);
  MEMORY_BASIC_INFORMATION info{};
  EXPECT_EQ(Call(Service::VirtualQuery, {G(block) + 0x1004, G(&info), sizeof info}), sizeof info);
  EXPECT_EQ(GuestAddress(info.BaseAddress), G(block) + 0x1000);
  EXPECT_EQ(info.AllocationBase, block);
  EXPECT_EQ(info.State, MEM_COMMIT);
  DWORD old = 0;
  EXPECT_EQ(Call(Service::VirtualProtect, {G(block), 0x1000, PAGE_READONLY, G(&old)}), 1u);
  EXPECT_EQ(old, PAGE_READWRITE);
  EXPECT_EQ(Call(Service::VirtualQuery, {G(block), G(&info), sizeof info}), sizeof info);
  EXPECT_EQ(info.Protect, PAGE_READONLY);
  EXPECT_EQ(info.RegionSize, 0x1000u);
  EXPECT_TRUE(VirtualFree(block, 0, MEM_RELEASE));
}

TEST_F(RuntimeServiceRows, SleepMovesTheFrozenClockByTheWait) {
  const uint32_t before = Call(Service::GetTickCount, {});
  EXPECT_EQ(Call(Service::Sleep, {250}), EaxMarker);
  EXPECT_GE(Call(Service::GetTickCount, {}) - before, 250u);
}

TEST_F(RuntimeServiceRows, LocalFreeGivesNullForABlockOfLocalAlloc) {
  const uint32_t block = Call(Service::Unexported10030, {LMEM_FIXED, 64});
  ASSERT_NE(block, 0u);
  EXPECT_EQ(Call(Service::Unexported30104, {block}), 0u);
}

// TlsAlloc and the loader take from the same slots: neither gives out the
// other's, and TlsFree cannot release a module's.
TEST_F(RuntimeServiceRows, TlsSlotsAreSharedWithTheLoadersModules) {
  uint32_t module = 0;
  ASSERT_TRUE(TakeModuleTlsSlot(0x1234, module));
  const uint32_t slot = Call(Service::TlsAlloc, {});
  ASSERT_NE(slot, 0xFFFFFFFFu);
  EXPECT_NE(slot, module);
  EXPECT_EQ(TlsSlots()[slot], 0u) << "a fresh slot is null";
  EXPECT_EQ(Call(Service::TlsFree, {module}), 0u);
  EXPECT_EQ(Call(Service::GetLastError, {}), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(TlsSlots()[module], 0x1234u) << "the module's data stays";
  EXPECT_EQ(Call(Service::TlsFree, {slot}), 1u);
  EXPECT_EQ(Call(Service::TlsFree, {slot}), 0u) << "freed once only";
  ReleaseModuleTlsSlot(module);
}

}  // namespace
