/* CommandLineToArgvW with Windows' rules. The program's name, first, ends
   at its closing quote or at the first blank, with no backslash rules;
   each later argument follows them: 2n backslashes and a quote give n
   backslashes and toggle quoting, 2n+1 and a quote give n and a literal
   quote, backslashes before anything else stay as they are, and inside
   quotes "" gives a literal quote and ends the quoting. A line that starts
   with a blank has an empty program name. The array and its strings are one
   block of the local heap, which LocalFree releases. */
#define SHELL32API
#include <shellapi.h>

static int IsBlank(WCHAR c) { return c == ' ' || c == '\t'; }

/* Where the parse writes: nothing while it counts. */
typedef struct {
  LPWSTR *argv;
  WCHAR *text;
  int count;  /* arguments so far */
  int length; /* characters so far, terminators included */
} Parse;

static void Put(Parse *parse, WCHAR c) {
  if (parse->text != NULL) parse->text[parse->length] = c;
  parse->length++;
}

static void StartArgument(Parse *parse) {
  if (parse->argv != NULL) parse->argv[parse->count] = parse->text + parse->length;
  parse->count++;
}

static LPCWSTR ProgramName(Parse *parse, LPCWSTR p) {
  StartArgument(parse);
  if (*p == '"') {
    for (++p; *p != 0 && *p != '"'; ++p) Put(parse, *p);
    if (*p == '"') ++p;
  } else {
    for (; *p != 0 && !IsBlank(*p); ++p) Put(parse, *p);
  }
  Put(parse, 0);
  return p;
}

static LPCWSTR Argument(Parse *parse, LPCWSTR p) {
  int quoted = 0;
  StartArgument(parse);
  while (*p != 0 && (quoted || !IsBlank(*p))) {
    int backslashes = 0;
    while (*p == '\\') ++backslashes, ++p;
    if (*p != '"') {
      while (backslashes-- > 0) Put(parse, '\\');
      if (*p != 0 && (quoted || !IsBlank(*p))) Put(parse, *p++);
      continue;
    }
    for (int i = 0; i < backslashes / 2; ++i) Put(parse, '\\');
    if (backslashes % 2 == 1) {
      Put(parse, '"');
    } else if (quoted && p[1] == '"') {
      Put(parse, '"');
      ++p;
      quoted = 0;
    } else {
      quoted = !quoted;
    }
    ++p;
  }
  Put(parse, 0);
  return p;
}

static void ParseLine(Parse *parse, LPCWSTR line) {
  LPCWSTR p = ProgramName(parse, line);
  for (;;) {
    while (IsBlank(*p)) ++p;
    if (*p == 0) return;
    p = Argument(parse, p);
  }
}

LPWSTR *WINAPI CommandLineToArgvW(LPCWSTR line, int *count) {
  if (count == NULL) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return NULL;
  }
  /* An empty line stands for the program alone, by the path of its file,
     which is one argument whatever blanks it holds. */
  WCHAR self[MAX_PATH + 2];
  if (line == NULL || *line == 0) {
    self[0] = '"';
    self[1] = 0;
    GetModuleFileNameW(NULL, self + 1, MAX_PATH);
    line = self;
  }
  Parse parse = {NULL, NULL, 0, 0};
  ParseLine(&parse, line);
  SIZE_T pointers = (SIZE_T)(parse.count + 1) * sizeof(LPWSTR);
  LPWSTR *argv = LocalAlloc(LMEM_FIXED, pointers + (SIZE_T)parse.length * sizeof(WCHAR));
  if (argv == NULL) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return NULL;
  }
  Parse fill = {argv, (WCHAR *)((BYTE *)argv + pointers), 0, 0};
  ParseLine(&fill, line);
  argv[fill.count] = NULL;
  *count = fill.count;
  return argv;
}
