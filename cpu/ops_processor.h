// What the guest learns of its processor: the leaves of CPUID and the
// time-stamp counter of RDTSC.
#pragma once

#include <cstdint>

#include "cpu/cpu_state.h"
#include "platform/winapi.h"

// CPUID describes a P6-class processor (family 6) that has exactly what
// Tarn executes: the x87 unit, the time-stamp counter, CMPXCHG8B and CMOVcc
// (with FCMOVcc and FCOMI). Nothing else is claimed: no MMX, SSE, MSRs, PAE,
// APIC, SYSENTER or FXSAVE. The vendor is Tarn's own rather than a
// manufacturer's, so that a program with tables of a vendor's models or its
// cache leaves takes its generic path, which the feature bits decide.
constexpr uint32_t CpuidMaxLeaf = 1;
constexpr char CpuidVendor[13] = "TarnTarnTarn";  // EBX, EDX, ECX, four characters each
constexpr uint32_t CpuidSignature = 0x00000600;   // family 6, model 0, stepping 0
constexpr uint32_t CpuidFeatureFpu = 1u << 0;
constexpr uint32_t CpuidFeatureTsc = 1u << 4;
constexpr uint32_t CpuidFeatureCx8 = 1u << 8;
constexpr uint32_t CpuidFeatureCmov = 1u << 15;
constexpr uint32_t CpuidFeatures = CpuidFeatureFpu | CpuidFeatureTsc | CpuidFeatureCx8 | CpuidFeatureCmov;

// Four characters of the vendor, the first in the low byte.
constexpr uint32_t VendorWord(int at) {
  uint32_t word = 0;
  for (int i = 3; i >= 0; --i) word = word << 8 | static_cast<uint8_t>(CpuidVendor[at + i]);
  return word;
}

// A leaf above the maximum answers as the highest basic leaf does, as the
// processors of this family do; there is no extended range, so a program
// asking leaf 0x80000000 for its size reads a value below 0x80000000.
inline void AnswerCpuid(CpuState& cpu) {
  uint32_t* r = cpu.Gpr;
  if (r[EAX] == 0) {
    r[EAX] = CpuidMaxLeaf;
    r[EBX] = VendorWord(0);
    r[EDX] = VendorWord(4);
    r[ECX] = VendorWord(8);
    return;
  }
  r[EAX] = CpuidSignature;
  r[EBX] = 0;  // no brand index, CLFLUSH size, logical processor count or APIC ID
  r[ECX] = 0;
  r[EDX] = CpuidFeatures;
}

// The time-stamp counter counts virtual time, so that a run under a frozen
// clock (TARN_CLOCK_FROZEN=1) reads the same counts every time: 1,000,000
// per millisecond of the virtual clock (a nominal 1 GHz) from the clock's
// start, plus one for every RDTSC so far, so that two reads always differ
// and a loop that waits for the counter to move ends even on a clock that
// stands still.
constexpr uint64_t TimeStampPerMillisecond = 1000000;

struct TimeStampCounter {
  uint32_t lastTick;      // GetTickCount at the last read
  uint64_t milliseconds;  // virtual milliseconds up to that read
  uint64_t reads;         // RDTSCs so far
};

// The count at a read when the clock says `tick`. The tick count wraps at
// 2^32 ms, so it is taken as a step forward from the last read, which keeps
// the counter going forward across the wrap.
inline uint64_t ReadTimeStamp(TimeStampCounter& counter, uint32_t tick) {
  counter.milliseconds += tick - counter.lastTick;
  counter.lastTick = tick;
  ++counter.reads;
  return counter.milliseconds * TimeStampPerMillisecond + counter.reads;
}

// The counter of the process: there is one processor, whichever context
// runs.
inline TimeStampCounter ProcessTimeStamp{};

inline void Rdtsc(CpuState& cpu) {
  const uint64_t count = ReadTimeStamp(ProcessTimeStamp, GetTickCount());
  cpu.Gpr[EAX] = static_cast<uint32_t>(count);
  cpu.Gpr[EDX] = static_cast<uint32_t>(count >> 32);
}
