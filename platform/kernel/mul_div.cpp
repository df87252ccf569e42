// MulDiv: a 64-bit product, divided with rounding.
#include "platform/winapi.h"

int MulDiv(int number, int numerator, int denominator) {
  if (denominator == 0) return -1;
  const int64_t product = static_cast<int64_t>(number) * numerator;
  const bool negative = (product < 0) != (denominator < 0);
  // Magnitudes in unsigned arithmetic: |INT_MIN| and |INT_MIN * INT_MIN| fit.
  const uint64_t dividend = product < 0 ? 0 - static_cast<uint64_t>(product) : static_cast<uint64_t>(product);
  const uint64_t divisor = denominator < 0 ? 0 - static_cast<uint64_t>(static_cast<int64_t>(denominator))
                                           : static_cast<uint64_t>(denominator);
  const uint64_t quotient = (dividend + divisor / 2) / divisor;  // half away from zero
  if (quotient > (negative ? 0x80000000ull : 0x7FFFFFFFull)) return -1;
  return negative ? static_cast<int>(0 - static_cast<int64_t>(quotient)) : static_cast<int>(quotient);
}
