// RunGuest in process: the guest really runs from its entry to the sentinel,
// and its first instruction sees the standard-call WinMain frame.
#include <unistd.h>

#include <string>

#include <gtest/gtest.h>

#include "ce_path.h"
#include "loader/pe_loader.h"
#include "memory/guest_memory.h"
#include "run/run_guest.h"

namespace {

using test_support::CePath;

TEST(RunGuest, EntrySeesTheStartUpFrameAndRunsToTheSentinel) {
  GuestModule main;
  ASSERT_TRUE(LoadFromFile(main, CePath(TARN_PROBE).c_str()));
  uint32_t probe = FindExport(&main, "ProbeData");
  ASSERT_NE(probe, 0u);

  alarm(30);  // a guest that never reaches the sentinel fails instead of hanging
  RunGuest(main);
  alarm(0);

  EXPECT_EQ(MemRead32(probe + 24), 0x600DF00Du) << "the guest did not run to its end";
  uint32_t esp = MemRead32(probe);
  // The stack block is page-aligned, so its top is too: ESP is 20 below it.
  EXPECT_EQ((esp + 20) % 4096, 0u) << std::hex << esp;
  EXPECT_EQ(MemRead32(probe + 4), SentinelReturn());
  EXPECT_EQ(MemRead32(probe + 8), ModuleHandle(&main));
  EXPECT_EQ(MemRead32(probe + 12), 0u);
  EXPECT_EQ(MemRead32(probe + 16), GuestAddress(&EmptyCommandLine));
  EXPECT_EQ(MemRead32(probe + 20), 5u);
  EXPECT_EQ(MemRead32(MemRead32(probe + 16)), 0u);  // empty as wide or 8-bit text
}

}  // namespace
