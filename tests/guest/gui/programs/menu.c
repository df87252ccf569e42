/* menu.exe: a window whose class names its menu bar, driven by taps on the
   bar and its popups, by accelerators, and by TrackPopupMenu at a tap. */
#include <stdio.h>
#include <windows.h>

static HMENU Popups;

static void PrintSpeed(HMENU bar) {
  printf("speed slow %u fast %u off %u\n", GetMenuState(bar, 301, MF_BYCOMMAND) & MF_CHECKED,
         GetMenuState(bar, 302, MF_BYCOMMAND) & MF_CHECKED, GetMenuState(bar, 303, MF_BYCOMMAND));
}

static LRESULT CALLBACK GameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND: {
      const UINT id = LOWORD(wParam);
      printf("command %u from %s\n", id, HIWORD(wParam) == 1 ? "an accelerator" : "the menu");
      HMENU bar = GetMenu(window);
      if (id == 202) {
        const DWORD was = CheckMenuItem(bar, 202, MF_BYCOMMAND | MF_CHECKED);
        if (was & MF_CHECKED) CheckMenuItem(bar, 202, MF_BYCOMMAND | MF_UNCHECKED);
        printf("pause checked %u\n", GetMenuState(bar, 202, MF_BYCOMMAND) & MF_CHECKED);
      }
      if (id == 301 || id == 302) {
        CheckMenuRadioItem(bar, 301, 303, id, MF_BYCOMMAND);
        PrintSpeed(bar);
      }
      if (id == 203) DestroyWindow(window);
      return 0;
    }
    case WM_INITMENUPOPUP: printf("popup of %d items\n", GetMenuItemCount((HMENU)wParam)); return 0;
    case WM_LBUTTONDOWN: {
      POINT at = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      ClientToScreen(window, &at);
      const BOOL chosen = TrackPopupMenu(GetSubMenu(Popups, 0), TPM_RETURNCMD, at.x, at.y, 0, window, NULL);
      printf("context menu at %ld,%ld chose %d\n", at.x, at.y, chosen);
      return 0;
    }
    case WM_DESTROY: PostQuitMessage(0); return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show) {
  (void)previous, (void)commandLine, (void)show;
  WNDCLASSW wc = {0};
  wc.lpfnWndProc = GameProc;
  wc.hInstance = instance;
  wc.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
  wc.lpszMenuName = MAKEINTRESOURCEW(100);
  wc.lpszClassName = L"MenuTest";
  RegisterClassW(&wc);
  HWND main = CreateWindowExW(0, L"MenuTest", L"Menus", WS_POPUP | WS_VISIBLE | WS_CAPTION, 0, 0, 200, 240, NULL, NULL,
                              instance, NULL);
  HMENU bar = GetMenu(main);
  printf("bar %d of %d items, game %d items, speed item %u\n", bar != NULL, GetMenuItemCount(bar),
         GetMenuItemCount(GetSubMenu(bar, 0)), GetMenuItemID(GetSubMenu(bar, 1), 1));
  char text[32];
  GetMenuStringA(bar, 201, text, sizeof text, MF_BYCOMMAND);
  printf("first item [%s], off grayed %d\n", text, (GetMenuState(bar, 303, MF_BYCOMMAND) & MF_GRAYED) != 0);
  RECT client;
  GetClientRect(main, &client);
  POINT origin = {0, 0};
  ClientToScreen(main, &origin);
  printf("client %ldx%ld at %ld,%ld\n", client.right, client.bottom, origin.x, origin.y);
  Popups = LoadMenuA(instance, "POPUPS");
  HACCEL accelerators = LoadAcceleratorsA(instance, MAKEINTRESOURCEA(100));
  printf("popups %d, accelerators %d\n", Popups != NULL, accelerators != NULL);
  MSG msg;
  while (GetMessageW(&msg, NULL, 0, 0) > 0) {
    if (TranslateAcceleratorW(main, accelerators, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  DestroyMenu(Popups);
  printf("done\n");
  return 0;
}
