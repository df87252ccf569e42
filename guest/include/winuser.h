/* The user32.dll calls beyond the first service table: more windows and
   input, dialogs from templates, and the ANSI twins and Ex forms, which
   convert their text with the ANSI code page (Windows-1252). Included by
   wingui.h. */
#ifndef TARN_GUEST_WINUSER_H
#define TARN_GUEST_WINUSER_H

typedef INT_PTR(CALLBACK *DLGPROC)(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

#define RT_DIALOG MAKEINTRESOURCEW(5)

typedef struct tagWNDCLASSEXW {
  UINT cbSize; /* sizeof(WNDCLASSEXW), 48 */
  UINT style;
  WNDPROC lpfnWndProc;
  int cbClsExtra;
  int cbWndExtra;
  HINSTANCE hInstance;
  HICON hIcon;
  HCURSOR hCursor;
  HBRUSH hbrBackground;
  LPCWSTR lpszMenuName;
  LPCWSTR lpszClassName;
  HICON hIconSm;
} WNDCLASSEXW;

typedef struct tagWNDCLASSEXA {
  UINT cbSize;
  UINT style;
  WNDPROC lpfnWndProc;
  int cbClsExtra;
  int cbWndExtra;
  HINSTANCE hInstance;
  HICON hIcon;
  HCURSOR hCursor;
  HBRUSH hbrBackground;
  LPCSTR lpszMenuName;
  LPCSTR lpszClassName;
  HICON hIconSm;
} WNDCLASSEXA;

typedef struct tagCREATESTRUCTA {
  LPVOID lpCreateParams;
  HINSTANCE hInstance;
  HMENU hMenu;
  HWND hwndParent;
  int cy;
  int cx;
  int y;
  int x;
  LONG style;
  LPCSTR lpszName;
  LPCSTR lpszClass;
  DWORD dwExStyle;
} CREATESTRUCTA;

#pragma pack(push, 2)
typedef struct {
  DWORD style;
  DWORD dwExtendedStyle;
  WORD cdit;
  short x;
  short y;
  short cx;
  short cy;
} DLGTEMPLATE;
#pragma pack(pop)
typedef const DLGTEMPLATE *LPCDLGTEMPLATEA;
typedef const DLGTEMPLATE *LPCDLGTEMPLATEW;

#define WS_EX_DLGMODALFRAME 0x00000001L
#define DS_SETFONT 0x0040L
#define DS_MODALFRAME 0x0080L
#define DS_CENTER 0x0800L
#define DWL_MSGRESULT 0
#define DWL_DLGPROC 4
#define DWL_USER 8
#define DLGWINDOWEXTRA 30
#define WM_SETFONT 0x0030
#define WM_GETFONT 0x0031
#define WM_GETDLGCODE 0x0087
#define WM_SYSCHAR 0x0106
#define DM_GETDEFID (WM_USER + 0)
#define DM_SETDEFID (WM_USER + 1)
#define IDABORT 3
#define IDRETRY 4
#define IDIGNORE 5
#define BST_INDETERMINATE 2
#define GW_HWNDFIRST 0
#define GW_HWNDLAST 1
#define GW_HWNDNEXT 2
#define GW_HWNDPREV 3
#define GW_OWNER 4
#define GW_CHILD 5
#define VK_CONTROL 0x11
#define VK_MENU 0x12
#define VK_F1 0x70

/* ---- Windows and input ----------------------------------------------------- */

WINUSERAPI BOOL WINAPI DestroyWindow(HWND window);
WINUSERAPI BOOL WINAPI IsWindow(HWND window);
WINUSERAPI BOOL WINAPI IsWindowVisible(HWND window);
WINUSERAPI BOOL WINAPI IsWindowEnabled(HWND window);
WINUSERAPI BOOL WINAPI EnableWindow(HWND window, BOOL enable);
WINUSERAPI HWND WINAPI GetParent(HWND window);
WINUSERAPI BOOL WINAPI IsChild(HWND parent, HWND window);
WINUSERAPI HWND WINAPI GetWindow(HWND window, UINT relation);
WINUSERAPI HWND WINAPI SetFocus(HWND window);
WINUSERAPI HWND WINAPI GetFocus(void);
WINUSERAPI HWND WINAPI SetActiveWindow(HWND window);
WINUSERAPI HWND WINAPI GetActiveWindow(void);
WINUSERAPI BOOL WINAPI SetForegroundWindow(HWND window);
WINUSERAPI HWND WINAPI GetForegroundWindow(void);
WINUSERAPI HWND WINAPI SetCapture(HWND window);
WINUSERAPI BOOL WINAPI ReleaseCapture(void);
WINUSERAPI HWND WINAPI GetCapture(void);
WINUSERAPI BOOL WINAPI GetCursorPos(LPPOINT point);
WINUSERAPI BOOL WINAPI ScreenToClient(HWND window, LPPOINT point);
WINUSERAPI int WINAPI MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count);
WINUSERAPI HWND WINAPI WindowFromPoint(POINT point);
WINUSERAPI HWND WINAPI WindowFromDC(HDC dc);
WINUSERAPI SHORT WINAPI GetKeyState(int key);
WINUSERAPI BOOL WINAPI ValidateRect(HWND window, const RECT *rect);
WINUSERAPI BOOL WINAPI GetUpdateRect(HWND window, LPRECT rect, BOOL erase);
WINUSERAPI BOOL WINAPI AdjustWindowRect(LPRECT rect, DWORD style, BOOL menu);
WINUSERAPI BOOL WINAPI AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD exStyle);
WINUSERAPI int WINAPI GetWindowTextW(HWND window, LPWSTR text, int count);
WINUSERAPI int WINAPI GetWindowTextA(HWND window, LPSTR text, int count);
WINUSERAPI int WINAPI GetWindowTextLengthW(HWND window);
WINUSERAPI int WINAPI GetWindowTextLengthA(HWND window);
WINUSERAPI BOOL WINAPI SetWindowTextA(HWND window, LPCSTR text);

WINUSERAPI LRESULT WINAPI CallWindowProcW(WNDPROC proc, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
WINUSERAPI LRESULT WINAPI CallWindowProcA(WNDPROC proc, HWND window, UINT message, WPARAM wParam, LPARAM lParam);

/* ---- Classes ------------------------------------------------------------------ */

WINUSERAPI ATOM WINAPI RegisterClassExW(const WNDCLASSEXW *windowClass);
WINUSERAPI ATOM WINAPI RegisterClassExA(const WNDCLASSEXA *windowClass);
/* The procedure of one of the program's classes is its own; that of a host
   control (BUTTON, EDIT, ...) is NULL, since the program cannot call it. */
WINUSERAPI BOOL WINAPI GetClassInfoW(HINSTANCE instance, LPCWSTR className, WNDCLASSW *windowClass);
WINUSERAPI BOOL WINAPI GetClassInfoA(HINSTANCE instance, LPCSTR className, WNDCLASSA *windowClass);
WINUSERAPI BOOL WINAPI GetClassInfoExW(HINSTANCE instance, LPCWSTR className, WNDCLASSEXW *windowClass);
WINUSERAPI BOOL WINAPI GetClassInfoExA(HINSTANCE instance, LPCSTR className, WNDCLASSEXA *windowClass);
WINUSERAPI int WINAPI GetClassNameW(HWND window, LPWSTR className, int count);
WINUSERAPI int WINAPI GetClassNameA(HWND window, LPSTR className, int count);

/* ---- Text ------------------------------------------------------------------------ */

WINUSERAPI int WINAPI MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
/* A value below 0x10000 is one character, converted and returned; anything
   else a string converted in place. */
WINUSERAPI LPSTR WINAPI CharUpperA(LPSTR text);
WINUSERAPI LPWSTR WINAPI CharUpperW(LPWSTR text);
WINUSERAPI LPSTR WINAPI CharLowerA(LPSTR text);
WINUSERAPI LPWSTR WINAPI CharLowerW(LPWSTR text);
WINUSERAPI LPSTR WINAPI CharNextA(LPCSTR text);
WINUSERAPI LPWSTR WINAPI CharNextW(LPCWSTR text);
/* wsprintfW's conversions with %s and %c 8-bit, %S and %C wide; at most
   1023 characters and a terminator. */
WINUSERAPI int __cdecl wsprintfA(LPSTR buffer, LPCSTR format, ...);
WINUSERAPI int WINAPI wvsprintfA(LPSTR buffer, LPCSTR format, va_list args);

/* ---- Dialogs ---------------------------------------------------------------------- */

WINUSERAPI INT_PTR WINAPI DialogBoxParamW(HINSTANCE instance, LPCWSTR name, HWND owner, DLGPROC proc, LPARAM param);
WINUSERAPI INT_PTR WINAPI DialogBoxParamA(HINSTANCE instance, LPCSTR name, HWND owner, DLGPROC proc, LPARAM param);
WINUSERAPI INT_PTR WINAPI DialogBoxIndirectParamW(HINSTANCE instance, LPCDLGTEMPLATEW dialogTemplate, HWND owner,
                                                  DLGPROC proc, LPARAM param);
WINUSERAPI INT_PTR WINAPI DialogBoxIndirectParamA(HINSTANCE instance, LPCDLGTEMPLATEA dialogTemplate, HWND owner,
                                                  DLGPROC proc, LPARAM param);
WINUSERAPI HWND WINAPI CreateDialogParamW(HINSTANCE instance, LPCWSTR name, HWND owner, DLGPROC proc, LPARAM param);
WINUSERAPI HWND WINAPI CreateDialogParamA(HINSTANCE instance, LPCSTR name, HWND owner, DLGPROC proc, LPARAM param);
WINUSERAPI HWND WINAPI CreateDialogIndirectParamW(HINSTANCE instance, LPCDLGTEMPLATEW dialogTemplate, HWND owner,
                                                  DLGPROC proc, LPARAM param);
WINUSERAPI HWND WINAPI CreateDialogIndirectParamA(HINSTANCE instance, LPCDLGTEMPLATEA dialogTemplate, HWND owner,
                                                  DLGPROC proc, LPARAM param);
#define DialogBoxW(i, n, o, p) DialogBoxParamW(i, n, o, p, 0)
#define DialogBoxA(i, n, o, p) DialogBoxParamA(i, n, o, p, 0)
#define CreateDialogW(i, n, o, p) CreateDialogParamW(i, n, o, p, 0)
#define CreateDialogA(i, n, o, p) CreateDialogParamA(i, n, o, p, 0)
WINUSERAPI BOOL WINAPI IsDialogMessageW(HWND dialog, LPMSG message);
WINUSERAPI BOOL WINAPI IsDialogMessageA(HWND dialog, LPMSG message);
WINUSERAPI LRESULT WINAPI DefDlgProcW(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
WINUSERAPI LRESULT WINAPI DefDlgProcA(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
WINUSERAPI HWND WINAPI GetDlgItem(HWND dialog, int id);
WINUSERAPI int WINAPI GetDlgCtrlID(HWND window);
WINUSERAPI LRESULT WINAPI SendDlgItemMessageW(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);
WINUSERAPI LRESULT WINAPI SendDlgItemMessageA(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);
WINUSERAPI BOOL WINAPI CheckDlgButton(HWND dialog, int id, UINT check);
WINUSERAPI UINT WINAPI IsDlgButtonChecked(HWND dialog, int id);
WINUSERAPI BOOL WINAPI CheckRadioButton(HWND dialog, int first, int last, int check);
WINUSERAPI HWND WINAPI GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
WINUSERAPI HWND WINAPI GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);
WINUSERAPI BOOL WINAPI MapDialogRect(HWND dialog, LPRECT rect);

/* ---- List boxes and combo boxes ---------------------------------------------------- */

#define LBS_NOTIFY 0x0001L
#define LBS_SORT 0x0002L
#define CBS_DROPDOWNLIST 0x0003L
#define CBS_SORT 0x0100L
#define LB_ERR (-1)
#define CB_ERR (-1)
#define LB_ADDSTRING 0x0180
#define LB_INSERTSTRING 0x0181
#define LB_DELETESTRING 0x0182
#define LB_RESETCONTENT 0x0184
#define LB_SETCURSEL 0x0186
#define LB_GETCURSEL 0x0188
#define LB_GETTEXT 0x0189
#define LB_GETTEXTLEN 0x018A
#define LB_GETCOUNT 0x018B
#define LB_SELECTSTRING 0x018C
#define LB_FINDSTRING 0x018F
#define LB_GETITEMDATA 0x0199
#define LB_SETITEMDATA 0x019A
#define LB_FINDSTRINGEXACT 0x01A2
#define CB_ADDSTRING 0x0143
#define CB_DELETESTRING 0x0144
#define CB_GETCOUNT 0x0146
#define CB_GETCURSEL 0x0147
#define CB_GETLBTEXT 0x0148
#define CB_GETLBTEXTLEN 0x0149
#define CB_INSERTSTRING 0x014A
#define CB_RESETCONTENT 0x014B
#define CB_FINDSTRING 0x014C
#define CB_SELECTSTRING 0x014D
#define CB_SETCURSEL 0x014E
#define CB_GETITEMDATA 0x0150
#define CB_SETITEMDATA 0x0151
#define CB_FINDSTRINGEXACT 0x0158
#define LBN_SELCHANGE 1
#define CBN_SELCHANGE 1

/* ---- Menus and accelerators -------------------------------------------------------- */

typedef void *HACCEL;
#define RT_MENU MAKEINTRESOURCEW(4)
#define RT_ACCELERATOR MAKEINTRESOURCEW(9)

#define MF_STRING 0x0000
#define MF_ENABLED 0x0000
#define MF_UNCHECKED 0x0000
#define MF_BYCOMMAND 0x0000
#define MF_GRAYED 0x0001
#define MF_DISABLED 0x0002
#define MF_CHECKED 0x0008
#define MF_POPUP 0x0010
#define MF_BYPOSITION 0x0400
#define MF_SEPARATOR 0x0800
#define TPM_LEFTALIGN 0x0000
#define TPM_RIGHTALIGN 0x0008
#define TPM_RETURNCMD 0x0100
#define WM_INITMENU 0x0116
#define WM_INITMENUPOPUP 0x0117
#define WM_SYSKEYDOWN 0x0104

#define FVIRTKEY 0x01
#define FNOINVERT 0x02
#define FSHIFT 0x04
#define FCONTROL 0x08
#define FALT 0x10

typedef struct tagACCEL {
  BYTE fVirt;
  WORD key;
  WORD cmd;
} ACCEL, *LPACCEL;

#define MFT_STRING 0x0000
#define MFT_BITMAP 0x0004
#define MFT_OWNERDRAW 0x0100
#define MFT_RADIOCHECK 0x0200
#define MFT_SEPARATOR 0x0800
#define MFS_ENABLED 0x0000
#define MFS_GRAYED 0x0003
#define MFS_CHECKED 0x0008
#define MFS_DEFAULT 0x1000
#define MIIM_STATE 0x0001
#define MIIM_ID 0x0002
#define MIIM_SUBMENU 0x0004
#define MIIM_CHECKMARKS 0x0008
#define MIIM_TYPE 0x0010
#define MIIM_DATA 0x0020
#define MIIM_STRING 0x0040
#define MIIM_BITMAP 0x0080
#define MIIM_FTYPE 0x0100

typedef struct tagMENUITEMINFOW {
  UINT cbSize;
  UINT fMask;
  UINT fType;
  UINT fState;
  UINT wID;
  HMENU hSubMenu;
  HANDLE hbmpChecked;
  HANDLE hbmpUnchecked;
  ULONG_PTR dwItemData;
  LPWSTR dwTypeData;
  UINT cch;
  HANDLE hbmpItem;
} MENUITEMINFOW, *LPMENUITEMINFOW;
typedef const MENUITEMINFOW *LPCMENUITEMINFOW;

typedef struct tagMENUITEMINFOA {
  UINT cbSize;
  UINT fMask;
  UINT fType;
  UINT fState;
  UINT wID;
  HMENU hSubMenu;
  HANDLE hbmpChecked;
  HANDLE hbmpUnchecked;
  ULONG_PTR dwItemData;
  LPSTR dwTypeData;
  UINT cch;
  HANDLE hbmpItem;
} MENUITEMINFOA, *LPMENUITEMINFOA;
typedef const MENUITEMINFOA *LPCMENUITEMINFOA;

WINUSERAPI BOOL WINAPI GetMenuItemInfoW(HMENU menu, UINT item, BOOL byPosition, LPMENUITEMINFOW info);
WINUSERAPI BOOL WINAPI GetMenuItemInfoA(HMENU menu, UINT item, BOOL byPosition, LPMENUITEMINFOA info);
WINUSERAPI BOOL WINAPI SetMenuItemInfoW(HMENU menu, UINT item, BOOL byPosition, LPCMENUITEMINFOW info);
WINUSERAPI BOOL WINAPI SetMenuItemInfoA(HMENU menu, UINT item, BOOL byPosition, LPCMENUITEMINFOA info);
WINUSERAPI BOOL WINAPI InsertMenuItemW(HMENU menu, UINT item, BOOL byPosition, LPCMENUITEMINFOW info);
WINUSERAPI BOOL WINAPI InsertMenuItemA(HMENU menu, UINT item, BOOL byPosition, LPCMENUITEMINFOA info);
WINUSERAPI HMENU WINAPI CreateMenu(void);
WINUSERAPI HMENU WINAPI CreatePopupMenu(void);
WINUSERAPI BOOL WINAPI DestroyMenu(HMENU menu);
WINUSERAPI BOOL WINAPI IsMenu(HMENU menu);
WINUSERAPI BOOL WINAPI AppendMenuW(HMENU menu, UINT flags, UINT_PTR item, LPCWSTR text);
WINUSERAPI BOOL WINAPI AppendMenuA(HMENU menu, UINT flags, UINT_PTR item, LPCSTR text);
WINUSERAPI BOOL WINAPI InsertMenuW(HMENU menu, UINT position, UINT flags, UINT_PTR item, LPCWSTR text);
WINUSERAPI BOOL WINAPI InsertMenuA(HMENU menu, UINT position, UINT flags, UINT_PTR item, LPCSTR text);
WINUSERAPI BOOL WINAPI ModifyMenuW(HMENU menu, UINT position, UINT flags, UINT_PTR item, LPCWSTR text);
WINUSERAPI BOOL WINAPI ModifyMenuA(HMENU menu, UINT position, UINT flags, UINT_PTR item, LPCSTR text);
WINUSERAPI BOOL WINAPI DeleteMenu(HMENU menu, UINT position, UINT flags);
WINUSERAPI BOOL WINAPI RemoveMenu(HMENU menu, UINT position, UINT flags);
WINUSERAPI HMENU WINAPI GetSubMenu(HMENU menu, int position);
WINUSERAPI int WINAPI GetMenuItemCount(HMENU menu);
WINUSERAPI UINT WINAPI GetMenuItemID(HMENU menu, int position);
WINUSERAPI UINT WINAPI GetMenuState(HMENU menu, UINT item, UINT flags);
WINUSERAPI int WINAPI GetMenuStringW(HMENU menu, UINT item, LPWSTR text, int count, UINT flags);
WINUSERAPI int WINAPI GetMenuStringA(HMENU menu, UINT item, LPSTR text, int count, UINT flags);
WINUSERAPI DWORD WINAPI CheckMenuItem(HMENU menu, UINT item, UINT check);
WINUSERAPI BOOL WINAPI EnableMenuItem(HMENU menu, UINT item, UINT enable);
WINUSERAPI BOOL WINAPI CheckMenuRadioItem(HMENU menu, UINT first, UINT last, UINT check, UINT flags);
WINUSERAPI HMENU WINAPI LoadMenuW(HINSTANCE instance, LPCWSTR name);
WINUSERAPI HMENU WINAPI LoadMenuA(HINSTANCE instance, LPCSTR name);
WINUSERAPI HMENU WINAPI LoadMenuIndirectW(const void *menuTemplate);
WINUSERAPI HMENU WINAPI LoadMenuIndirectA(const void *menuTemplate);
WINUSERAPI BOOL WINAPI SetMenu(HWND window, HMENU menu);
WINUSERAPI HMENU WINAPI GetMenu(HWND window);
WINUSERAPI BOOL WINAPI DrawMenuBar(HWND window);
WINUSERAPI BOOL WINAPI TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner,
                                      const RECT *rect);
WINUSERAPI BOOL WINAPI TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, void *params);

/* An accelerator table of the program's resources is read in place. */
WINUSERAPI HACCEL WINAPI LoadAcceleratorsW(HINSTANCE instance, LPCWSTR name);
WINUSERAPI HACCEL WINAPI LoadAcceleratorsA(HINSTANCE instance, LPCSTR name);
WINUSERAPI HACCEL WINAPI CreateAcceleratorTableW(LPACCEL entries, int count);
WINUSERAPI HACCEL WINAPI CreateAcceleratorTableA(LPACCEL entries, int count);
WINUSERAPI BOOL WINAPI DestroyAcceleratorTable(HACCEL table);
/* WM_COMMAND with the entry's command and 1 in the high word, sent to the
   window, for a key of the table (a disabled menu item of that command
   takes the key but sends nothing); nonzero when the key was one. */
WINUSERAPI int WINAPI TranslateAcceleratorW(HWND window, HACCEL table, LPMSG message);
WINUSERAPI int WINAPI TranslateAcceleratorA(HWND window, HACCEL table, LPMSG message);

#endif
