/* Menus from the program's RT_MENU resources, and the ANSI twins of the
   menu calls that take text. */
#include "ansi.h"

#include <stdlib.h>

HMENU WINAPI LoadMenuW(HINSTANCE instance, LPCWSTR name) {
  HRSRC resource = FindResourceW(instance, name, RT_MENU);
  if (resource == NULL) return NULL;
  return LoadMenuIndirectW(LockResource(LoadResource(instance, resource)));
}

HMENU WINAPI LoadMenuA(HINSTANCE instance, LPCSTR name) {
  LPWSTR wide = WideCopy(name);
  HMENU menu = LoadMenuW(instance, WideOrAtom(name, wide));
  FreeWide(wide);
  return menu;
}

/* Only a string item's text is text: the others carry a handle or data. */
static int HasText(UINT flags) { return (flags & (MF_SEPARATOR | 0x0004 /* MF_BITMAP */ | 0x0100 /* MF_OWNERDRAW */)) == 0; }

BOOL WINAPI AppendMenuA(HMENU menu, UINT flags, UINT_PTR item, LPCSTR text) {
  LPWSTR wide = HasText(flags) ? WideCopy(text) : NULL;
  const BOOL result = AppendMenuW(menu, flags, item, HasText(flags) ? wide : (LPCWSTR)text);
  FreeWide(wide);
  return result;
}

BOOL WINAPI InsertMenuA(HMENU menu, UINT position, UINT flags, UINT_PTR item, LPCSTR text) {
  LPWSTR wide = HasText(flags) ? WideCopy(text) : NULL;
  const BOOL result = InsertMenuW(menu, position, flags, item, HasText(flags) ? wide : (LPCWSTR)text);
  FreeWide(wide);
  return result;
}

BOOL WINAPI ModifyMenuA(HMENU menu, UINT position, UINT flags, UINT_PTR item, LPCSTR text) {
  LPWSTR wide = HasText(flags) ? WideCopy(text) : NULL;
  const BOOL result = ModifyMenuW(menu, position, flags, item, HasText(flags) ? wide : (LPCWSTR)text);
  FreeWide(wide);
  return result;
}

int WINAPI GetMenuStringA(HMENU menu, UINT item, LPSTR text, int count, UINT flags) {
  const int length = GetMenuStringW(menu, item, NULL, 0, flags);
  if (text == NULL || count <= 0) return length;
  LPWSTR wide = malloc(((size_t)length + 1) * sizeof(WCHAR));
  if (wide == NULL) return 0;
  GetMenuStringW(menu, item, wide, length + 1, flags);
  const int copied = ToAnsi(wide, text, count);
  free(wide);
  return copied;
}
