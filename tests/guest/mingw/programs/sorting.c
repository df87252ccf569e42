/* qsort and bsearch on records and strings, and calendar time: a fixed
   instant broken down, formatted, and rebuilt with mktime. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

struct City {
  const char* name;
  int people;
};

static int ByPeople(const void* a, const void* b) {
  const struct City* x = a;
  const struct City* y = b;
  return (x->people > y->people) - (x->people < y->people);
}

static int ByName(const void* a, const void* b) { return strcmp(*(const char* const*)a, *(const char* const*)b); }

int main(void) {
  struct City cities[] = {{"Oslo", 709}, {"Bergen", 291}, {"Tromso", 77}, {"Stavanger", 146}, {"Bodo", 53}};
  const size_t count = sizeof cities / sizeof cities[0];
  qsort(cities, count, sizeof cities[0], ByPeople);
  for (size_t i = 0; i < count; ++i) printf("%s %d\n", cities[i].name, cities[i].people);

  const char* words[] = {"pear", "fig", "apple", "kiwi", "date", "lime", "plum", "cherry", "banana", "grape"};
  const size_t n = sizeof words / sizeof words[0];
  qsort(words, n, sizeof words[0], ByName);
  for (size_t i = 0; i < n; ++i) printf("%s%s", words[i], i + 1 < n ? " " : "\n");
  const char* key = "kiwi";
  const char** found = bsearch(&key, words, n, sizeof words[0], ByName);
  printf("kiwi at %d\n", found ? (int)(found - words) : -1);

  time_t instant = 1700000000;
  struct tm* utc = gmtime(&instant);
  char text[80];
  strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S, %A %d %B, day %j", utc);
  printf("%s\n", text);
  struct tm later = *utc;
  later.tm_mday += 40;
  later.tm_isdst = 0;
  time_t rebuilt = mktime(&later);
  strftime(text, sizeof text, "%Y-%m-%d %a", &later);
  printf("40 days on: %s, %ld seconds later\n", text, (long)(rebuilt - mktime(utc)));
  printf("difftime %.1f\n", difftime(instant + 90, instant));
  return 0;
}
