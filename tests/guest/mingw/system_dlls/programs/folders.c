/* The special folders a program keeps its files in, as paths its files
   can be made in. */
#include <stdio.h>
#include <string.h>
#include <windows.h>
#include <shlobj.h>

static void Show(const char *what, HRESULT result, const char *path) {
  printf("%s: 0x%08lX \"%s\"\n", what, (unsigned long)result, path);
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR command, int show) {
  char path[MAX_PATH];
  WCHAR wide[MAX_PATH];
  Show("windows", SHGetFolderPathA(NULL, CSIDL_WINDOWS, NULL, SHGFP_TYPE_CURRENT, path), path);
  Show("system", SHGetFolderPathA(NULL, CSIDL_SYSTEM, NULL, SHGFP_TYPE_CURRENT, path), path);
  Show("appdata, not there yet", SHGetFolderPathA(NULL, CSIDL_APPDATA, NULL, SHGFP_TYPE_CURRENT, path), path);
  HRESULT result = SHGetFolderPathW(NULL, CSIDL_APPDATA, NULL, SHGFP_TYPE_CURRENT, wide);
  WideCharToMultiByte(CP_ACP, 0, wide, -1, path, sizeof path, NULL, NULL);
  Show("appdata wide, not there yet", result, path);
  Show("appdata, made", SHGetFolderPathA(NULL, CSIDL_APPDATA | CSIDL_FLAG_CREATE, NULL, 0, path), path);
  Show("appdata, there now", SHGetFolderPathA(NULL, CSIDL_APPDATA, NULL, 0, path), path);
  Show("local appdata, made", SHGetFolderPathA(NULL, CSIDL_LOCAL_APPDATA | CSIDL_FLAG_CREATE, NULL, 0, path), path);
  Show("common appdata", SHGetFolderPathA(NULL, CSIDL_COMMON_APPDATA, NULL, 0, path), path);
  Show("program files", SHGetFolderPathA(NULL, CSIDL_PROGRAM_FILES, NULL, 0, path), path);
  Show("fonts", SHGetFolderPathA(NULL, CSIDL_FONTS, NULL, 0, path), path);
  Show("desktop directory", SHGetFolderPathA(NULL, CSIDL_DESKTOPDIRECTORY, NULL, 0, path), path);
  Show("unknown", SHGetFolderPathA(NULL, 0x7E, NULL, 0, path), path);

  BOOL made = SHGetSpecialFolderPathA(NULL, path, CSIDL_PERSONAL, TRUE);
  printf("personal, made: %d \"%s\"\n", made, path);
  strcat(path, "\\settings.ini");
  HANDLE file = CreateFileA(path, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
  DWORD written = 0;
  WriteFile(file, "[tarn]\r\n", 8, &written, NULL);
  CloseHandle(file);
  printf("wrote %lu bytes to %s\n", written, path);
  made = SHGetSpecialFolderPathW(NULL, wide, CSIDL_FAVORITES, FALSE);
  printf("favorites, not made: %d\n", made);
  return 0;
}
