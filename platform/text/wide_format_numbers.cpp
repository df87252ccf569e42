// Integers, pointers and floating point for the wide formatter, with the
// Windows forms: %p as eight upper-case hex digits, exponents of at least
// three digits ("1.000000e+003"), the runtime's decimal digits
// (float_digits.h), and infinities and NaNs as "1.#INF", "1.#QNAN" and
// "-1.#IND" (the x87 default NaN).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/text/float_digits.h"
#include "platform/text/wide_format_spec.h"

namespace {

// Precision beyond this adds only zeros; the bound keeps the host's
// conversion buffer small whatever the format asks for.
constexpr int MaxFloatPrecision = 512;

std::u16string Widen(const std::string& text) { return std::u16string(text.begin(), text.end()); }

std::u16string Digits(uint64_t value, unsigned base, bool upper) {
  const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
  std::u16string text;
  do {
    text.push_back(static_cast<char16_t>(digits[value % base]));
    value /= base;
  } while (value != 0);
  std::reverse(text.begin(), text.end());
  return text;
}

// The sign or blank that leads a signed number.
std::u16string SignPrefix(const FormatSpec& spec, bool negative) {
  if (negative) return u"-";
  if (spec.plus) return u"+";
  if (spec.space) return u" ";
  return u"";
}

// Pads the exponent of a host-formatted float to three digits.
void WidenExponent(std::string& text) {
  const size_t e = text.find_first_of("eE");
  if (e == std::string::npos || e + 1 >= text.size()) return;
  const size_t digits = e + 2;  // past the exponent's sign
  const size_t count = text.size() - digits;
  if (count < 3) text.insert(digits, 3 - count, '0');
}

std::u16string NonFiniteText(double value) {
  if (std::isinf(value)) return u"1.#INF";
  uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  const uint64_t mantissa = bits & 0x000FFFFFFFFFFFFFull;
  const bool quiet = (mantissa & 0x0008000000000000ull) != 0;
  // The indefinite NaN that invalid x87 operations produce.
  if (std::signbit(value) && mantissa == 0x0008000000000000ull) return u"1.#IND";
  return quiet ? u"1.#QNAN" : u"1.#SNAN";
}

}  // namespace

void PutPadded(WideSink& out, const FormatSpec& spec, std::u16string_view prefix, std::u16string_view body,
               bool zeroPadAllowed) {
  const uint64_t length = prefix.size() + body.size();
  const uint64_t fill = spec.width > length ? spec.width - length : 0;
  if (spec.left) {
    out.Append(prefix);
    out.Append(body);
    out.Repeat(u' ', fill);
  } else if (spec.zero && zeroPadAllowed) {
    out.Append(prefix);
    out.Repeat(u'0', fill);
    out.Append(body);
  } else {
    out.Repeat(u' ', fill);
    out.Append(prefix);
    out.Append(body);
  }
}

void PutInteger(WideSink& out, const FormatSpec& spec, uint64_t magnitude, bool negative, unsigned base, bool upper,
                bool isSigned) {
  std::u16string digits;
  // Precision 0 prints no digits for the value 0.
  if (!(spec.precision == 0 && magnitude == 0)) digits = Digits(magnitude, base, upper);
  if (spec.precision > 0 && digits.size() < static_cast<uint32_t>(spec.precision)) {
    digits.insert(0, spec.precision - digits.size(), u'0');
  }
  std::u16string prefix = isSigned ? SignPrefix(spec, negative) : u"";
  if (spec.alternate && base == 8 && (digits.empty() || digits[0] != u'0')) digits.insert(0, u"0");
  if (spec.alternate && base == 16 && magnitude != 0) prefix = upper ? u"0X" : u"0x";
  // With a precision, '0' no longer pads.
  PutPadded(out, spec, prefix, digits, spec.precision < 0);
}

void PutPointer(WideSink& out, const FormatSpec& spec, uint64_t value) {
  FormatSpec pointer = spec;
  pointer.alternate = false;
  pointer.precision = std::max<int32_t>(spec.precision, 8);
  PutInteger(out, pointer, value, false, 16, true, false);
}

void PutFloat(WideSink& out, const FormatSpec& spec, double value) {
  const bool negative = std::signbit(value);
  if (!std::isfinite(value)) {
    PutPadded(out, spec, SignPrefix(spec, negative), NonFiniteText(value), false);
    return;
  }
  // %a shows every bit of the mantissa by default: thirteen hex digits.
  const bool hex = spec.conversion == u'a' || spec.conversion == u'A';
  const int precision = spec.precision < 0 ? (hex ? 13 : 6) : std::min(spec.precision, MaxFloatPrecision);

  // The sign is formatted apart so that '0' can pad between it and the digits.
  const double magnitude = std::fabs(value);
  std::string text;
  if (hex) {
    char format[8] = "%";
    if (spec.alternate) std::strcat(format, "#");
    std::strcat(format, spec.conversion == u'a' ? ".*a" : ".*A");
    const int size = std::snprintf(nullptr, 0, format, precision, magnitude);
    text.assign(static_cast<size_t>(size) + 1, '\0');
    std::snprintf(text.data(), text.size(), format, precision, magnitude);
    text.resize(static_cast<size_t>(size));
  } else {
    text = FormatFloatDigits(magnitude, static_cast<char>(spec.conversion), precision, spec.alternate);
  }
  std::u16string prefix = SignPrefix(spec, negative);
  if (hex) {
    // "0x" goes before any padding zeros, and the binary exponent keeps its
    // digits (the hex digits may hold an 'e').
    prefix += Widen(text.substr(0, 2));
    text.erase(0, 2);
  } else {
    WidenExponent(text);
  }
  PutPadded(out, spec, prefix, Widen(text), true);
}
