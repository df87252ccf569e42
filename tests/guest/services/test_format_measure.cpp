// The guest runtime's format walker, built for this host, against the
// platform's formatters: for each format it must count exactly the slots
// the formatter reads, or a va_list handed on through the variadic services
// loses an argument or reads past the caller's. The formatter runs on
// slots that end at an inaccessible page, so reading one more crashes.
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/winapi.h"

extern "C" {
#include "crt_format.h"
}

namespace {

// `count` slots placed so that the last one ends a readable page.
class GuardedSlots {
 public:
  explicit GuardedSlots(const std::vector<uint32_t>& words) {
    page_ = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    base_ = static_cast<uint8_t*>(mmap(nullptr, 2 * page_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    mprotect(base_ + page_, page_, PROT_NONE);
    first_ = base_ + page_ - words.size() * 4;
    if (!words.empty()) std::memcpy(first_, words.data(), words.size() * 4);
  }
  ~GuardedSlots() { munmap(base_, 2 * page_); }
  const uint32_t* slots() const { return reinterpret_cast<const uint32_t*>(first_); }

 private:
  size_t page_ = 0;
  uint8_t* base_ = nullptr;
  uint8_t* first_ = nullptr;
};

uint32_t Word(const void* p) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p)); }

std::vector<uint32_t> DoubleWords(double value) {
  uint32_t words[2];
  std::memcpy(words, &value, sizeof words);
  return {words[0], words[1]};
}

struct NarrowCase {
  const char* format;
  std::vector<uint32_t> words;  // exactly the slots the format reads
};

const char16_t WideText[] = u"w\u20AC";

std::vector<NarrowCase> NarrowCases() {
  const std::vector<uint32_t> half = DoubleWords(0.5);
  const std::vector<uint32_t> huge = DoubleWords(1.7e308);
  return {
      {"plain text", {}},
      {"%%", {}},
      {"%d %i %u %o %x %X %p", {1, 2, 3, 4, 5, 6, 7}},
      {"%lld %I64x %jd", {1, 0, 2, 0, 3, 0}},
      {"%hhd %hd %ld %I32d %zd %td %wd", {1, 2, 3, 4, 5, 6, 7}},
      {"%I64p", {0x1234, 0}},
      {"%c %C %hc %lc", {'a', 'b', 'c', 'd'}},
      {"%s %S %hs %ls", {Word("narrow"), Word(WideText), Word("h"), Word(WideText)}},
      {"%s", {0}},
      {"%.2s", {Word("abcdef")}},
      {"%f", {half[0], half[1]}},
      {"%Lf %e %g %a", {half[0], half[1], half[0], half[1], half[0], half[1], half[0], half[1]}},
      {"%.0f", {huge[0], huge[1]}},
      {"%*d", {5, 1}},
      {"%-*.*s", {static_cast<uint32_t>(-8), 3, Word("abcdef")}},
      {"%.*f", {static_cast<uint32_t>(-1), half[0], half[1]}},
      {"%n", {0}},
      {"%#08x %+d % d %-5d", {1, 2, 3, 4}},
      {"%q %y %k", {}},
      {"at the end %", {}},
      {"%ll", {}},
  };
}

TEST(FormatMeasure, CountsTheSlotsThe8BitFormatterReadsAndBoundsItsText) {
  for (const NarrowCase& row : NarrowCases()) {
    SCOPED_TRACE(row.format);
    GuardedSlots slots(row.words);
    FormatNeeds needs{};
    ASSERT_EQ(MeasureNarrowFormat(row.format, slots.slots(), &needs), 0);
    EXPECT_EQ(needs.slots, row.words.size());
    std::vector<char> buffer(needs.longest + 1 + 64, '#');
    const int length = PlatformVsprintf(buffer.data(), row.format, slots.slots());
    ASSERT_GE(length, 0);
    EXPECT_LE(static_cast<size_t>(length), needs.longest) << buffer.data();
  }
}

TEST(FormatMeasure, RefusesFormatsBeyondItsLimits) {
  std::string many;
  for (int i = 0; i < CRT_MAX_FORMAT_SLOTS + 1; ++i) many += "%d";
  std::vector<uint32_t> words(CRT_MAX_FORMAT_SLOTS + 1, 0);
  FormatNeeds needs{};
  EXPECT_EQ(MeasureNarrowFormat(many.c_str(), words.data(), &needs), -1) << "more slots than it hands on";
  EXPECT_EQ(MeasureNarrowFormat("%2000000000d%2000000000d", words.data(), &needs), -1) << "a text over 2^31 bytes";
  EXPECT_EQ(MeasureNarrowFormat("%99999999999d", words.data(), &needs), -1) << "a width that saturates";
  std::u16string wide;
  for (int i = 0; i < CRT_MAX_FORMAT_SLOTS + 1; ++i) wide += u"%d";
  EXPECT_EQ(MeasureWideFormat(reinterpret_cast<const uint16_t*>(wide.c_str()), &needs), -1);
}

struct WideCase {
  const char16_t* format;
  std::vector<uint32_t> words;
};

TEST(FormatMeasure, CountsTheSlotsWsprintfReads) {
  // clang-format off
  const std::vector<WideCase> cases = {
      {u"plain", {}},
      {u"%d %i %u %x %X %p", {1, 2, 3, 4, 5, 6}},
      {u"%I64d %I64u %I64x", {1, 0, 2, 0, 3, 0}},
      {u"%hd %ld %wd", {1, 2, 3}},
      {u"%c %C %hc %lc", {'a', 'b', 'c', 'd'}},
      {u"%s %S %hs %ls", {Word(WideText), Word("n"), Word("h"), Word(WideText)}},
      {u"%-#08x|%5.2s", {1, Word(u"abc")}},
      // No floating point, %o, %n or '*' in this dialect: they read nothing.
      {u"%f %e %o %n %*d %%", {}},
      {u"%lld", {}},  // 'l', then 'l' as an unknown letter, then "d" as text
      {u"at the end %", {}},
  };
  // clang-format on
  for (const WideCase& row : cases) {
    SCOPED_TRACE(testing::PrintToString(std::u16string(row.format)));
    GuardedSlots slots(row.words);
    FormatNeeds needs{};
    ASSERT_EQ(MeasureWideFormat(reinterpret_cast<const uint16_t*>(row.format), &needs), 0);
    EXPECT_EQ(needs.slots, row.words.size());
    char16_t buffer[1024];
    EXPECT_GE(wvsprintfW(buffer, row.format, slots.slots()), 0);
  }
}

}  // namespace
