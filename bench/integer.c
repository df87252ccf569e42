/* The integer benchmark: a handful of kernels typical of ordinary programs
   (sieve, CRC-32, sort, string copy and compare, a bytecode interpreter),
   built twice from this one file: as a guest for Tarn (entry WinMain, result
   through ExitProcess) and natively for i386 Linux (entry main, result as the
   exit status). Both fold the same 32-bit checksum to its low byte, so the
   runner can tell that every build computed the same thing.

   Freestanding on purpose: no library calls and no loops that a compiler
   turns into memset or memcpy, so the guest needs nothing from a C runtime
   and the native build executes the same loops. The guest stack is 4096
   bytes, so all data lives in globals and no function recurses. */

/* A shortened build (BENCH_SHORTEN, a divisor) runs each kernel fewer times,
   for counting host instructions under a simulator. */
#ifndef BENCH_SHORTEN
#define BENCH_SHORTEN 1
#endif
#define SHORTENED(n) ((n) / BENCH_SHORTEN > 0 ? (n) / BENCH_SHORTEN : 1)

/* How often each kernel runs; sized for about 0.2 s natively. */
#define SIEVE_SIZE 32768
#define SIEVE_ROUNDS SHORTENED(600)
#define CRC_BUFFER_SIZE 16384
#define CRC_ROUNDS SHORTENED(800)
#define SORT_SIZE 4096
#define SORT_ROUNDS SHORTENED(144)
#define STRING_COUNT 64
#define STRING_ROOM 48
#define STRING_ROUNDS SHORTENED(18000)
#define BYTECODE_LOOPS SHORTENED(500000)

typedef unsigned int u32;
typedef unsigned char u8;

/* Read at run time so that no compiler can fold the work away. */
volatile u32 BenchSeed = 0x2545F491u;
/* The full checksum, for a reader with a debugger; the exit status only
   carries its low byte. */
volatile u32 BenchChecksum;

static u32 Random(u32 *state) {
  *state = *state * 1103515245u + 12345u;
  return *state >> 8;
}

/* Folds one kernel's result into the running checksum. */
static u32 Mix(u32 checksum, u32 value) { return ((checksum << 5) | (checksum >> 27)) ^ value; }

/* Sieve of Eratosthenes: the number of primes below SIEVE_SIZE. */
static u8 SieveFlags[SIEVE_SIZE];

static u32 Sieve(void) {
  u32 i, j, primes = 0;
  /* Odd numbers are candidates, even ones are not (a pattern, not a fill). */
  for (i = 0; i < SIEVE_SIZE; i++) SieveFlags[i] = (u8)(i & 1);
  SieveFlags[1] = 0;
  SieveFlags[2] = 1;
  for (i = 3; i * i < SIEVE_SIZE; i += 2) {
    if (!SieveFlags[i]) continue;
    for (j = i * i; j < SIEVE_SIZE; j += 2 * i) SieveFlags[j] = 0;
  }
  for (i = 0; i < SIEVE_SIZE; i++) primes += SieveFlags[i];
  return primes;
}

/* CRC-32 (reflected, polynomial 0xEDB88320) over a pseudo-random buffer,
   table-driven with the table built bit by bit. */
static u32 CrcTable[256];
static u8 CrcBuffer[CRC_BUFFER_SIZE];

static void BuildCrcTable(void) {
  u32 n, bit, c;
  for (n = 0; n < 256; n++) {
    c = n;
    for (bit = 0; bit < 8; bit++) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    CrcTable[n] = c;
  }
}

static u32 Crc32(u32 crc, const u8 *data, u32 size) {
  u32 i;
  crc = ~crc;
  for (i = 0; i < size; i++) crc = CrcTable[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

static u32 CrcKernel(u32 *random) {
  u32 i, round, crc = 0;
  BuildCrcTable();
  for (i = 0; i < CRC_BUFFER_SIZE; i++) CrcBuffer[i] = (u8)Random(random);
  for (round = 0; round < CRC_ROUNDS; round++) {
    crc = Crc32(crc, CrcBuffer, CRC_BUFFER_SIZE);
    CrcBuffer[round] ^= (u8)crc; /* each round sees different data */
  }
  return crc;
}

/* Heapsort of pseudo-random words; the result weighs each element by its
   position and counts any pair left out of order. */
static u32 SortData[SORT_SIZE];

static void SiftDown(u32 *a, u32 root, u32 end) {
  u32 child, top = a[root];
  while ((child = 2 * root + 1) < end) {
    if (child + 1 < end && a[child + 1] > a[child]) child++;
    if (a[child] <= top) break;
    a[root] = a[child];
    root = child;
  }
  a[root] = top;
}

static void HeapSort(u32 *a, u32 n) {
  u32 i, t;
  for (i = n / 2; i > 0; i--) SiftDown(a, i - 1, n);
  for (i = n - 1; i > 0; i--) {
    t = a[0];
    a[0] = a[i];
    a[i] = t;
    SiftDown(a, 0, i);
  }
}

static u32 SortKernel(u32 *random) {
  u32 i, round, result = 0;
  for (round = 0; round < SORT_ROUNDS; round++) {
    for (i = 0; i < SORT_SIZE; i++) SortData[i] = Random(random);
    HeapSort(SortData, SORT_SIZE);
    for (i = 0; i < SORT_SIZE; i++) result += SortData[i] * (i + 1);
    for (i = 1; i < SORT_SIZE; i++) result += SortData[i - 1] > SortData[i];
  }
  return result;
}

/* String copy and compare. Each word starts with a piece of the one before
   it, so that comparisons run past the first letter; every other round
   compares a copy with its own original, which runs to the end. */
static char Strings[STRING_COUNT][STRING_ROOM];
static char Copies[STRING_COUNT][STRING_ROOM];

static u32 CopyString(char *to, const char *from) {
  u32 length = 0;
  while ((to[length] = from[length]) != 0) length++;
  return length;
}

static int CompareStrings(const char *a, const char *b) {
  while (*a && *a == *b) {
    a++;
    b++;
  }
  return (int)(u8)*a - (int)(u8)*b;
}

static u32 StringKernel(u32 *random) {
  u32 i, k, length, shared, round, result = 0;
  int order;
  for (i = 0; i < STRING_COUNT; i++) {
    length = 8 + Random(random) % (STRING_ROOM - 9);
    shared = i == 0 ? 0 : Random(random) % length;
    for (k = 0; k < length; k++) {
      if (k < shared && Strings[i - 1][k] != 0) {
        Strings[i][k] = Strings[i - 1][k];
      } else {
        shared = 0;
        Strings[i][k] = (char)('a' + (Random(random) & 3));
      }
    }
    Strings[i][length] = 0;
  }
  for (round = 0; round < STRING_ROUNDS; round++) {
    /* Copies[(i + round) % STRING_COUNT] holds Strings[i] afterwards. */
    for (i = 0; i < STRING_COUNT; i++) result += CopyString(Copies[(i + round) % STRING_COUNT], Strings[i]);
    for (i = 0; i < STRING_COUNT; i++) {
      order = CompareStrings(Copies[(i + round) % STRING_COUNT], Strings[(i + (round & 1)) % STRING_COUNT]);
      result = result * 3 + (u32)(order < 0 ? 1 : order > 0 ? 2 : 0);
    }
  }
  return result;
}

/* A stack-machine bytecode with a switch per instruction, as in the inner
   loop of a script interpreter. */
enum {
  OpPush,  /* push the next byte */
  OpLoad,  /* push variable n */
  OpStore, /* pop into variable n */
  OpAdd,
  OpSub,
  OpMul,
  OpAnd,
  OpXor,
  OpShl,
  OpShr,
  OpDup,
  OpSwap,
  OpJz,  /* pop; jump to the next byte's offset when zero */
  OpJnz, /* pop; jump when not zero */
  OpHalt
};

/* Variables: 0 the counter, 1 the accumulator, 2 a second value. */
// clang-format off
static const u8 Program[] = {
    /* 0 loop: acc = ((acc << 5) + acc) ^ counter */
    OpLoad, 1, OpPush, 5, OpShl, OpLoad, 1, OpAdd, OpLoad, 0, OpXor, OpStore, 1,
    /* 13: if (counter & 3) other = other * 7 - acc (else skip) */
    OpLoad, 0, OpPush, 3, OpAnd, OpJz, 30,
    OpLoad, 2, OpPush, 7, OpMul, OpLoad, 1, OpSub, OpStore, 2,
    /* 30 skip: other ^= acc >> 3; counter -= 1; loop while counter != 0 */
    OpLoad, 1, OpPush, 3, OpShr, OpLoad, 2, OpXor, OpStore, 2,
    OpLoad, 0, OpPush, 1, OpSub, OpDup, OpStore, 0, OpJnz, 0,
    OpHalt,
};
// clang-format on

static u32 Variables[3];
static u32 Stack[8];

static u32 RunBytecode(u32 counter) {
  u32 pc = 0, sp = 0, a;
  Variables[0] = counter;
  Variables[1] = 1;
  Variables[2] = 0;
  for (;;) {
    // clang-format off
    switch (Program[pc++]) {
      case OpPush: Stack[sp++] = Program[pc++]; break;
      case OpLoad: Stack[sp++] = Variables[Program[pc++]]; break;
      case OpStore: Variables[Program[pc++]] = Stack[--sp]; break;
      case OpAdd: sp--; Stack[sp - 1] += Stack[sp]; break;
      case OpSub: sp--; Stack[sp - 1] -= Stack[sp]; break;
      case OpMul: sp--; Stack[sp - 1] *= Stack[sp]; break;
      case OpAnd: sp--; Stack[sp - 1] &= Stack[sp]; break;
      case OpXor: sp--; Stack[sp - 1] ^= Stack[sp]; break;
      case OpShl: sp--; Stack[sp - 1] <<= Stack[sp] & 31; break;
      case OpShr: sp--; Stack[sp - 1] >>= Stack[sp] & 31; break;
      case OpDup: Stack[sp] = Stack[sp - 1]; sp++; break;
      case OpSwap: a = Stack[sp - 1]; Stack[sp - 1] = Stack[sp - 2]; Stack[sp - 2] = a; break;
      case OpJz: sp--; pc = Stack[sp] == 0 ? Program[pc] : pc + 1; break;
      case OpJnz: sp--; pc = Stack[sp] != 0 ? Program[pc] : pc + 1; break;
      default: return Variables[1] ^ Variables[2];
    }
    // clang-format on
  }
}

static u32 RunBenchmark(void) {
  u32 random = BenchSeed;
  u32 checksum = 0, round;
  for (round = 0; round < SIEVE_ROUNDS; round++) checksum = Mix(checksum, Sieve());
  checksum = Mix(checksum, CrcKernel(&random));
  checksum = Mix(checksum, SortKernel(&random));
  checksum = Mix(checksum, StringKernel(&random));
  checksum = Mix(checksum, RunBytecode(BYTECODE_LOOPS));
  BenchChecksum = checksum;
  return checksum;
}

#ifdef _WIN32
#include <windows.h>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show) {
  (void)instance;
  (void)previous;
  (void)commandLine;
  (void)show;
  ExitProcess(RunBenchmark() & 0xFF);
  return 0;
}
#else
int main(void) { return (int)(RunBenchmark() & 0xFF); }
#endif
