/* The "C" locale, the only one there is: setlocale accepts "C" and "" (the
   user's locale, which is "C" here too) and answers "C". */
#include "crt_internal.h"

struct lconv {
  char *decimal_point;
  char *thousands_sep;
  char *grouping;
  char *int_curr_symbol;
  char *currency_symbol;
  char *mon_decimal_point;
  char *mon_thousands_sep;
  char *mon_grouping;
  char *positive_sign;
  char *negative_sign;
  char int_frac_digits;
  char frac_digits;
  char p_cs_precedes;
  char p_sep_by_space;
  char n_cs_precedes;
  char n_sep_by_space;
  char p_sign_posn;
  char n_sign_posn;
};

#define CHAR_MAX_VALUE 127

static struct lconv CLocale = {
    ".",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    CHAR_MAX_VALUE,
    CHAR_MAX_VALUE,
    CHAR_MAX_VALUE,
    CHAR_MAX_VALUE,
    CHAR_MAX_VALUE,
    CHAR_MAX_VALUE,
    CHAR_MAX_VALUE,
    CHAR_MAX_VALUE,
};

struct lconv *localeconv(void) {
  return &CLocale;
}

#define LC_MAX 5

char *setlocale(int category, const char *locale) {
  static char name[] = "C";
  if (category < 0 || category > LC_MAX) return NULL;
  if (locale == NULL || strcmp(locale, "C") == 0 || strcmp(locale, "") == 0) return name;
  return NULL;
}

wchar_t *_wsetlocale(int category, const wchar_t *locale) {
  static wchar_t name[] = {'C', 0};
  if (category < 0 || category > LC_MAX) return NULL;
  if (locale == NULL || (locale[0] == 'C' && locale[1] == 0) || locale[0] == 0) return name;
  return NULL;
}

/* The code page of the "C" locale's multibyte text: the ANSI one. */
int ___lc_codepage_func(void) { return 1252; }
unsigned int ___lc_collate_cp_func(void) { return 1252; }
