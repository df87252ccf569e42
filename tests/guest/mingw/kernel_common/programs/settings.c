/* A program's settings in an INI file, as programs keep them: the first
   run ("write") stores them, the second ("read") lists and reads them back,
   changes one, deletes a key and a section; a bare file name lives in the
   profile folder, a path in its folder. */
#include <stdio.h>
#include <string.h>
#include <windows.h>

static void PrintList(const char *what, const char *list, DWORD count) {
  printf("%s (%lu):", what, count);
  for (const char *p = list; *p != 0; p += strlen(p) + 1) printf(" [%s]", p);
  printf("\n");
}

static int Write(void) {
  BOOL ok = WritePrivateProfileStringA("Window", "Left", "120", "settings.ini");
  ok &= WritePrivateProfileStringA("Window", "Top", "  45  ", "settings.ini");
  ok &= WritePrivateProfileStringA("Recent", "File1", "\"C:\\notes.txt\"", "settings.ini");
  ok &= WritePrivateProfileStringA("Recent", "File2", "report.doc", "settings.ini");
  ok &= WritePrivateProfileStringA("Window", "Maximized", "0x1", "settings.ini");
  ok &= WritePrivateProfileSectionA("Colors", "Back=white\0Fore=black\0", "settings.ini");
  ok &= WritePrivateProfileStringW(L"Wide", L"Name", L"caf\x00e9", L".\\local.ini");
  ok &= WriteProfileStringA("TarnTest", "Greeting", "hello");
  ok &= WritePrivateProfileStringA("Where", "Bare", "in the Windows folder", "where.ini");
  printf("written: %s\n", ok ? "all" : "not all");
  return 0;
}

static int Read(void) {
  char text[256];
  DWORD n = GetPrivateProfileSectionNamesA(text, sizeof text, "settings.ini");
  PrintList("sections", text, n);
  n = GetPrivateProfileStringA("window", NULL, "", text, sizeof text, "settings.ini");
  PrintList("keys of window", text, n);
  n = GetPrivateProfileStringA("WINDOW", "LEFT", "none", text, sizeof text, "settings.ini");
  printf("Left = \"%s\" (%lu)\n", text, n);
  GetPrivateProfileStringA("Window", "Top", "none", text, sizeof text, "settings.ini");
  printf("Top = \"%s\"\n", text);
  GetPrivateProfileStringA("Recent", "File1", "none", text, sizeof text, "settings.ini");
  printf("File1 = \"%s\"\n", text);
  n = GetPrivateProfileStringA("Recent", "File9", "default   ", text, sizeof text, "settings.ini");
  printf("File9 = \"%s\" (%lu)\n", text, n);
  n = GetPrivateProfileStringA("Recent", "File2", "", text, 5, "settings.ini");
  printf("File2 in 5 = \"%s\" (%lu)\n", text, n);
  n = GetPrivateProfileStringA(NULL, NULL, "", text, 10, "settings.ini");
  printf("sections in 10: %lu, ends in two NULs: %s\n", n, text[8] == 0 && text[9] == 0 ? "yes" : "no");
  printf("ints: Left %u Top %u Maximized %u missing %u\n",
         GetPrivateProfileIntA("Window", "Left", -1, "settings.ini"),
         GetPrivateProfileIntA("Window", "Top", -1, "settings.ini"),
         GetPrivateProfileIntA("Window", "Maximized", -1, "settings.ini"),
         GetPrivateProfileIntA("Window", "Width", 640, "settings.ini"));
  n = GetPrivateProfileSectionA("Colors", text, sizeof text, "settings.ini");
  PrintList("Colors", text, n);
  WCHAR wide[32];
  GetPrivateProfileStringW(L"Wide", L"Name", L"", wide, 32, L".\\local.ini");
  printf("wide name ends in %04x\n", wide[3]);
  GetProfileStringA("TarnTest", "Greeting", "", text, sizeof text);
  printf("win.ini: %s\n", text);

  char path[MAX_PATH];
  GetWindowsDirectoryA(path, MAX_PATH);
  strcat(path, "\\where.ini");
  GetPrivateProfileStringA("Where", "Bare", "", text, sizeof text, path);
  printf("by the Windows folder's path: %s\n", text);
  GetSystemDirectoryA(path, MAX_PATH);
  printf("system folder: %s\n", path);

  WritePrivateProfileStringA("Window", "Left", "200", "settings.ini");
  WritePrivateProfileStringA("Window", "Top", NULL, "settings.ini");
  WritePrivateProfileStringA("Recent", NULL, NULL, "settings.ini");
  n = GetPrivateProfileSectionNamesA(text, sizeof text, "settings.ini");
  PrintList("sections now", text, n);
  n = GetPrivateProfileSectionA("Window", text, sizeof text, "settings.ini");
  PrintList("Window now", text, n);
  SetLastError(0);
  n = GetPrivateProfileStringA("A", "B", "fallback", text, sizeof text, "missing.ini");
  printf("missing file: \"%s\" (%lu), error %lu\n", text, n, GetLastError());
  return 0;
}

int main(int argc, char **argv) {
  (void)argc;
  (void)argv;
  /* Tarn's command line is the program's path alone: the step is a file. */
  FILE *step = fopen("step.txt", "r");
  if (step == NULL) {
    step = fopen("step.txt", "w");
    fputs("read\n", step);
    fclose(step);
    return Write();
  }
  fclose(step);
  return Read();
}
