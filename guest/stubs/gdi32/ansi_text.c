/* gdi32.dll's text calls in 8-bit text and TextOut: the text converted with
   the ANSI code page, then the wide service. */
#define WINGDIAPI
#include <stddef.h>
#include <stdlib.h>
#include <string.h>
#include <windows.h>

/* Text that fits goes through the stack; longer text through the heap. */
#define ShortText 256

typedef struct {
  WCHAR stack[ShortText];
  WCHAR *text;
  int count;
} WideText;

/* False when the heap has no room. */
static BOOL Widen(LPCSTR text, int count, WideText *out) {
  out->text = out->stack;
  out->count = 0;
  if (count <= 0 || text == NULL) return TRUE;
  int needed = MultiByteToWideChar(CP_ACP, 0, text, count, NULL, 0);
  if (needed > ShortText) {
    out->text = (WCHAR *)malloc((size_t)needed * sizeof(WCHAR));
    if (out->text == NULL) return FALSE;
  }
  out->count = MultiByteToWideChar(CP_ACP, 0, text, count, out->text, needed);
  return TRUE;
}

static void Release(WideText *wide) {
  if (wide->text != wide->stack) free(wide->text);
}

BOOL WINAPI TextOutW(HDC dc, int x, int y, LPCWSTR text, int count) {
  return ExtTextOutW(dc, x, y, 0, NULL, text, (UINT)count, NULL);
}

BOOL WINAPI ExtTextOutA(HDC dc, int x, int y, UINT options, const RECT *rect, LPCSTR text, UINT count,
                        const int *dx) {
  WideText wide;
  if (!Widen(text, (int)count, &wide)) return FALSE;
  /* One byte is one character in the ANSI code page, so dx lines up. */
  BOOL done = ExtTextOutW(dc, x, y, options, rect, wide.text, (UINT)wide.count, dx);
  Release(&wide);
  return done;
}

BOOL WINAPI TextOutA(HDC dc, int x, int y, LPCSTR text, int count) {
  return ExtTextOutA(dc, x, y, 0, NULL, text, (UINT)count, NULL);
}

BOOL WINAPI GetTextExtentPoint32A(HDC dc, LPCSTR text, int count, LPSIZE size) {
  WideText wide;
  if (!Widen(text, count, &wide)) return FALSE;
  BOOL done = GetTextExtentPoint32W(dc, wide.text, wide.count, size);
  Release(&wide);
  return done;
}

BOOL WINAPI GetTextExtentPointA(HDC dc, LPCSTR text, int count, LPSIZE size) {
  return GetTextExtentPoint32A(dc, text, count, size);
}

/* The 8-bit metrics: the wide ones with their characters narrowed; a
   character beyond the code page's last is its last, 0xFF. */
BOOL WINAPI GetTextMetricsA(HDC dc, TEXTMETRICA *metrics) {
  TEXTMETRICW wide;
  if (metrics == NULL || !GetTextMetricsW(dc, &wide)) return FALSE;
  metrics->tmHeight = wide.tmHeight;
  metrics->tmAscent = wide.tmAscent;
  metrics->tmDescent = wide.tmDescent;
  metrics->tmInternalLeading = wide.tmInternalLeading;
  metrics->tmExternalLeading = wide.tmExternalLeading;
  metrics->tmAveCharWidth = wide.tmAveCharWidth;
  metrics->tmMaxCharWidth = wide.tmMaxCharWidth;
  metrics->tmWeight = wide.tmWeight;
  metrics->tmOverhang = wide.tmOverhang;
  metrics->tmDigitizedAspectX = wide.tmDigitizedAspectX;
  metrics->tmDigitizedAspectY = wide.tmDigitizedAspectY;
  metrics->tmFirstChar = (BYTE)(wide.tmFirstChar > 0xFF ? 0xFF : wide.tmFirstChar);
  metrics->tmLastChar = (BYTE)(wide.tmLastChar > 0xFF ? 0xFF : wide.tmLastChar);
  metrics->tmDefaultChar = (BYTE)(wide.tmDefaultChar > 0xFF ? 0xFF : wide.tmDefaultChar);
  metrics->tmBreakChar = (BYTE)(wide.tmBreakChar > 0xFF ? 0xFF : wide.tmBreakChar);
  metrics->tmItalic = wide.tmItalic;
  metrics->tmUnderlined = wide.tmUnderlined;
  metrics->tmStruckOut = wide.tmStruckOut;
  metrics->tmPitchAndFamily = wide.tmPitchAndFamily;
  metrics->tmCharSet = wide.tmCharSet;
  return TRUE;
}

/* A LOGFONTA's fields before the face name are a LOGFONTW's. */
static void WidenFont(const LOGFONTA *narrow, LOGFONTW *wide) {
  memcpy(wide, narrow, offsetof(LOGFONTA, lfFaceName));
  memset(wide->lfFaceName, 0, sizeof(wide->lfFaceName));
  int length = 0;
  while (length < (int)LF_FACESIZE - 1 && narrow->lfFaceName[length] != 0) ++length;
  if (length > 0) MultiByteToWideChar(CP_ACP, 0, narrow->lfFaceName, length, wide->lfFaceName, LF_FACESIZE - 1);
}

HFONT WINAPI CreateFontIndirectA(const LOGFONTA *logFont) {
  if (logFont == NULL) return CreateFontIndirectW(NULL);
  LOGFONTW wide;
  WidenFont(logFont, &wide);
  return CreateFontIndirectW(&wide);
}

/* The fields before the face name, which LOGFONTA and LOGFONTW share. */
static void FillFont(LOGFONTW *font, int height, int width, int escapement, int orientation, int weight, DWORD italic,
                     DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                     DWORD quality, DWORD pitchAndFamily) {
  memset(font, 0, sizeof(*font));
  font->lfHeight = height;
  font->lfWidth = width;
  font->lfEscapement = escapement;
  font->lfOrientation = orientation;
  font->lfWeight = weight;
  font->lfItalic = (BYTE)italic;
  font->lfUnderline = (BYTE)underline;
  font->lfStrikeOut = (BYTE)strikeOut;
  font->lfCharSet = (BYTE)charSet;
  font->lfOutPrecision = (BYTE)outPrecision;
  font->lfClipPrecision = (BYTE)clipPrecision;
  font->lfQuality = (BYTE)quality;
  font->lfPitchAndFamily = (BYTE)pitchAndFamily;
}

HFONT WINAPI CreateFontW(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                         DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                         DWORD quality, DWORD pitchAndFamily, LPCWSTR face) {
  LOGFONTW font;
  FillFont(&font, height, width, escapement, orientation, weight, italic, underline, strikeOut, charSet, outPrecision,
           clipPrecision, quality, pitchAndFamily);
  for (int i = 0; face != NULL && i < (int)LF_FACESIZE - 1 && face[i] != 0; ++i) font.lfFaceName[i] = face[i];
  return CreateFontIndirectW(&font);
}

HFONT WINAPI CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                         DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                         DWORD quality, DWORD pitchAndFamily, LPCSTR face) {
  LOGFONTW fields;
  FillFont(&fields, height, width, escapement, orientation, weight, italic, underline, strikeOut, charSet,
           outPrecision, clipPrecision, quality, pitchAndFamily);
  LOGFONTA font;
  memset(&font, 0, sizeof(font));
  memcpy(&font, &fields, offsetof(LOGFONTA, lfFaceName));
  for (int i = 0; face != NULL && i < (int)LF_FACESIZE - 1 && face[i] != 0; ++i) font.lfFaceName[i] = face[i];
  return CreateFontIndirectA(&font);
}
