/* files.exe: a file round trip in the current folder, then the errors of
   opening what is not there. */
#include <stdio.h>
#include <string.h>
#include <windows.h>

/* Bytes above 0x7F and a CR LF: files hold bytes, not text. */
static const char Data[] = "round trip\r\n\x80\xE9\xFF end\n";
#define DATA_SIZE (sizeof Data - 1)

static void Open(const char *what, const char *name, DWORD disposition) {
  HANDLE file = CreateFileA(name, GENERIC_READ, 0, NULL, disposition, FILE_ATTRIBUTE_NORMAL, NULL);
  if (file == INVALID_HANDLE_VALUE) {
    printf("%s: INVALID_HANDLE_VALUE, error %lu\n", what, GetLastError());
  } else {
    printf("%s: opened\n", what);
    CloseHandle(file);
  }
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show) {
  (void)instance, (void)previous, (void)commandLine, (void)show;
  DWORD done = 0;
  HANDLE file = CreateFileA("round.bin", GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
  if (file == INVALID_HANDLE_VALUE) {
    printf("create: error %lu\n", GetLastError());
    ExitProcess(1);
  }
  BOOL wrote = WriteFile(file, Data, DATA_SIZE, &done, NULL);
  printf("write: %d, %lu bytes\n", wrote, done);
  printf("close: %d\n", CloseHandle(file));

  file = CreateFileW(L"round.bin", GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
  if (file == INVALID_HANDLE_VALUE) {
    printf("reopen: error %lu\n", GetLastError());
    ExitProcess(2);
  }
  DWORD high = 0xFFFFFFFF;
  DWORD size = GetFileSize(file, &high);
  printf("size: %lu, high %lu\n", size, high);
  char back[64];
  memset(back, 0, sizeof back);
  BOOL read = ReadFile(file, back, sizeof back, &done, NULL);
  printf("read: %d, %lu bytes, %s\n", read, done,
         done == DATA_SIZE && memcmp(back, Data, DATA_SIZE) == 0 ? "same" : "different");
  read = ReadFile(file, back, sizeof back, &done, NULL);
  printf("read at the end: %d, %lu bytes\n", read, done);
  CloseHandle(file);

  Open("missing file", "missing.bin", OPEN_EXISTING);
  Open("missing folder", "nowhere\\missing.bin", OPEN_EXISTING);
  Open("create new over a file", "round.bin", CREATE_NEW);
  Open("null name", NULL, OPEN_EXISTING);
  return 0;
}
