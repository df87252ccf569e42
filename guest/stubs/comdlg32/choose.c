/* ChooseColor and ChooseFont. There is no colour or font picker on this
   screen: each answers as if its user confirmed the caller's own choice,
   which the record already holds. */
#include "comdlg32_internal.h"

/* The first fields of CHOOSECOLOR and CHOOSEFONT, the same in both
   character sets. */
typedef struct {
  DWORD lStructSize;
  HWND hwndOwner;
} DialogRecord;

#define ChooseColorSize 36
#define ChooseFontSize 60

static BOOL Confirm(const void *record, DWORD size) {
  SetDialogError(0);
  if (record == NULL || ((const DialogRecord *)record)->lStructSize != size) {
    SetDialogError(CDERR_STRUCTSIZE);
    return FALSE;
  }
  return TRUE;
}

BOOL WINAPI ChooseColorW(void *record) { return Confirm(record, ChooseColorSize); }
BOOL WINAPI ChooseColorA(void *record) { return Confirm(record, ChooseColorSize); }
BOOL WINAPI ChooseFontW(void *record) { return Confirm(record, ChooseFontSize); }
BOOL WINAPI ChooseFontA(void *record) { return Confirm(record, ChooseFontSize); }
