/* Our own stddef.h for freestanding guest code (the toolchain passes
   -nostdinc, so the compiler's headers are not seen). */
#ifndef TARN_GUEST_STDDEF_H
#define TARN_GUEST_STDDEF_H

typedef __SIZE_TYPE__ size_t;
typedef __PTRDIFF_TYPE__ ptrdiff_t;

#ifndef NULL
#define NULL ((void *)0)
#endif

#define offsetof(type, member) __builtin_offsetof(type, member)

#endif
