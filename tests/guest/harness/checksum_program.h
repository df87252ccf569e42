/* What every checksum program provides to the mains of this folder: its
   work, whose result is its checksum. The guest build and the native build
   of the same source must compute the same value. */
#ifndef TARN_CHECKSUM_PROGRAM_H
#define TARN_CHECKSUM_PROGRAM_H

#include <stdint.h>

uint32_t RunProgram(void);

#endif
