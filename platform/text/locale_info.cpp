// The locale of this platform, English (United States), and GetLocaleInfoW
// over a table of its items.
#include <cstring>
#include <string_view>

#include "platform/winapi.h"

namespace {

constexpr LCID EnglishUnitedStates = 0x0409;

// Items that are not numbers cannot be returned with LOCALE_RETURN_NUMBER.
constexpr int64_t Text = -1;

struct LocaleItem {
  LCTYPE type;
  std::u16string_view text;
  int64_t number;  // the value LOCALE_RETURN_NUMBER gives, or Text
};

// clang-format off
constexpr LocaleItem Items[] = {
    /* 0x0001 ILANGUAGE */ {LOCALE_ILANGUAGE, u"0409", 0x0409},  // hexadecimal
    /* 0x0002 SLANGUAGE */ {LOCALE_SLANGUAGE, u"English (United States)", Text},
    /* 0x0003 SABBREVLANGNAME */ {LOCALE_SABBREVLANGNAME, u"ENU", Text},
    /* 0x0004 SNATIVELANGNAME */ {LOCALE_SNATIVELANGNAME, u"English", Text},
    /* 0x0005 ICOUNTRY */ {LOCALE_ICOUNTRY, u"1", 1},
    /* 0x0006 SCOUNTRY */ {LOCALE_SCOUNTRY, u"United States", Text},
    /* 0x0007 SABBREVCTRYNAME */ {LOCALE_SABBREVCTRYNAME, u"USA", Text},
    /* 0x0008 SNATIVECTRYNAME */ {LOCALE_SNATIVECTRYNAME, u"United States", Text},
    /* 0x0009 IDEFAULTLANGUAGE */ {LOCALE_IDEFAULTLANGUAGE, u"0409", 0x0409},  // hexadecimal
    /* 0x000A IDEFAULTCOUNTRY */ {LOCALE_IDEFAULTCOUNTRY, u"1", 1},
    /* 0x000B IDEFAULTCODEPAGE */ {LOCALE_IDEFAULTCODEPAGE, u"437", 437},
    /* 0x000C SLIST */ {LOCALE_SLIST, u",", Text},
    /* 0x000D IMEASURE */ {LOCALE_IMEASURE, u"1", 1},  // 1: U.S. units
    /* 0x000E SDECIMAL */ {LOCALE_SDECIMAL, u".", Text},
    /* 0x000F STHOUSAND */ {LOCALE_STHOUSAND, u",", Text},
    /* 0x0010 SGROUPING */ {LOCALE_SGROUPING, u"3;0", Text},
    /* 0x0011 IDIGITS */ {LOCALE_IDIGITS, u"2", 2},
    /* 0x0012 ILZERO */ {LOCALE_ILZERO, u"1", 1},
    /* 0x0013 SNATIVEDIGITS */ {LOCALE_SNATIVEDIGITS, u"0123456789", Text},
    /* 0x0014 SCURRENCY */ {LOCALE_SCURRENCY, u"$", Text},
    /* 0x0015 SINTLSYMBOL */ {LOCALE_SINTLSYMBOL, u"USD", Text},
    /* 0x0016 SMONDECIMALSEP */ {LOCALE_SMONDECIMALSEP, u".", Text},
    /* 0x0017 SMONTHOUSANDSEP */ {LOCALE_SMONTHOUSANDSEP, u",", Text},
    /* 0x0018 SMONGROUPING */ {LOCALE_SMONGROUPING, u"3;0", Text},
    /* 0x0019 ICURRDIGITS */ {LOCALE_ICURRDIGITS, u"2", 2},
    /* 0x001A IINTLCURRDIGITS */ {LOCALE_IINTLCURRDIGITS, u"2", 2},
    /* 0x001B ICURRENCY */ {LOCALE_ICURRENCY, u"0", 0},  // $1.1
    /* 0x001C INEGCURR */ {LOCALE_INEGCURR, u"0", 0},    // ($1.1)
    /* 0x001D SDATE */ {LOCALE_SDATE, u"/", Text},
    /* 0x001E STIME */ {LOCALE_STIME, u":", Text},
    /* 0x001F SSHORTDATE */ {LOCALE_SSHORTDATE, u"M/d/yyyy", Text},
    /* 0x0020 SLONGDATE */ {LOCALE_SLONGDATE, u"dddd, MMMM dd, yyyy", Text},
    /* 0x0021 IDATE */ {LOCALE_IDATE, u"0", 0},    // month-day-year
    /* 0x0022 ILDATE */ {LOCALE_ILDATE, u"0", 0},  // month-day-year
    /* 0x0023 ITIME */ {LOCALE_ITIME, u"0", 0},    // 12-hour clock
    /* 0x0024 ICENTURY */ {LOCALE_ICENTURY, u"1", 1},
    /* 0x0025 ITLZERO */ {LOCALE_ITLZERO, u"0", 0},
    /* 0x0026 IDAYLZERO */ {LOCALE_IDAYLZERO, u"0", 0},
    /* 0x0027 IMONLZERO */ {LOCALE_IMONLZERO, u"0", 0},
    /* 0x0028 S1159 */ {LOCALE_S1159, u"AM", Text},
    /* 0x0029 S2359 */ {LOCALE_S2359, u"PM", Text},
    /* 0x002A SDAYNAME1 */ {LOCALE_SDAYNAME1, u"Monday", Text},
    /* 0x002B SDAYNAME2 */ {LOCALE_SDAYNAME2, u"Tuesday", Text},
    /* 0x002C SDAYNAME3 */ {LOCALE_SDAYNAME3, u"Wednesday", Text},
    /* 0x002D SDAYNAME4 */ {LOCALE_SDAYNAME4, u"Thursday", Text},
    /* 0x002E SDAYNAME5 */ {LOCALE_SDAYNAME5, u"Friday", Text},
    /* 0x002F SDAYNAME6 */ {LOCALE_SDAYNAME6, u"Saturday", Text},
    /* 0x0030 SDAYNAME7 */ {LOCALE_SDAYNAME7, u"Sunday", Text},
    /* 0x0031 SABBREVDAYNAME1 */ {LOCALE_SABBREVDAYNAME1, u"Mon", Text},
    /* 0x0032 SABBREVDAYNAME2 */ {LOCALE_SABBREVDAYNAME2, u"Tue", Text},
    /* 0x0033 SABBREVDAYNAME3 */ {LOCALE_SABBREVDAYNAME3, u"Wed", Text},
    /* 0x0034 SABBREVDAYNAME4 */ {LOCALE_SABBREVDAYNAME4, u"Thu", Text},
    /* 0x0035 SABBREVDAYNAME5 */ {LOCALE_SABBREVDAYNAME5, u"Fri", Text},
    /* 0x0036 SABBREVDAYNAME6 */ {LOCALE_SABBREVDAYNAME6, u"Sat", Text},
    /* 0x0037 SABBREVDAYNAME7 */ {LOCALE_SABBREVDAYNAME7, u"Sun", Text},
    /* 0x0038 SMONTHNAME1 */ {LOCALE_SMONTHNAME1, u"January", Text},
    /* 0x0039 SMONTHNAME2 */ {LOCALE_SMONTHNAME2, u"February", Text},
    /* 0x003A SMONTHNAME3 */ {LOCALE_SMONTHNAME3, u"March", Text},
    /* 0x003B SMONTHNAME4 */ {LOCALE_SMONTHNAME4, u"April", Text},
    /* 0x003C SMONTHNAME5 */ {LOCALE_SMONTHNAME5, u"May", Text},
    /* 0x003D SMONTHNAME6 */ {LOCALE_SMONTHNAME6, u"June", Text},
    /* 0x003E SMONTHNAME7 */ {LOCALE_SMONTHNAME7, u"July", Text},
    /* 0x003F SMONTHNAME8 */ {LOCALE_SMONTHNAME8, u"August", Text},
    /* 0x0040 SMONTHNAME9 */ {LOCALE_SMONTHNAME9, u"September", Text},
    /* 0x0041 SMONTHNAME10 */ {LOCALE_SMONTHNAME10, u"October", Text},
    /* 0x0042 SMONTHNAME11 */ {LOCALE_SMONTHNAME11, u"November", Text},
    /* 0x0043 SMONTHNAME12 */ {LOCALE_SMONTHNAME12, u"December", Text},
    /* 0x0044 SABBREVMONTHNAME1 */ {LOCALE_SABBREVMONTHNAME1, u"Jan", Text},
    /* 0x0045 SABBREVMONTHNAME2 */ {LOCALE_SABBREVMONTHNAME2, u"Feb", Text},
    /* 0x0046 SABBREVMONTHNAME3 */ {LOCALE_SABBREVMONTHNAME3, u"Mar", Text},
    /* 0x0047 SABBREVMONTHNAME4 */ {LOCALE_SABBREVMONTHNAME4, u"Apr", Text},
    /* 0x0048 SABBREVMONTHNAME5 */ {LOCALE_SABBREVMONTHNAME5, u"May", Text},
    /* 0x0049 SABBREVMONTHNAME6 */ {LOCALE_SABBREVMONTHNAME6, u"Jun", Text},
    /* 0x004A SABBREVMONTHNAME7 */ {LOCALE_SABBREVMONTHNAME7, u"Jul", Text},
    /* 0x004B SABBREVMONTHNAME8 */ {LOCALE_SABBREVMONTHNAME8, u"Aug", Text},
    /* 0x004C SABBREVMONTHNAME9 */ {LOCALE_SABBREVMONTHNAME9, u"Sep", Text},
    /* 0x004D SABBREVMONTHNAME10 */ {LOCALE_SABBREVMONTHNAME10, u"Oct", Text},
    /* 0x004E SABBREVMONTHNAME11 */ {LOCALE_SABBREVMONTHNAME11, u"Nov", Text},
    /* 0x004F SABBREVMONTHNAME12 */ {LOCALE_SABBREVMONTHNAME12, u"Dec", Text},
    /* 0x0050 SPOSITIVESIGN */ {LOCALE_SPOSITIVESIGN, u"", Text},
    /* 0x0051 SNEGATIVESIGN */ {LOCALE_SNEGATIVESIGN, u"-", Text},
    /* 0x0052 IPOSSIGNPOSN */ {LOCALE_IPOSSIGNPOSN, u"3", 3},
    /* 0x0053 INEGSIGNPOSN */ {LOCALE_INEGSIGNPOSN, u"0", 0},
    /* 0x0054 IPOSSYMPRECEDES */ {LOCALE_IPOSSYMPRECEDES, u"1", 1},
    /* 0x0055 IPOSSEPBYSPACE */ {LOCALE_IPOSSEPBYSPACE, u"0", 0},
    /* 0x0056 INEGSYMPRECEDES */ {LOCALE_INEGSYMPRECEDES, u"1", 1},
    /* 0x0057 INEGSEPBYSPACE */ {LOCALE_INEGSEPBYSPACE, u"0", 0},
    /* 0x0059 SISO639LANGNAME */ {LOCALE_SISO639LANGNAME, u"en", Text},
    /* 0x005A SISO3166CTRYNAME */ {LOCALE_SISO3166CTRYNAME, u"US", Text},
    /* 0x1001 SENGLANGUAGE */ {LOCALE_SENGLANGUAGE, u"English", Text},
    /* 0x1002 SENGCOUNTRY */ {LOCALE_SENGCOUNTRY, u"United States", Text},
    /* 0x1003 STIMEFORMAT */ {LOCALE_STIMEFORMAT, u"h:mm:ss tt", Text},
    /* 0x1004 IDEFAULTANSICODEPAGE */ {LOCALE_IDEFAULTANSICODEPAGE, u"1252", 1252},
    /* 0x1005 ITIMEMARKPOSN */ {LOCALE_ITIMEMARKPOSN, u"0", 0},  // AM/PM after the time
    /* 0x1009 ICALENDARTYPE */ {LOCALE_ICALENDARTYPE, u"1", 1},  // Gregorian
    /* 0x100B IOPTIONALCALENDAR */ {LOCALE_IOPTIONALCALENDAR, u"0", 0},
    /* 0x100C IFIRSTDAYOFWEEK */ {LOCALE_IFIRSTDAYOFWEEK, u"6", 6},   // Sunday
    /* 0x100D IFIRSTWEEKOFYEAR */ {LOCALE_IFIRSTWEEKOFYEAR, u"0", 0},  // the week of 1 January
    /* 0x100E SMONTHNAME13 */ {LOCALE_SMONTHNAME13, u"", Text},
    /* 0x100F SABBREVMONTHNAME13 */ {LOCALE_SABBREVMONTHNAME13, u"", Text},
    /* 0x1010 INEGNUMBER */ {LOCALE_INEGNUMBER, u"1", 1},  // -1.1
    /* 0x1011 IDEFAULTMACCODEPAGE */ {LOCALE_IDEFAULTMACCODEPAGE, u"10000", 10000},
};
// clang-format on

constexpr LCTYPE ItemFlags = LOCALE_NOUSEROVERRIDE | LOCALE_USE_CP_ACP | LOCALE_RETURN_NUMBER;

const LocaleItem* FindItem(LCTYPE type) {
  for (const LocaleItem& item : Items) {
    if (item.type == type) return &item;
  }
  return nullptr;
}

int Fail(DWORD error) {
  SetLastError(error);
  return 0;
}

// Copies `size` WCHARs, or asks for the size with `count` 0; a buffer too
// small is left as it was.
int Deliver(const void* value, int size, LPWSTR data, int count) {
  if (count == 0) return size;
  if (count < size) return Fail(ERROR_INSUFFICIENT_BUFFER);
  std::memcpy(data, value, static_cast<size_t>(size) * sizeof(WCHAR));
  return size;
}

}  // namespace

LCID GetUserDefaultLCID() { return EnglishUnitedStates; }
LCID GetSystemDefaultLCID() { return EnglishUnitedStates; }
LANGID GetUserDefaultLangID() { return static_cast<LANGID>(EnglishUnitedStates); }
LANGID GetSystemDefaultLangID() { return static_cast<LANGID>(EnglishUnitedStates); }

int GetLocaleInfoW(LCID locale, LCTYPE type, LPWSTR data, int count) {
  if (locale != LOCALE_USER_DEFAULT && locale != LOCALE_SYSTEM_DEFAULT && locale != EnglishUnitedStates) {
    return Fail(ERROR_INVALID_PARAMETER);
  }
  if (count < 0 || (count > 0 && data == nullptr)) return Fail(ERROR_INVALID_PARAMETER);
  const LocaleItem* item = FindItem(type & ~ItemFlags);
  if (item == nullptr) return Fail(ERROR_INVALID_FLAGS);

  if ((type & LOCALE_RETURN_NUMBER) != 0) {
    if (item->number == Text) return Fail(ERROR_INVALID_FLAGS);
    const DWORD number = static_cast<DWORD>(item->number);
    return Deliver(&number, sizeof number / sizeof(WCHAR), data, count);
  }
  // The text with its terminator: string_view data of a literal is terminated.
  return Deliver(item->text.data(), static_cast<int>(item->text.size()) + 1, data, count);
}
