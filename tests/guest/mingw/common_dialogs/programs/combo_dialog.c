/* combo_dialog.exe: a settings dialog from a resource, after
   InitCommonControls: a drop-down combo box to type in, a drop-down list,
   an up-down control with its buddy edit, and a progress bar. The script
   types a city, taps the up arrow twice and presses OK; the program prints
   what the dialog held. */
#include <stdio.h>
#include <windows.h>
#include <commctrl.h>

#include "combo_dialog.h"

static INT_PTR CALLBACK SettingsProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  (void)lParam;
  if (message == WM_INITDIALOG) {
    static const char *const Cities[] = {"Oslo", "Lima", "Kyoto"};
    static const char *const Sizes[] = {"Small", "Large"};
    int i;
    for (i = 0; i < 3; ++i) SendDlgItemMessageA(dialog, IDC_CITY, CB_ADDSTRING, 0, (LPARAM)Cities[i]);
    for (i = 0; i < 2; ++i) SendDlgItemMessageA(dialog, IDC_SIZES, CB_ADDSTRING, 0, (LPARAM)Sizes[i]);
    SendDlgItemMessageA(dialog, IDC_SIZES, CB_SETCURSEL, 1, 0);
    SendDlgItemMessageA(dialog, IDC_SPIN, UDM_SETRANGE, 0, MAKELONG(10, 0));
    SendDlgItemMessageA(dialog, IDC_SPIN, UDM_SETPOS, 0, MAKELONG(3, 0));
    SendDlgItemMessageA(dialog, IDC_BAR, PBM_SETPOS, 40, 0);
    SetFocus(GetDlgItem(dialog, IDC_CITY));
    return FALSE;
  }
  if (message == WM_NOTIFY && ((NMHDR *)lParam)->code == UDN_DELTAPOS) {
    const NMUPDOWN *change = (const NMUPDOWN *)lParam;
    printf("delta from %d by %d\n", change->iPos, change->iDelta);
    fflush(stdout);
    return FALSE;
  }
  if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
    char city[32], size[32] = "", count[16];
    const LRESULT chosen = SendDlgItemMessageA(dialog, IDC_SIZES, CB_GETCURSEL, 0, 0);
    GetDlgItemTextA(dialog, IDC_CITY, city, sizeof city);
    if (chosen >= 0) SendDlgItemMessageA(dialog, IDC_SIZES, CB_GETLBTEXT, chosen, (LPARAM)size);
    GetDlgItemTextA(dialog, IDC_COUNT, count, sizeof count);
    printf("city \"%s\" size \"%s\" count \"%s\" position %ld\n", city, size, count,
           (long)LOWORD(SendDlgItemMessageA(dialog, IDC_SPIN, UDM_GETPOS, 0, 0)));
    fflush(stdout);
    EndDialog(dialog, LOWORD(wParam));
    return TRUE;
  }
  return FALSE;
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR command, int show) {
  INT_PTR result;
  (void)previous, (void)command, (void)show;
  InitCommonControls();
  result = DialogBoxParamA(instance, MAKEINTRESOURCEA(IDD_SETTINGS), NULL, SettingsProc, 0);
  printf("dialog %d\n", (int)result);
  return 0;
}
