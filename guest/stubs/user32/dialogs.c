/* Dialogs from the program's RT_DIALOG resources: the template found and
   handed to the indirect forms, which the host serves. */
#include "ansi.h"

static const DLGTEMPLATE *FindTemplate(HINSTANCE instance, LPCWSTR name) {
  HRSRC resource = FindResourceW(instance, name, RT_DIALOG);
  if (resource == NULL) return NULL;
  return (const DLGTEMPLATE *)LockResource(LoadResource(instance, resource));
}

static const DLGTEMPLATE *FindTemplateA(HINSTANCE instance, LPCSTR name) {
  LPWSTR wide = WideCopy(name);
  const DLGTEMPLATE *found = FindTemplate(instance, WideOrAtom(name, wide));
  FreeWide(wide);
  return found;
}

INT_PTR WINAPI DialogBoxParamW(HINSTANCE instance, LPCWSTR name, HWND owner, DLGPROC proc, LPARAM param) {
  const DLGTEMPLATE *found = FindTemplate(instance, name);
  if (found == NULL) return -1;
  return DialogBoxIndirectParamW(instance, found, owner, proc, param);
}

INT_PTR WINAPI DialogBoxParamA(HINSTANCE instance, LPCSTR name, HWND owner, DLGPROC proc, LPARAM param) {
  const DLGTEMPLATE *found = FindTemplateA(instance, name);
  if (found == NULL) return -1;
  return DialogBoxIndirectParamA(instance, found, owner, proc, param);
}

HWND WINAPI CreateDialogParamW(HINSTANCE instance, LPCWSTR name, HWND owner, DLGPROC proc, LPARAM param) {
  const DLGTEMPLATE *found = FindTemplate(instance, name);
  if (found == NULL) return NULL;
  return CreateDialogIndirectParamW(instance, found, owner, proc, param);
}

HWND WINAPI CreateDialogParamA(HINSTANCE instance, LPCSTR name, HWND owner, DLGPROC proc, LPARAM param) {
  const DLGTEMPLATE *found = FindTemplateA(instance, name);
  if (found == NULL) return NULL;
  return CreateDialogIndirectParamA(instance, found, owner, proc, param);
}
