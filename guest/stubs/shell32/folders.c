/* The special folders: SHGetFolderPathW is the host's, which knows the
   guest's file system; the other forms are made from it. */
#define SHELL32API
#include <shellapi.h>

HRESULT WINAPI SHGetFolderPathA(HWND owner, int folder, HANDLE token, DWORD flags, LPSTR path) {
  if (path == NULL) return E_INVALIDARG;
  WCHAR wide[MAX_PATH];
  HRESULT result = SHGetFolderPathW(owner, folder, token, flags, wide);
  if (WideCharToMultiByte(CP_ACP, 0, wide, -1, path, MAX_PATH, NULL, NULL) == 0) path[0] = 0;
  /* The 8-bit form reports a folder that does not exist with S_FALSE. */
  return result == E_FAIL ? S_FALSE : result;
}

BOOL WINAPI SHGetSpecialFolderPathW(HWND owner, LPWSTR path, int folder, BOOL create) {
  return SHGetFolderPathW(owner, folder | (create ? CSIDL_FLAG_CREATE : 0), NULL, 0, path) == S_OK;
}

BOOL WINAPI SHGetSpecialFolderPathA(HWND owner, LPSTR path, int folder, BOOL create) {
  return SHGetFolderPathA(owner, folder | (create ? CSIDL_FLAG_CREATE : 0), NULL, 0, path) == S_OK;
}
