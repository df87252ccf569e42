/* The exit status a checksum program's guest ends with, for the guest's
   main (C) and the test that reads it (C++): the xor of the checksum's four
   bytes, moved into 1..249. 0 is what a guest that returns without calling
   ExitProcess leaves, and 250 and up are Tarn's own statuses for a guest it
   had to stop. */
#ifndef TARN_CHECKSUM_FOLD_H
#define TARN_CHECKSUM_FOLD_H

#include <stdint.h>

static inline uint32_t FoldChecksum(uint32_t sum) {
  uint32_t folded = (sum ^ (sum >> 8) ^ (sum >> 16) ^ (sum >> 24)) & 0xFF;
  return 1 + folded % 249;
}

#endif
