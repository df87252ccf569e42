// The fault handler in this process: who a fault is blamed on, and what the
// first line of a guest fault's report says.
#include <signal.h>
#include <sys/mman.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "access_words.h"
#include "cpu/guest_stop.h"
#include "host_launcher.h"
#include "run/guest_fault.h"

namespace {

// One inaccessible page: touching it faults, wherever the test runs.
volatile uint8_t* NoAccessPage() {
  void* page = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  EXPECT_NE(page, MAP_FAILED);
  return static_cast<volatile uint8_t*>(page);
}

TEST(FaultHandler, AFaultOutsideEveryRunIsAnInternalError) {
  volatile uint8_t* page = NoAccessPage();
  EXPECT_EXIT(
      {
        InstallGuestFaultHandler();
        page[0] = 1;
      },
      ::testing::KilledBySignal(SIGABRT),
      fault_test::AsThisHostSays("tarn: internal error: access violation, write to 0x[0-9A-F]{8}, in host code at "
                                 "0x[0-9A-F]{8} outside any guest run",
                                 true));
}

// The handler reads the bytes at EIP to see whether a service is at fault,
// as it may: a guest's EIP has been fetched from.
const uint8_t LoadCode[16] = {0x8B, 0x03};  // MOV EAX,[EBX]

TEST(FaultHandler, AFaultInsideARunIsTheGuestsWithItsRegisters) {
  volatile uint8_t* page = NoAccessPage();
  EXPECT_EXIT(
      {
        InstallGuestFaultHandler();
        CpuState cpu{};
        cpu.Eip = GuestAddress(LoadCode);
        cpu.Gpr[EBX] = 0xB0B0B0B0;
        const GuestRunScope running(cpu);
        std::atomic_signal_fence(std::memory_order_seq_cst);  // the registers stored, as a step leaves them
        (void)page[0];
      },
      ::testing::ExitedWithCode(static_cast<int>(ExitGuestFault)),
      fault_test::AsThisHostSays("tarn: guest access violation: read from 0x[0-9A-F]{8} at EIP 0x[0-9A-F]{8}\n"
                                 "tarn:   EAX=00000000 .*EBX=B0B0B0B0 .*\n"
                                 "tarn:   host code at 0x[0-9A-F]{8}\n",
                                 true));
}

// A NOP where the outer run stands, a service trap where the nested one did.
const uint8_t OuterCode[16] = {0x90};
const uint8_t NestedCode[16] = {0x0F, 0xFF, 0x16, 0x00, 0x01, 0x00};

TEST(FaultHandler, TheOuterRunIsBlamedAgainOnceANestedRunHasReturned) {
  volatile uint8_t* page = NoAccessPage();
  char expected[120];
  std::snprintf(expected, sizeof expected, "guest access violation: write to 0x[0-9A-F]{8} at EIP 0x%08X\n",
                static_cast<unsigned>(GuestAddress(OuterCode)));
  EXPECT_EXIT(
      {
        InstallGuestFaultHandler();
        CpuState outer{};
        outer.Eip = GuestAddress(OuterCode);
        CpuState nested{};
        nested.Eip = GuestAddress(NestedCode);
        const GuestRunScope running(outer);
        { const GuestRunScope inner(nested); }
        std::atomic_signal_fence(std::memory_order_seq_cst);
        page[0] = 1;
      },
      // Blamed, the nested context would name its service and its own EIP.
      ::testing::ExitedWithCode(static_cast<int>(ExitGuestFault)), fault_test::AsThisHostSays(expected, true));
  // And with every run over, nothing is left registered.
  EXPECT_EQ(RunningGuest, nullptr);
}

TEST(FaultHandler, AFaultWhileReportingIsTheHostsNotASilentDeath) {
#ifdef TARN_SANITIZED
  GTEST_SKIP() << "the address sanitizer runs our handler from its own, with SIGSEGV blocked, so a second fault "
                  "kills the process before the handler sees it";
#endif
  volatile uint8_t* page = NoAccessPage();
  volatile uint8_t* code = NoAccessPage();
  EXPECT_EXIT(
      {
        InstallGuestFaultHandler();
        // An EIP that cannot be read: the report's look at the instruction
        // faults in turn.
        CpuState cpu{};
        cpu.Eip = GuestAddress(const_cast<uint8_t*>(code)) + 0x100;
        const GuestRunScope running(cpu);
        std::atomic_signal_fence(std::memory_order_seq_cst);
        page[0] = 1;
      },
      ::testing::KilledBySignal(SIGABRT),
      fault_test::AsThisHostSays("tarn: internal error: access violation, read from 0x[0-9A-F]{8}", true));
}

// A kernel's fault record says which access it was, on x86 and on ARM;
// only user-mode emulation (a cross build's launcher) may leave it out.
TEST(FaultHandler, AKernelsFaultRecordTellsAReadFromAWrite) {
  if (!test_support::HostLauncher().empty()) GTEST_SKIP() << "run under an emulator, which need not tell";
  EXPECT_TRUE(HostTellsFaultAccess());
}

struct DescribeRow {
  const char* what;
  uint32_t address;  // relative to the stack block for the stack rows, else absolute
  bool stackRelative;
  FaultAccess access;
  const char* expected;
};

// A stack block at 0x10002000 (its guard page at 0x10001000), EIP at a trap
// of service 0x10016 in `code`.
TEST(FaultHandler, TheFirstLineNamesTheKindOfFault) {
  alignas(4) static uint8_t code[16] = {0x0F, 0xFF, 0x16, 0x00, 0x01, 0x00, 0xC2, 0x04, 0x00};
  const uint32_t eip = GuestAddress(code);
  CpuState cpu{};
  cpu.Eip = eip;
  cpu.StackBlock = GuestPointer(0x10002000);
  // clang-format off
  const DescribeRow rows[] = {
      {"a push just below the block", 0x10001FFC, false, FaultAccess::Write,
       "guest stack overflow: write to 0x10001FFC"},
      {"the lowest byte of the guard page", 0x10001000, false, FaultAccess::Write,
       "guest stack overflow: write to 0x10001000"},
      {"below the guard page: not the stack's", 0x10000FFC, false, FaultAccess::Write,
       "guest access violation: write to 0x10000FFC in service 0x10016"},
      {"the trap's own bytes, read", 0, true, FaultAccess::Read, nullptr},
      {"an unknown access is said to be unknown", 0x00000010, false, FaultAccess::Unknown,
       "guest access violation: read or write (the host cannot tell which) at 0x00000010 in service 0x10016"},
      {"a data read in a service names the service", 0x0000F000, false, FaultAccess::Read,
       "guest access violation: read from 0x0000F000 in service 0x10016"},
  };
  // clang-format on
  for (const DescribeRow& row : rows) {
    char out[200];
    const uint32_t address = row.stackRelative ? eip + row.address : row.address;
    DescribeGuestFault(cpu, address, row.access, 0, out, sizeof out);
    if (row.expected == nullptr) {
      char expected[80];
      std::snprintf(expected, sizeof expected, "guest access violation: instruction fetch from 0x%08X",
                    static_cast<unsigned>(address));
      EXPECT_STREQ(out, expected) << row.what;
    } else {
      EXPECT_STREQ(out, row.expected) << row.what;
    }
  }
}

TEST(FaultHandler, AnInstructionFetchIsAReadNearEipOutsideAService) {
  alignas(4) static uint8_t code[16] = {0x90, 0x8B, 0x00};  // NOP; MOV EAX,[EAX]
  CpuState cpu{};
  cpu.Eip = GuestAddress(code);
  char out[200];
  // 14 bytes on is still the fetch of a long instruction; 15 is not.
  DescribeGuestFault(cpu, cpu.Eip + 14, FaultAccess::Read, 0, out, sizeof out);
  EXPECT_NE(std::string(out).find("instruction fetch from"), std::string::npos) << out;
  DescribeGuestFault(cpu, cpu.Eip + 15, FaultAccess::Read, 0, out, sizeof out);
  EXPECT_EQ(std::string(out).find("instruction fetch"), std::string::npos) << out;
  EXPECT_EQ(std::string(out).find("in service"), std::string::npos) << "no trap at EIP: " << out;
  // A write is never a fetch, however close to EIP.
  DescribeGuestFault(cpu, cpu.Eip + 1, FaultAccess::Write, 0, out, sizeof out);
  EXPECT_NE(std::string(out).find("write to"), std::string::npos) << out;
}

TEST(FaultHandler, AFaultNextToTheHostStackIsTheHostStacksEnd) {
  CpuState cpu{};
  cpu.Eip = 0x00401000;
  char out[200];
  DescribeGuestFault(cpu, 0xBF000FFC, FaultAccess::Write, 0xBF001000, out, sizeof out);
  EXPECT_STREQ(out, "host stack exhausted by nested guest runs: write to 0xBF000FFC");

  // A host stack near the top of the address space (as the kernel may place
  // it) does not reach round to a null pointer. The report reads the bytes
  // at EIP, so EIP is a readable instruction here.
  static const uint8_t nop[16] = {0x90};
  cpu.Eip = GuestAddress(nop);
  DescribeGuestFault(cpu, 0x00000000, FaultAccess::Write, 0xFFFFC030, out, sizeof out);
  EXPECT_STREQ(out, "guest access violation: write to 0x00000000") << out;
  DescribeGuestFault(cpu, 0xFFFFB000, FaultAccess::Write, 0xFFFFC030, out, sizeof out);
  EXPECT_STREQ(out, "host stack exhausted by nested guest runs: write to 0xFFFFB000");
}

}  // namespace
