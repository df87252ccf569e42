#include "tests/diff/fpu/fpu_compare.h"

#include <cmath>
#include <cstring>

#include "tests/diff/common/report_text.h"

namespace {

struct Field {
  const char* name;
  uint32_t offset;
  uint32_t size;
};

double ReadDouble(const uint8_t* at) {
  double value;
  std::memcpy(&value, at, 8);
  return value;
}

std::string DoubleText(double value) {
  uint64_t bits;
  std::memcpy(&bits, &value, 8);
  return Format("0x%016llX (%.17g)", static_cast<unsigned long long>(bits), value);
}

bool NormalOrZero(double value) {
  int kind = std::fpclassify(value);
  return kind == FP_NORMAL || kind == FP_ZERO;
}

constexpr uint32_t Offset(uint32_t address) { return address - FpuDataBase; }

}  // namespace

std::string CompareRuns(const FpuForm& form, const FpuRunResult& native, const FpuRunResult& interpreter) {
  std::string out;
  if (native.outcome != Outcome::Completed || interpreter.outcome != Outcome::Completed)
    out += Format("  outcome: cpu %s, interpreter %s\n", DescribeEnd(native, true).c_str(),
                  DescribeEnd(interpreter, false).c_str());
  uint16_t nativeStatus, interpStatus;
  std::memcpy(&nativeStatus, native.data + Offset(FpuStatusSlot), 2);
  std::memcpy(&interpStatus, interpreter.data + Offset(FpuStatusSlot), 2);
  if ((nativeStatus ^ interpStatus) & form.statusMask)
    out += Format("  status word: cpu %04X, interpreter %04X (compared bits %04X)\n", nativeStatus, interpStatus,
                  form.statusMask);

  // clang-format off
  const Field fields[] = {
      {"control word slot", Offset(FpuControlWordSlot), 8},
      {"stack value slots", Offset(FpuStackInSlots), 64},
      {"memory slot", Offset(FpuMemorySlot), 16},
      {"status flags after the row (LAHF, SETO)", Offset(FpuEflagsOutSlot), 2},
      {"status flags before the row, padding", Offset(FpuEflagsInSlot), 4},
  };
  // clang-format on
  for (const Field& field : fields) {
    if (std::memcmp(native.data + field.offset, interpreter.data + field.offset, field.size) == 0) continue;
    out += Format("  %s: cpu %s\n", field.name, HexBytes(native.data + field.offset, field.size).c_str());
    out += Format("  %*s  interpreter %s\n", static_cast<int>(std::strlen(field.name)), "",
                  HexBytes(interpreter.data + field.offset, field.size).c_str());
  }
  for (uint32_t k = 0; k < 8; ++k) {
    uint32_t offset = Offset(FpuStackOutSlots) + 8 * k;
    if (std::memcmp(native.data + offset, interpreter.data + offset, 8) == 0) continue;
    out += Format("  stored ST(%u): cpu %s, interpreter %s\n", k, DoubleText(ReadDouble(native.data + offset)).c_str(),
                  DoubleText(ReadDouble(interpreter.data + offset)).c_str());
  }
  return out;
}

std::string OutsideNormalRange(const FpuForm& form, const FpuRunResult& native) {
  std::string out;
  const bool nanLoaded = form.stackDomain == Domain::CompareNaN;
  for (uint32_t k = 0; k < form.stackOut; ++k) {
    double value = ReadDouble(native.data + Offset(FpuStackOutSlots) + 8 * k);
    if (!NormalOrZero(value) && !(nanLoaded && std::isnan(value)))
      out += Format("  stored ST(%u) = %s\n", k, DoubleText(value).c_str());
  }
  const uint8_t* memory = native.data + Offset(FpuMemorySlot);
  if (form.memDomain == Domain::Unused && form.mem == MemKind::Real32) {
    float single;
    std::memcpy(&single, memory, 4);
    if (!NormalOrZero(single)) out += Format("  stored m32 = %.9g\n", single);
  }
  if (form.memDomain == Domain::Unused && form.mem == MemKind::Real64 && !NormalOrZero(ReadDouble(memory)))
    out += Format("  stored m64 = %s\n", DoubleText(ReadDouble(memory)).c_str());
  return out;
}

std::string DescribeCase(const FpuCase& c) {
  const FpuForm& form = *c.form;
  uint32_t end = 0;
  std::vector<uint8_t> bytes = BuildSequence(form, end);
  std::string out = Format("  %s, control word %04X\n", form.name, c.controlWord);
  out += Format("  bytes at 0x%08X: %s\n", FpuSequenceBase, HexBytes(bytes.data(), bytes.size()).c_str());
  for (int k = 0; k < form.stackIn; ++k) out += Format("  ST(%d) = %s\n", k, DoubleText(c.stack[k]).c_str());
  if (form.eflags == EflagsUse::WithEflags)
    out += Format("  status flags before: %02X as LAHF stores them, OF %u\n", c.eflags[0], c.eflags[1]);
  if (form.memDomain != Domain::Unused) {
    out += Format("  memory at 0x%08X = %s", FpuMemorySlot, HexBytes(c.memory, MemSize(form.mem)).c_str());
    out += Format(" (%.17g)\n", MemoryValue(c));
  }
  return out;
}
