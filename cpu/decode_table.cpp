// The exported DecodeTable, expanded from its rows.
#include "cpu/decode_table.h"

#include "cpu/decode_rows.h"

// The exported array is a plain C array, so it is initialised element by
// element from the expanded table.
#define TARN_ENTRY1(i) DecodeRows::Built.entries[i]
#define TARN_ENTRY4(i) TARN_ENTRY1(i), TARN_ENTRY1(i + 1), TARN_ENTRY1(i + 2), TARN_ENTRY1(i + 3)
#define TARN_ENTRY16(i) TARN_ENTRY4(i), TARN_ENTRY4(i + 4), TARN_ENTRY4(i + 8), TARN_ENTRY4(i + 12)
#define TARN_ENTRY64(i) TARN_ENTRY16(i), TARN_ENTRY16(i + 16), TARN_ENTRY16(i + 32), TARN_ENTRY16(i + 48)
#define TARN_ENTRY256(i) TARN_ENTRY64(i), TARN_ENTRY64(i + 64), TARN_ENTRY64(i + 128), TARN_ENTRY64(i + 192)

constinit const Descriptor DecodeTable[1024] = {TARN_ENTRY256(0), TARN_ENTRY256(256), TARN_ENTRY256(512),
                                                TARN_ENTRY256(768)};

#undef TARN_ENTRY1
#undef TARN_ENTRY4
#undef TARN_ENTRY16
#undef TARN_ENTRY64
#undef TARN_ENTRY256
