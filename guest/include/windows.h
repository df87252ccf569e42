/* Our own minimal declarations of the Win32 API that Tarn's stub DLLs export,
   for guest programs built with the guest toolchain (i686, freestanding). */
#ifndef TARN_GUEST_WINDOWS_H
#define TARN_GUEST_WINDOWS_H

#define WINAPI __stdcall
#define WINBASEAPI __declspec(dllimport)

typedef int BOOL;
typedef unsigned char BYTE;
typedef unsigned short WORD;
typedef unsigned long DWORD;
typedef long LONG;
typedef unsigned int UINT;
typedef int INT;
typedef __WCHAR_TYPE__ WCHAR; /* 16 bits on this target, the type of L"" */
typedef char CHAR;
typedef void *LPVOID;
typedef const void *LPCVOID;
typedef char *LPSTR;
typedef const char *LPCSTR;
typedef WCHAR *LPWSTR;
typedef const WCHAR *LPCWSTR;
typedef void *HANDLE;
typedef void *HINSTANCE;
typedef void *HMODULE;
typedef void *HWND;
typedef unsigned int WPARAM;
typedef long LPARAM;
typedef long LRESULT;

#define TRUE 1
#define FALSE 0
#define NULL ((void *)0)

/* kernel32.dll */
WINBASEAPI void WINAPI ExitProcess(UINT exitCode);

#endif
