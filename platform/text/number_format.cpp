// GetNumberFormatW: a number's digits with the grouping, separators and
// negative form of a format or of the user locale.
#include <algorithm>
#include <string>

#include "platform/text/locale_text.h"
#include "platform/winapi.h"

namespace {

int Fail(DWORD error) {
  SetLastError(error);
  return 0;
}

UINT LocaleNumber(LCTYPE type) {
  DWORD value = 0;
  GetLocaleInfoW(LOCALE_USER_DEFAULT, type | LOCALE_RETURN_NUMBER, reinterpret_cast<LPWSTR>(&value),
                 sizeof value / sizeof(WCHAR));
  return value;
}

// "3;2;0" as NUMBERFMT writes it: 320 means three, then twos; the locale's
// trailing ";0" means the last group repeats.
UINT GroupingOf(const std::u16string& text) {
  UINT grouping = 0;
  bool repeats = false;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] >= u'1' && text[i] <= u'9') grouping = grouping * 10 + (text[i] - u'0');
    if (text[i] == u'0' && i + 1 == text.size()) repeats = true;
  }
  return repeats || grouping == 0 ? grouping : grouping * 10;
}

// The digits in groups from the decimal point leftwards: a grouping of 32
// makes a group of three, then twos; a last digit 0 ends the grouping
// after the groups before it; 0 groups nothing.
std::u16string Grouped(const std::u16string& digits, UINT grouping, const std::u16string& separator) {
  std::string sizes = std::to_string(grouping);
  const bool stops = sizes.size() > 1 && sizes.back() == '0';
  if (stops) sizes.pop_back();
  std::u16string out;
  size_t end = digits.size();
  for (size_t group = 0; end > 0; ++group) {
    const bool past = group >= sizes.size();
    const unsigned size = static_cast<unsigned>(sizes[past ? sizes.size() - 1 : group] - '0');
    if (size == 0 || (past && stops)) {
      out.insert(0, digits.substr(0, end));
      break;
    }
    const size_t start = end > size ? end - size : 0;
    out.insert(0, digits.substr(start, end - start));
    end = start;
    if (end > 0) out.insert(0, separator);
  }
  return out;
}

}  // namespace

int GetNumberFormatW(LCID, DWORD flags, LPCWSTR value, const NUMBERFMTW* format, LPWSTR out, int count) {
  if (value == nullptr || count < 0 || (count > 0 && out == nullptr)) return Fail(ERROR_INVALID_PARAMETER);
  if ((flags & ~LOCALE_NOUSEROVERRIDE) != 0 || (format != nullptr && flags != 0)) return Fail(ERROR_INVALID_FLAGS);
  NUMBERFMTW locale{};
  std::u16string decimal, thousand;
  if (format == nullptr) {
    decimal = LocaleText(LOCALE_SDECIMAL);
    thousand = LocaleText(LOCALE_STHOUSAND);
    locale = {LocaleNumber(LOCALE_IDIGITS),
              LocaleNumber(LOCALE_ILZERO),
              GroupingOf(LocaleText(LOCALE_SGROUPING)),
              nullptr,
              nullptr,
              LocaleNumber(LOCALE_INEGNUMBER)};
    format = &locale;
  } else {
    if (format->lpDecimalSep == nullptr || format->lpThousandSep == nullptr || format->NegativeOrder > 4) {
      return Fail(ERROR_INVALID_PARAMETER);
    }
    decimal = format->lpDecimalSep;
    thousand = format->lpThousandSep;
  }

  // The value: an optional '-', digits, and at most one '.' with digits after.
  std::u16string_view text(value);
  const bool negative = !text.empty() && text.front() == u'-';
  if (negative) text.remove_prefix(1);
  std::u16string whole, fraction;
  bool point = false;
  for (const char16_t c : text) {
    if (c == u'.' && !point)
      point = true;
    else if (c >= u'0' && c <= u'9')
      (point ? fraction : whole) += c;
    else
      return Fail(ERROR_INVALID_PARAMETER);
  }
  if (whole.empty() && fraction.empty()) return Fail(ERROR_INVALID_PARAMETER);

  // Round half away from zero at the format's digits, carrying leftwards.
  const size_t digits = format->NumDigits;
  const bool roundUp = fraction.size() > digits && fraction[digits] >= u'5';
  fraction.resize(digits, u'0');
  std::u16string number = whole + fraction;
  if (roundUp) {
    size_t i = number.size();
    while (i > 0 && number[i - 1] == u'9') number[--i] = u'0';
    if (i == 0)
      number.insert(number.begin(), u'1');
    else
      ++number[i - 1];
  }
  whole = number.substr(0, number.size() - digits);
  fraction = number.substr(number.size() - digits);
  whole.erase(0, std::min(whole.find_first_not_of(u'0'), whole.size()));
  if (whole.empty() && format->LeadingZero != 0) whole = u"0";

  std::u16string body = Grouped(whole, format->Grouping, thousand);
  if (digits > 0) body += decimal + fraction;
  const bool shownNegative = negative && number.find_first_not_of(u'0') != std::u16string::npos;
  if (shownNegative) {
    switch (format->NegativeOrder) {
      case 0: body = u"(" + body + u")"; break;
      case 1: body = u"-" + body; break;
      case 2: body = u"- " + body; break;
      case 3: body += u"-"; break;
      default: body += u" -"; break;
    }
  }
  const int size = static_cast<int>(body.size()) + 1;
  if (count == 0) return size;
  if (count < size) return Fail(ERROR_INSUFFICIENT_BUFFER);
  std::copy(body.begin(), body.end(), out);
  out[body.size()] = 0;
  return size;
}
