// Which group each number reaches, and where the groups find their
// arguments. The ranges are the dispatcher's own rows; only the group
// functions are replaced by recorders.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "bridge/service_tables.h"
#include "platform/winapi.h"

namespace {

struct Call {
  int group;
  uint32_t number;
};
std::vector<Call> Calls;

template <int Group>
void Record(CpuState&, uint32_t number) {
  Calls.push_back({Group, number});
}

constexpr ServiceGroup Recorders[] = {Record<0>, Record<1>, Record<2>, Record<3>, Record<4>,
                                       Record<5>, Record<6>, Record<7>, Record<8>, Record<9>,
                                       Record<10>, Record<11>, Record<12>, Record<13>};
static_assert(std::size(Recorders) == std::size(ServiceRanges));

TEST(ServiceRouting, EachRowServesItsGroup) {
  const ServiceGroup groups[] = {WindowServices,   ExitService,      SystemServices,       DrawingServices,
                                 RuntimeServices,  UserServices,     TarnDrawingServices,  RegistryServices,
                                 KernelServices,   ShellServices,    CommonDialogServices, KernelCommonServices,
                                 ExceptionServices, UnboundImportService};
  for (size_t i = 0; i < std::size(ServiceRanges); ++i) EXPECT_EQ(ServiceRanges[i].serve, groups[i]) << "row " << i;
}

struct RouteCase {
  uint32_t number;
  ServiceGroup group;  // the group of the row it reaches, or null for none
  const char* why;
};

// clang-format off
const RouteCase Routes[] = {
    {0, nullptr, "below the first window service"},
    {1, WindowServices, "first window service"},
    {81, WindowServices, "last window service"},
    {82, nullptr, "hole after the window services"},
    {0xFFFF, nullptr, "last number of the hole"},
    {0x10000, ExitService, "the exit service"},
    {0x10001, SystemServices, "first system service"},
    {0x1003E, SystemServices, "last system service"},
    {0x1003F, nullptr, "hole after the system services"},
    {0x1FFFF, nullptr, "end of that hole"},
    {0x20000, DrawingServices, "first drawing service"},
    {0x2001B, DrawingServices, "last drawing service"},
    {0x2001C, nullptr, "first number after the drawing services"},
    {0x30000, nullptr, "first number of Tarn's own range"},
    {0x300FF, nullptr, "the number below the C runtime's services"},
    {0x30100, RuntimeServices, "first of the C runtime's services"},
    {0x301FF, RuntimeServices, "last of the C runtime's services"},
    {0x30200, nullptr, "the number above them"},
    {0x30FFF, nullptr, "the number below the user32 calls beyond the first table"},
    {0x31000, UserServices, "DestroyWindow, the first of them"},
    {0x310FF, UserServices, "the last number of their range"},
    {0x31100, nullptr, "the number above it"},
    {0x31FFF, nullptr, "the number below Tarn's drawing services"},
    {0x32000, TarnDrawingServices, "the first of Tarn's drawing services"},
    {0x320FF, TarnDrawingServices, "the last number of their first block"},
    {0x32100, TarnDrawingServices, "the first of their second block"},
    {0x321FF, TarnDrawingServices, "the last number of their range"},
    {0x32200, nullptr, "the number above them"},
    {0x32FFF, nullptr, "the number below the registry's services"},
    {0x33000, RegistryServices, "RegOpenKeyExW, the first of them"},
    {0x330FF, RegistryServices, "the last number of their range"},
    {0x33100, nullptr, "the number above it"},
    {0x33FFF, nullptr, "the number below the kernel32 calls of small programs"},
    {0x34000, KernelServices, "VirtualAlloc, the first of them"},
    {0x340FF, KernelServices, "the last number of their range"},
    {0x34100, nullptr, "the number above it"},
    {0x34FFF, nullptr, "the number below the services of winmm.dll and shell32.dll"},
    {0x35000, ShellServices, "timeSetEvent, the first of them"},
    {0x350FF, ShellServices, "the last number of their range"},
    {0x35100, nullptr, "the number above it"},
    {0x35FFF, nullptr, "the number below comdlg32's host services"},
    {0x36000, CommonDialogServices, "the folder listing of the file dialogs"},
    {0x360FF, CommonDialogServices, "the last number of comdlg32's range"},
    {0x36100, nullptr, "the number above it"},
    {0x36FFF, nullptr, "the number below the everyday kernel32 services"},
    {0x37000, KernelCommonServices, "CompareStringW, the first of them"},
    {0x370FF, KernelCommonServices, "the last number of their range"},
    {0x37100, nullptr, "the number above them"},
    {0x3EFFF, nullptr, "the number below the exception services"},
    {0x3F000, ExceptionServices, "RaiseException"},
    {0x3F002, ExceptionServices, "the dispatcher's report of an unhandled exception"},
    {0x3F003, nullptr, "the number above the exception services"},
    {0x3FFFE, nullptr, "the number below the unbound imports' thunks"},
    {0x3FFFF, UnboundImportService, "the unbound imports' thunks"},
    {0x40000, nullptr, "the number above them"},
    {0x7FFFFFFF, nullptr, "largest positive number"},
    {0x80000001, nullptr, "negative read signed, and 1 in its low bits"},
    {0x80010000, nullptr, "negative read signed, and the exit number in its low bits"},
    {0xFFFFFFFF, nullptr, "-1 read signed"},
};
// clang-format on

TEST(ServiceRouting, NumbersReachTheirGroupOrNone) {
  std::vector<ServiceRange> ranges(std::begin(ServiceRanges), std::end(ServiceRanges));
  for (size_t i = 0; i < ranges.size(); ++i) ranges[i].serve = Recorders[i];
  CpuState cpu{};
  for (const RouteCase& row : Routes) {
    SCOPED_TRACE(row.why);
    Calls.clear();
    RouteService(cpu, row.number, ranges);
    if (row.group == nullptr) {
      EXPECT_TRUE(Calls.empty()) << std::hex << row.number << " reached row " << Calls[0].group;
    } else {
      ASSERT_EQ(Calls.size(), 1u) << std::hex << row.number;
      EXPECT_EQ(ServiceRanges[Calls[0].group].serve, row.group) << "row " << Calls[0].group;
      EXPECT_EQ(Calls[0].number, row.number) << "the group gets the number unchanged";
    }
  }
}

TEST(ServiceArgument, SlotKIsTheWordAtEspPlusFourK) {
  constexpr uint32_t Size = 0x1000;
  auto* block = static_cast<uint8_t*>(VirtualAlloc(nullptr, Size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
  ASSERT_NE(block, nullptr);
  for (uint32_t i = 0; i < Size; ++i) block[i] = static_cast<uint8_t>(i * 7 + 3);
  const uint32_t base = GuestAddress(block);

  CpuState cpu{};
  // A 16-bit stack mask must not cut the slot address: service arguments
  // are read at the full 32-bit ESP.
  cpu.StackMask = 0xFFFF;
  for (uint32_t offset : {0x100u, 0x101u, 0x102u, 0x7FFu}) {
    cpu.Gpr[ESP] = base + offset;
    for (uint32_t k = 1; k <= 12; ++k) {
      uint32_t expected;
      std::memcpy(&expected, block + offset + 4 * k, 4);
      EXPECT_EQ(ServiceArgument(cpu, k), expected) << "ESP offset 0x" << std::hex << offset << ", slot " << k;
    }
  }
  VirtualFree(block, 0, MEM_RELEASE);
}

}  // namespace
