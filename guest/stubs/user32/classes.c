/* The Ex forms of class registration and lookup, their ANSI twins, and
   AdjustWindowRect: the record is copied into the plain form. */
#include "ansi.h"

/* kernel32.dll has no SetLastError: a bad argument is handed to the wide
   call, which fails with ERROR_INVALID_PARAMETER. */

ATOM WINAPI RegisterClassExW(const WNDCLASSEXW *windowClass) {
  if (windowClass == NULL || windowClass->cbSize != sizeof(WNDCLASSEXW)) return RegisterClassW(NULL);
  /* RegisterClassW changes the record it is given: a copy keeps the
     program's own as it was. */
  WNDCLASSW plain = {windowClass->style,         windowClass->lpfnWndProc,  windowClass->cbClsExtra,
                     windowClass->cbWndExtra,    windowClass->hInstance,    windowClass->hIcon,
                     windowClass->hCursor,       windowClass->hbrBackground, windowClass->lpszMenuName,
                     windowClass->lpszClassName};
  return RegisterClassW(&plain);
}

ATOM WINAPI RegisterClassExA(const WNDCLASSEXA *windowClass) {
  if (windowClass == NULL || windowClass->cbSize != sizeof(WNDCLASSEXA)) return RegisterClassA(NULL);
  WNDCLASSA plain = {windowClass->style,         windowClass->lpfnWndProc,  windowClass->cbClsExtra,
                     windowClass->cbWndExtra,    windowClass->hInstance,    windowClass->hIcon,
                     windowClass->hCursor,       windowClass->hbrBackground, windowClass->lpszMenuName,
                     windowClass->lpszClassName};
  return RegisterClassA(&plain);
}

BOOL WINAPI GetClassInfoA(HINSTANCE instance, LPCSTR className, WNDCLASSA *windowClass) {
  if (windowClass == NULL) return GetClassInfoW(instance, NULL, NULL);
  LPWSTR wide = WideCopy(className);
  WNDCLASSW found;
  const BOOL result = GetClassInfoW(instance, WideOrAtom(className, wide), &found);
  FreeWide(wide);
  if (!result) return FALSE;
  windowClass->style = found.style;
  windowClass->lpfnWndProc = found.lpfnWndProc;
  windowClass->cbClsExtra = found.cbClsExtra;
  windowClass->cbWndExtra = found.cbWndExtra;
  windowClass->hInstance = found.hInstance;
  windowClass->hIcon = found.hIcon;
  windowClass->hCursor = found.hCursor;
  windowClass->hbrBackground = found.hbrBackground;
  windowClass->lpszMenuName = NULL;
  /* The name the program asked by, as Windows gives it back. */
  windowClass->lpszClassName = className;
  return TRUE;
}

BOOL WINAPI GetClassInfoExW(HINSTANCE instance, LPCWSTR className, WNDCLASSEXW *windowClass) {
  if (windowClass == NULL) return GetClassInfoW(instance, NULL, NULL);
  WNDCLASSW found;
  if (!GetClassInfoW(instance, className, &found)) return FALSE;
  windowClass->style = found.style;
  windowClass->lpfnWndProc = found.lpfnWndProc;
  windowClass->cbClsExtra = found.cbClsExtra;
  windowClass->cbWndExtra = found.cbWndExtra;
  windowClass->hInstance = found.hInstance;
  windowClass->hIcon = found.hIcon;
  windowClass->hCursor = found.hCursor;
  windowClass->hbrBackground = found.hbrBackground;
  windowClass->lpszMenuName = found.lpszMenuName;
  windowClass->lpszClassName = found.lpszClassName;
  windowClass->hIconSm = NULL;
  return TRUE;
}

BOOL WINAPI GetClassInfoExA(HINSTANCE instance, LPCSTR className, WNDCLASSEXA *windowClass) {
  if (windowClass == NULL) return GetClassInfoW(instance, NULL, NULL);
  WNDCLASSA found;
  if (!GetClassInfoA(instance, className, &found)) return FALSE;
  windowClass->style = found.style;
  windowClass->lpfnWndProc = found.lpfnWndProc;
  windowClass->cbClsExtra = found.cbClsExtra;
  windowClass->cbWndExtra = found.cbWndExtra;
  windowClass->hInstance = found.hInstance;
  windowClass->hIcon = found.hIcon;
  windowClass->hCursor = found.hCursor;
  windowClass->hbrBackground = found.hbrBackground;
  windowClass->lpszMenuName = NULL;
  windowClass->lpszClassName = found.lpszClassName;
  windowClass->hIconSm = NULL;
  return TRUE;
}

BOOL WINAPI AdjustWindowRect(LPRECT rect, DWORD style, BOOL menu) { return AdjustWindowRectEx(rect, style, menu, 0); }
