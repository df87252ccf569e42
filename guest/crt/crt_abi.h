/* How the runtime's compiler helpers meet their callers. The compiler calls
   them by fixed, undecorated names (the asm labels), with the operands on
   the stack and the callee removing them (stdcall), or in registers (the
   naked functions). The same sources also build for i386 Linux, where the
   runtime's own tests check them against the native compiler. */
#ifndef TARN_CRT_ABI_H
#define TARN_CRT_ABI_H

#define CRT_STDCALL __attribute__((stdcall))
#define CRT_NAKED __attribute__((naked))

typedef unsigned int CrtU32;
typedef long long CrtI64;
typedef unsigned long long CrtU64;

#endif
