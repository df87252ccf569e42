/* ShellExecute and ShellExecuteEx: every form ends in ShellExecuteW, whose
   host service starts nothing and says what was asked on standard error. */
#define SHELL32API
#include <shellapi.h>

#define SEE_MASK_NOCLOSEPROCESS 0x00000040

/* A copy of 8-bit text as wide text, from the local heap; null for null. */
static LPWSTR Widen(LPCSTR text) {
  if (text == NULL) return NULL;
  int length = MultiByteToWideChar(CP_ACP, 0, text, -1, NULL, 0);
  if (length <= 0) return NULL;
  LPWSTR wide = LocalAlloc(LMEM_FIXED, (SIZE_T)length * sizeof(WCHAR));
  if (wide != NULL) MultiByteToWideChar(CP_ACP, 0, text, -1, wide, length);
  return wide;
}

static void Release(LPWSTR wide) {
  if (wide != NULL) LocalFree(wide);
}

HINSTANCE WINAPI ShellExecuteA(HWND owner, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR directory, int show) {
  LPWSTR wideVerb = Widen(verb), wideFile = Widen(file), wideParameters = Widen(parameters),
         wideDirectory = Widen(directory);
  HINSTANCE result = ShellExecuteW(owner, wideVerb, wideFile, wideParameters, wideDirectory, show);
  Release(wideVerb);
  Release(wideFile);
  Release(wideParameters);
  Release(wideDirectory);
  return result;
}

BOOL WINAPI ShellExecuteExW(SHELLEXECUTEINFOW *info) {
  if (info == NULL || info->cbSize != sizeof *info) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  /* The refusal has set the last error. */
  info->hInstApp =
      ShellExecuteW(info->hwnd, info->lpVerb, info->lpFile, info->lpParameters, info->lpDirectory, info->nShow);
  if (info->fMask & SEE_MASK_NOCLOSEPROCESS) info->hProcess = NULL;
  return FALSE;
}

BOOL WINAPI ShellExecuteExA(SHELLEXECUTEINFOA *info) {
  if (info == NULL || info->cbSize != sizeof *info) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  SHELLEXECUTEINFOW wide = {sizeof wide, info->fMask, info->hwnd};
  LPWSTR verb = Widen(info->lpVerb), file = Widen(info->lpFile), parameters = Widen(info->lpParameters),
         directory = Widen(info->lpDirectory);
  wide.lpVerb = verb;
  wide.lpFile = file;
  wide.lpParameters = parameters;
  wide.lpDirectory = directory;
  wide.nShow = info->nShow;
  BOOL result = ShellExecuteExW(&wide);
  info->hInstApp = wide.hInstApp;
  if (info->fMask & SEE_MASK_NOCLOSEPROCESS) info->hProcess = NULL;
  Release(verb);
  Release(file);
  Release(parameters);
  Release(directory);
  return result;
}
