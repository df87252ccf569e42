/* Character classes of the "C" locale, as msvcrt keeps them: _ctype is
   one entry for EOF and then one per byte value (bytes from 128 up have no
   class), _pctype points past the EOF entry. Wide characters beyond ASCII
   are classed by the system (GetStringTypeW), whose C1 bits are the same. */
#include "crt_internal.h"

#define _UPPER 0x0001
#define _LOWER 0x0002
#define _DIGIT 0x0004
#define _SPACE 0x0008
#define _PUNCT 0x0010
#define _CONTROL 0x0020
#define _BLANK 0x0040
#define _HEX 0x0080
#define _ALPHA 0x0103

/* clang-format off */
const unsigned short _ctype[257] = {
    /* EOF  */ 0,
    /* 0x00 */ 0x020, 0x020, 0x020, 0x020, 0x020, 0x020, 0x020, 0x020, 0x020, 0x068, 0x028, 0x028, 0x028, 0x028, 0x020, 0x020,
    /* 0x10 */ 0x020, 0x020, 0x020, 0x020, 0x020, 0x020, 0x020, 0x020, 0x020, 0x020, 0x020, 0x020, 0x020, 0x020, 0x020, 0x020,
    /* 0x20 */ 0x048, 0x010, 0x010, 0x010, 0x010, 0x010, 0x010, 0x010, 0x010, 0x010, 0x010, 0x010, 0x010, 0x010, 0x010, 0x010,
    /* 0x30 */ 0x084, 0x084, 0x084, 0x084, 0x084, 0x084, 0x084, 0x084, 0x084, 0x084, 0x010, 0x010, 0x010, 0x010, 0x010, 0x010,
    /* 0x40 */ 0x010, 0x181, 0x181, 0x181, 0x181, 0x181, 0x181, 0x101, 0x101, 0x101, 0x101, 0x101, 0x101, 0x101, 0x101, 0x101,
    /* 0x50 */ 0x101, 0x101, 0x101, 0x101, 0x101, 0x101, 0x101, 0x101, 0x101, 0x101, 0x101, 0x010, 0x010, 0x010, 0x010, 0x010,
    /* 0x60 */ 0x010, 0x182, 0x182, 0x182, 0x182, 0x182, 0x182, 0x102, 0x102, 0x102, 0x102, 0x102, 0x102, 0x102, 0x102, 0x102,
    /* 0x70 */ 0x102, 0x102, 0x102, 0x102, 0x102, 0x102, 0x102, 0x102, 0x102, 0x102, 0x102, 0x010, 0x010, 0x010, 0x010, 0x020,
};
/* clang-format on */

const unsigned short *_pctype = _ctype + 1;
const unsigned short *_pwctype = _ctype + 1;
int __mb_cur_max = 1;

const unsigned short *__pctype_func(void) { return _pctype; }
const unsigned short *__pwctype_func(void) { return _pwctype; }
int *__p___mb_cur_max(void) { return &__mb_cur_max; }
int ___mb_cur_max_func(void) { return __mb_cur_max; }

int _isctype(int c, int mask) { return c >= -1 && c <= 255 ? _pctype[c] & mask : 0; }

int isalpha(int c) { return _isctype(c, _ALPHA); }
int isupper(int c) { return _isctype(c, _UPPER); }
int islower(int c) { return _isctype(c, _LOWER); }
int isdigit(int c) { return _isctype(c, _DIGIT); }
int isxdigit(int c) { return _isctype(c, _HEX); }
int isspace(int c) { return _isctype(c, _SPACE); }
int ispunct(int c) { return _isctype(c, _PUNCT); }
int isalnum(int c) { return _isctype(c, _ALPHA | _DIGIT); }
int isprint(int c) { return _isctype(c, _BLANK | _PUNCT | _ALPHA | _DIGIT) && c != '\t'; }
int isgraph(int c) { return _isctype(c, _PUNCT | _ALPHA | _DIGIT); }
int iscntrl(int c) { return _isctype(c, _CONTROL); }
int isblank(int c) { return _isctype(c, _BLANK); }
int __isascii(int c) { return (unsigned)c < 0x80; }
int __iscsym(int c) { return isalnum(c) || c == '_'; }
int __iscsymf(int c) { return isalpha(c) || c == '_'; }

int toupper(int c) { return c >= 'a' && c <= 'z' ? c - 32 : c; }
int tolower(int c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; }
int _toupper(int c) { return c - 'a' + 'A'; }
int _tolower(int c) { return c - 'A' + 'a'; }

int iswctype(wint_t c, unsigned short mask) {
  if (c == 0xFFFF) return 0; /* WEOF */
  if (c < 0x80) return _ctype[c + 1] & mask;
  wchar_t text = c;
  unsigned short type = 0;
  if (!GetStringTypeW(CT_CTYPE1, &text, 1, &type)) return 0;
  return type & mask;
}

int is_wctype(wint_t c, unsigned short mask) { return iswctype(c, mask); }
int iswalpha(wint_t c) { return iswctype(c, _ALPHA); }
int iswupper(wint_t c) { return iswctype(c, _UPPER); }
int iswlower(wint_t c) { return iswctype(c, _LOWER); }
int iswdigit(wint_t c) { return iswctype(c, _DIGIT); }
int iswxdigit(wint_t c) { return iswctype(c, _HEX); }
int iswspace(wint_t c) { return iswctype(c, _SPACE); }
int iswpunct(wint_t c) { return iswctype(c, _PUNCT); }
int iswalnum(wint_t c) { return iswctype(c, _ALPHA | _DIGIT); }
int iswprint(wint_t c) { return iswctype(c, _BLANK | _PUNCT | _ALPHA | _DIGIT) && c != '\t'; }
int iswgraph(wint_t c) { return iswctype(c, _PUNCT | _ALPHA | _DIGIT); }
int iswcntrl(wint_t c) { return iswctype(c, _CONTROL); }

/* ASCII and Latin-1; the one Latin-1 lower-case letter whose capital lies
   beyond it is y with diaeresis. */
wint_t towupper(wint_t c) {
  if ((c >= 'a' && c <= 'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7)) return c - 32;
  if (c == 0xFF) return 0x178;
  return c;
}

wint_t towlower(wint_t c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) return c + 32;
  if (c == 0x178) return 0xFF;
  return c;
}
