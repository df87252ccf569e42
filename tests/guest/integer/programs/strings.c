/* Memory and string functions: struct copies, memset of arrays, memmove
   of overlapping blocks both ways, memcmp, strcpy, strlen, strcmp,
   strncmp and strchr, on text built at run time. */
#include <string.h>

#include "program.h"

struct Record {
  uint32_t id;
  char name[24];
  uint16_t scores[9]; /* an odd size, so copies end in a partial word */
  uint8_t tail[2];    /* no padding: copies need not keep padding bytes */
};

static struct Record Records[12];
static struct Record Copy;
static uint8_t Block[515];
static char Words[16][20];
static char Line[340];

static uint32_t MixBytes(uint32_t sum, const void *data, uint32_t count) {
  const uint8_t *p = data;
  for (uint32_t i = 0; i < count; ++i) sum = Mix(sum, p[i]);
  return sum;
}

/* Words of 0 to 18 letters from a small alphabet, so that many share a
   prefix. */
static void MakeWords(uint32_t *random) {
  for (uint32_t i = 0; i < 16; ++i) {
    uint32_t length = NextRandom(random) % 19;
    for (uint32_t k = 0; k < length; ++k) Words[i][k] = (char)('a' + (NextRandom(random) >> 29));
    Words[i][length] = '\0';
  }
  strcpy(Words[3], Words[2]); /* an equal pair */
  Words[5][0] = (char)0xE9;   /* a byte above 0x7F compares as unsigned */
}

uint32_t RunProgram(void) {
  uint32_t sum = CHECKSUM_START;
  uint32_t random = 7;

  for (uint32_t i = 0; i < 12; ++i) {
    memset(&Records[i], (int)(0xA0 + i), sizeof Records[i]);
    Records[i].id = NextRandom(&random);
    Records[i].scores[i % 9] = (uint16_t)i;
  }
  for (uint32_t i = 0; i < 12; ++i) {
    Copy = Records[(i * 5) % 12];
    Copy.tail[1] ^= (uint8_t)i;
    Records[i] = Copy;
    sum = MixBytes(sum, &Records[i], sizeof Records[i]);
  }
  sum = Mix(sum, Sign(memcmp(&Records[0], &Records[1], sizeof Records[0])));

  for (uint32_t length = 0; length < 40; ++length) {
    uint32_t offset = length % 5;
    memset(Block, 0x11, sizeof Block);
    memset(Block + offset, (int)(length * 37), length);
    sum = MixBytes(sum, Block, 48);
  }
  for (uint32_t i = 0; i < sizeof Block; ++i) Block[i] = (uint8_t)(i * 7 + (i >> 3));
  for (uint32_t shift = 1; shift < 9; ++shift) {
    memmove(Block + shift, Block, 200);             /* destination above: copied downward */
    memmove(Block + 300, Block + 300 + shift, 200); /* destination below */
    memmove(Block + 100, Block + 100, 33);          /* onto itself */
    sum = MixBytes(sum, Block, sizeof Block);
  }
  memcpy(Block + 1, Block + 260, 255);
  sum = MixBytes(sum, Block, sizeof Block);
  for (uint32_t length = 0; length < 20; ++length) {
    sum = Mix(sum, Sign(memcmp(Block, Block + 1, length)));
    sum = Mix(sum, Sign(memcmp(Block + 7, Block + 7, length)));
  }

  MakeWords(&random);
  Line[0] = '\0';
  uint32_t used = 0;
  for (uint32_t i = 0; i < 16; ++i) {
    sum = Mix(sum, (uint32_t)strlen(Words[i]));
    strcpy(Line + used, Words[i]);
    used += (uint32_t)strlen(Words[i]);
    Line[used++] = ' ';
    Line[used] = '\0';
    for (uint32_t j = 0; j < 16; ++j) {
      sum = Mix(sum, Sign(strcmp(Words[i], Words[j])));
      sum = Mix(sum, Sign(strncmp(Words[i], Words[j], j % 6)));
    }
  }
  sum = Mix(sum, (uint32_t)strlen(Line));
  sum = MixBytes(sum, Line, used);
  for (int c = 'a'; c <= 'i'; ++c) {
    const char *found = strchr(Line, c);
    sum = Mix(sum, found ? (uint32_t)(found - Line) : 0xFFFFFFFFu);
  }
  sum = Mix(sum, (uint32_t)(strchr(Line, '\0') - Line));
  return sum;
}
