/* Sorting and searching, integer helpers, and msvcrt's random numbers,
   whose generator gives the sequences programs get on Windows. */
#include "crt_internal.h"

typedef int(__cdecl *Compare)(const void *, const void *);

static void Swap(char *a, char *b, size_t size) {
  for (; size != 0; --size, ++a, ++b) {
    char t = *a;
    *a = *b;
    *b = t;
  }
}

/* Quicksort on the middle element, the smaller part first so that the
   recursion stays shallow; short runs by insertion. */
static void Sort(char *base, size_t count, size_t size, Compare compare) {
  while (count > 8) {
    Swap(base, base + (count / 2) * size, size);
    size_t last = 0;
    for (size_t i = 1; i < count; ++i)
      if (compare(base + i * size, base) < 0) Swap(base + ++last * size, base + i * size, size);
    Swap(base, base + last * size, size);
    size_t right = count - last - 1;
    if (last < right) {
      Sort(base, last, size, compare);
      base += (last + 1) * size;
      count = right;
    } else {
      Sort(base + (last + 1) * size, right, size, compare);
      count = last;
    }
  }
  for (size_t i = 1; i < count; ++i)
    for (size_t j = i; j > 0 && compare(base + (j - 1) * size, base + j * size) > 0; --j)
      Swap(base + (j - 1) * size, base + j * size, size);
}

void qsort(void *base, size_t count, size_t size, Compare compare) {
  if (size != 0) Sort(base, count, size, compare);
}

void *bsearch(const void *key, const void *base, size_t count, size_t size, Compare compare) {
  const char *low = base;
  while (count != 0) {
    const char *middle = low + (count / 2) * size;
    int order = compare(key, middle);
    if (order == 0) return (void *)middle;
    if (order > 0) {
      low = middle + size;
      count -= count / 2 + 1;
    } else {
      count /= 2;
    }
  }
  return NULL;
}

int abs(int n) { return n < 0 ? -n : n; }
long labs(long n) { return n < 0 ? -n : n; }
long long _abs64(long long n) { return n < 0 ? -n : n; }

typedef struct {
  int quot;
  int rem;
} div_t;
typedef struct {
  long quot;
  long rem;
} ldiv_t;

/* Returned in EDX:EAX, as the msvc ABI returns an 8-byte record. */
div_t div(int numerator, int denominator) {
  div_t result = {numerator / denominator, numerator % denominator};
  return result;
}

ldiv_t ldiv(long numerator, long denominator) {
  ldiv_t result = {numerator / denominator, numerator % denominator};
  return result;
}

static unsigned long RandomState = 1;

void srand(unsigned int seed) { RandomState = seed; }

int rand(void) {
  RandomState = RandomState * 214013ul + 2531011ul;
  return (int)((RandomState >> 16) & 0x7FFF);
}
