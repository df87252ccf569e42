/* Sorting: insertion sort and quicksort of unsigned words, insertion sort
   of records through a compare function called by pointer, and binary
   search in the result. */
#include "program.h"

#define COUNT 300

static uint32_t Original[COUNT];
static uint32_t ByInsertion[COUNT];
static uint32_t ByQuicksort[COUNT];

struct Entry {
  int32_t key;
  uint32_t order; /* position before sorting: shows that the sort is stable */
};
static struct Entry Entries[120];

static void InsertionSort(uint32_t *a, uint32_t n) {
  for (uint32_t i = 1; i < n; ++i) {
    uint32_t value = a[i];
    uint32_t j = i;
    for (; j > 0 && a[j - 1] > value; --j) a[j] = a[j - 1];
    a[j] = value;
  }
}

static void Swap(uint32_t *a, uint32_t *b) {
  uint32_t t = *a;
  *a = *b;
  *b = t;
}

/* Recurses into the smaller part and loops on the larger, so the depth
   stays below log2(n) on the small guest stack. */
static void Quicksort(uint32_t *a, int32_t low, int32_t high) {
  while (low < high) {
    int32_t middle = low + (high - low) / 2;
    if (a[middle] < a[low]) Swap(&a[middle], &a[low]);
    if (a[high] < a[low]) Swap(&a[high], &a[low]);
    if (a[high] < a[middle]) Swap(&a[high], &a[middle]);
    uint32_t pivot = a[middle];
    int32_t i = low;
    int32_t j = high;
    while (i <= j) {
      while (a[i] < pivot) ++i;
      while (a[j] > pivot) --j;
      if (i <= j) {
        Swap(&a[i], &a[j]);
        ++i;
        --j;
      }
    }
    if (j - low < high - i) {
      Quicksort(a, low, j);
      low = i;
    } else {
      Quicksort(a, i, high);
      high = j;
    }
  }
}

typedef int (*Compare)(const struct Entry *, const struct Entry *);

static int ByKey(const struct Entry *a, const struct Entry *b) { return (a->key > b->key) - (a->key < b->key); }
static int ByKeyDescending(const struct Entry *a, const struct Entry *b) { return ByKey(b, a); }

static void SortEntries(struct Entry *e, uint32_t n, Compare compare) {
  for (uint32_t i = 1; i < n; ++i) {
    struct Entry value = e[i];
    uint32_t j = i;
    for (; j > 0 && compare(&e[j - 1], &value) > 0; --j) e[j] = e[j - 1];
    e[j] = value;
  }
}

static int32_t Find(const uint32_t *a, uint32_t n, uint32_t value) {
  uint32_t low = 0;
  uint32_t high = n;
  while (low < high) {
    uint32_t middle = (low + high) / 2;
    if (a[middle] < value)
      low = middle + 1;
    else
      high = middle;
  }
  return low < n && a[low] == value ? (int32_t)low : -1;
}

uint32_t RunProgram(void) {
  uint32_t sum = CHECKSUM_START;
  uint32_t random = 31337;
  for (uint32_t i = 0; i < COUNT; ++i) {
    uint32_t value = NextRandom(&random);
    /* Runs of duplicates and a sorted stretch, the cases that break sorts. */
    if (i % 10 == 3) value = 12345;
    if (i >= 200 && i < 230) value = i;
    Original[i] = ByInsertion[i] = ByQuicksort[i] = value;
  }
  InsertionSort(ByInsertion, COUNT);
  Quicksort(ByQuicksort, 0, COUNT - 1);
  uint32_t agree = 0;
  for (uint32_t i = 0; i < COUNT; ++i) {
    agree += ByInsertion[i] == ByQuicksort[i];
    sum = Mix(sum, ByQuicksort[i] + i);
  }
  sum = Mix(sum, agree);
  for (uint32_t i = 0; i < COUNT; i += 7) sum = Mix(sum, (uint32_t)Find(ByQuicksort, COUNT, Original[i]));
  sum = Mix(sum, (uint32_t)Find(ByQuicksort, COUNT, 1));

  for (uint32_t i = 0; i < 120; ++i) {
    Entries[i].key = (int32_t)(NextRandom(&random) % 41) - 20;
    Entries[i].order = i;
  }
  SortEntries(Entries, 120, ByKey);
  for (uint32_t i = 0; i < 120; ++i) sum = Mix(sum, (uint32_t)Entries[i].key * 1000 + Entries[i].order);
  SortEntries(Entries, 120, ByKeyDescending);
  for (uint32_t i = 0; i < 120; ++i) sum = Mix(sum, (uint32_t)Entries[i].key * 1000 + Entries[i].order);
  return sum;
}
