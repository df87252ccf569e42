/* Memory allocation of the guest C runtime, over the process heap. */
#ifndef TARN_GUEST_STDLIB_H
#define TARN_GUEST_STDLIB_H

#include <stddef.h>

void *malloc(size_t size);
void *calloc(size_t count, size_t size);
/* A failed realloc returns NULL and leaves the old block as it was. */
void *realloc(void *block, size_t size);
void free(void *block);

#endif
