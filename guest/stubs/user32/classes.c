/* The Ex forms of class registration and lookup, their ANSI twins, and
   AdjustWindowRect: the record is copied into the plain form. */
#include "ansi.h"

/* The fields every form of the class record has, from one to another. */
#define COPY_CLASS_FIELDS(to, from)          \
  do {                                       \
    (to)->style = (from)->style;             \
    (to)->lpfnWndProc = (from)->lpfnWndProc; \
    (to)->cbClsExtra = (from)->cbClsExtra;   \
    (to)->cbWndExtra = (from)->cbWndExtra;   \
    (to)->hInstance = (from)->hInstance;     \
    (to)->hIcon = (from)->hIcon;             \
    (to)->hCursor = (from)->hCursor;         \
    (to)->hbrBackground = (from)->hbrBackground; \
  } while (0)

/* kernel32.dll has no SetLastError: a bad argument is handed to the wide
   call, which fails with ERROR_INVALID_PARAMETER. */

ATOM WINAPI RegisterClassExW(const WNDCLASSEXW *windowClass) {
  if (windowClass == NULL || windowClass->cbSize != sizeof(WNDCLASSEXW)) return RegisterClassW(NULL);
  /* RegisterClassW changes the record it is given: a copy keeps the
     program's own as it was. */
  WNDCLASSW plain;
  COPY_CLASS_FIELDS(&plain, windowClass);
  plain.lpszMenuName = windowClass->lpszMenuName;
  plain.lpszClassName = windowClass->lpszClassName;
  return RegisterClassW(&plain);
}

ATOM WINAPI RegisterClassExA(const WNDCLASSEXA *windowClass) {
  if (windowClass == NULL || windowClass->cbSize != sizeof(WNDCLASSEXA)) return RegisterClassA(NULL);
  WNDCLASSA plain;
  COPY_CLASS_FIELDS(&plain, windowClass);
  plain.lpszMenuName = windowClass->lpszMenuName;
  plain.lpszClassName = windowClass->lpszClassName;
  return RegisterClassA(&plain);
}

BOOL WINAPI GetClassInfoA(HINSTANCE instance, LPCSTR className, WNDCLASSA *windowClass) {
  if (windowClass == NULL) return GetClassInfoW(instance, NULL, NULL);
  LPWSTR wide = WideCopy(className);
  WNDCLASSW found;
  const BOOL result = GetClassInfoW(instance, WideOrAtom(className, wide), &found);
  FreeWide(wide);
  if (!result) return FALSE;
  COPY_CLASS_FIELDS(windowClass, &found);
  windowClass->lpszMenuName = NULL;
  /* The name the program asked by, as Windows gives it back. */
  windowClass->lpszClassName = className;
  return TRUE;
}

BOOL WINAPI GetClassInfoExW(HINSTANCE instance, LPCWSTR className, WNDCLASSEXW *windowClass) {
  if (windowClass == NULL) return GetClassInfoW(instance, NULL, NULL);
  WNDCLASSW found;
  if (!GetClassInfoW(instance, className, &found)) return FALSE;
  COPY_CLASS_FIELDS(windowClass, &found);
  windowClass->lpszMenuName = found.lpszMenuName;
  windowClass->lpszClassName = found.lpszClassName;
  windowClass->hIconSm = NULL;
  return TRUE;
}

BOOL WINAPI GetClassInfoExA(HINSTANCE instance, LPCSTR className, WNDCLASSEXA *windowClass) {
  if (windowClass == NULL) return GetClassInfoW(instance, NULL, NULL);
  WNDCLASSA found;
  if (!GetClassInfoA(instance, className, &found)) return FALSE;
  COPY_CLASS_FIELDS(windowClass, &found);
  windowClass->lpszMenuName = NULL;
  windowClass->lpszClassName = found.lpszClassName;
  windowClass->hIconSm = NULL;
  return TRUE;
}

BOOL WINAPI AdjustWindowRect(LPRECT rect, DWORD style, BOOL menu) { return AdjustWindowRectEx(rect, style, menu, 0); }
