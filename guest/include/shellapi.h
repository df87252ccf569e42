/* shell32.dll: ShellExecute, the special folders, command lines, dropped
   files. */
#ifndef TARN_GUEST_SHELLAPI_H
#define TARN_GUEST_SHELLAPI_H

#include <windows.h>

/* shell32.dll's own C defines this empty. */
#ifndef SHELL32API
#define SHELL32API __declspec(dllimport)
#endif

typedef LONG HRESULT;
typedef HANDLE HDROP;
typedef HANDLE HKEY;

#define S_OK ((HRESULT)0)
#define S_FALSE ((HRESULT)1)
#define E_FAIL ((HRESULT)0x80004005)
#define E_INVALIDARG ((HRESULT)0x80070057)

#define SE_ERR_ACCESSDENIED 5

#define CSIDL_FLAG_CREATE 0x8000

typedef struct _SHELLEXECUTEINFOW {
  DWORD cbSize;
  DWORD fMask;
  HWND hwnd;
  LPCWSTR lpVerb;
  LPCWSTR lpFile;
  LPCWSTR lpParameters;
  LPCWSTR lpDirectory;
  int nShow;
  HINSTANCE hInstApp;
  void *lpIDList;
  LPCWSTR lpClass;
  HKEY hkeyClass;
  DWORD dwHotKey;
  HANDLE hIcon;
  HANDLE hProcess;
} SHELLEXECUTEINFOW;

typedef struct _SHELLEXECUTEINFOA {
  DWORD cbSize;
  DWORD fMask;
  HWND hwnd;
  LPCSTR lpVerb;
  LPCSTR lpFile;
  LPCSTR lpParameters;
  LPCSTR lpDirectory;
  int nShow;
  HINSTANCE hInstApp;
  void *lpIDList;
  LPCSTR lpClass;
  HKEY hkeyClass;
  DWORD dwHotKey;
  HANDLE hIcon;
  HANDLE hProcess;
} SHELLEXECUTEINFOA;

SHELL32API HINSTANCE WINAPI ShellExecuteW(HWND owner, LPCWSTR verb, LPCWSTR file, LPCWSTR parameters, LPCWSTR directory,
                                          int show);
SHELL32API HINSTANCE WINAPI ShellExecuteA(HWND owner, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR directory,
                                          int show);
SHELL32API BOOL WINAPI ShellExecuteExW(SHELLEXECUTEINFOW *info);
SHELL32API BOOL WINAPI ShellExecuteExA(SHELLEXECUTEINFOA *info);

SHELL32API HRESULT WINAPI SHGetFolderPathW(HWND owner, int folder, HANDLE token, DWORD flags, LPWSTR path);
SHELL32API HRESULT WINAPI SHGetFolderPathA(HWND owner, int folder, HANDLE token, DWORD flags, LPSTR path);
SHELL32API BOOL WINAPI SHGetSpecialFolderPathW(HWND owner, LPWSTR path, int folder, BOOL create);
SHELL32API BOOL WINAPI SHGetSpecialFolderPathA(HWND owner, LPSTR path, int folder, BOOL create);

SHELL32API LPWSTR *WINAPI CommandLineToArgvW(LPCWSTR commandLine, int *count);

SHELL32API void WINAPI DragAcceptFiles(HWND window, BOOL accept);
SHELL32API UINT WINAPI DragQueryFileA(HDROP drop, UINT index, LPSTR file, UINT size);
SHELL32API UINT WINAPI DragQueryFileW(HDROP drop, UINT index, LPWSTR file, UINT size);
SHELL32API void WINAPI DragFinish(HDROP drop);

#endif
