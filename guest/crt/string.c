/* NUL-terminated string functions. strlen scans with REPNE SCASB; the
   others are plain loops. Bytes compare as unsigned char. */
#include <string.h>

size_t strlen(const char *text) {
  const char *p = text;
  size_t left = (size_t)-1;
  __asm__ volatile("repne scasb" : "+D"(p), "+c"(left) : "a"(0) : "memory", "cc");
  /* The scan stops just past the NUL. */
  return (size_t)(p - text) - 1;
}

char *strcpy(char *dest, const char *src) {
  char *d = dest;
  while ((*d++ = *src++) != '\0') {
  }
  return dest;
}

int strcmp(const char *a, const char *b) {
  const unsigned char *p = (const unsigned char *)a;
  const unsigned char *q = (const unsigned char *)b;
  while (*p != '\0' && *p == *q) {
    ++p;
    ++q;
  }
  return *p - *q;
}

int strncmp(const char *a, const char *b, size_t count) {
  const unsigned char *p = (const unsigned char *)a;
  const unsigned char *q = (const unsigned char *)b;
  for (; count != 0; --count, ++p, ++q) {
    if (*p != *q) return *p - *q;
    if (*p == '\0') return 0;
  }
  return 0;
}

/* The terminating NUL counts as part of the string: strchr(s, 0) finds it. */
char *strchr(const char *text, int c) {
  const char wanted = (char)c;
  for (;; ++text) {
    if (*text == wanted) return (char *)text;
    if (*text == '\0') return NULL;
  }
}
