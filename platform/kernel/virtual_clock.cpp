// The virtual clock and the parsing of TARN_CLOCK.
#include "platform/kernel/virtual_clock.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "platform/kernel/calendar.h"
#include "platform/kernel/standard_error.h"

namespace {

constexpr int64_t MillisecondsPerDay = 86400000;
// 9999-12-31T23:59:59Z: the last second both spellings accept.
constexpr int64_t LastStartSecond = 253402300799;

struct ClockState {
  int64_t start;  // ms since 1970 at elapsed time 0
  std::chrono::steady_clock::time_point realStart;
  uint64_t advanced;  // ms added by waits
  bool frozen;
  bool realTime;  // a live run: waits take real time and the clock never jumps
};

int64_t RealNow() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

ClockState StartClock() {
  ClockState clock{RealNow(), std::chrono::steady_clock::now(), 0, false, false};
  const char* frozen = std::getenv("TARN_CLOCK_FROZEN");
  clock.frozen = frozen != nullptr && std::strcmp(frozen, "1") == 0;
  const char* start = std::getenv("TARN_CLOCK");
  if (start != nullptr && start[0] != 0 && !ParseClockStart(start, clock.start)) {
    WriteToStandardError(std::string("tarn: TARN_CLOCK \"") + start +
                         "\" is neither a UTC time like 2026-01-01T12:00:00Z nor seconds since 1970;"
                         " the clock starts at the current time\n");
  }
  return clock;
}

ClockState& Clock() {
  static ClockState clock = StartClock();
  return clock;
}

// The clock starts with the program, not at the first question asked of it.
[[maybe_unused]] const bool StartedAtLoad = (Clock(), true);

// Reads `count` decimal digits into `value`.
bool Digits(const char*& p, int count, int64_t& value) {
  value = 0;
  for (int i = 0; i < count; ++i, ++p) {
    if (*p < '0' || *p > '9') return false;
    value = value * 10 + (*p - '0');
  }
  return true;
}

bool Expect(const char*& p, char c) {
  if (*p != c) return false;
  ++p;
  return true;
}

bool ParseSeconds(const char* text, int64_t& milliseconds) {
  int64_t seconds = 0;
  const char* p = text;
  for (; *p >= '0' && *p <= '9'; ++p) {
    seconds = seconds * 10 + (*p - '0');
    if (seconds > LastStartSecond) return false;
  }
  if (p == text || *p != 0) return false;
  milliseconds = seconds * 1000;
  return true;
}

bool ParseUtcTime(const char* p, int64_t& milliseconds) {
  int64_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, fraction = 0;
  if (!Digits(p, 4, year) || !Expect(p, '-') || !Digits(p, 2, month) || !Expect(p, '-') || !Digits(p, 2, day)) {
    return false;
  }
  if (*p == 'T' || *p == ' ') {
    ++p;
    if (!Digits(p, 2, hour) || !Expect(p, ':') || !Digits(p, 2, minute)) return false;
    if (Expect(p, ':')) {
      if (!Digits(p, 2, second)) return false;
      if (Expect(p, '.')) {
        // Up to milliseconds; finer digits are dropped.
        int scale = 100;
        if (*p < '0' || *p > '9') return false;
        for (; *p >= '0' && *p <= '9'; ++p, scale /= 10) fraction += (*p - '0') * scale;
      }
    }
  }
  Expect(p, 'Z');
  if (*p != 0) return false;
  if (year < 1601 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, static_cast<unsigned>(month)) ||
      hour > 23 || minute > 59 || second > 59) {
    return false;
  }
  const int64_t days = DaysFromCivil({year, static_cast<unsigned>(month), static_cast<unsigned>(day)});
  milliseconds = days * MillisecondsPerDay + ((hour * 60 + minute) * 60 + second) * 1000 + fraction;
  return true;
}

}  // namespace

bool ParseClockStart(const char* text, int64_t& milliseconds) {
  if (text == nullptr) return false;
  // Four digits and a dash start a date; digits alone count seconds.
  if (std::strlen(text) > 4 && text[4] == '-') return ParseUtcTime(text, milliseconds);
  return ParseSeconds(text, milliseconds);
}

uint64_t VirtualClockElapsed() {
  const ClockState& clock = Clock();
  uint64_t elapsed = clock.advanced;
  if (!clock.frozen) {
    using namespace std::chrono;
    elapsed += static_cast<uint64_t>(duration_cast<milliseconds>(steady_clock::now() - clock.realStart).count());
  }
  return elapsed;
}

int64_t VirtualClockNow() { return Clock().start + static_cast<int64_t>(VirtualClockElapsed()); }

void AdvanceVirtualClock(uint32_t milliseconds) {
  if (Clock().realTime) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    return;
  }
  Clock().advanced += milliseconds;
}

void SetClockRealTime() {
  ClockState& clock = Clock();
  // Elapsed time goes on from where it stands, at the pace of the wall.
  clock.advanced = VirtualClockElapsed();
  clock.realStart = std::chrono::steady_clock::now();
  clock.frozen = false;
  clock.realTime = true;
}

void RestartVirtualClock() { Clock() = StartClock(); }
