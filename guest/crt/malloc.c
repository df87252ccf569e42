/* malloc and friends over the process heap. There is no service for the
   size of a heap block, so each block starts with an 8-byte header holding
   the size the caller asked for; realloc copies that much. Eight bytes keep
   the caller's pointer at the heap's 8-byte alignment. */
#include <stdlib.h>
#include <string.h>
#include <windows.h>

typedef struct {
  size_t size;
  size_t unused;
} BlockHeader;

static HANDLE ProcessHeap;

static HANDLE Heap(void) {
  if (ProcessHeap == NULL) ProcessHeap = GetProcessHeap();
  return ProcessHeap;
}

static void *Allocate(size_t size, DWORD flags) {
  if (size > (size_t)-1 - sizeof(BlockHeader)) return NULL;
  BlockHeader *header = HeapAlloc(Heap(), flags, sizeof(BlockHeader) + size);
  if (header == NULL) return NULL;
  header->size = size;
  header->unused = 0;
  return header + 1;
}

static BlockHeader *HeaderOf(void *block) { return (BlockHeader *)block - 1; }

void *malloc(size_t size) { return Allocate(size, 0); }

void *calloc(size_t count, size_t size) {
  if (size != 0 && count > (size_t)-1 / size) return NULL;
  return Allocate(count * size, HEAP_ZERO_MEMORY);
}

/* A pointer that is no block of the heap is refused by HeapFree. */
void free(void *block) {
  if (block != NULL) HeapFree(Heap(), 0, HeaderOf(block));
}

void *realloc(void *block, size_t size) {
  if (block == NULL) return malloc(size);
  if (size == 0) {
    free(block);
    return NULL;
  }
  void *moved = malloc(size);
  if (moved == NULL) return NULL;
  size_t old = HeaderOf(block)->size;
  memcpy(moved, block, old < size ? old : size);
  free(block);
  return moved;
}
