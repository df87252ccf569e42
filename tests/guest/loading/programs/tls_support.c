/* The TLS directory a C runtime gives an image that has __declspec(thread)
   data: the template between _tls_start and _tls_end, the index the loader
   fills in, and the callbacks between __xl_a and __xl_z. The compiler
   reaches a variable as fs:[0x2C][_tls_index] + its offset in .tls. */
typedef void(__stdcall *TlsCallback)(void *module, unsigned long reason, void *reserved);

unsigned long _tls_index = 0;

/* The compiler reads the array as fs:[__tls_array]: an absolute symbol. */
__asm__(".globl __tls_array\n.set __tls_array, 0x2C");

#pragma section(".tls", read, write)
#pragma section(".tls$ZZZ", read, write)
#pragma section(".CRT$XLA", read)
#pragma section(".CRT$XLZ", read)

__declspec(allocate(".tls")) char _tls_start = 0;
__declspec(allocate(".tls$ZZZ")) char _tls_end = 0;
__declspec(allocate(".CRT$XLA")) TlsCallback __xl_a = 0;
__declspec(allocate(".CRT$XLZ")) TlsCallback __xl_z = 0;

struct TlsDirectory {
  unsigned long start, end, index, callbacks, zeroFill, characteristics;
};

/* The linker points the image's TLS directory at _tls_used. */
const struct TlsDirectory _tls_used = {
    (unsigned long)&_tls_start, (unsigned long)&_tls_end, (unsigned long)&_tls_index,
    (unsigned long)(&__xl_a + 1), 0, 0};
