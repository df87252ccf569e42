/* What the ANSI twins share: text in the ANSI code page (CP_ACP,
   Windows-1252) to wide text and back, on the process heap. */
#ifndef TARN_USER32_ANSI_H
#define TARN_USER32_ANSI_H

#define WINUSERAPI
#include <windows.h>

#define CP_ACP 0

/* A wide copy of the text, or NULL when the text is NULL or an atom (a
   value below 0x10000), which the caller passes on as it is. Free it with
   FreeWide. */
LPWSTR WideCopy(LPCSTR text);
void FreeWide(LPWSTR text);
/* The text or atom for a wide call: the copy, or the atom itself. */
LPCWSTR WideOrAtom(LPCSTR text, LPWSTR copy);

/* The wide text into `count` bytes of ANSI text, always terminated when
   count > 0; the bytes before the terminator. */
int ToAnsi(LPCWSTR text, LPSTR buffer, int count);

/* One character either way; '?' for a wide one the code page lacks. */
WCHAR WideOfAnsi(BYTE c);
BYTE AnsiOfWide(WCHAR c);

#endif
