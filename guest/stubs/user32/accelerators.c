/* Accelerator tables: a table is its entries in the resource layout (flags,
   key, command, padding; the last entry's flags have 0x80), either in
   place in the program's RT_ACCELERATOR resource or, from
   CreateAcceleratorTable, on the heap. TranslateAccelerator turns a key of
   the table into WM_COMMAND. */
#include "ansi.h"

#include <stdlib.h>

typedef struct {
  WORD flags;
  WORD key;
  WORD command;
  WORD padding;
} TableEntry;

#define LAST_ENTRY 0x80
#define MAX_CREATED_TABLES 64

/* The tables CreateAcceleratorTable made, which DestroyAcceleratorTable frees. */
static TableEntry *CreatedTables[MAX_CREATED_TABLES];

HACCEL WINAPI LoadAcceleratorsW(HINSTANCE instance, LPCWSTR name) {
  HRSRC resource = FindResourceW(instance, name, RT_ACCELERATOR);
  if (resource == NULL) return NULL;
  return (HACCEL)LockResource(LoadResource(instance, resource));
}

HACCEL WINAPI LoadAcceleratorsA(HINSTANCE instance, LPCSTR name) {
  LPWSTR wide = WideCopy(name);
  HACCEL table = LoadAcceleratorsW(instance, WideOrAtom(name, wide));
  FreeWide(wide);
  return table;
}

HACCEL WINAPI CreateAcceleratorTableW(LPACCEL entries, int count) {
  if (entries == NULL || count <= 0) return NULL;
  int slot = 0;
  while (slot < MAX_CREATED_TABLES && CreatedTables[slot] != NULL) ++slot;
  if (slot == MAX_CREATED_TABLES) return NULL;
  TableEntry *table = malloc((size_t)count * sizeof(TableEntry));
  if (table == NULL) return NULL;
  for (int i = 0; i < count; ++i) {
    table[i].flags = (WORD)(entries[i].fVirt & ~LAST_ENTRY);
    table[i].key = entries[i].key;
    table[i].command = entries[i].cmd;
    table[i].padding = 0;
  }
  table[count - 1].flags |= LAST_ENTRY;
  CreatedTables[slot] = table;
  return (HACCEL)table;
}

HACCEL WINAPI CreateAcceleratorTableA(LPACCEL entries, int count) { return CreateAcceleratorTableW(entries, count); }

BOOL WINAPI DestroyAcceleratorTable(HACCEL table) {
  for (int slot = 0; slot < MAX_CREATED_TABLES; ++slot) {
    if (CreatedTables[slot] != NULL && (HACCEL)CreatedTables[slot] == table) {
      free(CreatedTables[slot]);
      CreatedTables[slot] = NULL;
      return TRUE;
    }
  }
  /* A resource's table lives as long as its module. */
  return table != NULL;
}

static int KeyIsDown(int key) { return (GetKeyState(key) & 0x8000) != 0; }

static int Matches(const TableEntry *entry, const MSG *message) {
  const int keyDown = message->message == WM_KEYDOWN || message->message == WM_SYSKEYDOWN;
  const int character = message->message == WM_CHAR || message->message == WM_SYSCHAR;
  if (entry->flags & FVIRTKEY) {
    if (!keyDown || entry->key != (WORD)message->wParam) return 0;
    /* F10 alone is a system key too: Alt counts only when it is held. */
    const int alt = (message->message == WM_SYSKEYDOWN && (message->lParam & (1 << 29))) || KeyIsDown(VK_MENU);
    return ((entry->flags & FSHIFT) != 0) == KeyIsDown(VK_SHIFT) &&
           ((entry->flags & FCONTROL) != 0) == KeyIsDown(VK_CONTROL) && ((entry->flags & FALT) != 0) == alt;
  }
  if (!character || entry->key != (WORD)message->wParam) return 0;
  return ((entry->flags & FALT) != 0) == (message->message == WM_SYSCHAR);
}

int WINAPI TranslateAcceleratorW(HWND window, HACCEL table, LPMSG message) {
  if (window == NULL || table == NULL || message == NULL) return 0;
  if (message->message != WM_KEYDOWN && message->message != WM_SYSKEYDOWN && message->message != WM_CHAR &&
      message->message != WM_SYSCHAR)
    return 0;
  for (const TableEntry *entry = (const TableEntry *)table;; ++entry) {
    if (Matches(entry, message)) {
      HMENU menu = GetMenu(window);
      const UINT state = menu != NULL ? GetMenuState(menu, entry->command, MF_BYCOMMAND) : 0xFFFFFFFF;
      if (state == 0xFFFFFFFF || !(state & (MF_GRAYED | MF_DISABLED))) {
        if (menu != NULL) SendMessageW(window, WM_INITMENU, (WPARAM)menu, 0);
        SendMessageW(window, WM_COMMAND, MAKEWPARAM(entry->command, 1), 0);
      }
      return 1;
    }
    if (entry->flags & LAST_ENTRY) return 0;
  }
}

int WINAPI TranslateAcceleratorA(HWND window, HACCEL table, LPMSG message) {
  return TranslateAcceleratorW(window, table, message);
}
