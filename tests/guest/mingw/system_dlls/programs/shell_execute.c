/* An editor opening a link and a document: every form of ShellExecute is
   refused with SE_ERR_ACCESSDENIED, and Tarn says what was asked. */
#include <stdio.h>
#include <windows.h>
#include <shellapi.h>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR command, int show) {
  HINSTANCE result = ShellExecuteA(NULL, "open", "http://example.com/help?page=1", NULL, NULL, SW_SHOWNORMAL);
  printf("ShellExecuteA %d, error %lu\n", (int)(INT_PTR)result, GetLastError());
  SetLastError(0);
  result = ShellExecuteW(NULL, NULL, L"notes \x00e9t\x00e9.txt", L"-x \"a b\"", L"\\Windows", SW_SHOW);
  printf("ShellExecuteW %d, error %lu\n", (int)(INT_PTR)result, GetLastError());

  SHELLEXECUTEINFOA info = {sizeof info, SEE_MASK_NOCLOSEPROCESS};
  info.lpVerb = "print";
  info.lpFile = "report.txt";
  info.hProcess = (HANDLE)1;
  SetLastError(0);
  BOOL done = ShellExecuteExA(&info);
  printf("ShellExecuteExA %d, hInstApp %d, hProcess %s, error %lu\n", done, (int)(INT_PTR)info.hInstApp,
         info.hProcess == NULL ? "null" : "left", GetLastError());

  SHELLEXECUTEINFOW wide = {sizeof wide - 4};
  wide.lpFile = L"never.txt";
  done = ShellExecuteExW(&wide);
  printf("ShellExecuteExW with a wrong size %d, error %lu\n", done, GetLastError());

  /* Nothing is ever dropped: no files in any drop. */
  DragAcceptFiles(NULL, TRUE);
  char name[MAX_PATH] = "x";
  printf("dropped files: %u, first %u \"%s\"\n", DragQueryFileA(NULL, 0xFFFFFFFF, NULL, 0),
         DragQueryFileA(NULL, 0, name, sizeof name), name);
  return 0;
}
