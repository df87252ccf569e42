/* InitCommonControls and InitCommonControlsEx: the classes this DLL builds,
   registered as global classes of the process. */
#include "comctl32_internal.h"

/* The ICC_ flags whose every class is built here: the up-down control, the
   progress bar and the standard classes, which user32 already has. The bar
   classes include the toolbar, which is not built. */
#define ICC_UPDOWN_CLASS 0x00000010
#define ICC_PROGRESS_CLASS 0x00000020
#define ICC_STANDARD_CLASSES 0x00004000
#define BuiltClasses (ICC_UPDOWN_CLASS | ICC_PROGRESS_CLASS | ICC_STANDARD_CLASSES)

typedef struct {
  DWORD dwSize;
  DWORD dwICC;
} INITCOMMONCONTROLSEX;

typedef struct {
  LPCWSTR name;
  WNDPROC proc;
  UINT style;
  int background; /* a COLOR_ index + 1, or 0 for none */
} ControlClass;

/* clang-format off */
static const ControlClass Classes[] = {
    /* PROGRESS_CLASS  */ {L"msctls_progress32", ProgressProc, CS_HREDRAW | CS_VREDRAW, COLOR_BTNFACE + 1},
    /* TRACKBAR_CLASS  */ {L"msctls_trackbar32", TrackbarProc, CS_HREDRAW | CS_VREDRAW, COLOR_BTNFACE + 1},
    /* UPDOWN_CLASS    */ {L"msctls_updown32", UpDownProc, CS_HREDRAW | CS_VREDRAW, COLOR_BTNFACE + 1},
    /* STATUSCLASSNAME */ {L"msctls_statusbar32", StatusBarProc, CS_HREDRAW | CS_VREDRAW, COLOR_BTNFACE + 1},
    /* TOOLTIPS_CLASS  */ {L"tooltips_class32", ToolTipsProc, 0, 0},
};
/* clang-format on */

void RegisterControlClasses(void) {
  static BOOL registered;
  size_t i;
  if (registered) return;
  registered = TRUE;
  for (i = 0; i < sizeof Classes / sizeof Classes[0]; ++i) {
    WNDCLASSW record;
    memset(&record, 0, sizeof record);
    record.style = Classes[i].style | CS_GLOBALCLASS;
    record.lpfnWndProc = Classes[i].proc;
    record.cbWndExtra = sizeof(void *); /* the control's state */
    record.hCursor = LoadCursorW(NULL, IDC_ARROW);
    record.hbrBackground = (HBRUSH)(ULONG_PTR)Classes[i].background;
    record.lpszClassName = Classes[i].name;
    RegisterClassW(&record);
  }
}

void WINAPI InitCommonControls(void) { RegisterControlClasses(); }

BOOL WINAPI InitCommonControlsEx(const INITCOMMONCONTROLSEX *init) {
  if (init == NULL || init->dwSize != sizeof *init) return FALSE;
  RegisterControlClasses();
  return (init->dwICC & ~(DWORD)BuiltClasses) == 0;
}

HWND WINAPI CreateStatusWindowW(LONG style, LPCWSTR text, HWND parent, UINT id) {
  RegisterControlClasses();
  return CreateWindowExW(0, L"msctls_statusbar32", text, (DWORD)style, 0, 0, 0, 0, parent, (HMENU)(ULONG_PTR)id, NULL,
                         NULL);
}

HWND WINAPI CreateStatusWindowA(LONG style, LPCSTR text, HWND parent, UINT id) {
  RegisterControlClasses();
  return CreateWindowExA(0, "msctls_statusbar32", text, (DWORD)style, 0, 0, 0, 0, parent, (HMENU)(ULONG_PTR)id, NULL,
                         NULL);
}
