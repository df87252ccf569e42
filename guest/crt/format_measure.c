/* Walks a format the way the system's formatters parse it, to learn how
   many argument slots it reads and how long its text can get. The two must
   agree with the formatters exactly: a slot too few loses an argument, one
   too many reads past the caller's arguments. */
#include "crt_format.h"

#define LIMIT 0x7FFFFFFFu

enum Size { SizeDefault, SizeByte, SizeShort, SizeLong, SizeQuad, SizeInt32, SizeLongDouble };

typedef struct {
  uint32_t slots;
  uint32_t longest;
  int overflow;
} Tally;

/* Sum saturates at LIMIT, so reaching LIMIT counts as too long. */
static void Add(Tally *t, uint32_t n) {
  if (n >= LIMIT - t->longest) {
    t->overflow = 1;
    t->longest = LIMIT;
  } else {
    t->longest += n;
  }
}

static uint32_t Sum(uint32_t a, uint32_t b) { return a > LIMIT - b ? LIMIT : a + b; }

static int IsDigit(uint32_t c) { return c >= '0' && c <= '9'; }

/* A decimal field, saturating as the formatters do. */
static uint32_t Number(const char **p) {
  uint32_t value = 0;
  for (; IsDigit((unsigned char)**p); ++*p) {
    uint32_t digit = (uint32_t)(**p - '0');
    value = value > (LIMIT - digit) / 10 ? LIMIT : value * 10 + digit;
  }
  return value;
}

/* The next slot of the caller's arguments, counted; 0 past the limit. */
static uint32_t NextSlot(Tally *t, const uint32_t *slots) {
  uint32_t value = t->slots < CRT_MAX_FORMAT_SLOTS ? slots[t->slots] : 0;
  ++t->slots;
  return value;
}

static enum Size NarrowSize(const char **p) {
  const char *s = *p;
  enum Size size = SizeDefault;
  int length = 1;
  if (s[0] == 'I' && s[1] == '6' && s[2] == '4')
    size = SizeQuad, length = 3;
  else if (s[0] == 'I' && s[1] == '3' && s[2] == '2')
    size = SizeInt32, length = 3;
  else if (s[0] == 'h' && s[1] == 'h')
    size = SizeByte, length = 2;
  else if (s[0] == 'l' && s[1] == 'l')
    size = SizeQuad, length = 2;
  else if (s[0] == 'h')
    size = SizeShort;
  else if (s[0] == 'l' || s[0] == 'w')
    size = SizeLong;
  else if (s[0] == 'I' || s[0] == 'z' || s[0] == 't')
    size = SizeInt32;
  else if (s[0] == 'j')
    size = SizeQuad;
  else if (s[0] == 'L')
    size = SizeLongDouble;
  else
    length = 0;
  *p += length;
  return size;
}

static uint32_t NarrowLength(const char *s, uint32_t limit) {
  uint32_t n = 0;
  while (n < limit && s[n] != 0) ++n;
  return n;
}

/* Each wide character becomes one byte (its 1252 byte or '?'). */
static uint32_t WideLength(const uint16_t *s, uint32_t limit) {
  uint32_t n = 0;
  while (n < limit && s[n] != 0) ++n;
  return n;
}

int MeasureNarrowFormat(const char *format, const uint32_t *slots, FormatNeeds *needs) {
  Tally t = {0, 0, 0};
  for (const char *p = format; *p != 0; ++p) {
    if (*p != '%') {
      Add(&t, 1);
      continue;
    }
    ++p;
    while (*p == '-' || *p == '#' || *p == '0' || *p == '+' || *p == ' ') ++p;
    uint32_t width;
    if (*p == '*') {
      ++p;
      int32_t w = (int32_t)NextSlot(&t, slots);
      width = w < 0 ? (w == INT32_MIN ? LIMIT : (uint32_t)-w) : (uint32_t)w;
    } else {
      width = Number(&p);
    }
    int32_t precision = -1;
    if (*p == '.') {
      ++p;
      if (*p == '*') {
        ++p;
        int32_t given = (int32_t)NextSlot(&t, slots);
        precision = given < 0 ? -1 : given;
      } else {
        precision = (int32_t)Number(&p);
      }
    }
    enum Size size = NarrowSize(&p);
    if (*p == 0) break; /* a '%' at the end prints nothing */
    uint32_t fields = Sum(width, precision < 0 ? 0 : (uint32_t)precision);
    // clang-format off
    switch (*p) {
      case 'd': case 'i': case 'u': case 'o': case 'x': case 'X': case 'p':
        if (size == SizeQuad) NextSlot(&t, slots);
        NextSlot(&t, slots);
        Add(&t, Sum(fields, 32)); /* 22 octal digits of 64 bits, sign, prefix */
        break;
      case 'c': case 'C':
        NextSlot(&t, slots);
        Add(&t, Sum(width, 1));
        break;
      case 's': case 'S': {
        uint32_t pointer = NextSlot(&t, slots);
        uint32_t limit = precision < 0 ? LIMIT : (uint32_t)precision;
        int wide = size == SizeLong || (size != SizeShort && size != SizeByte && *p == 'S');
        uint32_t length;
        if (pointer == 0) length = limit < 6 ? limit : 6; /* "(null)" */
        else if (wide) length = WideLength((const uint16_t *)pointer, limit);
        else length = NarrowLength((const char *)pointer, limit);
        Add(&t, Sum(width, length));
        break;
      }
      case 'e': case 'E': case 'f': case 'g': case 'G': case 'a': case 'A':
        /* A double takes two slots; %f of the largest double has 309
           digits before the point. */
        NextSlot(&t, slots);
        NextSlot(&t, slots);
        Add(&t, Sum(Sum(fields, precision < 0 ? 6 : 0), 330));
        break;
      case 'n':
        NextSlot(&t, slots);
        break;
      default:
        Add(&t, 1); /* '%' itself, or an unknown letter, printed as it is */
        break;
    }
    // clang-format on
  }
  needs->slots = t.slots;
  needs->longest = t.longest;
  return t.overflow || t.slots > CRT_MAX_FORMAT_SLOTS ? -1 : 0;
}

/* wsprintf's dialect: flags - # 0, no '*', sizes I64, h, l and w, and only
   the conversions below read an argument. The text is at most 1023
   characters, so only the slots matter. */
int MeasureWideFormat(const uint16_t *format, FormatNeeds *needs) {
  uint32_t slots = 0;
  for (const uint16_t *p = format; *p != 0; ++p) {
    if (*p != '%') continue;
    ++p;
    while (*p == '-' || *p == '#' || *p == '0') ++p;
    while (IsDigit(*p)) ++p;
    if (*p == '.') {
      ++p;
      while (IsDigit(*p)) ++p;
    }
    int quad = 0;
    if (p[0] == 'I' && p[1] == '6' && p[2] == '4') {
      quad = 1;
      p += 3;
    } else if (*p == 'h' || *p == 'l' || *p == 'w') {
      ++p;
    }
    if (*p == 0) break;
    // clang-format off
    switch (*p) {
      case 'd': case 'i': case 'u': case 'x': case 'X': case 'p':
        slots += quad ? 2 : 1;
        break;
      case 'c': case 'C': case 's': case 'S':
        slots += 1;
        break;
      default:
        break;
    }
    // clang-format on
  }
  needs->slots = slots;
  needs->longest = 1023;
  return slots > CRT_MAX_FORMAT_SLOTS ? -1 : 0;
}
