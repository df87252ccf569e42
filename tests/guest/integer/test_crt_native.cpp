// The guest C runtime built for this i386 host and checked against the
// native compiler's own arithmetic and C library: the same instructions the
// guest runs, on the real CPU. The helpers are called with their guest
// calling conventions, the register-based ones through a little inline
// assembly.
#include <csignal>
#include <cstdint>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

extern "C" {
// The runtime's memory and string functions, renamed in this build so that
// they do not replace the host's.
void* CrtMemcpy(void* dest, const void* src, size_t count);
void* CrtMemmove(void* dest, const void* src, size_t count);
void* CrtMemset(void* dest, int value, size_t count);
int CrtMemcmp(const void* a, const void* b, size_t count);
size_t CrtStrlen(const char* text);
char* CrtStrcpy(char* dest, const char* src);
int CrtStrcmp(const char* a, const char* b);
int CrtStrncmp(const char* a, const char* b, size_t count);
char* CrtStrchr(const char* text, int c);

uint64_t __attribute__((stdcall)) CrtAllmul(uint64_t a, uint64_t b) __asm__("__allmul");
uint64_t __attribute__((stdcall)) CrtAulldiv(uint64_t a, uint64_t b) __asm__("__aulldiv");
uint64_t __attribute__((stdcall)) CrtAullrem(uint64_t a, uint64_t b) __asm__("__aullrem");
int64_t __attribute__((stdcall)) CrtAlldiv(int64_t a, int64_t b) __asm__("__alldiv");
int64_t __attribute__((stdcall)) CrtAllrem(int64_t a, int64_t b) __asm__("__allrem");
void CrtAllshl() __asm__("__allshl");
void CrtAllshr() __asm__("__allshr");
void CrtAullshr() __asm__("__aullshr");
void CrtFtol2() __asm__("__ftol2");
void CrtFtol() __asm__("__ftol");
}

namespace {

// clang-format off
const uint64_t Edges[] = {
    0, 1, 2, 3, 5, 10, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFE, 0xFFFFFFFF, 0x100000000, 0x100000001,
    0x1FFFFFFFF, 0x80000000FFFFFFFF, 0x00000001FFFFFFFE, 0x123456789ABCDEF0, 0x7FFFFFFFFFFFFFFF,
    0x8000000000000000, 0x8000000000000001, 0xC000000000000000, 0xFFFFFFFF00000000, 0xFFFFFFFF80000000,
    0xFFFFFFFFFFFFFFFE, 0xFFFFFFFFFFFFFFFF,
};
// clang-format on

// Edge values and generated ones of every width.
std::vector<uint64_t> Operands() {
  std::vector<uint64_t> values(std::begin(Edges), std::end(Edges));
  uint64_t state = 0x9E3779B97F4A7C15;
  for (int i = 0; i < 200; ++i) {
    state = state * 6364136223846793005 + 1442695040888963407;
    values.push_back(state >> (i % 64));
  }
  return values;
}

TEST(CrtNative, MultiplyDivideAndRemainderAgreeWithTheCompiler) {
  const std::vector<uint64_t> values = Operands();
  for (uint64_t a : values) {
    for (uint64_t b : values) {
      ASSERT_EQ(CrtAllmul(a, b), a * b) << std::hex << a << " * " << b;
      if (b == 0) continue;
      ASSERT_EQ(CrtAulldiv(a, b), a / b) << std::hex << a << " / " << b;
      ASSERT_EQ(CrtAullrem(a, b), a % b) << std::hex << a << " % " << b;
      const int64_t sa = static_cast<int64_t>(a);
      const int64_t sb = static_cast<int64_t>(b);
      if (sa == INT64_MIN && sb == -1) continue;  // overflows natively too
      ASSERT_EQ(CrtAlldiv(sa, sb), sa / sb) << std::dec << sa << " / " << sb;
      ASSERT_EQ(CrtAllrem(sa, sb), sa % sb) << std::dec << sa << " % " << sb;
    }
  }
}

TEST(CrtNative, DivisionByZeroRaisesTheDivideError) {
  EXPECT_EXIT(CrtAulldiv(5, 0), ::testing::KilledBySignal(SIGFPE), "");
  EXPECT_EXIT(CrtAllrem(-5, 0), ::testing::KilledBySignal(SIGFPE), "");
  EXPECT_EXIT(CrtAlldiv(0x100000000, 0), ::testing::KilledBySignal(SIGFPE), "");
}

uint64_t CallShift(void (*helper)(), uint64_t value, uint32_t count) {
  uint32_t low = static_cast<uint32_t>(value);
  uint32_t high = static_cast<uint32_t>(value >> 32);
  asm volatile("call *%[helper]" : "+a"(low), "+d"(high), "+c"(count) : [helper] "r"(helper) : "memory", "cc");
  return static_cast<uint64_t>(high) << 32 | low;
}

TEST(CrtNative, ShiftsTakeTheCountFromClAndShiftEverythingOutFrom64) {
  for (uint64_t value : {0x8000000000000001ull, 0x0123456789ABCDEFull, 0xFEDCBA9876543210ull, 1ull, ~0ull}) {
    const int64_t signedValue = static_cast<int64_t>(value);
    // Only CL counts: the rest of ECX is noise.
    for (uint32_t count = 0; count < 256; ++count) {
      const uint32_t ecx = count | 0xABCD00u;
      const uint64_t left = count < 64 ? value << count : 0;
      const uint64_t logical = count < 64 ? value >> count : 0;
      const int64_t arithmetic = count < 64 ? signedValue >> count : (signedValue < 0 ? -1 : 0);
      ASSERT_EQ(CallShift(CrtAllshl, value, ecx), left) << std::hex << value << " << " << std::dec << count;
      ASSERT_EQ(CallShift(CrtAullshr, value, ecx), logical) << std::hex << value << " >> " << std::dec << count;
      ASSERT_EQ(CallShift(CrtAllshr, value, ecx), static_cast<uint64_t>(arithmetic))
          << std::hex << value << " >> " << std::dec << count << " (signed)";
    }
  }
}

uint16_t ControlWord() {
  uint16_t word;
  asm volatile("fnstcw %0" : "=m"(word));
  return word;
}

void SetControlWord(uint16_t word) { asm volatile("fldcw %0" : : "m"(word)); }

int64_t CallFtol(void (*helper)(), double value) {
  uint32_t low;
  uint32_t high;
  asm volatile("fldl %[value]\n\tcall *%[helper]"
               : "=&a"(low), "=&d"(high)
               : [value] "m"(value), [helper] "r"(helper)
               : "ecx", "memory", "cc");
  return static_cast<int64_t>(static_cast<uint64_t>(high) << 32 | low);
}

struct FtolCase {
  double value;
  int64_t expected;
};

// clang-format off
const FtolCase FtolCases[] = {
    {0.0, 0},
    {-0.0, 0},
    {0.75, 0},
    {-0.75, 0},
    {2.5, 2},
    {-2.5, -2},
    {1.9999999, 1},
    {-1.9999999, -1},
    {2147483648.5, 2147483648},         // past 32 bits: the result is 64-bit
    {-2147483649.5, -2147483649},
    {4503599627370495.5, 4503599627370495},
    {-1e18, -1000000000000000000},
    {9.2233720368547748e18, 9223372036854774784},  // the largest double below 2^63
    {9.3e18, INT64_MIN},                           // out of range: the x87 integer indefinite
};
// clang-format on

TEST(CrtNative, FtolTruncatesWhateverTheRoundingModeAndRestoresIt) {
  const uint16_t saved = ControlWord();
  // Round to nearest, down, up: the helper always truncates.
  for (uint16_t rounding : {0x0000, 0x0400, 0x0800}) {
    const uint16_t mode = static_cast<uint16_t>((saved & ~0x0C00) | rounding);
    SetControlWord(mode);
    for (const FtolCase& row : FtolCases) {
      EXPECT_EQ(CallFtol(CrtFtol2, row.value), row.expected) << row.value << ", rounding " << std::hex << rounding;
      EXPECT_EQ(CallFtol(CrtFtol, row.value), row.expected) << row.value;
      EXPECT_EQ(ControlWord(), mode) << "control word not restored";
    }
  }
  SetControlWord(saved);
}

// Memory and string functions against the host's, over every length and
// alignment that reaches both the doubleword and the byte parts.
class CrtMemory : public ::testing::Test {
 protected:
  uint8_t source[96];
  uint8_t ours[96];
  uint8_t theirs[96];

  void SetUp() override {
    for (int i = 0; i < 96; ++i) source[i] = static_cast<uint8_t>(i * 37 + 11);
  }
  void Fill(uint8_t value) {
    std::memset(ours, value, sizeof ours);
    std::memset(theirs, value, sizeof theirs);
  }
};

int Sign(int value) { return (value > 0) - (value < 0); }

TEST_F(CrtMemory, CopyAndFillEveryLengthAndAlignment) {
  for (size_t length = 0; length <= 40; ++length) {
    for (size_t offset = 0; offset < 4; ++offset) {
      Fill(0xEE);
      EXPECT_EQ(CrtMemcpy(ours + offset, source + 3, length), ours + offset);
      std::memcpy(theirs + offset, source + 3, length);
      ASSERT_EQ(std::memcmp(ours, theirs, sizeof ours), 0) << "memcpy " << length << " at +" << offset;

      EXPECT_EQ(CrtMemset(ours + offset, 0x1C5, length), ours + offset);  // only the low byte counts
      std::memset(theirs + offset, 0xC5, length);
      ASSERT_EQ(std::memcmp(ours, theirs, sizeof ours), 0) << "memset " << length << " at +" << offset;
    }
  }
}

TEST_F(CrtMemory, MoveOverlappingBlocksBothWays) {
  for (int shift = -9; shift <= 9; ++shift) {
    for (size_t length : {0u, 1u, 3u, 4u, 7u, 33u, 64u}) {
      std::memcpy(ours, source, sizeof ours);
      std::memcpy(theirs, source, sizeof theirs);
      uint8_t* from = ours + 16;
      EXPECT_EQ(CrtMemmove(from + shift, from, length), from + shift);
      std::memmove(theirs + 16 + shift, theirs + 16, length);
      ASSERT_EQ(std::memcmp(ours, theirs, sizeof ours), 0) << "shift " << shift << ", length " << length;
      unsigned flags;
      asm volatile("pushfl\n\tpopl %0" : "=r"(flags));
      ASSERT_EQ(flags & 0x400, 0u) << "direction flag left set";
    }
  }
}

TEST_F(CrtMemory, CompareFindsTheFirstDifferenceAsUnsignedBytes) {
  std::memcpy(ours, source, sizeof ours);
  std::memcpy(theirs, source, sizeof theirs);
  EXPECT_EQ(CrtMemcmp(ours, theirs, 96), 0);
  EXPECT_EQ(CrtMemcmp(ours, theirs + 1, 0), 0);
  for (size_t at : {0u, 1u, 5u, 50u, 95u}) {
    theirs[at] = static_cast<uint8_t>(ours[at] ^ 0x80);  // one side above 0x7F
    for (size_t length : {at, at + 1, size_t{96}}) {
      ASSERT_EQ(Sign(CrtMemcmp(ours, theirs, length)), Sign(std::memcmp(ours, theirs, length))) << at << ", " << length;
      ASSERT_EQ(Sign(CrtMemcmp(theirs, ours, length)), Sign(std::memcmp(theirs, ours, length))) << at << ", " << length;
    }
    theirs[at] = ours[at];
  }
}

struct StringPair {
  const char* a;
  const char* b;
};

// clang-format off
const StringPair Strings[] = {
    {"", ""},        {"", "a"},          {"a", ""},         {"abc", "abc"},   {"abc", "abd"},
    {"abd", "abc"},  {"ab", "abc"},      {"abc", "ab"},     {"\xE9t\xE9", "et"}, {"zebra", "\x80"},
    {"same prefix long", "same prefix"}, {"x", "x\0hidden"},
};
// clang-format on

TEST(CrtStrings, LengthCopyCompareAndSearchAgreeWithTheHost) {
  for (const StringPair& row : Strings) {
    SCOPED_TRACE(std::string(row.a) + " | " + row.b);
    EXPECT_EQ(CrtStrlen(row.a), std::strlen(row.a));
    EXPECT_EQ(Sign(CrtStrcmp(row.a, row.b)), Sign(std::strcmp(row.a, row.b)));
    for (size_t n = 0; n < 20; ++n)
      EXPECT_EQ(Sign(CrtStrncmp(row.a, row.b, n)), Sign(std::strncmp(row.a, row.b, n))) << "n " << n;
    char copy[32];
    std::memset(copy, 0x7F, sizeof copy);
    EXPECT_EQ(CrtStrcpy(copy, row.a), copy);
    EXPECT_STREQ(copy, row.a);
    EXPECT_EQ(copy[std::strlen(row.a) + 1], 0x7F) << "strcpy wrote past the terminator";
    for (int c : std::initializer_list<int>{'a', 'b', 't', 0xE9, 0x80, 0, 'q'})
      EXPECT_EQ(CrtStrchr(row.a, c), std::strchr(row.a, c)) << "character " << c;
  }
}

TEST(CrtStrings, StrlenOfALongString) {
  std::vector<char> text(70000, 'x');
  text.back() = '\0';
  EXPECT_EQ(CrtStrlen(text.data()), text.size() - 1);
}

}  // namespace
