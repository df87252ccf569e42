// GetDateFormatW and GetTimeFormatW: Windows' date and time pictures over
// the names and formats of GetLocaleInfoW.
#include <algorithm>
#include <string>

#include "platform/kernel/calendar.h"
#include "platform/text/locale_text.h"
#include "platform/winapi.h"

namespace {

int Fail(DWORD error) {
  SetLastError(error);
  return 0;
}

void AppendNumber(std::u16string& out, unsigned value, unsigned digits) {
  std::u16string text;
  do {
    text.insert(text.begin(), static_cast<char16_t>(u'0' + value % 10));
    value /= 10;
  } while (value != 0);
  while (text.size() < digits) text.insert(text.begin(), u'0');
  out += text;
}

// Copies quoted text ('...', with '' for a quote) from the opening quote
// at `at`; returns the index after the closing one. Two quotes outside
// quoted text are a quote too.
size_t AppendQuoted(std::u16string& out, std::u16string_view picture, size_t at) {
  if (at + 1 < picture.size() && picture[at + 1] == u'\'') {
    out += u'\'';
    return at + 2;
  }
  size_t i = at + 1;
  while (i < picture.size()) {
    if (picture[i] == u'\'') {
      if (i + 1 < picture.size() && picture[i + 1] == u'\'') {
        out += u'\'';
        i += 2;
        continue;
      }
      return i + 1;
    }
    out += picture[i++];
  }
  return i;
}

size_t RunLength(std::u16string_view picture, size_t at) {
  size_t n = 1;
  while (at + n < picture.size() && picture[at + n] == picture[at]) ++n;
  return n;
}

bool ValidDate(const SYSTEMTIME& date) {
  if (date.wMonth < 1 || date.wMonth > 12 || date.wDay < 1 || date.wYear < 1601 || date.wYear > 30827) return false;
  const CivilDate next = CivilFromDays(DaysFromCivil({date.wYear, date.wMonth, date.wDay}));
  return next.month == date.wMonth && next.day == date.wDay;
}

// Walks a picture: quoted text is copied, and each run of one letter goes
// to `field` (out, letter, run length), which writes it or copies it.
template <typename Field>
std::u16string FormatPicture(std::u16string_view picture, Field field) {
  std::u16string out;
  for (size_t i = 0; i < picture.size();) {
    if (picture[i] == u'\'') {
      i = AppendQuoted(out, picture, i);
      continue;
    }
    const size_t n = RunLength(picture, i);
    field(out, picture[i], n);
    i += n;
  }
  return out;
}

std::u16string FormatDate(const SYSTEMTIME& date, std::u16string_view picture) {
  const int64_t days = DaysFromCivil({date.wYear, date.wMonth, date.wDay});
  const unsigned sinceSunday = static_cast<unsigned>((days + 4) - FloorDiv(days + 4, 7) * 7);
  const unsigned monday = (sinceSunday + 6) % 7;  // the locale's day names start on Monday
  return FormatPicture(picture, [&](std::u16string& out, char16_t c, size_t n) {
    if (c == u'd') {
      if (n <= 2)
        AppendNumber(out, date.wDay, static_cast<unsigned>(n));
      else
        out += LocaleText((n == 3 ? LOCALE_SABBREVDAYNAME1 : LOCALE_SDAYNAME1) + monday);
    } else if (c == u'M') {
      if (n <= 2)
        AppendNumber(out, date.wMonth, static_cast<unsigned>(n));
      else
        out += LocaleText((n == 3 ? LOCALE_SABBREVMONTHNAME1 : LOCALE_SMONTHNAME1) + date.wMonth - 1u);
    } else if (c == u'y') {
      if (n <= 2)
        AppendNumber(out, date.wYear % 100, static_cast<unsigned>(n));
      else
        AppendNumber(out, date.wYear, 4);
    } else if (c == u'g') {
      out += u"A.D.";
    } else {
      out.append(n, c);
    }
  });
}

// Leaves out the minutes or seconds a flag drops, with the separator and
// quoted text in front of each.
std::u16string FormatTime(const SYSTEMTIME& time, std::u16string_view picture, DWORD flags) {
  const bool noMinutes = (flags & TIME_NOMINUTESORSECONDS) != 0;
  const bool noSeconds = noMinutes || (flags & TIME_NOSECONDS) != 0;
  const bool force24 = (flags & TIME_FORCE24HOURFORMAT) != 0;
  size_t lastField = 0;  // where the text stood after the last field written
  std::u16string out = FormatPicture(picture, [&](std::u16string& text, char16_t c, size_t n) {
    const unsigned digits = n >= 2 ? 2 : 1;
    const bool dropped =
        (c == u'm' && noMinutes) || (c == u's' && noSeconds) || (c == u't' && (flags & TIME_NOTIMEMARKER) != 0);
    if (dropped) {
      text.resize(lastField);
    } else if (c == u'h' || c == u'H') {
      const unsigned hour = (c == u'H' || force24) ? time.wHour : (time.wHour % 12 == 0 ? 12 : time.wHour % 12);
      AppendNumber(text, hour, digits);
    } else if (c == u'm') {
      AppendNumber(text, time.wMinute, digits);
    } else if (c == u's') {
      AppendNumber(text, time.wSecond, digits);
    } else if (c == u't') {
      if (!force24) {
        const std::u16string marker = LocaleText(time.wHour < 12 ? LOCALE_S1159 : LOCALE_S2359);
        text += n == 1 ? marker.substr(0, 1) : marker;
      }
    } else {
      text.append(n, c);
      return;
    }
    lastField = text.size();
  });
  // A marker left out leaves no blank behind.
  while (!out.empty() && out.back() == u' ') out.pop_back();
  return out;
}

int Deliver(const std::u16string& text, LPWSTR out, int count) {
  const int size = static_cast<int>(text.size()) + 1;
  if (count == 0) return size;
  if (count < size) return Fail(ERROR_INSUFFICIENT_BUFFER);
  std::copy(text.begin(), text.end(), out);
  out[text.size()] = 0;
  return size;
}

constexpr DWORD LocaleFlags = LOCALE_NOUSEROVERRIDE | LOCALE_USE_CP_ACP;

}  // namespace

int GetDateFormatW(LCID, DWORD flags, const SYSTEMTIME* date, LPCWSTR format, LPWSTR out, int count) {
  if (count < 0 || (count > 0 && out == nullptr)) return Fail(ERROR_INVALID_PARAMETER);
  const DWORD kind = flags & (DATE_SHORTDATE | DATE_LONGDATE | DATE_YEARMONTH);
  if ((flags & ~(kind | LocaleFlags)) != 0 || (kind & (kind - 1)) != 0 || (format != nullptr && kind != 0)) {
    return Fail(ERROR_INVALID_FLAGS);
  }
  SYSTEMTIME now{};
  if (date == nullptr) {
    GetLocalTime(&now);
    date = &now;
  }
  if (!ValidDate(*date)) return Fail(ERROR_INVALID_PARAMETER);
  std::u16string picture;
  if (format != nullptr)
    picture = format;
  else if (kind == DATE_LONGDATE)
    picture = LocaleText(LOCALE_SLONGDATE);
  else if (kind == DATE_YEARMONTH)
    picture = u"MMMM yyyy";
  else
    picture = LocaleText(LOCALE_SSHORTDATE);
  return Deliver(FormatDate(*date, picture), out, count);
}

int GetTimeFormatW(LCID, DWORD flags, const SYSTEMTIME* time, LPCWSTR format, LPWSTR out, int count) {
  if (count < 0 || (count > 0 && out == nullptr)) return Fail(ERROR_INVALID_PARAMETER);
  constexpr DWORD TimeFlags = TIME_NOMINUTESORSECONDS | TIME_NOSECONDS | TIME_NOTIMEMARKER | TIME_FORCE24HOURFORMAT;
  if ((flags & ~(TimeFlags | LocaleFlags)) != 0) return Fail(ERROR_INVALID_FLAGS);
  SYSTEMTIME now{};
  if (time == nullptr) {
    GetLocalTime(&now);
    time = &now;
  }
  if (time->wHour > 23 || time->wMinute > 59 || time->wSecond > 59 || time->wMilliseconds > 999) {
    return Fail(ERROR_INVALID_PARAMETER);
  }
  const std::u16string picture = format != nullptr ? std::u16string(format) : LocaleText(LOCALE_STIMEFORMAT);
  return Deliver(FormatTime(*time, picture, flags), out, count);
}
