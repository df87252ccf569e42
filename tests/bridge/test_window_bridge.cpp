// The window bridge in process: guest procedures are a few bytes of x86
// code in host arrays (guest addresses are host addresses), run by the
// interpreter when the host's window system calls BridgeWndProc.
#include <cstdlib>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "bridge/crc32.h"
#include "bridge/window_bridge.h"
#include "memory/guest_memory.h"
#include "run/guest_fault.h"
#include "run/instruction_count.h"
#include "run/run_guest.h"
#include "service_fixture.h"

namespace {

// sum:  EAX = wParam + lParam; RET 16.
// nest: WM_USER sends WM_USER + 1 to its own window through the trap of
//       service 60 and returns that result + 1; WM_USER + 1 gives 7; every
//       other message 0.
// clang-format off
alignas(16) uint8_t GuestCode[] = {
    /* 0x00 sum  */ 0x8b, 0x44, 0x24, 0x0c, 0x03, 0x44, 0x24, 0x10, 0xc2, 0x10, 0x00,
    /* 0x0B nest */ 0x8b, 0x44, 0x24, 0x08, 0x3d, 0x00, 0x04, 0x00, 0x00, 0x75, 0x16, 0x6a, 0x00, 0x6a, 0x00,
    /* 0x1A      */ 0x68, 0x01, 0x04, 0x00, 0x00, 0xff, 0x74, 0x24, 0x10, 0xe8, 0x18, 0x00, 0x00, 0x00, 0x40,
    /* 0x29      */ 0xc2, 0x10, 0x00, 0x3d, 0x01, 0x04, 0x00, 0x00, 0x75, 0x08, 0xb8, 0x07, 0x00, 0x00, 0x00,
    /* 0x38      */ 0xc2, 0x10, 0x00, 0x31, 0xc0, 0xc2, 0x10, 0x00,
    /* 0x40 trap */ 0x0f, 0xff, 0x3c, 0x00, 0x00, 0x00, 0xc2, 0x10, 0x00,
};
// clang-format on

WNDPROC GuestProc(size_t offset) { return reinterpret_cast<WNDPROC>(GuestCode + offset); }
const WNDPROC Sum = GuestProc(0x00);
const WNDPROC Nest = GuestProc(0x0B);

WNDCLASSW GuestClass(LPCWSTR name, WNDPROC proc) {
  WNDCLASSW record{};
  record.lpfnWndProc = proc;
  record.lpszClassName = name;
  record.lpszMenuName = u"MENU";
  record.hInstance = reinterpret_cast<HINSTANCE>(0x00400000);
  return record;
}

HWND Create(LPCWSTR className, int x = 100, int y = 120, LPVOID parameter = nullptr) {
  return CreateGuestWindow(0, className, u"w", WS_POPUP, x, y, 50, 40, nullptr, nullptr, parameter);
}

RECT WindowRect(HWND window) {
  RECT rect{};
  GetWindowRect(window, &rect);
  return rect;
}

// The table computed from the polynomial against entries of the standard
// table, and the standard CRC-32 (initial value and result inverted) against
// its published check values.
TEST(Crc32, TheComputedTableGivesTheStandardEntriesAndCheckValues) {
  struct Entry {
    uint8_t byte;
    uint32_t value;
  };
  // clang-format off
  const Entry entries[] = {
      {0x00, 0x00000000}, {0x01, 0x77073096}, {0x02, 0xEE0E612C}, {0x03, 0x990951BA},
      {0x80, 0xEDB88320},  // the polynomial itself: one bit shifted out eight times
      {0xFF, 0x2D02EF8D},
  };
  // clang-format on
  for (const Entry& e : entries) EXPECT_EQ(Crc32Table[e.byte], e.value) << "entry " << int{e.byte};

  struct Check {
    const char* text;
    uint32_t crc;
  };
  // clang-format off
  const Check checks[] = {
      {"", 0x00000000},
      {"a", 0xE8B7BE43},
      {"123456789", 0xCBF43926},  // the usual check value of CRC-32
      {"The quick brown fox jumps over the lazy dog", 0x414FA339},
  };
  // clang-format on
  for (const Check& c : checks) {
    uint32_t crc = 0xFFFFFFFF;
    for (const char* p = c.text; *p != 0; ++p) crc = Crc32Step(crc, static_cast<uint8_t>(*p));
    EXPECT_EQ(~crc, c.crc) << '"' << c.text << '"';
  }
}

TEST(ClassNameHash, IsTheCrcOfTheUtf16BytesWithInitialZeroAndNoFinalInversion) {
  struct Case {
    const char16_t* name;
    uint32_t hash;  // zlib's crc32 of the UTF-16LE bytes with the inversions undone
  };
  // clang-format off
  const Case cases[] = {
      {u"", 0},  // nothing hashed: the initial value
      {nullptr, 0},
      {u"A", 0xE9627E44},
      {u"MyClass", 0x0359CC20},
      {u"TarnWndProc", 0xC5F44F46},
      {u"\u00e9t\u00e9", 0x5AAA3524},  // both bytes of each character count
  };
  // clang-format on
  for (const Case& c : cases)
    EXPECT_EQ(ClassNameHash(c.name), c.hash) << std::u16string(c.name ? c.name : u"(null)").size();
}

TEST(RegisterGuestClass, ChangesTheRecordAndAppendsOneEntry) {
  WNDCLASSW record = GuestClass(u"Pad", Sum);
  const uint32_t atom = RegisterGuestClass(record);
  EXPECT_GE(atom, 0xC000u);
  EXPECT_EQ(record.lpfnWndProc, &BridgeWndProc);
  EXPECT_EQ(record.hInstance, HostInstance);
  EXPECT_EQ(record.lpszMenuName, nullptr);
  ASSERT_EQ(GuestClasses.size(), 1u);
  EXPECT_EQ(GuestClasses[0].hash, ClassNameHash(u"Pad"));
  EXPECT_EQ(GuestClasses[0].proc, G(GuestCode));
  EXPECT_EQ(GuestClasses[0].atom, atom);
  EXPECT_EQ(GuestClasses[0].foldedName, u"PAD");
}

TEST(RegisterGuestClass, ASecondRegistrationOfANameFailsButKeepsItsEntriesAndTheFirstProcedureWins) {
  WNDCLASSW first = GuestClass(u"Twice", Sum);
  WNDCLASSW second = GuestClass(u"Twice", Nest);
  EXPECT_NE(RegisterGuestClass(first), 0u);
  EXPECT_EQ(RegisterGuestClass(second), 0u);
  EXPECT_EQ(GuestClasses.size(), 2u);
  HWND window = Create(u"Twice");
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(GetPropW(window, GuestProcProperty), reinterpret_cast<void*>(Sum));
  EXPECT_EQ(SendMessageW(window, WM_USER, 30, 12), 42) << "the sum procedure, not the nesting one";
}

TEST(CreateGuestWindow, PlacesAGuestWindowAtTenThirtyAndLeavesAHostWindowWhereAsked) {
  WNDCLASSW record = GuestClass(u"Placed", Sum);
  RegisterGuestClass(record);
  HWND guest = Create(u"Placed", 100, 120);
  HWND button = Create(u"BUTTON", 100, 120);
  ASSERT_NE(guest, nullptr);
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(WindowRect(guest).left, 10);
  EXPECT_EQ(WindowRect(guest).top, 30);
  EXPECT_EQ(WindowRect(guest).right, 60) << "the guest's width stays";
  EXPECT_EQ(WindowRect(button).left, 100);
  EXPECT_EQ(WindowRect(button).top, 120);
  EXPECT_EQ(GetPropW(button, GuestProcProperty), nullptr);
}

TEST(CreateGuestWindow, AFailedRegistrationGivesNoWindow) {
  WNDCLASSW record = GuestClass(u"", Sum);  // the host refuses an empty name
  EXPECT_EQ(RegisterGuestClass(record), 0u);
  EXPECT_EQ(GuestClasses.size(), 1u);
  EXPECT_EQ(Create(u""), nullptr);
}

// The host takes a class name in any letter case and by its atom; so does
// the bridge, or it would hand the guest's own parameter to BridgeWndProc
// as a creation block.
TEST(CreateGuestWindow, FindsAGuestClassByANameInOtherLetterCaseAndByItsAtom) {
  WNDCLASSW record = GuestClass(u"MixedCase", Sum);
  const uint32_t atom = RegisterGuestClass(record);
  uint32_t bogusBlock[2] = {0x12345678, 0};  // would be run as a procedure if taken for a block
  for (LPCWSTR name :
       {static_cast<LPCWSTR>(u"MIXEDCASE"), static_cast<LPCWSTR>(u"mixedcase"), MAKEINTATOM(static_cast<ATOM>(atom))}) {
    HWND window = Create(name, 100, 120, bogusBlock);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(WindowRect(window).left, 10);
    EXPECT_EQ(GetPropW(window, GuestProcProperty), reinterpret_cast<void*>(Sum));
    EXPECT_EQ(SendMessageW(window, WM_USER, 1, 2), 3);
  }
  EXPECT_EQ(FindGuestClass(MAKEINTATOM(0x80)), -1) << "the BUTTON atom is no guest class";
  EXPECT_EQ(FindGuestClass(u"MixedCas"), -1);
}

TEST(BridgeWndProc, ReturnsTheGuestResultAndNestsASendFromInsideAProcedure) {
  WNDCLASSW record = GuestClass(u"Nesting", Nest);
  RegisterGuestClass(record);
  HWND window = Create(u"Nesting");
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(SendMessageW(window, WM_USER + 1, 0, 0), 7);
  // WM_USER runs one level, whose SendMessageW runs a second: 7 + 1.
  EXPECT_EQ(SendMessageW(window, WM_USER, 0, 0), 8);
  EXPECT_EQ(SendMessageW(window, WM_USER + 2, 0, 0), 0);
}

TEST(BridgeWndProc, GivesDefaultProcessingWithoutTheProperty) {
  WNDCLASSW record = GuestClass(u"NoProc", Sum);
  RegisterGuestClass(record);
  HWND window = Create(u"NoProc");
  ASSERT_NE(window, nullptr);
  RemovePropW(window, GuestProcProperty);
  EXPECT_EQ(BridgeWndProc(window, WM_USER, 1, 2), 0) << "DefWindowProcW, not the guest";
  EXPECT_EQ(BridgeWndProc(window, WM_NCCREATE, 0, 0), TRUE);
}

TEST(BridgeWndProc, AWmCreateWithoutABlockOrWithAZeroProcedureSetsNoProperty) {
  WNDCLASSW record = GuestClass(u"Blockless", Sum);
  RegisterGuestClass(record);
  HWND window = CreateWindowExW(0, u"Blockless", u"w", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, HostInstance, nullptr);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(GetPropW(window, GuestProcProperty), nullptr);
  uint32_t zeroBlock[2] = {0, 0};
  CREATESTRUCTW create{};
  create.lpCreateParams = zeroBlock;
  BridgeWndProc(window, WM_CREATE, 0, static_cast<LPARAM>(G(&create)));
  EXPECT_EQ(GetPropW(window, GuestProcProperty), nullptr);
}

TEST(RunGuestProcedure, GivesTheProcedureTheStandardCallFrameAndAFreshContext) {
  bool ran = false;
  EXPECT_EQ(RunGuestProcedure(G(GuestCode), 1, 2, 40, 2, ran), 42u);
  EXPECT_TRUE(ran);
}

// esp: EAX = ESP at the procedure's first instruction; RET 16.
// fs:  EAX = fs:[0x18]; RET 16.
// clang-format off
alignas(16) uint8_t ProbeCode[] = {
    /* 0x00 esp */ 0x89, 0xe0, 0xc2, 0x10, 0x00,
    /* 0x05 fs  */ 0x64, 0xa1, 0x18, 0x00, 0x00, 0x00, 0xc2, 0x10, 0x00,
};
// clang-format on

TEST(RunGuestProcedure, InsideARunTakesTheRunningStackJustBelowItsEspAndItsThreadBlock) {
  CpuState outer{};
  ASSERT_TRUE(StartProcedureContext(outer));  // outside every run: a stack of its own
  outer.Gpr[ESP] -= 0x40;
  const uint32_t esp = outer.Gpr[ESP];
  const GuestRunScope running(outer);  // the host is in a service trap of this run
  bool ran = false;
  EXPECT_EQ(RunGuestProcedure(G(ProbeCode), 1, 2, 3, 4, ran), esp - 20) << "four arguments and the sentinel";
  EXPECT_TRUE(ran);
  EXPECT_EQ(RunGuestProcedure(G(ProbeCode + 5), 1, 2, 3, 4, ran), GuestAddress(outer.FsBlock));
  EXPECT_EQ(outer.Gpr[ESP], esp) << "the outer context's registers are its own";
  EXPECT_EQ(RunningGuest, &outer) << "the outer run is the running one again";
  ReleaseCpuMemory(outer);
}

TEST(RunGuestProcedure, CountsItsStepsWhenInstructionsAreCounted) {
  // Read once per process, and each test runs in a process of its own.
  setenv("TARN_COUNT_INSTRUCTIONS", "1", 1);
  GuestInstructions = 0;
  bool ran = false;
  EXPECT_EQ(RunGuestProcedure(G(GuestCode), 1, 2, 40, 2, ran), 42u);
  EXPECT_EQ(GuestInstructions, 3u) << "sum is MOV, ADD, RET 16";
}

}  // namespace
