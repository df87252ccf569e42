/* gdi32.dll's object calls that are others in another form. */
#define WINGDIAPI
#include <stddef.h>
#include <string.h>
#include <windows.h>

HRGN WINAPI CreateRectRgnIndirect(const RECT *rect) {
  if (rect == NULL) return NULL;
  return CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom);
}

/* A font's record in 8-bit form, its face name converted; every other
   object's record is the same in both forms. */
int WINAPI GetObjectA(HGDIOBJ object, int size, LPVOID buffer) {
  if (GetObjectType(object) != OBJ_FONT) return GetObjectW(object, size, buffer);
  if (buffer == NULL) return (int)sizeof(LOGFONTA);
  LOGFONTW wide;
  if (GetObjectW(object, sizeof(wide), &wide) == 0) return 0;
  LOGFONTA narrow;
  memset(&narrow, 0, sizeof(narrow));
  memcpy(&narrow, &wide, offsetof(LOGFONTW, lfFaceName));
  int length = 0;
  while (length < (int)LF_FACESIZE - 1 && wide.lfFaceName[length] != 0) ++length;
  if (length > 0) {
    WideCharToMultiByte(CP_ACP, 0, wide.lfFaceName, length, narrow.lfFaceName, LF_FACESIZE - 1, NULL, NULL);
  }
  int copied = size < (int)sizeof(narrow) ? size : (int)sizeof(narrow);
  if (copied <= 0) return 0;
  memcpy(buffer, &narrow, (size_t)copied);
  return copied;
}
