/* One program under many names: NAME.exe runs the case NAME in WinMain,
   after a window of its own class has been created and its WM_CREATE has
   returned; NAME_create.exe runs it inside that WM_CREATE, and
   NAME_sent.exe inside a message that WinMain sends the window. Before the
   case runs, the program writes written.txt and leaves it open, so that the
   test can see whether the end of the process kept all of it. It prints
   the address of the function that is about to go wrong. */
#include <stdio.h>
#include <string.h>
#include <windows.h>

#define FILE_SIZE 3000
#define MESSAGE_RUN_CASE (WM_USER + 7)
#define MESSAGE_NEST (WM_USER + 8)

static char *volatile Null;
static volatile int Sink;
static volatile int Zero;
static char *CommandLine; /* the host's read-only empty command line */
static WCHAR Buffer[64];
static HWND Window;

static void NullRead(void) { Sink = *Null; }
static void NullWrite(void) { *Null = 1; }
static void ReadOnlyWrite(void) { CommandLine[0] = 'x'; }
static void JumpUnmapped(void) { ((void (*)(void))(Null + 0xF000))(); }
static void NullCall(void) { ((void (*)(void))Null)(); }
static int Recurse(int depth) {
  volatile int frame[8];
  if (Zero != 0) return depth; /* never: Zero stays 0, but the compiler cannot know */
  frame[0] = depth;
  return Recurse(depth + 1) + frame[0];
}
static void StackOverflow(void) { Sink = Recurse(0); }
static void LengthOfUnmapped(void) { Sink = lstrlenW((LPCWSTR)(Null + 0xF000)); }
static void FormatUnmapped(void) { Sink = wsprintfW(Buffer, L"%s", (LPCWSTR)(Null + 0xF000)); }
static void Divide(void) { Sink = 100 / Zero; }
static void Halt(void) { __asm__ volatile(".byte 0x66, 0xF4"); }
static void Exit(void) { ExitProcess(7); }
static void Return(void) {}
/* Each message sends the next: every level is a nested run on the host's
   stack, until that runs out. */
static void NestForever(void) { SendMessageW(Window, MESSAGE_NEST, 0, 0); }

struct Case {
  const char *name;
  void (*run)(void);
};

// clang-format off
static const struct Case Cases[] = {
    {"null_read", NullRead},
    {"null_write", NullWrite},
    {"readonly_write", ReadOnlyWrite},
    {"jump_unmapped", JumpUnmapped},
    {"null_call", NullCall},
    {"stack_overflow", StackOverflow},
    {"lstrlen_unmapped", LengthOfUnmapped},
    {"wsprintf_unmapped", FormatUnmapped},
    {"divide", Divide},
    {"halt", Halt},
    {"exit", Exit},
    {"return", Return},
    {"nest_forever", NestForever},
};
// clang-format on

/* Instructions the processor rejects: each ends the guest with the
   invalid-opcode exception. */
static void Ud2(void) { __asm__ volatile(".byte 0x0F, 0x0B"); }
static void UndefinedOpcode(void) { __asm__ volatile(".byte 0x0F, 0x04"); }
static void LockedRegister(void) { __asm__ volatile(".byte 0xF0, 0x01, 0xC0"); } /* LOCK ADD EAX,EAX */

// clang-format off
static const struct Case InstructionCases[] = {
    {"ud2", Ud2},
    {"undefined_opcode", UndefinedOpcode},
    {"locked_register", LockedRegister},
};
// clang-format on

enum Place { InWinMain, InCreate, InSent };

static const struct Case *Chosen;
static enum Place Where;

static void RunCase(void) {
  printf("case %s at 0x%08lX\n", Chosen->name, (DWORD)Chosen->run);
  Chosen->run();
}

/* The case and the place from the program's own file name. */
static int ChooseCase(void) {
  char path[MAX_PATH];
  GetModuleFileNameA(NULL, path, MAX_PATH);
  char *name = path;
  for (char *c = path; *c != 0; ++c)
    if (*c == '\\') name = c + 1;
  char *dot = strchr(name, '.');
  if (dot != NULL) *dot = 0;
  size_t length = strlen(name);
  Where = InWinMain;
  if (length > 7 && strcmp(name + length - 7, "_create") == 0) {
    Where = InCreate;
    name[length - 7] = 0;
  } else if (length > 5 && strcmp(name + length - 5, "_sent") == 0) {
    Where = InSent;
    name[length - 5] = 0;
  }
  for (unsigned i = 0; i < sizeof Cases / sizeof Cases[0]; ++i)
    if (strcmp(Cases[i].name, name) == 0) Chosen = &Cases[i];
  for (unsigned i = 0; i < sizeof InstructionCases / sizeof InstructionCases[0]; ++i)
    if (strcmp(InstructionCases[i].name, name) == 0) Chosen = &InstructionCases[i];
  return Chosen != NULL;
}

static void WriteTheFile(void) {
  static char bytes[FILE_SIZE];
  for (int i = 0; i < FILE_SIZE; ++i) bytes[i] = (char)('a' + i % 26);
  HANDLE file = CreateFileW(L"written.txt", GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
  DWORD written = 0;
  /* In three pieces: nothing may be held back between them. */
  for (int piece = 0; piece < 3; ++piece) WriteFile(file, bytes + piece * 1000, 1000, &written, NULL);
}

static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Window = window;
  if (message == MESSAGE_NEST) {
    NestForever();
    return 0;
  }
  if ((message == WM_CREATE && Where == InCreate) || (message == MESSAGE_RUN_CASE && Where == InSent)) {
    RunCase();
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show) {
  (void)previous, (void)show;
  CommandLine = commandLine;
  if (!ChooseCase()) {
    printf("no such case\n");
    return 1;
  }
  WriteTheFile();
  WNDCLASSW wc = {0};
  wc.lpfnWndProc = WindowProc;
  wc.hInstance = instance;
  wc.lpszClassName = L"Faults";
  RegisterClassW(&wc);
  HWND window = CreateWindowExW(0, L"Faults", L"faults", WS_POPUP, 0, 0, 100, 100, NULL, NULL, instance, NULL);
  if (Where == InSent) SendMessageW(window, MESSAGE_RUN_CASE, 0, 0);
  if (Where == InWinMain) RunCase();
  printf("case returned\n");
  return 0;
}
