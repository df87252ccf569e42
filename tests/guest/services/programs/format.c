/* format.exe: the 8-bit and wide formatters against a table of formats and
   arguments. Each row goes through the system's variadic call and through
   the runtime's va_list forms; one line shows the text and its length, and
   a form that disagrees adds a line of its own. */
#include <stdint.h>
#include <stdio.h>
#include <string.h>
#include <windows.h>

/* Up to six argument words; a double takes two, low word first. Words the
   format does not read are passed all the same and ignored. */
typedef struct {
  const char *format;
  uintptr_t words[6];
} NarrowRow;

// clang-format off
static const NarrowRow NarrowRows[] = {
    {"[%d]", {42}},
    {"[%5d|%-5d|%05d]", {42, 42, 42}},
    {"[%+d|% d|%d]", {7, 7, (uintptr_t)-7}},
    {"[%u|%x|%X|%#x|%o]", {0xFFFFFFFF, 255, 255, 255, 8}},
    {"[%lld|%I64u]", {0xFFFFFFFF, 0xFFFFFFFF, 0, 1}},
    {"[%hd|%hu]", {0x12345678, 0xFFFF}},
    {"[%c%c|%3c]", {'o', 'k', 'x'}},
    {"[%s|%.3s|%8s|%-8s]", {(uintptr_t) "text", (uintptr_t) "abcdef", (uintptr_t) "right", (uintptr_t) "left"}},
    {"[%S|%ls|%hs]", {(uintptr_t)L"wide \x20AC", (uintptr_t)L"l", (uintptr_t) "h"}},
    {"[%s]", {0}},
    {"[%*d|%-*d|%.*s]", {6, 42, 6, 42, 2, (uintptr_t) "xyz"}},
    {"[%.2f]", {0x00000000, 0x40040000}},             /* 2.5 */
    {"[%e|%g]", {0x00000000, 0x40934A00, 0xEB1C432D, 0x3F1A36E2}}, /* 1234.5, 0.0001 */
    {"[%g|%+.1f]", {0x20000000, 0x4202A05F, 0x00000000, 0xBFC00000}}, /* 1e10, -0.125 */
    {"[%p]", {0x1234}},
    {"[%%|%q|%]", {0}},
    {"[caf\xE9 \x80]", {0}},
};
// clang-format on

typedef struct {
  const WCHAR *format;
  uintptr_t words[6];
} WideRow;

// clang-format off
static const WideRow WideRows[] = {
    {L"[%d|%5d|%-5d|%05d]", {(uintptr_t)-3, 3, 3, 3}},
    {L"[%u|%x|%X|%#x]", {4000000000u, 0xAB, 0xAB, 0xAB}},
    {L"[%I64d|%p]", {0xFFFFFFFE, 0xFFFFFFFF, 0x1234}},
    {L"[%s|%S|%c|%C]", {(uintptr_t)L"wide", (uintptr_t) "narrow", 'w', 'n'}},
    {L"[%ls|%hs|%.3s|%5.1s]", {(uintptr_t)L"l", (uintptr_t) "h", (uintptr_t)L"abcdef", (uintptr_t)L"xyz"}},
    {L"[%f|%o|%*d|%%]", {0}},
    {L"[caf\x00E9 \x20AC]", {0}},
};
// clang-format on

#define COUNT(table) (sizeof table / sizeof table[0])
#define WORDS(w) w[0], w[1], w[2], w[3], w[4], w[5]

static int NarrowThroughVsprintf(char *buffer, const char *format, ...) {
  va_list args;
  va_start(args, format);
  int length = vsprintf(buffer, format, args);
  va_end(args);
  return length;
}

static int WideThroughWvsprintf(LPWSTR buffer, LPCWSTR format, ...) {
  va_list args;
  va_start(args, format);
  int length = wvsprintfW(buffer, format, args);
  va_end(args);
  return length;
}

static int WideEqual(const WCHAR *a, const WCHAR *b) {
  while (*a != 0 && *a == *b) ++a, ++b;
  return *a == *b;
}

static char Text[2048], Other[2048];
static WCHAR WideText[2048], WideOther[2048];

static void NarrowTable(void) {
  for (unsigned i = 0; i < COUNT(NarrowRows); ++i) {
    const NarrowRow *row = &NarrowRows[i];
    int length = sprintf(Text, row->format, WORDS(row->words));
    printf("%s -> %s (%d)\n", row->format, Text, length);
    int other = NarrowThroughVsprintf(Other, row->format, WORDS(row->words));
    if (other != length || strcmp(Other, Text) != 0) printf("  vsprintf: %s (%d)\n", Other, other);
    other = snprintf(Other, sizeof Other, row->format, WORDS(row->words));
    if (other != length || strcmp(Other, Text) != 0) printf("  snprintf: %s (%d)\n", Other, other);
  }
}

static void WideTable(void) {
  for (unsigned i = 0; i < COUNT(WideRows); ++i) {
    const WideRow *row = &WideRows[i];
    int length = wsprintfW(WideText, row->format, WORDS(row->words));
    printf("%S -> %S (%d)\n", row->format, WideText, length);
    int other = WideThroughWvsprintf(WideOther, row->format, WORDS(row->words));
    if (other != length || !WideEqual(WideOther, WideText)) printf("  wvsprintfW: %S (%d)\n", WideOther, other);
  }
}

static void Bounds(void) {
  const unsigned sizes[] = {0, 1, 4, 8, 9, 100};
  for (unsigned i = 0; i < COUNT(sizes); ++i) {
    memset(Text, '#', 16);
    Text[16] = 0;
    int length = snprintf(sizes[i] == 0 ? NULL : Text, sizes[i], "%d-%s", 1234, "abc");
    printf("snprintf size %u: %d [%s]\n", sizes[i], length, Text);
  }
  /* Longer than the 1024 characters wsprintfW stores. */
  memset(Text, 'w', 1500);
  Text[1500] = 0;
  printf("wsprintfW of 1500 characters: %d\n", wsprintfW(WideText, L"%S", Text));
  printf("printf of a long line: %d\n", printf("%1500d|\n", 7));
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show) {
  (void)instance, (void)previous, (void)commandLine, (void)show;
  NarrowTable();
  WideTable();
  Bounds();
  return 0;
}
