/* The C start-up's calls and data: the arguments and environment, the
   initialiser tables, the exit path with its atexit functions, and the
   variables whose addresses programs ask for. */
#include "crt_internal.h"

typedef void(__cdecl *Initializer)(void);
typedef int(__cdecl *CheckedInitializer)(void);
typedef int(__cdecl *OnExit)(void);

char *_acmdln;
wchar_t *_wcmdln;
int _commode;
int __argc;
char **__argv;
wchar_t **__wargv;
char **_environ;
wchar_t **_wenviron;
char **__initenv;
wchar_t **__winitenv;
char *_pgmptr;
wchar_t *_wpgmptr;
int __app_type;
int _osver, _winver, _winmajor, _winminor;

char **__p__acmdln(void) { return &_acmdln; }
wchar_t **__p__wcmdln(void) { return &_wcmdln; }
int *__p__fmode(void) { return &_fmode; }
int *__p__commode(void) { return &_commode; }
int *__p___argc(void) { return &__argc; }
char ***__p___argv(void) { return &__argv; }
wchar_t ***__p___wargv(void) { return &__wargv; }
char ***__p__environ(void) { return &_environ; }
wchar_t ***__p__wenviron(void) { return &_wenviron; }
char **__p__pgmptr(void) { return &_pgmptr; }

void __set_app_type(int type) { __app_type = type; }

/* Math errors are reported through errno only: the handler is kept and
   never called. */
static void *UserMathErr;
void __setusermatherr(void *handler) { UserMathErr = handler; }

static int ErrnoValue;
static unsigned long DosErrno;
int *_errno(void) { return &ErrnoValue; }
unsigned long *__doserrno(void) { return &DosErrno; }

/* Locks of msvcrt's own tables: one thread, nothing to wait for. */
void _lock(int which) { (void)which; }
void _unlock(int which) { (void)which; }

void _initterm(Initializer *first, Initializer *last) {
  for (; first < last; ++first)
    if (*first != NULL) (*first)();
}

/* The first initialiser that fails gives its code. */
int _initterm_e(CheckedInitializer *first, CheckedInitializer *last) {
  for (; first < last; ++first) {
    if (*first == NULL) continue;
    int result = (*first)();
    if (result != 0) return result;
  }
  return 0;
}

/* ---- atexit functions, run last registered first ------------------------- */

static OnExit *ExitTable;
static int ExitCount;
static int ExitCapacity;

OnExit _onexit(OnExit function) {
  if (ExitCount == ExitCapacity) {
    int capacity = ExitCapacity == 0 ? 32 : ExitCapacity * 2;
    OnExit *grown = realloc(ExitTable, (size_t)capacity * sizeof *grown);
    if (grown == NULL) return NULL;
    ExitTable = grown;
    ExitCapacity = capacity;
  }
  ExitTable[ExitCount++] = function;
  return function;
}

int atexit(void(__cdecl *function)(void)) { return _onexit((OnExit)function) == NULL ? -1 : 0; }

/* A function registered while the table runs runs too, before the rest. */
static void RunExitFunctions(void) {
  while (ExitCount > 0) {
    OnExit function = ExitTable[--ExitCount];
    if (function != NULL) function();
  }
}

static int Exiting;

void _cexit(void) {
  if (!Exiting) {
    Exiting = 1;
    RunExitFunctions();
  }
  _flushall();
}

void _c_exit(void) { _flushall(); }

__attribute__((noreturn)) void exit(int code) {
  _cexit();
  ExitProcess((UINT)code);
  __builtin_unreachable();
}

__attribute__((noreturn)) void _exit(int code) {
  ExitProcess((UINT)code);
  __builtin_unreachable();
}

void WriteStandardError(const char *text) { _write(2, text, (unsigned)strlen(text)); }

/* msvcrt's fatal start-up errors: "runtime error R6008" and the like. */
__attribute__((noreturn)) void _amsg_exit(int number) {
  char text[] = "\r\nruntime error R6000\r\n";
  text[18] = (char)('0' + number / 100 % 10);
  text[19] = (char)('0' + number / 10 % 10);
  text[20] = (char)('0' + number % 10);
  WriteStandardError(text);
  _exit(255);
}

/* ---- arguments and environment -------------------------------------------- */

/* Splits a command line by msvcrt's rules: blanks separate, quotes group,
   2n backslashes before a quote give n and the quote groups, 2n+1 give n
   and a literal quote, other backslashes are themselves. The program name
   (the first argument) ends at its closing quote or first blank and keeps
   its backslashes. Fills argv and the text when given, counts otherwise. */
static int SplitCommandLine(const char *line, char **argv, char *text, size_t *textSize) {
  int count = 0;
  size_t used = 0;
#define PUT(c)                  \
  do {                          \
    if (text) text[used] = (c); \
    ++used;                     \
  } while (0)
  const char *p = line;
  /* The program name. */
  if (argv) argv[count] = text + used;
  if (*p == '"') {
    for (++p; *p && *p != '"'; ++p) PUT(*p);
    if (*p == '"') ++p;
  } else {
    for (; *p && *p != ' ' && *p != '\t'; ++p) PUT(*p);
  }
  PUT(0);
  ++count;
  for (;;) {
    while (*p == ' ' || *p == '\t') ++p;
    if (*p == 0) break;
    if (argv) argv[count] = text + used;
    int quoted = 0;
    for (;;) {
      unsigned slashes = 0;
      while (*p == '\\') {
        ++p;
        ++slashes;
      }
      if (*p == '"') {
        for (unsigned i = 0; i < slashes / 2; ++i) PUT('\\');
        if (slashes % 2) {
          PUT('"');
          ++p;
          continue;
        }
        /* "" inside quotes is a literal quote. */
        if (quoted && p[1] == '"') {
          PUT('"');
          p += 2;
          continue;
        }
        quoted = !quoted;
        ++p;
        continue;
      }
      for (unsigned i = 0; i < slashes; ++i) PUT('\\');
      if (*p == 0 || (!quoted && (*p == ' ' || *p == '\t'))) break;
      PUT(*p);
      ++p;
    }
    PUT(0);
    ++count;
  }
#undef PUT
  if (argv) argv[count] = NULL;
  *textSize = used;
  return count;
}

static char ModulePath[260];

/* The command line, or the program's own path when the system gives an
   empty one: argv[0] is always the program. */
static const char *CommandLine(void) {
  const char *line = GetCommandLineA();
  if (line != NULL && *line != 0) return line;
  if (ModulePath[0] == 0) GetModuleFileNameA(NULL, ModulePath + 1, sizeof ModulePath - 2);
  ModulePath[0] = '"';
  size_t length = strlen(ModulePath);
  ModulePath[length] = '"';
  ModulePath[length + 1] = 0;
  return ModulePath;
}

static void SetArguments(void) {
  if (__argv != NULL) return;
  const char *line = CommandLine();
  _acmdln = (char *)line;
  size_t textSize = 0;
  int count = SplitCommandLine(line, NULL, NULL, &textSize);
  char **argv = malloc((size_t)(count + 1) * sizeof *argv + textSize);
  if (argv == NULL) _amsg_exit(8);
  SplitCommandLine(line, argv, (char *)(argv + count + 1), &textSize);
  __argc = count;
  __argv = argv;
  _pgmptr = argv[0];
}

/* The environment block, "NAME=value" strings one after another, to an
   array of pointers into a copy of it. */
static void SetEnvironment(void) {
  if (_environ != NULL) return;
  char *block = GetEnvironmentStrings();
  int count = 0;
  size_t size = 1;
  for (char *p = block; p && *p; p += strlen(p) + 1) {
    size += strlen(p) + 1;
    ++count;
  }
  char **environ = malloc((size_t)(count + 1) * sizeof *environ + size);
  if (environ == NULL) _amsg_exit(9);
  char *text = (char *)(environ + count + 1);
  int i = 0;
  for (char *p = block; p && *p; p += strlen(p) + 1) {
    /* Windows keeps per-drive folders as "=C:=..."; C programs never see them. */
    if (*p == '=') continue;
    environ[i++] = strcpy(text, p);
    text += strlen(p) + 1;
  }
  environ[i] = NULL;
  FreeEnvironmentStringsA(block);
  _environ = environ;
  __initenv = environ;
}

typedef struct {
  int newmode;
} StartupInfo;

int __getmainargs(int *argc, char ***argv, char ***env, int wildcards, StartupInfo *info) {
  (void)wildcards; /* no wildcard expansion: no program here asks for it */
  (void)info;
  SetArguments();
  SetEnvironment();
  *argc = __argc;
  *argv = __argv;
  *env = _environ;
  return 0;
}

static char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? (char)(c - 32) : c; }

char *getenv(const char *name) {
  SetEnvironment();
  size_t length = strlen(name);
  for (char **p = _environ; *p != NULL; ++p) {
    /* Names compare without case, as Windows does. */
    size_t i = 0;
    while (i < length && (*p)[i] != 0 && AsciiUpper((*p)[i]) == AsciiUpper(name[i])) ++i;
    if (i == length && (*p)[length] == '=') return *p + length + 1;
  }
  return NULL;
}

/* The wide start-up of -municode programs: the same arguments and
   environment as the 8-bit ones, widened through the ANSI code page. */
static wchar_t **Widened(char **list) {
  int count = 0;
  size_t size = 0;
  for (; list[count] != NULL; ++count) size += (size_t)MultiByteToWideChar(CP_ACP, 0, list[count], -1, NULL, 0);
  wchar_t **wide = malloc((size_t)(count + 1) * sizeof *wide + size * sizeof(wchar_t));
  if (wide == NULL) _amsg_exit(8);
  wchar_t *text = (wchar_t *)(wide + count + 1);
  for (int i = 0; i < count; ++i) {
    wide[i] = text;
    text += MultiByteToWideChar(CP_ACP, 0, list[i], -1, text, (int)size);
  }
  wide[count] = NULL;
  return wide;
}

int __wgetmainargs(int *argc, wchar_t ***argv, wchar_t ***env, int wildcards, StartupInfo *info) {
  (void)wildcards;
  (void)info;
  SetArguments();
  SetEnvironment();
  if (__wargv == NULL) {
    __wargv = Widened(__argv);
    _wenviron = Widened(_environ);
    __winitenv = _wenviron;
    _wcmdln = __wargv[0];
  }
  *argc = __argc;
  *argv = __wargv;
  *env = _wenviron;
  return 0;
}
