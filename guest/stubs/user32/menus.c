/* Menus from the program's RT_MENU resources, and the ANSI twins of the
   menu calls that take text. */
#include "ansi.h"

#include <stdlib.h>
#include <string.h>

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

/* The ANSI item records are the wide ones but for the text pointer. */
static int SetsText(const MENUITEMINFOA *info) {
  return (info->fMask & MIIM_STRING) || ((info->fMask & MIIM_TYPE) && HasText(info->fType));
}

static BOOL WriteItemA(HMENU menu, UINT item, BOOL byPosition, LPCMENUITEMINFOA info, int insert) {
  if (info == NULL) return FALSE;
  MENUITEMINFOW wide;
  memcpy(&wide, info, sizeof wide);
  LPWSTR text = SetsText(info) ? WideCopy(info->dwTypeData) : NULL;
  if (SetsText(info)) wide.dwTypeData = text;
  const BOOL result =
      insert ? InsertMenuItemW(menu, item, byPosition, &wide) : SetMenuItemInfoW(menu, item, byPosition, &wide);
  FreeWide(text);
  return result;
}

BOOL WINAPI SetMenuItemInfoA(HMENU menu, UINT item, BOOL byPosition, LPCMENUITEMINFOA info) {
  return WriteItemA(menu, item, byPosition, info, 0);
}

BOOL WINAPI InsertMenuItemA(HMENU menu, UINT item, BOOL byPosition, LPCMENUITEMINFOA info) {
  return WriteItemA(menu, item, byPosition, info, 1);
}

BOOL WINAPI GetMenuItemInfoA(HMENU menu, UINT item, BOOL byPosition, LPMENUITEMINFOA info) {
  if (info == NULL) return FALSE;
  MENUITEMINFOW wide;
  memcpy(&wide, info, sizeof wide);
  const int copiesText = (info->fMask & (MIIM_STRING | MIIM_TYPE)) && info->dwTypeData != NULL && info->cch > 0;
  LPWSTR text = copiesText ? malloc((size_t)info->cch * sizeof(WCHAR)) : NULL;
  if (copiesText && text == NULL) return FALSE;
  if (copiesText) text[0] = 0;
  wide.dwTypeData = text;
  const BOOL result = GetMenuItemInfoW(menu, item, byPosition, &wide);
  if (result) {
    LPSTR buffer = info->dwTypeData;
    const UINT count = info->cch;
    memcpy(info, &wide, info->cbSize < sizeof wide ? info->cbSize : sizeof wide);
    info->dwTypeData = buffer;
    const int readText = (wide.fMask & MIIM_STRING) || ((wide.fMask & MIIM_TYPE) && HasText(wide.fType));
    /* The ANSI code page has one byte a character, so a length alone agrees. */
    if (copiesText && readText) info->cch = (UINT)ToAnsi(text, buffer, (int)count);
  }
  free(text);
  return result;
}
