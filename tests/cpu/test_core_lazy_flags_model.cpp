// Sweeps every flag kind against a model written independently of the flag
// code: sums and differences in wide and signed arithmetic, shifts and
// rotates one bit at a time. The records are made as the instructions make
// them: operands zero-extended, counts as each instruction reduces them.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "cpu/lazy_flags.h"
#include "tests/cpu/test_core_flags_check.h"

namespace {

// The shift models need CF to be bit 0: they hold the carry as a plain 0 or 1, rotate it through
// the value and OR it straight into the expected flags.
constexpr uint32_t CF = FlagCF, PF = FlagPF, AF = FlagAF, ZF = FlagZF, SF = FlagSF, OF = FlagOF;
// Holds none of the six status flags, so the status bits a record starts with come from its before
// field alone.
constexpr uint32_t Base = 0x00200202;

// Width 32 is a case of its own because shifting a 32-bit one by 32 is undefined.
uint32_t MaskOf(uint32_t w) { return w == 32 ? 0xFFFFFFFFu : (1u << w) - 1; }
uint32_t TopOf(uint32_t w) { return 1u << (w - 1); }
int64_t Signed(uint32_t v, uint32_t w) {
  // Two's complement by hand: 0xFF at width 8 gives 255 - 256 = -1. The 64-bit result leaves room
  // to add or subtract two 32-bit extremes without overflow.
  return (v & TopOf(w)) ? int64_t(v & MaskOf(w)) - (int64_t(1) << w) : v & MaskOf(w);
}
bool FitsSigned(int64_t v, uint32_t w) { return v >= -(int64_t(1) << (w - 1)) && v < (int64_t(1) << (w - 1)); }
uint32_t If(bool condition, uint32_t flag) { return condition ? flag : 0; }

// Parity looks at the low byte only, whatever the width: 0x0100 at width 16 sets PF but not ZF.
uint32_t ZeroSignParity(uint32_t r, uint32_t w) {
  r &= MaskOf(w);
  int bits = 0;
  for (uint32_t v = r & 0xFF; v != 0; v >>= 1) bits += v & 1;
  return If(r == 0, ZF) | If(r & TopOf(w), SF) | If(bits % 2 == 0, PF);
}

struct Recorded {
  uint32_t kind, operand1, operand2, result, carryIn;
  uint32_t before;    // status flags before (what the instruction left in EFLAGS)
  uint32_t expected;  // status flags the model expects after
};

// The 8, 16 and 32-bit kinds of an operation are consecutive, so the first one is enough: SUB
// starts at 16, and its 16-bit form is 17.
uint32_t KindOf(uint32_t first, uint32_t w) { return first + (w == 8 ? 0 : w == 16 ? 1 : 2); }

enum class Alu { Add, Adc, Sub, Sbb, Cmp, Or, And, Xor, Test };

Recorded ModelAlu(Alu op, uint32_t w, uint32_t a, uint32_t b, uint32_t c, uint32_t before) {
  const uint32_t m = MaskOf(w);
  a &= m;
  b &= m;
  Recorded rec{0, a, b, 0, 0, before, 0};
  switch (op) {
    case Alu::Add:
    case Alu::Adc: {
      // The sweeps pass both carry values to each operation, so those that take no carry in must
      // drop it here before it reaches the sum or the record.
      if (op == Alu::Add) c = 0;
      uint64_t wide = uint64_t(a) + b + c;
      rec.kind = KindOf(op == Alu::Add ? 1 : 7, w);
      // Not cut to the width: 0xFF + 1 at width 8 records 0x100. ZeroSignParity masks it, so ZF is
      // still expected.
      rec.result = uint32_t(wide);
      rec.carryIn = c;
      rec.expected = If(wide > m, CF) | If((a & 0xF) + (b & 0xF) + c > 0xF, AF) |
                     If(!FitsSigned(Signed(a, w) + Signed(b, w) + c, w), OF) | ZeroSignParity(rec.result, w);
      break;
    }
    case Alu::Sub:
    case Alu::Cmp:
    case Alu::Sbb: {
      if (op != Alu::Sbb) c = 0;
      rec.kind = KindOf(op == Alu::Sub ? 16 : op == Alu::Cmp ? 22 : 10, w);
      rec.result = a - b - c;
      rec.carryIn = c;
      // The borrow is compared in 64 bits so that b + c cannot wrap. With b = 0xFFFFFFFF and c =
      // 1, a 32-bit sum would be 0 and the borrow would be lost.
      rec.expected = If(uint64_t(a) < uint64_t(b) + c, CF) | If((a & 0xF) < (b & 0xF) + c, AF) |
                     If(!FitsSigned(Signed(a, w) - Signed(b, w) - c, w), OF) | ZeroSignParity(rec.result, w);
      break;
    }
    // OR, AND, XOR and TEST come here. CF and OF are left out of the expectation, so they must end
    // clear, while AF carries over from before.
    default: {
      uint32_t r = op == Alu::Or ? (a | b) : op == Alu::Xor ? (a ^ b) : (a & b);
      rec.kind = KindOf(op == Alu::Or ? 4 : op == Alu::And ? 13 : op == Alu::Xor ? 19 : 31, w);
      rec.result = r;
      rec.expected = (before & AF) | ZeroSignParity(r, w);
      break;
    }
  }
  return rec;
}

enum class Unary { Inc, Dec, Neg };

Recorded ModelUnary(Unary op, uint32_t w, uint32_t a, uint32_t before) {
  const uint32_t m = MaskOf(w);
  a &= m;
  Recorded rec{0, a, 0x5A5A5A5A, 0, 0, before, 0};  // Operand2 is not written by these
  if (op == Unary::Inc) {
    rec.kind = KindOf(25, w);
    rec.result = a + 1;
    // CF is taken from before and not from the sum, so 0xFF + 1 at width 8 expects ZF and AF but
    // no new carry.
    rec.expected = (before & CF) | If((a & 0xF) + 1 > 0xF, AF) | If(!FitsSigned(Signed(a, w) + 1, w), OF) |
                   ZeroSignParity(rec.result, w);
  } else if (op == Unary::Dec) {
    rec.kind = KindOf(28, w);
    rec.result = a - 1;
    rec.expected = (before & CF) | If((a & 0xF) < 1, AF) | If(!FitsSigned(Signed(a, w) - 1, w), OF) |
                   ZeroSignParity(rec.result, w);
  } else {
    rec.kind = KindOf(55, w);
    // NEG is modelled as 0 - a, which is why CF and AF below compare 0 with the operand and its
    // low nibble. At width 8, 0x80 negates to +128, which does not fit, so OF is expected.
    rec.result = (0 - a) & m;
    rec.expected =
        If(0 < a, CF) | If(0 < (a & 0xF), AF) | If(!FitsSigned(-Signed(a, w), w), OF) | ZeroSignParity(rec.result, w);
  }
  return rec;
}

enum class Shift { Shl, Shr, Sar, Rol, Ror, Rcl, Rcr };

// Returns false when the instruction does nothing for this count (and so
// records nothing).
bool ModelShift(Shift op, uint32_t w, uint32_t a, uint32_t b, uint32_t before, Recorded& rec) {
  const uint32_t m = MaskOf(w), top = TopOf(w);
  a &= m;
  uint32_t count = b & 31;
  // Counts are taken modulo 32 before anything else, so 32 is a count of 0 and yields no record at
  // any width.
  if (count == 0) return false;
  uint32_t v = a, cf = before & CF;
  switch (op) {
    case Shift::Shl:
      for (uint32_t i = 0; i < count; ++i) cf = (v & top) ? 1 : 0, v = (v << 1) & m;
      break;
    case Shift::Shr:
      for (uint32_t i = 0; i < count; ++i) cf = v & 1, v >>= 1;
      break;
    case Shift::Sar:
      // After w steps each bit is a copy of the sign, so further steps change neither value nor
      // carry. The reduced count is also the one recorded: 20 at width 8 becomes 8.
      if (w < 32 && count > w) count = w;
      for (uint32_t i = 0; i < count; ++i) cf = v & 1, v = (v >> 1) | (v & top);
      break;
    case Shift::Rol:
      // A multiple of the width, such as 8 at width 8, passes the earlier zero test and gives 0
      // here. The value stays, but CF is still set from bit 0 and a record is made.
      count = b & (w - 1);
      for (uint32_t i = 0; i < count; ++i) v = ((v << 1) | ((v & top) ? 1 : 0)) & m;
      cf = v & 1;
      break;
    case Shift::Ror:
      count = b & (w - 1);
      // Only the 16-bit ROR skips a count of 16. The 8-bit form with a count of 8 goes on and
      // records, as ROL does.
      if (w == 16 && count == 0) return false;
      for (uint32_t i = 0; i < count; ++i) v = (v >> 1) | ((v & 1) ? top : 0);
      cf = (v & top) ? 1 : 0;
      break;
    case Shift::Rcl:
    case Shift::Rcr:
      // CF takes part in the rotation, so the cycle is 9 or 17 steps long, and a count of 9 at
      // width 8 does nothing. At width 32 the count is at most 31, below the cycle of 33.
      if (w < 32) count %= w + 1;
      if (count == 0) return false;
      for (uint32_t i = 0; i < count; ++i) {
        // The outgoing bit is saved first, because the next line still needs the old carry to fill
        // the vacated end.
        uint32_t out = op == Shift::Rcl ? ((v & top) ? 1 : 0) : (v & 1);
        v = op == Shift::Rcl ? (((v << 1) | cf) & m) : ((v >> 1) | (cf ? top : 0));
        cf = out;
      }
      break;
  }
  // Indexed by the Shift enumerators, so the order here must match the enum.
  static constexpr uint32_t First[] = {34, 37, 40, 43, 46, 49, 52};
  rec = {KindOf(First[int(op)], w), a, count, v, 0, before, 0};
  // OF is expected when the top bit differs between operand and final value, for each count and
  // not just for 1. SAR leaves it out below, since its sign bit never changes.
  uint32_t overflow = If(((a ^ v) & top) != 0, OF);
  switch (op) {
    case Shift::Shl:
    case Shift::Shr: rec.expected = cf | overflow | (before & AF) | ZeroSignParity(v, w); break;
    case Shift::Sar: rec.expected = cf | (before & AF) | ZeroSignParity(v, w); break;
    case Shift::Rol:
    case Shift::Ror:
    case Shift::Rcr: rec.expected = cf | overflow | (before & (ZF | SF | AF | PF)); break;
    case Shift::Rcl:
      // RCL writes its new CF into EFLAGS itself before it records.
      rec.before = (before & ~CF) | cf;
      rec.expected = cf | overflow | (before & (ZF | SF | AF | PF));
      break;
  }
  return true;
}

// SHLD/SHRD; the 16-bit forms record the concatenation of both operands.
bool ModelDoubleShift(bool left, uint32_t w, uint32_t dest, uint32_t src, uint32_t b, uint32_t before, Recorded& rec) {
  uint32_t count = b & 31;
  if (count == 0) return false;
  const uint32_t m = MaskOf(w);
  dest &= m;
  src &= m;
  if (w == 32) {
    uint32_t d = dest, s = src, cf = 0;
    for (uint32_t i = 0; i < count; ++i) {
      if (left) {
        // The order matters: the carry is read before d moves, and d takes the top bit of s before
        // s moves.
        cf = d >> 31, d = (d << 1) | (s >> 31), s <<= 1;
      } else {
        cf = d & 1, d = (d >> 1) | (s << 31), s >>= 1;
      }
    }
    rec = {left ? 59u : 61u, dest, count, d, 0, before, 0};
    rec.expected = cf | If(((dest ^ d) >> 31) != 0, OF) | (before & AF) | ZeroSignParity(d, 32);
    return true;
  }
  // The destination sits at the end where bits leave, and the source follows it in. SHLD of 0x1234
  // with source 0xABCD by 4 turns 0x1234ABCD into 0x234ABCD0, whose upper half 0x234A is the
  // result.
  uint32_t v = left ? (dest << 16 | src) : (src << 16 | dest);
  uint32_t shifted = v, cf = 0;
  for (uint32_t i = 0; i < count; ++i) {
    if (left)
      cf = shifted >> 31, shifted <<= 1;
    else
      cf = shifted & 1, shifted >>= 1;
  }
  // Past 16 the source comes round again, as the instruction computes it.
  uint32_t result = left ? (((v << count) | (count > 16 ? src << (count - 16) : 0)) >> 16) & 0xFFFF
                         : ((v >> count) | (count > 16 ? src << (32 - count) : 0)) & 0xFFFF;
  rec = {left ? 58u : 60u, v, count, result, 0, before, 0};
  uint32_t destTop = left ? (v >> 31) : ((v >> 15) & 1);
  rec.expected = cf | If(destTop != ((result >> 15) & 1), OF) | (before & AF) | ZeroSignParity(result, 16);
  return true;
}

// Compares one record, reporting at most a few failures per test.
struct Checker {
  int failures = 0;
  int checked = 0;
  // A fixed seed, so a failing record comes back with the same upper bytes on the next run.
  std::mt19937 junk{12345};

  void Check(const Recorded& rec, uint32_t w, const char* what) {
    ++checked;
    // The low w bits are all that count, so half the records carry older
    // bytes above them (not for the 16-bit double shifts, which use 32 bits).
    Recorded r = rec;
    if (w < 32 && (checked & 1) && rec.kind != 58 && rec.kind != 60) {
      uint32_t above = junk() & ~MaskOf(w);
      r.operand1 = (r.operand1 & MaskOf(w)) | above;
      r.result = (r.result & MaskOf(w)) | (junk() & ~MaskOf(w));
      // Shift and rotate records keep a count in operand2. Its low byte is kept at both narrow
      // widths, while other kinds keep the low w bits and share the upper bytes of operand1.
      bool countKind = rec.kind >= 34 && rec.kind <= 54;
      r.operand2 = countKind ? (r.operand2 & 0xFF) | (junk() & ~0xFFu) : (r.operand2 & MaskOf(w)) | above;
    }
    BuildOutcome out = RunRecord(r.kind, r.operand1, r.operand2, r.result, r.carryIn, Base | r.before);
    if ((out.built & StatusFlags) == r.expected && WellBehaved(out)) return;
    // Later failures are counted but not printed; the test has already failed by then.
    if (++failures > 8) return;
    ADD_FAILURE() << what << " kind " << r.kind << std::hex << ": operand1 0x" << r.operand1 << " operand2 0x"
                  << r.operand2 << " result 0x" << r.result << " carry " << r.carryIn << " before 0x" << r.before
                  << ": flags 0x" << (out.built & StatusFlags) << ", expected 0x" << r.expected
                  << (WellBehaved(out) ? "" : " (getters or consumption inconsistent)");
  }
};

uint32_t BeforeFor(uint32_t i) {
  static constexpr uint32_t Choices[] = {0, StatusFlags, CF | AF, ZF | SF | PF | OF, CF, AF};
  return Choices[i % 6];
}

// Edge values around zero, the nibble boundary, the sign bit and the mask come first, then random
// ones. The seed depends only on the width, so runs repeat. Duplicates occur, since top - 1 equals
// m >> 1, and only cost time.
std::vector<uint32_t> Samples(uint32_t w, uint32_t randomCount) {
  std::vector<uint32_t> values;
  const uint32_t m = MaskOf(w), top = TopOf(w);
  for (uint32_t v :
       {0u, 1u, 2u, 0xFu, 0x10u, top - 1, top, top + 1, m - 1, m, m >> 1, 0x5555'5555u & m, 0xAAAA'AAAAu & m})
    values.push_back(v & m);
  std::mt19937 random(w * 7919);
  for (uint32_t i = 0; i < randomCount; ++i) values.push_back(random() & m);
  return values;
}

const char* AluName(Alu op) {
  // Follows the order of the Alu enumerators, which index it.
  static constexpr const char* Names[] = {"ADD", "ADC", "SUB", "SBB", "CMP", "OR", "AND", "XOR", "TEST"};
  return Names[int(op)];
}

constexpr Alu AluOps[] = {Alu::Add, Alu::Adc, Alu::Sub, Alu::Sbb, Alu::Cmp, Alu::Or, Alu::And, Alu::Xor, Alu::Test};

TEST(LazyFlagModel, EveryByteOperandPairOfTheTwoOperandKinds) {
  Checker checker;
  for (Alu op : AluOps)
    for (uint32_t a = 0; a < 256; ++a)
      for (uint32_t b = 0; b < 256; ++b)
        for (uint32_t c = 0; c < 2; ++c) checker.Check(ModelAlu(op, 8, a, b, c, BeforeFor(a + b + c)), 8, AluName(op));
}

TEST(LazyFlagModel, WordAndDwordOperandsOfTheTwoOperandKinds) {
  Checker checker;
  for (uint32_t w : {16u, 32u}) {
    std::vector<uint32_t> values = Samples(w, 120);
    for (Alu op : AluOps)
      for (uint32_t a : values)
        for (uint32_t b : values)
          for (uint32_t c = 0; c < 2; ++c)
            checker.Check(ModelAlu(op, w, a, b, c, BeforeFor(a ^ b ^ c)), w, AluName(op));
  }
}

TEST(LazyFlagModel, IncDecAndNegAtEveryWidth) {
  Checker checker;
  for (uint32_t w : {8u, 16u, 32u}) {
    std::vector<uint32_t> values = Samples(w, 2000);
    // Width 32 must stay out of this loop: its mask is the largest uint32_t, so the condition
    // would never become false.
    if (w < 32)
      for (uint32_t a = 0; a <= MaskOf(w); ++a) values.push_back(a);
    for (uint32_t a : values)
      for (Unary op : {Unary::Inc, Unary::Dec, Unary::Neg})
        for (uint32_t i = 0; i < 2; ++i) checker.Check(ModelUnary(op, w, a, BeforeFor(a + i)), w, "INC/DEC/NEG");
  }
}

TEST(LazyFlagModel, ShiftsAndRotatesForEveryCount) {
  Checker checker;
  static constexpr const char* Names[] = {"SHL", "SHR", "SAR", "ROL", "ROR", "RCL", "RCR"};
  for (uint32_t w : {8u, 16u, 32u}) {
    std::vector<uint32_t> values = Samples(w, w == 8 ? 0 : 150);
    if (w == 8)
      for (uint32_t a = 0; a < 256; ++a) values.push_back(a);
    for (int op = 0; op < 7; ++op)
      for (uint32_t a : values)
        for (uint32_t b = 0; b < 64; ++b)
          for (uint32_t before : {0u, StatusFlags, CF, ZF | AF}) {
            // Left unset until ModelShift fills it, so it may be read only after a true return.
            Recorded rec;
            if (ModelShift(Shift(op), w, a, b, before, rec)) checker.Check(rec, w, Names[op]);
          }
  }
}

TEST(LazyFlagModel, DoubleShiftsForEveryCount) {
  Checker checker;
  for (uint32_t w : {16u, 32u}) {
    std::vector<uint32_t> values = Samples(w, 40);
    for (bool left : {true, false})
      for (uint32_t dest : values)
        for (uint32_t src : values)
          for (uint32_t b = 0; b < 32; ++b) {
            Recorded rec;
            if (ModelDoubleShift(left, w, dest, src, b, BeforeFor(dest + b), rec))
              checker.Check(rec, w, left ? "SHLD" : "SHRD");
          }
  }
}

}  // namespace
