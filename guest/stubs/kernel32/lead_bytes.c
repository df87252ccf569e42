/* Lead bytes of the double-byte code pages. The code page of this system
   (1252, also for CP_ACP and CP_OEMCP) and UTF-8 have none. */
#include "kernel32_internal.h"

typedef struct {
  UINT codePage;
  BYTE first1, last1, first2, last2; /* lead byte ranges; 0, 0 for none */
} LeadBytes;

/* clang-format off */
static const LeadBytes Pages[] = {
    /* Japanese Shift-JIS   */ {932, 0x81, 0x9F, 0xE0, 0xFC},
    /* Simplified Chinese   */ {936, 0x81, 0xFE, 0, 0},
    /* Korean               */ {949, 0x81, 0xFE, 0, 0},
    /* Traditional Chinese  */ {950, 0x81, 0xFE, 0, 0},
};
/* clang-format on */

BOOL WINAPI IsDBCSLeadByteEx(UINT codePage, BYTE c) {
  for (unsigned i = 0; i < sizeof Pages / sizeof Pages[0]; ++i) {
    const LeadBytes *page = &Pages[i];
    if (page->codePage != codePage) continue;
    return (c >= page->first1 && c <= page->last1) || (page->first2 != 0 && c >= page->first2 && c <= page->last2);
  }
  return FALSE;
}

BOOL WINAPI IsDBCSLeadByte(BYTE c) { return IsDBCSLeadByteEx(CP_ACP, c); }
