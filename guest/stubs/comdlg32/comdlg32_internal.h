/* What the common dialogs share: the records of the API, the file dialog's
   request in wide text, and the error CommDlgExtendedError reports. */
#ifndef TARN_COMDLG32_INTERNAL_H
#define TARN_COMDLG32_INTERNAL_H

#include <stdlib.h>
#include <string.h>
#include <windows.h>

#define OFN_READONLY 0x00000001
#define OFN_OVERWRITEPROMPT 0x00000002
#define OFN_ALLOWMULTISELECT 0x00000200
#define OFN_EXTENSIONDIFFERENT 0x00000400
#define OFN_FILEMUSTEXIST 0x00001000
#define OFN_CREATEPROMPT 0x00002000
#define OFN_EXPLORER 0x00080000

#define CDERR_STRUCTSIZE 0x0001
#define CDERR_DIALOGFAILURE 0xFFFF
#define CDERR_MEMALLOCFAILURE 0x0009
#define FNERR_BUFFERTOOSMALL 0x3003

typedef UINT_PTR(CALLBACK *LPOFNHOOKPROC)(HWND, UINT, WPARAM, LPARAM);

/* The same layout in both character sets, with TCHAR pointers. */
#define TARN_OPENFILENAME(NAME, STRING, CONST_STRING) \
  typedef struct {                                    \
    DWORD lStructSize;                                \
    HWND hwndOwner;                                   \
    HINSTANCE hInstance;                              \
    CONST_STRING lpstrFilter;                         \
    STRING lpstrCustomFilter;                         \
    DWORD nMaxCustFilter;                             \
    DWORD nFilterIndex;                               \
    STRING lpstrFile;                                 \
    DWORD nMaxFile;                                   \
    STRING lpstrFileTitle;                            \
    DWORD nMaxFileTitle;                              \
    CONST_STRING lpstrInitialDir;                     \
    CONST_STRING lpstrTitle;                          \
    DWORD Flags;                                      \
    WORD nFileOffset;                                 \
    WORD nFileExtension;                              \
    CONST_STRING lpstrDefExt;                         \
    LPARAM lCustData;                                 \
    LPOFNHOOKPROC lpfnHook;                           \
    CONST_STRING lpTemplateName;                      \
    void *pvReserved;                                 \
    DWORD dwReserved;                                 \
    DWORD FlagsEx;                                    \
  } NAME;
TARN_OPENFILENAME(OPENFILENAMEW, LPWSTR, LPCWSTR)
TARN_OPENFILENAME(OPENFILENAMEA, LPSTR, LPCSTR)
/* The size before Windows 2000 added the last three fields. */
#define OPENFILENAME_SIZE_VERSION_400 76

/* One file dialog's question and its answer, in wide text. */
typedef struct {
  BOOL save;
  HWND owner;
  LPCWSTR filter;     /* description and pattern pairs, ending in an empty one; may be NULL */
  DWORD filterIndex;  /* 1-based; the one chosen on return */
  LPCWSTR title;      /* NULL: "Open" or "Save As" */
  LPCWSTR initialDir; /* NULL: the current folder */
  LPCWSTR initialFile;
  LPCWSTR defExt;
  DWORD flags;
  WCHAR folder[MAX_PATH];
  WCHAR path[2 * MAX_PATH]; /* the answer: the folder and the name */
} FileRequest;

/* Shows the dialog; IDOK with request->path filled, IDCANCEL, or -1 when
   the dialog could not be made. */
INT_PTR RunFileDialog(FileRequest *request);

/* The dialog's template in memory, freed by the caller. */
DLGTEMPLATE *BuildFileDialogTemplate(LPCWSTR title);

/* What CommDlgExtendedError reports: the last dialog call's error. */
void SetDialogError(DWORD error);

/* The folder listing of the host: names of plain files, sorted, each
   terminated, ending with an empty one; the characters the list needs. */
DWORD WINAPI TarnListFolder(LPCWSTR folder, LPWSTR buffer, DWORD count);

/* The dialog's items. */
#define FolderLabel 0x440 /* stc1 */
#define TypeList 0x470    /* cmb1 */
#define FileList 0x460    /* lst1 */
#define NameField 0x480   /* edt1 */

#endif
