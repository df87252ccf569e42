/* Memory block functions on the x86 string instructions, so that every
   compiled guest exercises REP MOVS, STOS and CMPS. The direction flag is
   clear on entry and on return, as the calling convention requires. */
#include <string.h>

/* Whole doublewords first, then the last one to three bytes. */
void *memcpy(void *dest, const void *src, size_t count) {
  char *d = dest;
  const char *s = src;
  size_t words = count >> 2;
  size_t bytes = count & 3;
  __asm__ volatile("rep movsl" : "+D"(d), "+S"(s), "+c"(words) : : "memory");
  __asm__ volatile("rep movsb" : "+D"(d), "+S"(s), "+c"(bytes) : : "memory");
  return dest;
}

void *memmove(void *dest, const void *src, size_t count) {
  char *d = dest;
  const char *s = src;
  /* A forward copy is safe unless the destination starts inside the
     source: then copy from the last byte down. */
  if ((size_t)d - (size_t)s >= count) return memcpy(dest, src, count);
  d += count - 1;
  s += count - 1;
  __asm__ volatile("std\n\trep movsb\n\tcld" : "+D"(d), "+S"(s), "+c"(count) : : "memory", "cc");
  return dest;
}

void *memset(void *dest, int value, size_t count) {
  char *d = dest;
  unsigned int fill = (unsigned char)value * 0x01010101u;
  size_t words = count >> 2;
  size_t bytes = count & 3;
  __asm__ volatile("rep stosl" : "+D"(d), "+c"(words) : "a"(fill) : "memory");
  __asm__ volatile("rep stosb" : "+D"(d), "+c"(bytes) : "a"(fill) : "memory");
  return dest;
}

int memcmp(const void *a, const void *b, size_t count) {
  const unsigned char *p = a;
  const unsigned char *q = b;
  if (count == 0) return 0;
  __asm__ volatile("repe cmpsb" : "+S"(p), "+D"(q), "+c"(count) : : "memory", "cc");
  /* Both pointers stand just past the last pair compared: the first pair
     that differs, or the last pair of the blocks. */
  return p[-1] - q[-1];
}
