/* memory.exe: the process heap, a private heap, local memory and the
   runtime's malloc family. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <windows.h>

#define SMALL_BLOCKS 300

static unsigned char *Blocks[SMALL_BLOCKS];

static int Filled(const unsigned char *p, size_t n, unsigned char value) {
  for (size_t i = 0; i < n; ++i)
    if (p[i] != value) return 0;
  return 1;
}

static void SmallBlocks(HANDLE heap) {
  int allocated = 0, intact = 0, freed = 0;
  for (int i = 0; i < SMALL_BLOCKS; ++i) {
    Blocks[i] = HeapAlloc(heap, 0, (SIZE_T)(i % 64 + 1));
    if (Blocks[i] == NULL) continue;
    ++allocated;
    memset(Blocks[i], i & 0xFF, (size_t)(i % 64 + 1));
  }
  for (int i = 0; i < SMALL_BLOCKS; ++i)
    if (Blocks[i] != NULL && Filled(Blocks[i], (size_t)(i % 64 + 1), (unsigned char)(i & 0xFF))) ++intact;
  /* Every other block first, then the rest, so freed space lies between
     live blocks. */
  for (int pass = 0; pass < 2; ++pass)
    for (int i = pass; i < SMALL_BLOCKS; i += 2) freed += HeapFree(heap, 0, Blocks[i]);
  printf("small blocks: %d allocated, %d intact, %d freed\n", allocated, intact, freed);
}

static void LargeBlock(HANDLE heap) {
  const SIZE_T size = 4u << 20;
  unsigned char *block = HeapAlloc(heap, HEAP_ZERO_MEMORY, size);
  if (block == NULL) {
    printf("large block: none, error %lu\n", GetLastError());
    return;
  }
  int zero = Filled(block, size, 0);
  block[0] = 1;
  block[size - 1] = 2;
  int ends = block[0] == 1 && block[size - 1] == 2;
  BOOL freed = HeapFree(heap, 0, block);
  printf("large block: zeroed %d, both ends written %d, freed %d\n", zero, ends, freed);
}

static void BadFrees(HANDLE heap) {
  unsigned char *block = HeapAlloc(heap, 0, 32);
  BOOL inside = HeapFree(heap, 0, block + 8);
  DWORD insideError = GetLastError();
  BOOL first = HeapFree(heap, 0, block);
  BOOL again = HeapFree(heap, 0, block);
  DWORD againError = GetLastError();
  BOOL null = HeapFree(heap, 0, NULL);
  printf("bad frees: inside a block %d (error %lu), first %d, again %d (error %lu), null %d\n", inside, insideError,
         first, again, againError, null);
}

static void PrivateHeap(void) {
  HANDLE heap = HeapCreate(HEAP_GENERATE_EXCEPTIONS, 0, 64 * 1024);
  if (heap == NULL) {
    printf("private heap: none\n");
    return;
  }
  void *small = HeapAlloc(heap, 0, 1000);
  void *tooLarge = HeapAlloc(heap, 0, 128 * 1024);
  BOOL destroyed = HeapDestroy(heap);
  printf("private heap: small %s, over its maximum %s, destroyed %d\n", small ? "yes" : "no", tooLarge ? "yes" : "no",
         destroyed);
}

static void LocalMemory(void) {
  unsigned char *zeroed = LocalAlloc(LPTR, 100);
  unsigned char *fixed = LocalAlloc(LMEM_FIXED, 16);
  printf("local: LPTR %s and zeroed %d, fixed %s\n", zeroed ? "yes" : "no", zeroed ? Filled(zeroed, 100, 0) : 0,
         fixed ? "yes" : "no");
}

static void Runtime(void) {
  char *text = malloc(6);
  strcpy(text, "hello");
  char *grown = realloc(text, 5000);
  int kept = grown != NULL && strcmp(grown, "hello") == 0;
  grown[4999] = 'x';
  char *shrunk = realloc(grown, 3);
  int prefix = shrunk != NULL && memcmp(shrunk, "hel", 3) == 0;
  unsigned *counts = calloc(1000, sizeof *counts);
  int zero = counts != NULL && Filled((unsigned char *)counts, 1000 * sizeof *counts, 0);
  void *overflow = calloc(0x40000000u, 8);
  void *empty = malloc(0);
  free(shrunk);
  free(counts);
  free(empty);
  free(NULL);
  printf("runtime: realloc kept %d and %d, calloc zeroed %d, overflowing calloc %s, malloc(0) %s\n", kept, prefix, zero,
         overflow ? "a block" : "NULL", empty ? "a block" : "NULL");
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show) {
  (void)instance, (void)previous, (void)commandLine, (void)show;
  HANDLE heap = GetProcessHeap();
  printf("process heap: %s\n", heap ? "yes" : "no");
  SmallBlocks(heap);
  LargeBlock(heap);
  BadFrees(heap);
  PrivateHeap();
  LocalMemory();
  Runtime();
  return 0;
}
