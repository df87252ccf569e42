/* CommandLineToArgvW against Windows' quoting rules: each row a command
   line and the arguments it gives, separated by '|'. Prints every row that
   parses otherwise; the exit code is their number. */
#include <stdio.h>
#include <string.h>
#include <windows.h>
#include <shellapi.h>

struct Row {
  const WCHAR *line;
  const WCHAR *arguments;
};

static const struct Row Rows[] = {
    {L"prog.exe a b c", L"prog.exe|a|b|c"},                      /* blanks separate */
    {L"prog.exe \t a\t\tb  ", L"prog.exe|a|b"},                  /* runs of blanks and tabs, and at the end */
    {L"\"C:\\Program Files\\prog.exe\" x", L"C:\\Program Files\\prog.exe|x"}, /* a quoted program name */
    {L"C:\\dir\\prog.exe \"x\"", L"C:\\dir\\prog.exe|x"},        /* the name's backslashes are plain */
    {L"\"C:\\dir\\\\\" next", L"C:\\dir\\\\|next"},              /* no backslash rules in the name */
    {L"\"a b\"c d", L"a b|c|d"},                                 /* the name ends at its closing quote */
    {L" leading", L"|leading"},                                  /* a leading blank: an empty name */
    {L"p \"hello there.txt\"", L"p|hello there.txt"},            /* quotes keep blanks */
    {L"p \"C:\\Hello there.txt\"", L"p|C:\\Hello there.txt"},    /* backslashes inside quotes */
    {L"p \"hello\\\"there\"", L"p|hello\"there"},                /* \" is a quote */
    {L"p \"hello\\\\\"", L"p|hello\\"},                          /* \\" is a backslash, then the quote ends */
    {L"p a\\\\\\b", L"p|a\\\\\\b"},                              /* backslashes before no quote stay */
    {L"p a\\\\\\\"b", L"p|a\\\"b"},                              /* 2n+1 backslashes and a quote */
    {L"p a\\\\\\\\\"b c\" d", L"p|a\\\\b c|d"},                  /* 2n backslashes and a quote toggle */
    {L"p a\"b\"c", L"p|abc"},                                    /* quotes inside a word */
    {L"p \"a\"\"b c\"", L"p|a\"b|c"},                            /* "" inside quotes: a quote, quoting ends */
    {L"p \"\"", L"p|"},                                          /* an empty argument */
    {L"p \"unterminated arg", L"p|unterminated arg"},            /* quotes open at the end */
    {L"p \"C:\\temp\\\" x y", L"p|C:\\temp\" x y"},              /* the trailing-backslash trap */
};

static int Check(const struct Row *row) {
  int count = -1;
  LPWSTR *argv = CommandLineToArgvW(row->line, &count);
  WCHAR got[512] = L"";
  for (int i = 0; argv != NULL && i < count; ++i) {
    if (i > 0) wcscat(got, L"|");
    wcscat(got, argv[i]);
  }
  int right = argv != NULL && argv[count] == NULL && wcscmp(got, row->arguments) == 0;
  if (!right) printf("mismatch: [%ls] gives [%ls], not [%ls]\n", row->line, got, row->arguments);
  if (argv != NULL && LocalFree(argv) != NULL) printf("LocalFree refused the block of [%ls]\n", row->line);
  return !right;
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR command, int show) {
  int wrong = 0;
  for (size_t i = 0; i < sizeof Rows / sizeof Rows[0]; ++i) wrong += Check(&Rows[i]);

  /* An empty line is the program alone, by the path of its file. */
  WCHAR self[MAX_PATH] = L"";
  GetModuleFileNameW(NULL, self, MAX_PATH);
  int count = 0;
  LPWSTR *argv = CommandLineToArgvW(L"", &count);
  if (argv == NULL || count != 1 || wcscmp(argv[0], self) != 0) {
    printf("mismatch: the empty line gives %d arguments, [%ls], not [%ls]\n", count, argv ? argv[0] : L"", self);
    ++wrong;
  }
  LocalFree(argv);
  SetLastError(0);
  if (CommandLineToArgvW(L"p", NULL) != NULL || GetLastError() != ERROR_INVALID_PARAMETER) {
    printf("mismatch: no count pointer is not refused\n");
    ++wrong;
  }
  printf("%s\n", wrong == 0 ? "every command line parsed as on Windows" : "some command lines parsed otherwise");
  return wrong;
}
