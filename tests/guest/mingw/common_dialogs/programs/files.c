/* files.exe: the file dialogs as an editor uses them, one after another,
   each answered by the input script: an open dialog (a tap on a file and
   OK), Cancel, a buffer too small, a name that must exist and does not,
   and a save dialog that asks before it replaces a file. */
#include <stdio.h>
#include <string.h>
#include <windows.h>
#include <commdlg.h>

static const char Filter[] = "Text files (*.txt)\0*.txt\0All files\0*.*\0";

static void Report(const char *what, BOOL answered, const OPENFILENAMEA *ofn) {
  printf("%s: %d error 0x%lx", what, answered, CommDlgExtendedError());
  if (answered)
    printf(" file \"%s\" offset %u extension %u title \"%s\" filter %lu", ofn->lpstrFile, ofn->nFileOffset,
           ofn->nFileExtension, ofn->lpstrFileTitle, ofn->nFilterIndex);
  printf("\n");
  fflush(stdout);
}

static void Prepare(OPENFILENAMEA *ofn, char *file, DWORD size, char *title, DWORD flags) {
  memset(ofn, 0, sizeof *ofn);
  ofn->lStructSize = sizeof *ofn;
  ofn->lpstrFilter = Filter;
  ofn->nFilterIndex = 1;
  ofn->lpstrFile = file;
  ofn->nMaxFile = size;
  ofn->lpstrFileTitle = title;
  ofn->nMaxFileTitle = 64;
  ofn->lpstrInitialDir = "docs";
  ofn->Flags = flags;
  file[0] = 0;
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR command, int show) {
  OPENFILENAMEA ofn;
  OPENFILENAMEW wide;
  char file[MAX_PATH], title[64], tiny[8];
  WCHAR wideFile[MAX_PATH];
  BOOL answered;
  (void)instance, (void)previous, (void)command, (void)show;

  /* A tap on the second file and a tap on OK. */
  Prepare(&ofn, file, sizeof file, title, OFN_FILEMUSTEXIST);
  Report("open", GetOpenFileNameA(&ofn), &ofn);

  /* Cancel: FALSE, and no error. */
  Prepare(&ofn, file, sizeof file, title, 0);
  Report("cancel", GetOpenFileNameA(&ofn), &ofn);

  /* Eight bytes for "docs\letter.txt": the size it needs in two bytes. */
  Prepare(&ofn, tiny, sizeof tiny, title, 0);
  answered = GetOpenFileNameA(&ofn);
  Report("small", answered, &ofn);
  printf("small needs %u\n", *(WORD *)tiny);

  /* A name that is not there is refused with a message box; then a file
     of the list is taken. */
  Prepare(&ofn, file, sizeof file, title, OFN_FILEMUSTEXIST);
  Report("must exist", GetOpenFileNameA(&ofn), &ofn);

  /* Saving over notes.txt asks first: No keeps the dialog, Yes takes it. */
  memset(&wide, 0, sizeof wide);
  wide.lStructSize = sizeof wide;
  wide.lpstrFilter = L"Text files\0*.txt\0";
  wide.lpstrFile = wideFile;
  wide.nMaxFile = MAX_PATH;
  wide.lpstrInitialDir = L"docs";
  wide.lpstrDefExt = L"txt";
  wide.Flags = OFN_OVERWRITEPROMPT;
  wideFile[0] = 0;
  answered = GetSaveFileNameW(&wide);
  WideCharToMultiByte(CP_ACP, 0, wideFile, -1, file, sizeof file, NULL, NULL);
  printf("save: %d error 0x%lx file \"%s\" offset %u extension %u different %d\n", answered, CommDlgExtendedError(),
         answered ? file : "", wide.nFileOffset, wide.nFileExtension, (wide.Flags & OFN_EXTENSIONDIFFERENT) != 0);
  fflush(stdout);

  /* No colour or font picker: the caller's choice comes back confirmed. */
  {
    CHOOSECOLORA colour;
    COLORREF custom[16] = {0};
    memset(&colour, 0, sizeof colour);
    colour.lStructSize = sizeof colour;
    colour.rgbResult = RGB(10, 20, 30);
    colour.lpCustColors = custom;
    answered = ChooseColorA(&colour);
    printf("colour: %d 0x%06lx error 0x%lx\n", answered, colour.rgbResult, CommDlgExtendedError());
    colour.lStructSize = 12;
    answered = ChooseColorA(&colour);
    printf("colour of a bad size: %d error 0x%lx\n", answered, CommDlgExtendedError());
  }
  return 0;
}
