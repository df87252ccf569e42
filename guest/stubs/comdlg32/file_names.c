/* GetOpenFileName and GetSaveFileName in both character sets: the caller's
   record read into a wide request, the dialog run, and the answer written
   back the way Windows writes it. */
#include "comdlg32_internal.h"

#define CP_ACP 0

static DWORD LastError;

void SetDialogError(DWORD error) { LastError = error; }

DWORD WINAPI CommDlgExtendedError(void) { return LastError; }

/* The folder listed and the name offered: from the caller's file when it
   holds a path, else its initial folder. */
static void StartIn(FileRequest *request, LPWSTR file) {
  LPWSTR slash = NULL, at;
  request->folder[0] = 0;
  if (request->initialDir != NULL && lstrlenW(request->initialDir) < MAX_PATH)
    lstrcpyW(request->folder, request->initialDir);
  if (file == NULL) return;
  for (at = file; *at; ++at)
    if (*at == L'\\') slash = at;
  if (slash != NULL && slash - file < MAX_PATH) {
    memcpy(request->folder, file, (size_t)(slash - file) * sizeof(WCHAR));
    request->folder[slash - file] = 0;
    request->initialFile = slash + 1;
  } else {
    request->initialFile = file;
  }
  for (at = request->folder; *at; ++at)
    if (at[1] == 0 && *at == L'\\' && at != request->folder) *at = 0;
}

/* Where the name starts, and its extension (the terminator's offset when
   it has none, 0 when it ends in a dot), in characters of the text. */
static void Offsets(LPCWSTR path, WORD *name, WORD *extension) {
  int i, dot = -1, start = 0, length = lstrlenW(path);
  for (i = 0; i < length; ++i) {
    if (path[i] == L'\\' || path[i] == L'/')
      start = i + 1, dot = -1;
    else if (path[i] == L'.')
      dot = i;
  }
  *name = (WORD)start;
  *extension = (WORD)(dot < 0 ? length : dot + 1 == length ? 0 : dot + 1);
}

static BOOL SameText(LPCWSTR a, LPCWSTR b) {
  for (;; ++a, ++b) {
    const WCHAR x = *a >= L'A' && *a <= L'Z' ? (WCHAR)(*a + 32) : *a;
    const WCHAR y = *b >= L'A' && *b <= L'Z' ? (WCHAR)(*b + 32) : *b;
    if (x != y) return FALSE;
    if (x == 0) return TRUE;
  }
}

static void NoteExtension(const FileRequest *request, const WCHAR *extension, DWORD *flags) {
  *flags &= ~(DWORD)(OFN_EXTENSIONDIFFERENT | OFN_READONLY);
  if (request->defExt != NULL && !SameText(extension, request->defExt)) *flags |= OFN_EXTENSIONDIFFERENT;
}

static BOOL SizeKnown(DWORD size) { return size == sizeof(OPENFILENAMEW) || size == OPENFILENAME_SIZE_VERSION_400; }

/* The answer fits with its terminator (and a second one for a caller that
   allows several files), or the size it needs goes into the first two
   bytes, as Windows does. */
static BOOL FitsOrTellSize(void *buffer, DWORD count, DWORD needed, DWORD unit) {
  if (needed <= count) return TRUE;
  if (buffer != NULL && count > 0) {
    const WORD size = (WORD)needed;
    memcpy(buffer, &size, count * unit >= 2 ? 2 : 1);
  }
  SetDialogError(FNERR_BUFFERTOOSMALL);
  return FALSE;
}

static BOOL AskWide(OPENFILENAMEW *ofn, BOOL save) {
  FileRequest request;
  WORD name, extension;
  DWORD needed;
  SetDialogError(0);
  if (ofn == NULL || !SizeKnown(ofn->lStructSize)) {
    SetDialogError(CDERR_STRUCTSIZE);
    return FALSE;
  }
  memset(&request, 0, sizeof request);
  request.save = save;
  request.owner = ofn->hwndOwner;
  request.filter = ofn->lpstrFilter;
  request.filterIndex = ofn->nFilterIndex != 0 ? ofn->nFilterIndex : 1;
  request.title = ofn->lpstrTitle;
  request.initialDir = ofn->lpstrInitialDir;
  request.defExt = ofn->lpstrDefExt;
  request.flags = ofn->Flags;
  StartIn(&request, ofn->lpstrFile);
  switch (RunFileDialog(&request)) {
    case IDOK: break;
    case IDCANCEL: return FALSE;
    default: SetDialogError(CDERR_DIALOGFAILURE); return FALSE;
  }
  needed = (DWORD)lstrlenW(request.path) + 1 + ((ofn->Flags & OFN_ALLOWMULTISELECT) ? 1 : 0);
  if (!FitsOrTellSize(ofn->lpstrFile, ofn->nMaxFile, needed, sizeof *ofn->lpstrFile)) return FALSE;
  memcpy(ofn->lpstrFile, request.path, needed * sizeof(WCHAR));
  ofn->lpstrFile[needed - 1] = 0;
  Offsets(request.path, &name, &extension);
  ofn->nFileOffset = name;
  ofn->nFileExtension = extension;
  if (ofn->lpstrFileTitle != NULL && ofn->nMaxFileTitle > 0) {
    LPCWSTR title = request.path + name;
    DWORD i;
    for (i = 0; i + 1 < ofn->nMaxFileTitle && title[i]; ++i) ofn->lpstrFileTitle[i] = title[i];
    ofn->lpstrFileTitle[i] = 0;
  }
  ofn->nFilterIndex = request.filter != NULL ? request.filterIndex : ofn->nFilterIndex;
  NoteExtension(&request, request.path + (extension != 0 ? extension : lstrlenW(request.path)), &ofn->Flags);
  return TRUE;
}

BOOL WINAPI GetOpenFileNameW(OPENFILENAMEW *ofn) { return AskWide(ofn, FALSE); }
BOOL WINAPI GetSaveFileNameW(OPENFILENAMEW *ofn) { return AskWide(ofn, TRUE); }

/* ---- The ANSI twins ------------------------------------------------------------ */

/* A wide copy of `count` characters of ANSI text (-1: up to its
   terminator), or NULL for NULL. */
static LPWSTR Widen(LPCSTR text, int count) {
  int length;
  LPWSTR wide;
  if (text == NULL) return NULL;
  length = MultiByteToWideChar(CP_ACP, 0, text, count, NULL, 0);
  wide = malloc(((size_t)length + 1) * sizeof(WCHAR));
  if (wide == NULL) return NULL;
  MultiByteToWideChar(CP_ACP, 0, text, count, wide, length);
  wide[length] = 0;
  return wide;
}

/* The filter's pairs run to an empty string: its length with that one. */
static int FilterLength(LPCSTR filter) {
  int length = 0;
  if (filter == NULL) return 0;
  while (filter[length] != 0 || filter[length + 1] != 0) ++length;
  return length + 2;
}

static BOOL AskNarrow(OPENFILENAMEA *ofn, BOOL save) {
  OPENFILENAMEW wide;
  WCHAR file[2 * MAX_PATH];
  WCHAR title[MAX_PATH];
  char path[4 * MAX_PATH];
  BOOL answered;
  DWORD needed;
  WORD name, extension;
  int i;
  SetDialogError(0);
  if (ofn == NULL || (ofn->lStructSize != sizeof(OPENFILENAMEA) && ofn->lStructSize != OPENFILENAME_SIZE_VERSION_400)) {
    SetDialogError(CDERR_STRUCTSIZE);
    return FALSE;
  }
  memset(&wide, 0, sizeof wide);
  wide.lStructSize = sizeof wide;
  wide.hwndOwner = ofn->hwndOwner;
  wide.lpstrFilter = ofn->lpstrFilter != NULL ? Widen(ofn->lpstrFilter, FilterLength(ofn->lpstrFilter)) : NULL;
  wide.nFilterIndex = ofn->nFilterIndex;
  file[0] = 0;
  if (ofn->lpstrFile != NULL && ofn->nMaxFile > 0)
    MultiByteToWideChar(CP_ACP, 0, ofn->lpstrFile, -1, file, 2 * MAX_PATH);
  file[2 * MAX_PATH - 1] = 0;
  wide.lpstrFile = file;
  wide.nMaxFile = 2 * MAX_PATH;
  wide.lpstrFileTitle = title;
  wide.nMaxFileTitle = MAX_PATH;
  wide.lpstrInitialDir = Widen(ofn->lpstrInitialDir, -1);
  wide.lpstrTitle = Widen(ofn->lpstrTitle, -1);
  wide.Flags = ofn->Flags & ~(DWORD)OFN_ALLOWMULTISELECT;
  wide.lpstrDefExt = Widen(ofn->lpstrDefExt, -1);
  answered = AskWide(&wide, save);
  free((void *)wide.lpstrFilter);
  free((void *)wide.lpstrInitialDir);
  free((void *)wide.lpstrTitle);
  free((void *)wide.lpstrDefExt);
  if (!answered) return FALSE;

  WideCharToMultiByte(CP_ACP, 0, file, -1, path, sizeof path, NULL, NULL);
  path[sizeof path - 1] = 0;
  needed = (DWORD)lstrlenA(path) + 1 + ((ofn->Flags & OFN_ALLOWMULTISELECT) ? 1 : 0);
  if (!FitsOrTellSize(ofn->lpstrFile, ofn->nMaxFile, needed, sizeof *ofn->lpstrFile)) return FALSE;
  memcpy(ofn->lpstrFile, path, needed);
  ofn->lpstrFile[needed - 1] = 0;
  /* The offsets count bytes of the ANSI text. */
  name = 0;
  extension = 0;
  for (i = 0; path[i]; ++i) {
    if (path[i] == '\\' || path[i] == '/')
      name = (WORD)(i + 1), extension = 0;
    else if (path[i] == '.')
      extension = (WORD)(i + 1);
  }
  ofn->nFileOffset = name;
  ofn->nFileExtension = extension == 0 ? (WORD)i : extension == i ? 0 : extension;
  if (ofn->lpstrFileTitle != NULL && ofn->nMaxFileTitle > 0) {
    DWORD k;
    for (k = 0; k + 1 < ofn->nMaxFileTitle && path[name + k]; ++k) ofn->lpstrFileTitle[k] = path[name + k];
    ofn->lpstrFileTitle[k] = 0;
  }
  ofn->nFilterIndex = wide.nFilterIndex;
  ofn->Flags = (ofn->Flags & ~(DWORD)(OFN_EXTENSIONDIFFERENT | OFN_READONLY)) | (wide.Flags & OFN_EXTENSIONDIFFERENT);
  return TRUE;
}

BOOL WINAPI GetOpenFileNameA(OPENFILENAMEA *ofn) { return AskNarrow(ofn, FALSE); }
BOOL WINAPI GetSaveFileNameA(OPENFILENAMEA *ofn) { return AskNarrow(ofn, TRUE); }
