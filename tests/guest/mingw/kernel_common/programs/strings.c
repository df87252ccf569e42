/* The string calls a program sorts and matches its words with: lstrcmp and
   lstrcmpi, CompareString with its flags and lengths, lstrcpyn, the case
   maps, the code pages and the locale ids. */
#include <stdio.h>
#include <windows.h>

static const char *Order(int compared) { return compared < 0 ? "<" : compared > 0 ? ">" : "="; }

static const char *Pairs[][2] = {
    {"apple", "Apple"},    /* lower case first */
    {"apple", "banana"},   /* letters */
    {"Zebra", "apple"},    /* case is weighed last, not by code point */
    {"file10", "file9"},   /* digit by digit */
    {"9", "a"},            /* digits before letters */
    {"!", "0"},            /* punctuation before digits */
    {"co-op", "coop"},     /* the hyphen weighs only when all else is equal */
    {"co-op", "cop"},      /* ... so it does not part co-op from coop before p */
    {"resume", "r\xe9sum\xe9"}, /* accents after letters */
    {"r\xe9sum\xe9", "resumes"},
    {"", "a"},
    {"abc", "abc"},
};

int main(void) {
  for (size_t i = 0; i < sizeof Pairs / sizeof Pairs[0]; ++i) {
    printf("%-8s %s %-8s  lstrcmpi %s\n", Pairs[i][0], Order(lstrcmpA(Pairs[i][0], Pairs[i][1])), Pairs[i][1],
           Order(lstrcmpiA(Pairs[i][0], Pairs[i][1])));
  }
  printf("wide: %s %s\n", Order(lstrcmpW(L"alpha", L"Alpha")), Order(lstrcmpiW(L"ALPHA", L"alpha")));
  printf("null: %s %s\n", Order(lstrcmpA(NULL, "a")), Order(lstrcmpA(NULL, NULL)));

  printf("CompareString: %d %d %d %d\n", CompareStringA(LOCALE_USER_DEFAULT, 0, "abc", -1, "abd", -1),
         CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE, "HeLLo", -1, "hello", -1),
         CompareStringA(LOCALE_USER_DEFAULT, 0, "abcdef", 3, "abcxyz", 3),
         CompareStringW(LOCALE_USER_DEFAULT, 0, L"b", -1, L"a", -1));
  printf("string sort: co-op %s coop, word sort %s\n",
         Order(CompareStringA(LOCALE_USER_DEFAULT, SORT_STRINGSORT, "co-op", -1, "coop", -1) - 2),
         Order(CompareStringA(LOCALE_USER_DEFAULT, 0, "co-op", -1, "coop", -1) - 2));
  printf("ignore symbols: %d\n", CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORESYMBOLS, "a.b c", -1, "abc", -1));
  SetLastError(0);
  int refused = CompareStringA(LOCALE_USER_DEFAULT, 0x40000000, "a", -1, "b", -1);
  printf("bad flags: %d, error %lu\n", refused, GetLastError());

  char copy[6];
  lstrcpynA(copy, "truncated", sizeof copy);
  WCHAR wideCopy[4];
  lstrcpynW(wideCopy, L"wide", 4);
  printf("lstrcpyn: \"%s\" \"%ls\"\n", copy, wideCopy);

  char upper[32], lower[32];
  int n = LCMapStringA(LOCALE_USER_DEFAULT, LCMAP_UPPERCASE, "Mixed Case \xe9\xe0", -1, upper, sizeof upper);
  LCMapStringA(LOCALE_USER_DEFAULT, LCMAP_LOWERCASE, "Mixed Case \xc9\xc0", -1, lower, sizeof lower);
  printf("LCMapString: %d \"%s\" \"%s\", size asked %d\n", n, upper, lower,
         LCMapStringA(LOCALE_USER_DEFAULT, LCMAP_UPPERCASE, "abc", 3, NULL, 0));
  WCHAR wideUpper[8];
  LCMapStringW(LOCALE_USER_DEFAULT, LCMAP_UPPERCASE, L"stra\x00df" L"e", -1, wideUpper, 8);
  printf("wide upper: %04x %04x\n", wideUpper[0], wideUpper[4]);
  BYTE keyA[64], keyB[64];
  LCMapStringA(LOCALE_USER_DEFAULT, LCMAP_SORTKEY, "Apple", -1, (char *)keyA, sizeof keyA);
  LCMapStringA(LOCALE_USER_DEFAULT, LCMAP_SORTKEY, "banana", -1, (char *)keyB, sizeof keyB);
  printf("sort keys order as the compare: %s\n", strcmp((char *)keyA, (char *)keyB) < 0 ? "yes" : "no");

  CPINFO info;
  printf("code pages: ACP %u OEM %u, valid 1252 %d 65001 %d 1251 %d\n", GetACP(), GetOEMCP(), IsValidCodePage(1252),
         IsValidCodePage(65001), IsValidCodePage(1251));
  GetCPInfo(CP_ACP, &info);
  printf("CP_ACP: max %u default '%c'", info.MaxCharSize, info.DefaultChar[0]);
  GetCPInfo(CP_UTF8, &info);
  printf(", UTF-8: max %u\n", info.MaxCharSize);
  printf("locale %04lx thread %04lx lang %04x system %04x UI %04x\n", GetUserDefaultLCID(), GetThreadLocale(),
         GetUserDefaultLangID(), GetSystemDefaultLangID(), GetUserDefaultUILanguage());
  return 0;
}
