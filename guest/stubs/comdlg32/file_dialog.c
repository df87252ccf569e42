/* The file dialog itself: the folder's files that match the chosen filter,
   a name field, the filter's types, OK and Cancel. A tap on a file puts its
   name in the field; OK (or Enter) takes the name, after the checks the
   caller's flags ask for. */
#include "comdlg32_internal.h"

#define EM_SETSEL 0x00B1
#define LBN_DBLCLK 2

/* One dialog at a time: a modal dialog of one thread. */
static FileRequest *Active;

static WCHAR Folded(WCHAR c) { return c >= L'A' && c <= L'Z' ? (WCHAR)(c - L'A' + L'a') : c; }

/* '*' and '?' as Windows reads them, letters in any case. */
static BOOL Matches(LPCWSTR pattern, int length, LPCWSTR name) {
  if (length == 3 && pattern[0] == L'*' && pattern[1] == L'.' && pattern[2] == L'*') return TRUE; /* also no dot */
  if (length == 0) return *name == 0;
  if (*pattern == L'*') {
    for (;; ++name) {
      if (Matches(pattern + 1, length - 1, name)) return TRUE;
      if (*name == 0) return FALSE;
    }
  }
  if (*name == 0) return FALSE;
  if (*pattern != L'?' && Folded(*pattern) != Folded(*name)) return FALSE;
  return Matches(pattern + 1, length - 1, name + 1);
}

/* The pattern list of filter `index` (1-based), or NULL for every file. */
static LPCWSTR Patterns(const FileRequest *request, DWORD index) {
  LPCWSTR at = request->filter;
  DWORD i;
  if (at == NULL || *at == 0) return NULL;
  for (i = 1;; ++i) {
    LPCWSTR pattern = at + lstrlenW(at) + 1;
    if (i == index) return pattern;
    at = pattern + lstrlenW(pattern) + 1;
    if (*at == 0) return NULL;
  }
}

/* Any of the ';'-separated patterns. */
static BOOL MatchesAny(LPCWSTR patterns, LPCWSTR name) {
  if (patterns == NULL) return TRUE;
  while (*patterns) {
    int length = 0;
    while (*patterns == L' ' || *patterns == L';') ++patterns;
    while (patterns[length] != 0 && patterns[length] != L';') ++length;
    while (length > 0 && patterns[length - 1] == L' ') --length;
    if (length > 0 && Matches(patterns, length, name)) return TRUE;
    patterns += length;
  }
  return FALSE;
}

static void ListFiles(HWND dialog, const FileRequest *request) {
  LPCWSTR patterns = Patterns(request, request->filterIndex);
  const DWORD needed = TarnListFolder(request->folder, NULL, 0);
  LPWSTR names = needed != 0 ? malloc(needed * sizeof(WCHAR)) : NULL;
  SendDlgItemMessageW(dialog, FileList, LB_RESETCONTENT, 0, 0);
  if (names == NULL) return;
  if (TarnListFolder(request->folder, names, needed) == needed) {
    LPCWSTR name;
    for (name = names; *name; name += lstrlenW(name) + 1)
      if (MatchesAny(patterns, name)) SendDlgItemMessageW(dialog, FileList, LB_ADDSTRING, 0, (LPARAM)name);
  }
  free(names);
}

static void FillTypes(HWND dialog, const FileRequest *request) {
  LPCWSTR at = request->filter;
  if (at == NULL) return;
  while (*at) {
    SendDlgItemMessageW(dialog, TypeList, CB_ADDSTRING, 0, (LPARAM)at);
    at += lstrlenW(at) + 1;
    at += lstrlenW(at) + 1;
  }
  SendDlgItemMessageW(dialog, TypeList, CB_SETCURSEL, request->filterIndex - 1, 0);
}

/* The folder and the name typed, with the default extension when the name
   has none; FALSE when it does not fit. */
static BOOL ComposePath(const FileRequest *request, LPCWSTR name, LPWSTR path, int count) {
  const int folder = (name[0] == L'\\' || name[0] == L'/') ? 0 : lstrlenW(request->folder);
  int length = folder + (folder > 0) + lstrlenW(name);
  LPCWSTR file = name;
  LPCWSTR at;
  BOOL dotted = FALSE;
  for (at = name; *at; ++at)
    if (*at == L'\\' || *at == L'/') file = at + 1;
  for (at = file; *at; ++at)
    if (*at == L'.') dotted = TRUE;
  if (!dotted && request->defExt != NULL && *request->defExt) length += 1 + lstrlenW(request->defExt);
  if (length + 1 > count) return FALSE;
  path[0] = 0;
  if (folder > 0) {
    lstrcpyW(path, request->folder);
    if (path[folder - 1] != L'\\') lstrcatW(path, L"\\");
  }
  lstrcatW(path, name);
  if (!dotted && request->defExt != NULL && *request->defExt) {
    lstrcatW(path, L".");
    lstrcatW(path, request->defExt);
  }
  return TRUE;
}

static BOOL FileExists(LPCWSTR path) {
  HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, OPEN_EXISTING, 0, NULL);
  if (file == INVALID_HANDLE_VALUE) return FALSE;
  CloseHandle(file);
  return TRUE;
}

/* The message box of a check: its answer. */
static int Ask(HWND dialog, const FileRequest *request, LPCWSTR name, LPCWSTR question, UINT style) {
  WCHAR text[MAX_PATH + 128];
  wsprintfW(text, question, name);
  return MessageBoxW(dialog, text, request->title, style);
}

/* The file part of a path. */
static LPCWSTR FilePart(LPCWSTR path) {
  LPCWSTR file = path;
  for (; *path; ++path)
    if (*path == L'\\' || *path == L'/') file = path + 1;
  return file;
}

/* TRUE when the name typed is taken as the answer. */
static BOOL Accept(HWND dialog, FileRequest *request) {
  WCHAR typed[MAX_PATH];
  LPCWSTR name;
  BOOL exists;
  GetDlgItemTextW(dialog, NameField, typed, MAX_PATH);
  if (typed[0] == 0) return FALSE;
  if (!ComposePath(request, typed, request->path, 2 * MAX_PATH)) {
    Ask(dialog, request, typed, L"%s\nThe file name is not valid.", MB_OK | MB_ICONWARNING);
    return FALSE;
  }
  name = FilePart(request->path); /* with the default extension */
  exists = FileExists(request->path);
  if (!exists && (request->flags & OFN_FILEMUSTEXIST)) {
    Ask(dialog, request, name, L"%s\nFile not found.\nCheck the file name and try again.", MB_OK | MB_ICONWARNING);
    return FALSE;
  }
  if (!exists && !request->save && (request->flags & OFN_CREATEPROMPT) &&
      Ask(dialog, request, name, L"%s\nThis file does not exist.\nDo you want to create it?",
          MB_YESNO | MB_ICONQUESTION) != IDYES)
    return FALSE;
  if (exists && request->save && (request->flags & OFN_OVERWRITEPROMPT) &&
      Ask(dialog, request, name, L"%s already exists.\nDo you want to replace it?", MB_YESNO | MB_ICONWARNING) != IDYES)
    return FALSE;
  return TRUE;
}

static void TakeSelectedName(HWND dialog) {
  WCHAR name[MAX_PATH];
  const LRESULT selected = SendDlgItemMessageW(dialog, FileList, LB_GETCURSEL, 0, 0);
  if (selected < 0 || SendDlgItemMessageW(dialog, FileList, LB_GETTEXTLEN, selected, 0) >= MAX_PATH) return;
  SendDlgItemMessageW(dialog, FileList, LB_GETTEXT, selected, (LPARAM)name);
  SetDlgItemTextW(dialog, NameField, name);
}

static INT_PTR CALLBACK FileDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  FileRequest *request = Active;
  (void)lParam;
  if (request == NULL) return FALSE;
  if (message == WM_INITDIALOG) {
    const HWND field = GetDlgItem(dialog, NameField);
    SetDlgItemTextW(dialog, FolderLabel, request->folder[0] ? request->folder : L"(this folder)");
    FillTypes(dialog, request);
    ListFiles(dialog, request);
    if (request->initialFile != NULL) SetWindowTextW(field, request->initialFile);
    SetFocus(field);
    SendMessageW(field, EM_SETSEL, 0, -1);
    return FALSE; /* the focus is set */
  }
  if (message != WM_COMMAND) return FALSE;
  switch (LOWORD(wParam)) {
    case FileList:
      if (HIWORD(wParam) == LBN_SELCHANGE) TakeSelectedName(dialog);
      if (HIWORD(wParam) == LBN_DBLCLK && Accept(dialog, request)) EndDialog(dialog, IDOK);
      return TRUE;
    case TypeList:
      if (HIWORD(wParam) == CBN_SELCHANGE) {
        const LRESULT chosen = SendDlgItemMessageW(dialog, TypeList, CB_GETCURSEL, 0, 0);
        if (chosen >= 0) request->filterIndex = (DWORD)chosen + 1;
        ListFiles(dialog, request);
      }
      return TRUE;
    case IDOK:
      if (Accept(dialog, request)) EndDialog(dialog, IDOK);
      return TRUE;
    case IDCANCEL: EndDialog(dialog, IDCANCEL); return TRUE;
  }
  return FALSE;
}

INT_PTR RunFileDialog(FileRequest *request) {
  DLGTEMPLATE *layout;
  FileRequest *outer = Active;
  INT_PTR result;
  if (request->title == NULL) request->title = request->save ? L"Save As" : L"Open";
  layout = BuildFileDialogTemplate(request->title);
  if (layout == NULL) return -1;
  Active = request;
  result = DialogBoxIndirectParamW(NULL, layout, request->owner, FileDialogProc, 0);
  Active = outer;
  free(layout);
  return result;
}
