/* The string functions beyond those of the guest runtime (guest/crt), for
   8-bit and wide text. Bytes compare as unsigned char; the "C" locale
   collates by value. */
#include "crt_internal.h"

/* The caller provides room in dest for both texts and one terminator; nothing here checks it. */
char *strcat(char *dest, const char *src) {
  strcpy(dest + strlen(dest), src);
  return dest;
}

/* Pads with zeros to count, and leaves no terminator when src is longer. */
char *strncpy(char *dest, const char *src, size_t count) {
  size_t i = 0;
  for (; i < count && src[i] != 0; ++i) dest[i] = src[i];
  /* i carries on from the copy: "ab" with count 5 gets three zeros, while "abc" with count 3 gets
     none. */
  for (; i < count; ++i) dest[i] = 0;
  return dest;
}

/* count limits what is taken from src, not the size of dest: up to count + 1 bytes are written
   after the old text, as the terminator is always added. */
char *strncat(char *dest, const char *src, size_t count) {
  char *end = dest + strlen(dest);
  size_t i = 0;
  for (; i < count && src[i] != 0; ++i) end[i] = src[i];
  end[i] = 0;
  return dest;
}

char *strrchr(const char *text, int c) {
  const char *found = NULL;
  for (;; ++text) {
    /* Tested before the end check, so that searching for 0 finds the terminator. */
    if (*text == (char)c) found = text;
    if (*text == 0) return (char *)found;
  }
}

char *strstr(const char *text, const char *part) {
  size_t length = strlen(part);
  /* The length test lets an empty part match at once, even in an empty text. */
  for (; *text != 0 || length == 0; ++text) {
    if (strncmp(text, part, length) == 0) return (char *)text;
    if (*text == 0) break;
  }
  return NULL;
}

/* The test for 0 is needed because strchr also finds the terminator of set; without it the count
   would run past the end of text. */
size_t strspn(const char *text, const char *set) {
  size_t n = 0;
  while (text[n] != 0 && strchr(set, text[n]) != NULL) ++n;
  return n;
}

size_t strcspn(const char *text, const char *set) {
  size_t n = 0;
  while (text[n] != 0 && strchr(set, text[n]) == NULL) ++n;
  return n;
}

char *strpbrk(const char *text, const char *set) {
  text += strcspn(text, set);
  return *text != 0 ? (char *)text : NULL;
}

/* Where the next strtok(NULL, ...) resumes, or NULL when the text is used up. There is only one,
   so two texts cannot be split in turns, and the text must stay valid between calls. */
static char *SavedToken;

/* Cuts the caller's text in place, so it must be writable. Runs of separators count as one: "a,,b"
   split on "," gives "a", then "b", then NULL. */
char *strtok(char *text, const char *separators) {
  if (text == NULL) text = SavedToken;
  if (text == NULL) return NULL;
  text += strspn(text, separators);
  if (*text == 0) {
    SavedToken = NULL;
    return NULL;
  }
  char *end = text + strcspn(text, separators);
  /* Read before the separator is overwritten; at the terminator there is no next byte to resume
     from. */
  SavedToken = *end != 0 ? end + 1 : NULL;
  *end = 0;
  return text;
}

/* The caller frees the copy; NULL when memory runs out. */
char *_strdup(const char *text) {
  size_t size = strlen(text) + 1;
  char *copy = malloc(size);
  return copy != NULL ? memcpy(copy, text, size) : NULL;
}

static int Lower(int c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; }
static int Upper(int c) { return c >= 'a' && c <= 'z' ? c - 32 : c; }

/* Compares in lower case, which decides the order of the characters between Z and a: '_' (95)
   sorts before 'A', taken as 97. */
int _strnicmp(const char *a, const char *b, size_t count) {
  for (; count != 0; --count, ++a, ++b) {
    int x = Lower((unsigned char)*a);
    int y = Lower((unsigned char)*b);
    if (x != y) return x - y;
    if (x == 0) return 0;
  }
  return 0;
}

/* The largest size_t serves as no limit; the terminator ends the comparison. */
int _stricmp(const char *a, const char *b) { return _strnicmp(a, b, (size_t)-1); }

char *_strlwr(char *text) {
  for (char *p = text; *p != 0; ++p) *p = (char)Lower((unsigned char)*p);
  return text;
}

char *_strupr(char *text) {
  for (char *p = text; *p != 0; ++p) *p = (char)Upper((unsigned char)*p);
  return text;
}

void *memchr(const void *block, int c, size_t count) {
  const unsigned char *p = block;
  for (; count != 0; --count, ++p)
    if (*p == (unsigned char)c) return (void *)p;
  return NULL;
}

int strcoll(const char *a, const char *b) { return strcmp(a, b); }

/* In the "C" locale the transformed text is the text itself. */
size_t strxfrm(char *dest, const char *src, size_t count) {
  /* A result of count or more means dest was left untouched and needs length + 1 bytes. */
  size_t length = strlen(src);
  if (length < count) memcpy(dest, src, length + 1);
  return length;
}

/* ---- wide text ------------------------------------------------------------ */

size_t wcslen(const wchar_t *text) {
  const wchar_t *p = text;
  while (*p != 0) ++p;
  return (size_t)(p - text);
}

wchar_t *wcscpy(wchar_t *dest, const wchar_t *src) {
  wchar_t *d = dest;
  while ((*d++ = *src++) != 0) {
  }
  return dest;
}

wchar_t *wcsncpy(wchar_t *dest, const wchar_t *src, size_t count) {
  size_t i = 0;
  for (; i < count && src[i] != 0; ++i) dest[i] = src[i];
  for (; i < count; ++i) dest[i] = 0;
  return dest;
}

wchar_t *wcscat(wchar_t *dest, const wchar_t *src) {
  wcscpy(dest + wcslen(dest), src);
  return dest;
}

/* Gives -1, 0 or 1, not the difference that _strnicmp returns. */
int wcsncmp(const wchar_t *a, const wchar_t *b, size_t count) {
  for (; count != 0; --count, ++a, ++b) {
    if (*a != *b) return *a < *b ? -1 : 1;
    if (*a == 0) return 0;
  }
  return 0;
}

int wcscmp(const wchar_t *a, const wchar_t *b) { return wcsncmp(a, b, (size_t)-1); }
int wcscoll(const wchar_t *a, const wchar_t *b) { return wcscmp(a, b); }

wchar_t *wcschr(const wchar_t *text, wchar_t c) {
  for (;; ++text) {
    if (*text == c) return (wchar_t *)text;
    if (*text == 0) return NULL;
  }
}

wchar_t *wcsrchr(const wchar_t *text, wchar_t c) {
  const wchar_t *found = NULL;
  for (;; ++text) {
    if (*text == c) found = text;
    if (*text == 0) return (wchar_t *)found;
  }
}

wchar_t *wcsstr(const wchar_t *text, const wchar_t *part) {
  size_t length = wcslen(part);
  for (;; ++text) {
    /* Compared before the end check, so an empty part matches even an empty text. */
    if (wcsncmp(text, part, length) == 0) return (wchar_t *)text;
    if (*text == 0) return NULL;
  }
}

size_t wcsxfrm(wchar_t *dest, const wchar_t *src, size_t count) {
  size_t length = wcslen(src);
  /* Lengths count wchar_t units while memcpy takes bytes, hence the multiplication. */
  if (length < count) memcpy(dest, src, (length + 1) * sizeof *src);
  return length;
}

wchar_t *_wcsdup(const wchar_t *text) {
  size_t size = (wcslen(text) + 1) * sizeof *text;
  wchar_t *copy = malloc(size);
  return copy != NULL ? memcpy(copy, text, size) : NULL;
}
