// Decimal conversions of doubles the way the Windows C runtime makes them.
#include "platform/text/float_digits.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int SignificantDigits = 17;

// d[0].d[1]d[2]... x 10^exponent; zero is "0" with exponent 0.
struct Decimal {
  std::string digits;
  int exponent = 0;
};

bool IsZero(const Decimal& d) { return d.digits.find_first_not_of('0') == std::string::npos; }

Decimal SeventeenDigits(double magnitude) {
  if (magnitude == 0.0) return {std::string(SignificantDigits, '0'), 0};
  char text[40];                                                               // "d.dddddddddddddddde+ddd"
  std::snprintf(text, sizeof text, "%.*e", SignificantDigits - 1, magnitude);  // correctly rounded
  Decimal d;
  d.digits.push_back(text[0]);
  const char* e = std::strchr(text, 'e');
  d.digits.append(text + 2, static_cast<size_t>(e - (text + 2)));
  d.exponent = std::atoi(e + 1);
  return d;
}

// d to `keep` significant digits, a five or more rounding up. keep may be 0
// (a first digit of five or more becomes one unit of the next power) or
// negative (zero).
Decimal Rounded(const Decimal& d, int keep) {
  if (IsZero(d) || keep < 0) return {"0", 0};
  if (keep == 0) return d.digits[0] >= '5' ? Decimal{"1", d.exponent + 1} : Decimal{"0", 0};
  Decimal r = d;
  if (keep >= static_cast<int>(r.digits.size())) {
    r.digits.append(keep - r.digits.size(), '0');
    return r;
  }
  const bool up = r.digits[keep] >= '5';
  r.digits.resize(keep);
  if (!up) return r;
  int i = keep - 1;
  while (i >= 0 && r.digits[i] == '9') r.digits[i--] = '0';
  if (i >= 0) {
    ++r.digits[i];
  } else {
    r.digits.insert(r.digits.begin(), '1');
    r.digits.pop_back();
    ++r.exponent;
  }
  return r;
}

// The digit of r at the power of ten `power`.
char DigitAt(const Decimal& r, int power) {
  const int index = r.exponent - power;
  return index >= 0 && index < static_cast<int>(r.digits.size()) ? r.digits[index] : '0';
}

std::string Fixed(const Decimal& d, int precision, bool alternate) {
  const Decimal r = Rounded(d, d.exponent + 1 + precision);
  std::string text;
  for (int power = r.exponent > 0 ? r.exponent : 0; power >= 0; --power) text.push_back(DigitAt(r, power));
  if (precision > 0 || alternate) text.push_back('.');
  for (int power = -1; power >= -precision; --power) text.push_back(DigitAt(r, power));
  return text;
}

std::string Exponent(const Decimal& d, int precision, bool alternate, char letter) {
  const Decimal r = Rounded(d, precision + 1);
  std::string text(1, DigitAt(r, r.exponent));
  if (precision > 0 || alternate) text.push_back('.');
  for (int k = 1; k <= precision; ++k) text.push_back(DigitAt(r, r.exponent - k));
  char exponent[16];
  std::snprintf(exponent, sizeof exponent, "%c%+03d", letter, IsZero(r) ? 0 : r.exponent);
  return text + exponent;
}

// %g: the style the exponent after rounding chooses, trailing zeros (and a
// bare point) dropped unless '#'.
std::string General(const Decimal& d, int precision, bool alternate, char letter) {
  const int significant = precision == 0 ? 1 : precision;
  const Decimal r = Rounded(d, significant);
  const int exponent = IsZero(r) ? 0 : r.exponent;
  std::string text = exponent >= -4 && exponent < significant ? Fixed(r, significant - 1 - exponent, alternate)
                                                              : Exponent(r, significant - 1, alternate, letter);
  if (alternate) return text;
  const size_t point = text.find('.');
  if (point == std::string::npos) return text;
  const size_t end = text.find(letter, point);
  const size_t mantissaEnd = end == std::string::npos ? text.size() : end;
  size_t last = mantissaEnd;
  while (last > point + 1 && text[last - 1] == '0') --last;
  if (last == point + 1) last = point;
  return text.erase(last, mantissaEnd - last);
}

}  // namespace

std::string FormatFloatDigits(double magnitude, char conversion, int precision, bool alternate) {
  const Decimal d = SeventeenDigits(magnitude);
  switch (conversion) {
    case 'e':
    case 'E': return Exponent(d, precision, alternate, conversion);
    case 'g':
    case 'G': return General(d, precision, alternate, conversion == 'g' ? 'e' : 'E');
    default: return Fixed(d, precision, alternate);
  }
}
