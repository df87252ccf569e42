/* Calendar time from the system clock (the virtual clock), msvcrt's
   32-bit time_t and its 64-bit twin, the broken-down forms and strftime in
   the "C" locale. Local time is the system's local time, whose offset from
   UTC is taken from the clock's two readings. */
#include "crt_internal.h"

typedef long time_t;
typedef long long time64_t;
typedef long clock_t;

struct tm {
  int tm_sec, tm_min, tm_hour, tm_mday, tm_mon, tm_year, tm_wday, tm_yday, tm_isdst;
};

/* Days from 1970-01-01 to a date of the proleptic Gregorian calendar. */
static long long DaysFromCivil(long long year, unsigned month, unsigned day) {
  year -= month <= 2;
  long long era = (year >= 0 ? year : year - 399) / 400;
  unsigned yoe = (unsigned)(year - era * 400);
  unsigned doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + (long long)doe - 719468;
}

static long long SecondsOf(const SYSTEMTIME *t) {
  return DaysFromCivil(t->wYear, t->wMonth, t->wDay) * 86400 + t->wHour * 3600 + t->wMinute * 60 + t->wSecond;
}

static long long Now(void) {
  SYSTEMTIME t;
  GetSystemTime(&t);
  return SecondsOf(&t);
}

/* Local time minus UTC, in seconds, rounded to the minute. */
static long long LocalOffset(void) {
  SYSTEMTIME utc, local;
  GetSystemTime(&utc);
  GetLocalTime(&local);
  long long offset = SecondsOf(&local) - SecondsOf(&utc);
  return (offset >= 0 ? offset + 30 : offset - 30) / 60 * 60;
}

time64_t _time64(time64_t *out) {
  time64_t now = Now();
  if (out) *out = now;
  return now;
}

time_t time(time_t *out) {
  time_t now = (time_t)Now();
  if (out) *out = now;
  return now;
}

/* Milliseconds since the program started. */
clock_t clock(void) { return (clock_t)GetTickCount(); }

double difftime(time_t end, time_t start) { return (double)end - (double)start; }
double _difftime64(time64_t end, time64_t start) { return (double)(end - start); }

static int IsLeap(long long year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

static const short DaysBefore[2][13] = {
    {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365},
    {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366},
};

static struct tm Broken;

/* msvcrt refuses times before 1970 and after 3000-12-31. */
static struct tm *BreakDown(long long seconds, struct tm *out) {
  if (seconds < 0 || seconds > 32535215999ll) {
    errno = EINVAL;
    return NULL;
  }
  long long days = seconds / 86400;
  long rest = (long)(seconds % 86400);
  out->tm_hour = (int)(rest / 3600);
  out->tm_min = (int)(rest / 60 % 60);
  out->tm_sec = (int)(rest % 60);
  out->tm_wday = (int)((days + 4) % 7); /* 1970-01-01 was a Thursday */
  long long year = 1970;
  for (;;) {
    int length = IsLeap(year) ? 366 : 365;
    if (days < length) break;
    days -= length;
    ++year;
  }
  out->tm_year = (int)(year - 1900);
  out->tm_yday = (int)days;
  const short *before = DaysBefore[IsLeap(year)];
  int month = 0;
  while (days >= before[month + 1]) ++month;
  out->tm_mon = month;
  out->tm_mday = (int)(days - before[month]) + 1;
  out->tm_isdst = 0;
  return out;
}

struct tm *_gmtime64(const time64_t *t) {
  return BreakDown(*t, &Broken);
}
struct tm *gmtime(const time_t *t) {
  return BreakDown(*t, &Broken);
}
struct tm *_localtime64(const time64_t *t) {
  return BreakDown(*t + LocalOffset(), &Broken);
}
struct tm *localtime(const time_t *t) {
  return BreakDown((long long)*t + LocalOffset(), &Broken);
}

/* Normalises the fields (a 32nd of January is a 1st of February) and gives
   the local time's seconds; -1 when they are out of range. */
static long long MakeTime(struct tm *t, long long offset) {
  long long month = t->tm_mon;
  long long year = 1900ll + t->tm_year + (month >= 0 ? month / 12 : (month - 11) / 12);
  month = ((month % 12) + 12) % 12;
  long long days = DaysFromCivil(year, (unsigned)month + 1, 1) + t->tm_mday - 1;
  long long seconds = days * 86400 + t->tm_hour * 3600ll + t->tm_min * 60ll + t->tm_sec - offset;
  struct tm normal;
  if (BreakDown(seconds + offset, &normal) == NULL || seconds < 0) return -1;
  *t = normal;
  return seconds;
}

time_t mktime(struct tm *t) {
  long long seconds = MakeTime(t, LocalOffset());
  return seconds > 0x7FFFFFFFll ? -1 : (time_t)seconds;
}
time64_t _mktime64(struct tm *t) { return MakeTime(t, LocalOffset()); }
time_t _mkgmtime(struct tm *t) {
  long long seconds = MakeTime(t, 0);
  return seconds > 0x7FFFFFFFll ? -1 : (time_t)seconds;
}

static const char *const DayNames[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
static const char *const MonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                         "July",    "August",   "September", "October", "November", "December"};

typedef struct {
  char *out;
  size_t size;
  size_t used;
  int full;
} Sink;

static void Put(Sink *s, const char *text, size_t length) {
  for (size_t i = 0; i < length; ++i) {
    if (s->used + 1 >= s->size) {
      s->full = 1;
      return;
    }
    s->out[s->used++] = text[i];
  }
}

static void PutText(Sink *s, const char *text) { Put(s, text, strlen(text)); }

static void PutNumber(Sink *s, int value, int width) {
  char digits[12];
  int n = 0;
  unsigned v = value < 0 ? 0u : (unsigned)value;
  do {
    digits[n++] = (char)('0' + v % 10);
    v /= 10;
  } while (v != 0 || n < width);
  while (n > 0) Put(s, &digits[--n], 1);
}

/* Week of the year with weeks starting on `first` (0 Sunday, 1 Monday). */
static int WeekNumber(const struct tm *t, int first) {
  int weekday = (t->tm_wday + 7 - first) % 7;
  return (t->tm_yday + 7 - weekday) / 7;
}

static void Format(Sink *s, const char *format, const struct tm *t);

static void Conversion(Sink *s, char c, const struct tm *t) {
  switch (c) {
    case 'a': Put(s, DayNames[t->tm_wday % 7], 3); break;
    case 'A': PutText(s, DayNames[t->tm_wday % 7]); break;
    case 'b': Put(s, MonthNames[t->tm_mon % 12], 3); break;
    case 'B': PutText(s, MonthNames[t->tm_mon % 12]); break;
    case 'c': Format(s, "%m/%d/%y %H:%M:%S", t); break;
    case 'd': PutNumber(s, t->tm_mday, 2); break;
    case 'H': PutNumber(s, t->tm_hour, 2); break;
    case 'I': PutNumber(s, (t->tm_hour + 11) % 12 + 1, 2); break;
    case 'j': PutNumber(s, t->tm_yday + 1, 3); break;
    case 'm': PutNumber(s, t->tm_mon + 1, 2); break;
    case 'M': PutNumber(s, t->tm_min, 2); break;
    case 'p': PutText(s, t->tm_hour < 12 ? "AM" : "PM"); break;
    case 'S': PutNumber(s, t->tm_sec, 2); break;
    case 'U': PutNumber(s, WeekNumber(t, 0), 2); break;
    case 'w': PutNumber(s, t->tm_wday, 1); break;
    case 'W': PutNumber(s, WeekNumber(t, 1), 2); break;
    case 'x': Format(s, "%m/%d/%y", t); break;
    case 'X': Format(s, "%H:%M:%S", t); break;
    case 'y': PutNumber(s, (t->tm_year + 1900) % 100, 2); break;
    case 'Y': PutNumber(s, t->tm_year + 1900, 1); break;
    case 'z':
    case 'Z': break; /* no zone names or offsets are known */
    case '%': Put(s, "%", 1); break;
    default: s->full = 1; break; /* msvcrt fails on an unknown conversion */
  }
}

static void Format(Sink *s, const char *format, const struct tm *t) {
  for (; *format != 0 && !s->full; ++format) {
    if (*format != '%') {
      Put(s, format, 1);
      continue;
    }
    ++format;
    if (*format == '#') ++format; /* the alternate forms: plain ones here */
    if (*format == 0) break;
    Conversion(s, *format, t);
  }
}

/* 0 when the text and its terminator do not fit. */
size_t strftime(char *out, size_t size, const char *format, const struct tm *t) {
  if (size == 0) return 0;
  Sink s = {out, size, 0, 0};
  Format(&s, format, t);
  out[s.used] = 0;
  if (s.full) {
    out[0] = 0;
    return 0;
  }
  return s.used;
}

/* The wide form, through the 8-bit one: the "C" locale's texts are ASCII. */
size_t wcsftime(wchar_t *out, size_t size, const wchar_t *format, const struct tm *t) {
  char narrowFormat[256];
  size_t i = 0;
  for (; format[i] != 0 && i + 1 < sizeof narrowFormat; ++i) narrowFormat[i] = format[i] < 0x80 ? (char)format[i] : '?';
  narrowFormat[i] = 0;
  char *narrow = malloc(size + 1);
  if (narrow == NULL) return 0;
  size_t length = strftime(narrow, size, narrowFormat, t);
  for (size_t k = 0; k <= length && k < size; ++k) out[k] = (unsigned char)narrow[k];
  free(narrow);
  return length;
}
