/* Structured exceptions as a program uses them, one line per check.
   handlers.exe runs every case that ends well, in WinMain and, for the
   fault fixed by a handler that WinMain registered, inside a window
   procedure. The other names each end one way that nothing handles:
   unhandled_fault.exe, unhandled_raise.exe, filter_ends.exe; and
   continue_outside.exe has a handler that WinMain registered continue in
   WinMain's frame from a fault inside a window procedure. */
#include <stdio.h>
#include <string.h>
#include <windows.h>

typedef struct {
  EXCEPTION_REGISTRATION_RECORD registration;
  DWORD esp, ebp, recovery;
} TryFrame;

int TryCall(void (*body)(void), PEXCEPTION_ROUTINE handler);
int LoadThroughNull(void);
__declspec(noreturn) void JumpToFrame(void *frame);
void Breakpoint(void);
extern char NullLoad[], BreakpointAt[];

#define MESSAGE_LOAD (WM_USER + 1)

static volatile int Zero;
static volatile int Sink;
static int Fixed = 1234;
static DWORD SeenCode, SeenFlags, SeenParameters[3], SeenCount;
static void *SeenAddress;
static char Trail[256];

static void Append(const char *text) {
  size_t at = strlen(Trail);
  while (*text != 0 && at + 1 < sizeof Trail) Trail[at++] = *text++;
  Trail[at] = 0;
}

static void Note(const char *step) {
  if (Trail[0] != 0) Append(", ");
  Append(step);
}

static void See(const EXCEPTION_RECORD *record) {
  SeenCode = record->ExceptionCode;
  SeenFlags = record->ExceptionFlags;
  SeenAddress = record->ExceptionAddress;
  SeenCount = record->NumberParameters;
  for (int i = 0; i < 3; ++i) SeenParameters[i] = record->ExceptionInformation[i];
}

static DWORD ChainHead(void) {
  DWORD head;
  __asm__ volatile("movl %%fs:0, %0" : "=r"(head));
  return head;
}

/* ---- Handlers -------------------------------------------------------------- */

/* Points ECX at Fixed and has the load run again. */
static EXCEPTION_DISPOSITION FixEcx(EXCEPTION_RECORD *record, void *frame, CONTEXT *context, void *dc) {
  (void)frame, (void)dc;
  if (record->ExceptionFlags & EXCEPTION_UNWIND) return ExceptionContinueSearch;
  See(record);
  context->Ecx = (DWORD)&Fixed;
  return ExceptionContinueExecution;
}

/* Unwinds the frames above its own and goes on after its TryCall, as an
   __except block does: it never returns to the dispatcher. */
static EXCEPTION_DISPOSITION Recover(EXCEPTION_RECORD *record, void *frame, CONTEXT *context, void *dc) {
  (void)dc;
  if (record->ExceptionFlags & EXCEPTION_UNWIND) {
    Note("outer unwound");  /* not expected: the target frame is not unwound */
    return ExceptionContinueSearch;
  }
  See(record);
  Note("outer handles");
  (void)context;
  RtlUnwind(frame, 0, record, 0);
  JumpToFrame(frame);
}

/* Recovers at its frame by continuing with a changed context. */
static EXCEPTION_DISPOSITION ContinueAtFrame(EXCEPTION_RECORD *record, void *frame, CONTEXT *context, void *dc) {
  (void)dc;
  if (record->ExceptionFlags & EXCEPTION_UNWIND) return ExceptionContinueSearch;
  RtlUnwind(frame, 0, record, 0);
  const TryFrame *at = frame;
  context->Esp = at->esp;
  context->Ebp = at->ebp;
  context->Eip = at->recovery;
  return ExceptionContinueExecution;
}

static EXCEPTION_DISPOSITION PassOn(EXCEPTION_RECORD *record, void *frame, CONTEXT *context, void *dc) {
  (void)frame, (void)context, (void)dc;
  Note(record->ExceptionFlags & EXCEPTION_UNWINDING ? "inner unwound" : "inner passes");
  return ExceptionContinueSearch;
}

/* Continues the first time whatever it was; handles the next by recovery. */
static int ContinueCalls;
static EXCEPTION_DISPOSITION ContinueThenRecover(EXCEPTION_RECORD *record, void *frame, CONTEXT *context, void *dc) {
  if (record->ExceptionFlags & EXCEPTION_UNWIND) return ExceptionContinueSearch;
  if (ContinueCalls++ == 0) return ExceptionContinueExecution;
  return Recover(record, frame, context, dc);
}

static EXCEPTION_DISPOSITION StepOver(EXCEPTION_RECORD *record, void *frame, CONTEXT *context, void *dc) {
  (void)frame, (void)dc;
  if (record->ExceptionFlags & EXCEPTION_UNWIND) return ExceptionContinueSearch;
  See(record);
  SeenParameters[2] = context->Eip;
  context->Eip += 1;
  return ExceptionContinueExecution;
}

static LONG WINAPI VectoredFix(EXCEPTION_POINTERS *pointers) {
  See(pointers->ExceptionRecord);
  pointers->ContextRecord->Ecx = (DWORD)&Fixed;
  return EXCEPTION_CONTINUE_EXECUTION;
}

static LONG WINAPI FilterFix(EXCEPTION_POINTERS *pointers) { return VectoredFix(pointers); }
static LONG WINAPI FilterEnds(EXCEPTION_POINTERS *pointers) {
  (void)pointers;
  return EXCEPTION_EXECUTE_HANDLER;
}

/* ---- Bodies ------------------------------------------------------------------ */

static int Loaded;
static void LoadBody(void) { Loaded = LoadThroughNull(); }
static void NullWrite(void) { *(volatile int *)(DWORD)(Zero + 32) = 1; }
static void InnerTry(void) {
  TryCall(NullWrite, PassOn);
  Note("inner returned"); /* not expected */
}
static void RaiseBody(void) {
  const ULONG_PTR arguments[20] = {11, 22, 33};
  RaiseException(0xE0000001, 0, 3, arguments);
  Note("raise returned");
  RaiseException(0xE0000001, 0, 20, arguments);
}
static void NoncontinuableBody(void) {
  RaiseException(0xE0000002, EXCEPTION_NONCONTINUABLE, 0, NULL);
  Note("returned"); /* not expected */
}
static void DivideBody(void) { Sink = 100 / Zero; }
static void OverflowBody(void) {
  int quotient;
  __asm__ volatile("movl $0x80000000, %%eax\n\tcdq\n\tmovl $-1, %%ecx\n\tidivl %%ecx"
                   : "=a"(quotient)
                   :
                   : "ecx", "edx");
  Sink = quotient;
}
static void IllegalBody(void) { __asm__ volatile("ud2"); }
static int Recurse(int depth) {
  volatile char frame[64];
  frame[0] = (char)depth;
  if (Zero != 0) return depth;
  return Recurse(depth + 1) + frame[0];
}
static void RecurseBody(void) { Sink = Recurse(0); }

static HWND Window;
static int SentResult;
static void SendBody(void) { SentResult = (int)SendMessageW(Window, MESSAGE_LOAD, 0, 0); }

/* ---- Cases ------------------------------------------------------------------- */

static void Report(const char *name, const char *found) { printf("%s: %s\n", name, found); }

static void FixAndContinue(void) {
  const DWORD before = ChainHead();
  const int how = TryCall(LoadBody, FixEcx);
  printf("fix and continue: returned %d, loaded %d, code 0x%08lX, address %s, access %lu at 0x%08lX, chain %s\n",
         how, Loaded, SeenCode, SeenAddress == NullLoad ? "at the load" : "elsewhere", SeenParameters[0],
         SeenParameters[1], ChainHead() == before ? "restored" : "changed");
}

static void NestedUnwind(void) {
  Trail[0] = 0;
  const DWORD before = ChainHead();
  const int how = TryCall(InnerTry, Recover);
  printf("nested: %s; returned %d, code 0x%08lX, access %lu, chain %s\n", Trail, how, SeenCode, SeenParameters[0],
         ChainHead() == before ? "restored" : "changed");
}

static void Raise(void) {
  Trail[0] = 0;
  ContinueCalls = 0;
  const int first = TryCall(RaiseBody, FixEcx);
  printf("raise: %s; returned %d, code 0x%08lX, flags %lu, %lu parameters: %lu %lu %lu\n", Trail, first, SeenCode,
         SeenFlags, SeenCount, SeenParameters[0], SeenParameters[1], SeenParameters[2]);
}

static void Noncontinuable(void) {
  Trail[0] = 0;
  ContinueCalls = 0;
  const int how = TryCall(NoncontinuableBody, ContinueThenRecover);
  printf("noncontinuable: %s; returned %d, then code 0x%08lX, flags %lu\n", Trail, how, SeenCode, SeenFlags);
}

static void CpuException(const char *name, void (*body)(void)) {
  Trail[0] = 0;
  const int how = TryCall(body, Recover);
  printf("%s: returned %d, code 0x%08lX\n", name, how, SeenCode);
}

static void StepOverBreakpoint(void) {
  const int how = TryCall(Breakpoint, StepOver);
  printf("int3: returned %d, code 0x%08lX, address %s, context EIP %s\n", how, SeenCode,
         SeenAddress == BreakpointAt ? "at the INT3" : "elsewhere",
         SeenParameters[2] == (DWORD)BreakpointAt ? "at the INT3" : "elsewhere");
}

static void Vectored(void) {
  Loaded = 0;
  void *handle = AddVectoredExceptionHandler(1, VectoredFix);
  LoadBody();
  const DWORD removed = RemoveVectoredExceptionHandler(handle);
  printf("vectored: loaded %d, code 0x%08lX, removed %lu\n", Loaded, SeenCode, removed);
}

static void FilterContinues(void) {
  Loaded = 0;
  SetUnhandledExceptionFilter(FilterFix);
  LoadBody();
  LPTOP_LEVEL_EXCEPTION_FILTER previous = SetUnhandledExceptionFilter(NULL);
  printf("filter: loaded %d, previous filter %s\n", Loaded, previous == FilterFix ? "given back" : "lost");
}

static void InWindowProcedure(void) {
  Loaded = 0;
  const int how = TryCall(SendBody, FixEcx);
  printf("window procedure: returned %d, the procedure loaded %d\n", how, SentResult);
}

static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == MESSAGE_LOAD) return LoadThroughNull();
  return DefWindowProcW(window, message, wParam, lParam);
}

static void MakeWindow(HINSTANCE instance) {
  WNDCLASSW windowClass;
  memset(&windowClass, 0, sizeof windowClass);
  windowClass.lpfnWndProc = WindowProcedure;
  windowClass.hInstance = instance;
  windowClass.lpszClassName = L"seh";
  RegisterClassW(&windowClass);
  Window = CreateWindowExW(0, L"seh", L"seh", 0, 0, 0, 10, 10, NULL, NULL, instance, NULL);
}

static int IsProgram(const char *name) {
  char path[MAX_PATH];
  GetModuleFileNameA(NULL, path, MAX_PATH);
  const char *base = path;
  for (const char *c = path; *c != 0; ++c)
    if (*c == '\\') base = c + 1;
  return strncmp(base, name, strlen(name)) == 0 && base[strlen(name)] == '.';
}

static void PassOnBody(void) { TryCall(LoadBody, PassOn); }

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show) {
  (void)previous, (void)commandLine, (void)show;
  MakeWindow(instance);
  if (IsProgram("unhandled_fault")) {
    PassOnBody();
    return 1;
  }
  if (IsProgram("unhandled_raise")) {
    RaiseException(0xE0000003, 0, 0, NULL);
    return 1;
  }
  if (IsProgram("continue_outside")) {
    TryCall(SendBody, ContinueAtFrame);
    return 1;
  }
  if (IsProgram("filter_ends")) {
    SetUnhandledExceptionFilter(FilterEnds);
    DivideBody();
    return 1;
  }
  FixAndContinue();
  NestedUnwind();
  Raise();
  Noncontinuable();
  CpuException("divide by zero", DivideBody);
  CpuException("divide overflow", OverflowBody);
  CpuException("invalid opcode", IllegalBody);
  CpuException("stack overflow", RecurseBody);
  StepOverBreakpoint();
  Vectored();
  FilterContinues();
  InWindowProcedure();
  Report("done", "all cases ran");
  return 0;
}
