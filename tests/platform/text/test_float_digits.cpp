// The Windows runtime's decimal digits: 17 significant digits, then zeros,
// ties on those digits rounding away from zero. The rows are the behaviour
// its documentation describes for printf before Windows 10 2004, and what
// follows from it.
#include <gtest/gtest.h>

#include "platform/text/float_digits.h"

namespace {

struct DigitsCase {
  double magnitude;
  char conversion;
  int precision;
  bool alternate;
  const char* expected;
};

TEST(FloatDigits, SeventeenDigitsThenZerosAndTiesRoundingUp) {
  // clang-format off
  const DigitsCase cases[] = {
      {0.1, 'f', 20, false, "0.10000000000000001000"},  // zeros after the 17th digit
      {1.5, 'f', 0, false, "2"},
      {2.5, 'f', 0, false, "3"},                        // a tie rounds up
      {0.5, 'f', 0, false, "1"},
      {0.125, 'f', 2, false, "0.13"},
      {2.35, 'f', 1, false, "2.4"},                     // 2.35000000000000008882
      {2.675, 'f', 2, false, "2.67"},                   // 2.67499999999999982236
      {0.005, 'f', 2, false, "0.01"},                   // rounding into the first digit
      {0.004, 'f', 2, false, "0.00"},
      {0.0004, 'f', 2, false, "0.00"},
      {9.995, 'f', 2, false, "9.99"},                   // 9.99499999999999957367
      {99.5, 'f', 0, false, "100"},                     // the carry adds a digit
      {1e23, 'f', 0, false, "99999999999999992000000"},
      {0.0, 'f', 3, false, "0.000"},
      {3.0, 'f', 0, true, "3."},
      {2.5, 'e', 0, false, "3e+00"},
      {9.96, 'e', 1, false, "1.0e+01"},
      {1234.5, 'e', 6, false, "1.234500e+03"},
      {0.0, 'e', 2, false, "0.00e+00"},
      {1e-300, 'E', 3, false, "1.000E-300"},
      {0.0001, 'g', 6, false, "0.0001"},
      {0.00001234, 'g', 6, false, "1.234e-05"},
      {123456789.0, 'g', 6, false, "1.23457e+08"},
      {999999.5, 'g', 6, false, "1e+06"},               // rounding moves it to the exponent style
      {100000.0, 'g', 6, false, "100000"},
      {2.5, 'g', 1, false, "3"},
      {1.5, 'g', 6, true, "1.50000"},
      {0.0, 'g', 6, false, "0"},
      {1e20, 'G', 0, false, "1E+20"},
  };
  // clang-format on
  for (const DigitsCase& c : cases) {
    EXPECT_EQ(FormatFloatDigits(c.magnitude, c.conversion, c.precision, c.alternate), c.expected)
        << c.magnitude << " %" << (c.alternate ? "#" : "") << "." << c.precision << c.conversion;
  }
}

}  // namespace
