/* Dropped files. Nothing can be dropped on the handheld, so a window that
   accepts files never gets WM_DROPFILES, and no drop handle is ever live:
   each query of one finds no files. */
#define SHELL32API
#include <shellapi.h>

void WINAPI DragAcceptFiles(HWND window, BOOL accept) { (void)window, (void)accept; }

UINT WINAPI DragQueryFileA(HDROP drop, UINT index, LPSTR file, UINT size) {
  (void)drop, (void)index;
  if (file != NULL && size > 0) file[0] = 0;
  return 0;
}

UINT WINAPI DragQueryFileW(HDROP drop, UINT index, LPWSTR file, UINT size) {
  (void)drop, (void)index;
  if (file != NULL && size > 0) file[0] = 0;
  return 0;
}

void WINAPI DragFinish(HDROP drop) { (void)drop; }
