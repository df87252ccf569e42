/* The scanf family over one reader for strings and streams: integers in
   their bases (with h, l, ll and I64 sizes), floats through strtod, %c,
   %s, scan sets, %n and suppressed fields. The result counts the fields
   stored; EOF when the input ends before the first conversion. */
#include "crt_internal.h"

/* Matches input against a format string, converting fields and storing them through the caller's
   pointers. The three entry points differ only in the Reader they build, over a string or a
   stream; Scan then walks the format and pulls bytes through Next. Each helper reads one byte too
   far to find where its field ends and returns that byte with Back, so the next directive starts
   at the right place. Numbers are first gathered as text in a local buffer and then handed to
   _strtoui64 or strtod. The first mismatch ends the scan. */
double strtod(const char *text, char **end);
unsigned long long _strtoui64(const char *text, char **end, int base);

typedef struct {
  const char *text; /* a string's next byte, or NULL for a stream */
  FILE *stream;
  int count; /* bytes taken, for %n */
  /* Set when Next meets the end and never cleared by Back, so Scan can tell exhausted input from a
     mismatch. */
  int ended;
} Reader;

static int Next(Reader *r) {
  int c;
  if (r->text != NULL) {
    /* The pointer stays on the terminating zero, so reading again gives EOF again. The unsigned
       char cast keeps byte 0xFF distinct from EOF and lets Scan index its 256-entry set with the
       result. */
    c = *r->text ? (unsigned char)*r->text++ : EOF;
  } else {
    c = fgetc(r->stream);
  }
  if (c == EOF) {
    r->ended = 1;
  } else {
    ++r->count;
  }
  return c;
}

static void Back(Reader *r, int c) {
  /* Next counted nothing and moved nothing at the end, so there is nothing to undo. */
  if (c == EOF) return;
  --r->count;
  if (r->text != NULL) {
    --r->text;
  } else {
    ungetc(c, r->stream);
  }
}

static int IsSpace(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

static int SkipSpace(Reader *r) {
  int c;
  while (IsSpace(c = Next(r))) {
  }
  Back(r, c);
  return c;
}

enum Size { Default, Short, Char, Long, LongLong };

static void StoreInteger(void *target, enum Size size, unsigned long long value) {
  switch (size) {
    case Char: *(char *)target = (char)value; break;
    case Short: *(short *)target = (short)value; break;
    case LongLong: *(long long *)target = (long long)value; break;
    /* Default and Long share this case because long is 32 bits on Windows. */
    default: *(int *)target = (int)value; break;
  }
}

static int IsDigitOf(int c, int base) {
  if (c >= '0' && c <= '9') return c - '0' < base;
  if (base == 16) return (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
  return 0;
}

/* Reads an integer's text (sign, prefix, digits) into buffer; the base
   actually read goes to *base. False when no digit came. */
static int ReadInteger(Reader *r, int width, int *base, char *buffer, int size) {
  int used = 0;
  int c = Next(r);
  if ((c == '-' || c == '+') && width > 0) {
    buffer[used++] = (char)c;
    --width;
    c = Next(r);
  }
  if (*base == 0 || *base == 16) {
    if (c == '0' && width > 0) {
      buffer[used++] = '0';
      --width;
      c = Next(r);
      if ((c == 'x' || c == 'X') && width > 0) {
        *base = 16;
        --width;
        c = Next(r);
      } else if (*base == 0) {
        *base = 8;
      }
    } else if (*base == 0) {
      *base = 10;
    }
  }
  /* A zero taken by the prefix step is already a number: "0" under %i succeeds with no further
     digits. For "08" the base becomes 8, the zero is read and the 8 stays in the input. */
  int digits = used > 0 && buffer[used - 1] == '0';
  while (width > 0 && used < size - 1 && IsDigitOf(c, *base)) {
    buffer[used++] = (char)c;
    ++digits;
    --width;
    c = Next(r);
  }
  /* c is a lookahead byte even when the width ran out: %2d on "123" keeps "12" and puts back the
     3. */
  Back(r, c);
  buffer[used] = 0;
  return digits > 0;
}

/* Reads a float's text: sign, digits, point, digits, exponent. */
static int ReadFloat(Reader *r, int width, char *buffer, int size) {
  int used = 0, digits = 0;
  int c = Next(r);
  if ((c == '-' || c == '+') && width > 0) {
    buffer[used++] = (char)c;
    --width;
    c = Next(r);
  }
  for (; width > 0 && used < size - 1 && c >= '0' && c <= '9'; --width, ++digits, c = Next(r)) buffer[used++] = (char)c;
  if (c == '.' && width > 0 && used < size - 1) {
    buffer[used++] = '.';
    --width;
    c = Next(r);
    for (; width > 0 && used < size - 1 && c >= '0' && c <= '9'; --width, ++digits, c = Next(r))
      buffer[used++] = (char)c;
  }
  /* Leaves room for the e, a sign and the terminator. With size 512, used is at most 509 here, so
     the sign lands at 510 and the zero at 511. */
  if (digits > 0 && (c == 'e' || c == 'E') && width > 0 && used < size - 2) {
    buffer[used++] = (char)c;
    --width;
    c = Next(r);
    if ((c == '-' || c == '+') && width > 0) {
      buffer[used++] = (char)c;
      --width;
      c = Next(r);
    }
    for (; width > 0 && used < size - 1 && c >= '0' && c <= '9'; --width, c = Next(r)) buffer[used++] = (char)c;
  }
  Back(r, c);
  buffer[used] = 0;
  return digits > 0;
}

/* A scan set "[abc]", "[^a-z]", "[]x]": membership of each byte. */
static const char *ParseSet(const char *f, unsigned char *member) {
  int negate = *f == '^';
  if (negate) ++f;
  memset(member, 0, 256);
  /* A ] in first place, also after ^, is a member and does not close the set. */
  if (*f == ']') member[(unsigned char)*f++] = 1;
  for (; *f && *f != ']'; ++f) {
    /* A - just before the closing ] is literal, so "[a-]" holds a and -. For a range, f += 2 and
       the loop's own step pass all three characters. */
    if (f[1] == '-' && f[2] && f[2] != ']') {
      for (int c = (unsigned char)f[0]; c <= (unsigned char)f[2]; ++c) member[c] = 1;
      f += 2;
    } else {
      member[(unsigned char)*f] = 1;
    }
  }
  if (negate)
    for (int c = 0; c < 256; ++c) member[c] = !member[c];
  return *f == ']' ? f + 1 : f;
}

static int Scan(Reader *r, const char *f, va_list args) {
  int stored = 0;
  /* Counts suppressed fields too, which stored leaves out; %n adds to neither. */
  int converted = 0;
  while (*f) {
    if (IsSpace((unsigned char)*f)) {
      SkipSpace(r);
      ++f;
      continue;
    }
    if (*f != '%' || f[1] == '%') {
      if (*f == '%') ++f;
      int c = Next(r);
      if (c != (unsigned char)*f) {
        Back(r, c);
        break;
      }
      ++f;
      continue;
    }
    ++f;
    int suppress = *f == '*';
    if (suppress) ++f;
    int width = 0;
    while (*f >= '0' && *f <= '9') width = width * 10 + (*f++ - '0');
    enum Size size = Default;
    if (*f == 'h') {
      /* For hh the first h is passed inside the expression and the second by the ++f below; ll
         works the same way. */
      size = f[1] == 'h' ? (++f, Char) : Short;
      ++f;
    } else if (*f == 'l') {
      size = f[1] == 'l' ? (++f, LongLong) : Long;
      ++f;
    } else if (f[0] == 'I' && f[1] == '6' && f[2] == '4') {
      size = LongLong;
      f += 3;
    } else if (*f == 'L') {
      size = LongLong;
      ++f;
    }
    char conversion = *f++;
    /* f is already past the format's terminator, so the loop must end here without testing *f
       again. */
    if (conversion == 0) break;
    /* These three see blanks as they are: %c and sets may match them, and %n must not count blanks
       that no field has taken. */
    if (conversion != 'c' && conversion != '[' && conversion != 'n') SkipSpace(r);
    if (width == 0) width = conversion == 'c' ? 1 : 0x7FFFFFFF;
    if (conversion == 'n') {
      /* A suppressed field takes no argument, here and below, which keeps args in step with the
         remaining fields. */
      if (!suppress) StoreInteger(va_arg(args, void *), size, (unsigned long long)r->count);
      continue;
    }
    char text[512];
    int base = 10;
    switch (conversion) {
      case 'd':
      case 'u': base = 10; goto integer;
      case 'i': base = 0; goto integer;
      case 'o': base = 8; goto integer;
      case 'x':
      case 'X':
      case 'p':
        base = 16;
      integer : {
        if (!ReadInteger(r, width, &base, text, sizeof text)) goto done;
        const char *digits = text;
        int negative = *digits == '-';
        if (*digits == '-' || *digits == '+') ++digits;
        /* The prefix's x was never put in the buffer, so the base found by ReadInteger must be
           passed on: "0x1F" arrives as "01F" with base 16 and gives 31. */
        unsigned long long value = _strtoui64(digits, NULL, base);
        /* Unsigned negation wraps, and narrowing in StoreInteger restores the sign: "-5" becomes
           2^64 - 5, stored in an int as -5. */
        if (negative) value = 0 - value;
        if (!suppress) {
          /* %p ignores any size prefix and writes 32 bits. */
          StoreInteger(va_arg(args, void *), conversion == 'p' ? Default : size, value);
          ++stored;
        }
        break;
      }
      case 'e':
      case 'E':
      case 'f':
      case 'g':
      case 'G': {
        if (!ReadFloat(r, width, text, sizeof text)) goto done;
        double value = strtod(text, NULL);
        if (!suppress) {
          /* L counts as double as well, since msvcrt's long double has the same format. */
          if (size == Long || size == LongLong) {
            *va_arg(args, double *) = value;
          } else {
            *va_arg(args, float *) = (float)value;
          }
          ++stored;
        }
        break;
      }
      case 'c': {
        char *out = suppress ? NULL : va_arg(args, char *);
        int got = 0;
        for (; got < width; ++got) {
          int c = Next(r);
          if (c == EOF) break;
          if (out) out[got] = (char)c;
        }
        /* Input that ends partway still counts as a field: %3c with "ab" left stores two bytes. No
           terminator is added. */
        if (got == 0) goto done;
        if (!suppress) ++stored;
        break;
      }
      case 's':
      case '[': {
        unsigned char member[256];
        if (conversion == '[') {
          f = ParseSet(f, member);
        } else {
          for (int c = 0; c < 256; ++c) member[c] = !IsSpace(c);
          /* %s runs as a set of all non-blank bytes; a zero byte from a stream ends it too. */
          member[0] = 0;
        }
        char *out = suppress ? NULL : va_arg(args, char *);
        int got = 0;
        for (; got < width; ++got) {
          int c = Next(r);
          if (c == EOF || !member[c]) {
            Back(r, c);
            break;
          }
          if (out) out[got] = (char)c;
        }
        if (got == 0) goto done;
        if (out) {
          /* The target needs one byte beyond the width: %5s may write six. */
          out[got] = 0;
          ++stored;
        }
        break;
      }
      default: goto done;
    }
    ++converted;
  }
done:
  /* EOF needs an exhausted input and no finished conversion, even a suppressed one: "%*d %d" on
     "5" gives 0, while "%d" on "" gives EOF. */
  return stored == 0 && converted == 0 && r->ended ? EOF : stored;
}

int sscanf(const char *text, const char *format, ...) {
  Reader r = {text, NULL, 0, 0};
  va_list args;
  va_start(args, format);
  int result = Scan(&r, format, args);
  va_end(args);
  return result;
}

int fscanf(FILE *stream, const char *format, ...) {
  Reader r = {NULL, stream, 0, 0};
  va_list args;
  va_start(args, format);
  int result = Scan(&r, format, args);
  va_end(args);
  return result;
}

int scanf(const char *format, ...) {
  /* msvcrt's _iob[0] is stdin. */
  Reader r = {NULL, &_iob[0], 0, 0};
  va_list args;
  va_start(args, format);
  int result = Scan(&r, format, args);
  va_end(args);
  return result;
}
