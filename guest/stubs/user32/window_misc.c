/* Small window calls over the existing services: the minimized and
   maximized states, the owning thread, window properties, children
   enumerated, the double-click time and the key state. */
#include "ansi.h"
#include "window_misc.h"

#ifndef WS_MINIMIZE
#define WS_MINIMIZE 0x20000000
#endif
#ifndef WS_MAXIMIZE
#define WS_MAXIMIZE 0x01000000
#endif
#define GW_HWNDNEXT_RELATION 2
#define GW_CHILD_RELATION 5

typedef BOOL(CALLBACK *WindowEnumProc)(HWND, LPARAM);

BOOL WINAPI IsIconic(HWND window) { return IsWindow(window) && (GetWindowLongW(window, GWL_STYLE) & WS_MINIMIZE) != 0; }
BOOL WINAPI IsZoomed(HWND window) { return IsWindow(window) && (GetWindowLongW(window, GWL_STYLE) & WS_MAXIMIZE) != 0; }

/* Every window belongs to the one thread of the one process. */
DWORD WINAPI GetWindowThreadProcessId(HWND window, LPDWORD process) {
  if (!IsWindow(window)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  if (process != NULL) *process = GetCurrentProcessId();
  return GetCurrentThreadId();
}

/* The system's default. */
UINT WINAPI GetDoubleClickTime(void) { return 500; }

/* Down in the high bit, toggled in the low one, as GetKeyState has them. */
BOOL WINAPI GetKeyboardState(PBYTE state) {
  if (state == NULL) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  for (int key = 0; key < 256; ++key) {
    SHORT bits = GetKeyState(key);
    state[key] = (BYTE)(((bits & 0x8000) ? 0x80 : 0) | (bits & 1));
  }
  return TRUE;
}

/* ---- Enumerating children ------------------------------------------------- */

/* The children of `parent` and their children, top of the z-order first,
   gathered before any is called back: the procedure may destroy windows. */
static int GatherChildren(HWND parent, HWND *into, int room) {
  int count = 0;
  for (HWND child = GetWindow(parent, GW_CHILD_RELATION); child != NULL;
       child = GetWindow(child, GW_HWNDNEXT_RELATION)) {
    if (into != NULL && count < room) into[count] = child;
    ++count;
    count += GatherChildren(child, into != NULL && count < room ? into + count : NULL, room > count ? room - count : 0);
  }
  return count;
}

BOOL WINAPI EnumChildWindows(HWND parent, WindowEnumProc proc, LPARAM data) {
  if (proc == NULL || !IsWindow(parent)) return FALSE;
  int count = GatherChildren(parent, NULL, 0);
  if (count == 0) return FALSE;
  HWND *children = HeapAlloc(GetProcessHeap(), 0, count * sizeof(HWND));
  if (children == NULL) return FALSE;
  GatherChildren(parent, children, count);
  BOOL all = TRUE;
  for (int i = 0; i < count && all; ++i)
    if (IsWindow(children[i])) all = proc(children[i], data);
  HeapFree(GetProcessHeap(), 0, children);
  return all;
}

/* ---- Window properties --------------------------------------------------- */

typedef struct {
  HWND window;
  UINT atom;
  HANDLE data;
} Property;

#define PROPERTY_COUNT 1024
static Property Properties[PROPERTY_COUNT];

/* The atom of a property name: an integer atom stands for itself. */
static UINT KeyAtom(LPCWSTR name, BOOL add) {
  if (IS_INTRESOURCE(name)) return (UINT)(ULONG_PTR)name;
  return add ? AddAtom(name) : FindAtom(name);
}

static Property *FindProperty(HWND window, UINT atom) {
  if (atom == 0) return NULL;
  for (int i = 0; i < PROPERTY_COUNT; ++i)
    if (Properties[i].window == window && Properties[i].atom == atom) return &Properties[i];
  return NULL;
}

BOOL WINAPI SetPropW(HWND window, LPCWSTR name, HANDLE data) {
  if (!IsWindow(window)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  UINT atom = KeyAtom(name, TRUE);
  if (atom == 0) return FALSE;
  Property *slot = FindProperty(window, atom);
  /* A free slot, or one a destroyed window left. */
  for (int i = 0; slot == NULL && i < PROPERTY_COUNT; ++i)
    if (Properties[i].window == NULL || !IsWindow(Properties[i].window)) slot = &Properties[i];
  if (slot == NULL) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return FALSE;
  }
  slot->window = window;
  slot->atom = atom;
  slot->data = data;
  return TRUE;
}

HANDLE WINAPI GetPropW(HWND window, LPCWSTR name) {
  Property *found = FindProperty(window, KeyAtom(name, FALSE));
  return found != NULL ? found->data : NULL;
}

HANDLE WINAPI RemovePropW(HWND window, LPCWSTR name) {
  Property *found = FindProperty(window, KeyAtom(name, FALSE));
  if (found == NULL) return NULL;
  HANDLE data = found->data;
  found->window = NULL;
  found->atom = 0;
  return data;
}

BOOL WINAPI SetPropA(HWND window, LPCSTR name, HANDLE data) {
  LPWSTR copy = WideCopy(name);
  BOOL done = SetPropW(window, WideOrAtom(name, copy), data);
  FreeWide(copy);
  return done;
}

HANDLE WINAPI GetPropA(HWND window, LPCSTR name) {
  LPWSTR copy = WideCopy(name);
  HANDLE data = GetPropW(window, WideOrAtom(name, copy));
  FreeWide(copy);
  return data;
}

HANDLE WINAPI RemovePropA(HWND window, LPCSTR name) {
  LPWSTR copy = WideCopy(name);
  HANDLE data = RemovePropW(window, WideOrAtom(name, copy));
  FreeWide(copy);
  return data;
}
