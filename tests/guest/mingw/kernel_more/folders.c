/* A small utility's file work: the temporary folder and a temporary file,
   a folder of its own, files found by wildcards, attributes, copies,
   moves, truncation and clean-up, with the errors Windows gives. */
#include <stdio.h>
#include <string.h>
#include <windows.h>

static void Write(const char *name, const char *text) {
  HANDLE file = CreateFileA(name, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
  DWORD written = 0;
  WriteFile(file, text, (DWORD)strlen(text), &written, NULL);
  CloseHandle(file);
}

/* A call's result and the last error after it, in that order. */
static void Say(const char *what, BOOL result) {
  DWORD error = GetLastError();
  printf("%s: %d", what, result);
  if (!result) printf(" error %lu", error);
  printf("\n");
}

static void List(const char *pattern) {
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA(pattern, &found);
  printf("%s:", pattern);
  if (search == INVALID_HANDLE_VALUE) {
    printf(" none, error %lu\n", GetLastError());
    return;
  }
  do {
    printf(" %s(%s%lu)", found.cFileName, (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? "dir " : "",
           found.nFileSizeLow);
  } while (FindNextFileA(search, &found));
  DWORD error = GetLastError();
  printf(", then error %lu, close %d\n", error, FindClose(search));
}

int main(void) {
  char temp[MAX_PATH];
  DWORD needed = GetTempPathA(0, NULL);
  DWORD length = GetTempPathA(sizeof temp, temp);
  printf("temp path: needs %lu, gives %lu, ends with a backslash: %s\n", needed, length,
         length + 1 == needed && temp[length - 1] == '\\' ? "yes" : "no");

  char name[MAX_PATH];
  UINT unique = GetTempFileNameA(temp, "krnl", 0, name);
  const char *base = name + strlen(temp);
  printf("temp file: number %s, named %.3s...%s, attributes 0x%lx\n", unique != 0 ? "given" : "none", base,
         base + strlen(base) - 4, GetFileAttributesA(name));
  char chosen[MAX_PATH];
  UINT number = GetTempFileNameA(temp, "ab", 0x12AB, chosen);
  DWORD attributes = GetFileAttributesA(chosen);
  printf("chosen number: %x %s, attributes 0x%lx, error %lu\n", number, chosen + strlen(temp), attributes,
         GetLastError());

  printf("into it: %d\n", SetCurrentDirectoryA(temp));
  char current[MAX_PATH];
  DWORD currentLength = GetCurrentDirectoryA(sizeof current, current);
  printf("current folder is the temp folder: %s\n",
         currentLength + 1 == length && strncmp(current, temp, currentLength) == 0 ? "yes" : "no");

  Say("make work", CreateDirectoryA("work", NULL));
  Say("again", CreateDirectoryA("work", NULL));
  Say("under a missing folder", CreateDirectoryA("missing\\sub", NULL));
  CreateDirectoryA("work\\sub", NULL);
  Write("work\\b.txt", "bee");
  Write("work\\a.txt", "apple pie");
  Write("work\\c.dat", "0123456789");

  HANDLE file = CreateFileA("work\\c.dat", GENERIC_READ | GENERIC_WRITE, 0, NULL, OPEN_EXISTING, 0, NULL);
  LARGE_INTEGER distance, position, size;
  distance.QuadPart = -4;
  BOOL moved = SetFilePointerEx(file, distance, &position, FILE_END);
  BOOL cut = SetEndOfFile(file);
  GetFileSizeEx(file, &size);
  printf("cut at %lld: %d %d, size now %lld, flush %d\n", position.QuadPart, moved, cut, size.QuadPart,
         FlushFileBuffers(file));
  distance.QuadPart = -20;
  Say("before the start", SetFilePointerEx(file, distance, NULL, FILE_CURRENT));
  CloseHandle(file);

  List("work\\*");
  List("work\\?.TXT");
  List("WORK\\*.none");
  List("nowhere\\*");
  List("work\\a.txt");

  Say("read-only", SetFileAttributesA("work\\a.txt", FILE_ATTRIBUTE_READONLY));
  printf("attributes 0x%lx", GetFileAttributesA("work\\a.txt"));
  SetFileAttributesA("work\\a.txt", FILE_ATTRIBUTE_HIDDEN);
  printf(", hidden 0x%lx", GetFileAttributesA("work\\a.txt"));
  SetFileAttributesA("work\\a.txt", FILE_ATTRIBUTE_NORMAL);
  printf(", normal 0x%lx, folder 0x%lx\n", GetFileAttributesA("work\\a.txt"), GetFileAttributesA("work\\sub"));

  WIN32_FILE_ATTRIBUTE_DATA data;
  BOOL got = GetFileAttributesExA("work\\a.txt", GetFileExInfoStandard, &data);
  printf("attributes ex: %d, size %lu, written after 2000: %s\n", got, data.nFileSizeLow,
         data.ftLastWriteTime.dwHighDateTime > 0x01BF53EB ? "yes" : "no");

  Say("copy", CopyFileA("work\\a.txt", "work\\copy.txt", TRUE));
  Say("copy again", CopyFileA("work\\a.txt", "work\\copy.txt", TRUE));
  Say("copy over it", CopyFileA("work\\b.txt", "work\\copy.txt", FALSE));
  Say("copy from nothing", CopyFileA("work\\none.txt", "work\\x.txt", FALSE));
  Say("move onto b", MoveFileExA("work\\a.txt", "work\\b.txt", 0));
  Say("move replacing", MoveFileExA("work\\a.txt", "work\\b.txt", MOVEFILE_REPLACE_EXISTING));
  Say("move a folder", MoveFileExA("work\\sub", "work\\moved", 0));
  List("work\\*");

  char full[MAX_PATH];
  char *part = NULL;
  DWORD fullLength = GetFullPathNameA("work\\..\\work\\.\\b.txt", sizeof full, full, &part);
  printf("full path: in the temp folder: %s, rest %s, file part %s, length right: %s\n",
         strncmp(full, temp, length) == 0 ? "yes" : "no", full + length, part ? part : "(none)",
         fullLength == strlen(full) ? "yes" : "no");
  printf("too small: %lu\n", GetFullPathNameA("b.txt", 3, full, NULL) == currentLength + 7 ? 1ul : 0ul);

  Say("remove work", RemoveDirectoryA("work"));
  Say("remove a file as a folder", RemoveDirectoryA("work\\b.txt"));
  DeleteFileA("work\\b.txt");
  DeleteFileA("work\\c.dat");
  DeleteFileA("work\\copy.txt");
  Say("remove moved", RemoveDirectoryA("work\\moved"));
  Say("remove work", RemoveDirectoryA("work"));
  Say("remove work again", RemoveDirectoryA("work"));
  List("work\\*");
  Say("temp file deleted", DeleteFileA(name));
  return 0;
}
