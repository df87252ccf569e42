/* Structured exception dispatch, in the guest as on Windows. The host
   builds an EXCEPTION_RECORD and a CONTEXT below the faulting ESP and starts
   TarnDispatchException on them; it offers the exception to the vectored
   handlers, then to each frame of the fs:[0] chain, then to the filter of
   SetUnhandledExceptionFilter. A handler that continues ends the dispatch
   in TarnContinue, which loads the (perhaps changed) context; when nothing
   takes the exception, TarnUnhandledException reports it and ends the
   process. */
#define WINBASEAPI
#include <windows.h>

typedef EXCEPTION_REGISTRATION_RECORD Frame;
#define END_OF_CHAIN ((Frame *)0xFFFFFFFF)

/* The host's two services: neither returns. */
__declspec(noreturn) void WINAPI TarnContinue(CONTEXT *context);
__declspec(noreturn) void WINAPI TarnUnhandledException(EXCEPTION_RECORD *record, CONTEXT *context);

EXCEPTION_DISPOSITION TarnCallHandler(PEXCEPTION_ROUTINE handler, EXCEPTION_RECORD *record, Frame *frame,
                                      CONTEXT *context, void *dispatcherContext);

static LPTOP_LEVEL_EXCEPTION_FILTER TopLevelFilter;

/* ---- The thread block: the chain's head and the stack's bounds ---------- */

static Frame *ChainHead(void) {
  Frame *head;
  __asm__ volatile("movl %%fs:0, %0" : "=r"(head));
  return head;
}

static void SetChainHead(Frame *head) { __asm__ volatile("movl %0, %%fs:0" : : "r"(head) : "memory"); }

/* A frame lies on the stack, aligned, as the dispatcher insists before it
   calls through it: a chain overwritten by a stray store ends the search
   instead of sending it into the void. */
static int FrameIsValid(const Frame *frame) {
  DWORD base, limit;
  __asm__ volatile("movl %%fs:4, %0" : "=r"(base));
  __asm__ volatile("movl %%fs:8, %0" : "=r"(limit));
  const DWORD at = (DWORD)frame;
  return (at & 3) == 0 && at >= limit && at + sizeof(Frame) <= base;
}

/* ---- Raising from inside the dispatch ---------------------------------- */

/* An exception about an exception (a bad disposition, continuing one that
   may not be continued): raised as Windows does, never continuable, with
   the first one chained to it. */
static __declspec(noreturn) void RaiseAbout(DWORD code, EXCEPTION_RECORD *cause) {
  ULONG_PTR argument = (ULONG_PTR)cause;
  RaiseException(code, EXCEPTION_NONCONTINUABLE, 1, &argument);
  for (;;) {
  }
}

/* ---- Vectored handlers --------------------------------------------------- */

#define VECTORED_HANDLER_SLOTS 64

static PVECTORED_EXCEPTION_HANDLER VectoredHandlers[VECTORED_HANDLER_SLOTS];
static DWORD VectoredCount;

void *WINAPI AddVectoredExceptionHandler(DWORD first, PVECTORED_EXCEPTION_HANDLER handler) {
  if (handler == NULL || VectoredCount == VECTORED_HANDLER_SLOTS) return NULL;
  if (first) {
    for (DWORD i = VectoredCount; i > 0; --i) VectoredHandlers[i] = VectoredHandlers[i - 1];
    VectoredHandlers[0] = handler;
  } else {
    VectoredHandlers[VectoredCount] = handler;
  }
  ++VectoredCount;
  /* The handle is the slot array's entry for the handler: unique while it
     is registered, which is all a caller may rely on. */
  return (void *)handler;
}

DWORD WINAPI RemoveVectoredExceptionHandler(void *handle) {
  for (DWORD i = 0; i < VectoredCount; ++i) {
    if ((void *)VectoredHandlers[i] != handle) continue;
    for (DWORD j = i + 1; j < VectoredCount; ++j) VectoredHandlers[j - 1] = VectoredHandlers[j];
    --VectoredCount;
    return 1;
  }
  return 0;
}

static int VectoredHandlersContinue(EXCEPTION_RECORD *record, CONTEXT *context) {
  EXCEPTION_POINTERS pointers = {record, context};
  for (DWORD i = 0; i < VectoredCount; ++i)
    if (VectoredHandlers[i](&pointers) == EXCEPTION_CONTINUE_EXECUTION) return 1;
  return 0;
}

/* ---- The dispatch -------------------------------------------------------- */

/* Offers the exception to each frame, innermost first. Returns when every
   frame passed it on; a frame that continues does not come back. */
static void OfferToFrames(EXCEPTION_RECORD *record, CONTEXT *context) {
  for (Frame *frame = ChainHead(); frame != END_OF_CHAIN; frame = frame->Next) {
    if (!FrameIsValid(frame)) {
      record->ExceptionFlags |= EXCEPTION_STACK_INVALID;
      return;
    }
    Frame *dispatcherContext = NULL;
    const EXCEPTION_DISPOSITION disposition =
        TarnCallHandler(frame->Handler, record, frame, context, &dispatcherContext);
    switch (disposition) {
      case ExceptionContinueExecution:
        if (record->ExceptionFlags & EXCEPTION_NONCONTINUABLE) RaiseAbout(EXCEPTION_NONCONTINUABLE_EXCEPTION, record);
        TarnContinue(context);
      case ExceptionContinueSearch:
      case ExceptionNestedException:  /* a nested dispatch's answer: search on */
        break;
      default: RaiseAbout(EXCEPTION_INVALID_DISPOSITION, record);
    }
  }
}

/* Nothing on the chain took it: the process's filter decides. */
static __declspec(noreturn) void Unhandled(EXCEPTION_RECORD *record, CONTEXT *context) {
  EXCEPTION_POINTERS pointers = {record, context};
  const LONG verdict = UnhandledExceptionFilter(&pointers);
  if (verdict == EXCEPTION_CONTINUE_EXECUTION) {
    if (record->ExceptionFlags & EXCEPTION_NONCONTINUABLE) RaiseAbout(EXCEPTION_NONCONTINUABLE_EXCEPTION, record);
    TarnContinue(context);
  }
  /* EXCEPTION_EXECUTE_HANDLER: the process ends as its outermost handler
     would end it on Windows, with the exception's code. */
  ExitProcess(record->ExceptionCode);
  for (;;) {
  }
}

void WINAPI TarnDispatchException(EXCEPTION_RECORD *record, CONTEXT *context) {
  if (VectoredHandlersContinue(record, context)) TarnContinue(context);
  OfferToFrames(record, context);
  Unhandled(record, context);
}

/* ---- The filter ---------------------------------------------------------- */

LPTOP_LEVEL_EXCEPTION_FILTER WINAPI SetUnhandledExceptionFilter(LPTOP_LEVEL_EXCEPTION_FILTER filter) {
  LPTOP_LEVEL_EXCEPTION_FILTER previous = TopLevelFilter;
  TopLevelFilter = filter;
  return previous;
}

/* Runs the filter; with none, or when it passes the exception on, the
   exception goes unhandled: Tarn's report and status take the place of
   Windows' error box and the end that follows it. */
LONG WINAPI UnhandledExceptionFilter(EXCEPTION_POINTERS *pointers) {
  if (TopLevelFilter != NULL) {
    const LONG verdict = TopLevelFilter(pointers);
    if (verdict != EXCEPTION_CONTINUE_SEARCH) return verdict;
  }
  TarnUnhandledException(pointers->ExceptionRecord, pointers->ContextRecord);
}

/* ---- Unwinding ----------------------------------------------------------- */

/* RtlUnwind's work (exception_calls.s keeps the registers): calls each frame
   above `target` with the unwinding flags, unlinking it after, and stops at
   `target`. Without a target, every frame is unwound (an exit unwind). */
void WINAPI TarnUnwindFrames(Frame *target, EXCEPTION_RECORD *record) {
  EXCEPTION_RECORD own;
  if (record == NULL) {
    __builtin_memset(&own, 0, sizeof own);
    own.ExceptionCode = STATUS_UNWIND;
    own.ExceptionAddress = __builtin_return_address(0);
    record = &own;
  }
  record->ExceptionFlags |= EXCEPTION_UNWINDING;
  if (target == NULL) record->ExceptionFlags |= EXCEPTION_EXIT_UNWIND;
  /* Handlers are told nothing of the registers while unwinding. */
  CONTEXT context;
  __builtin_memset(&context, 0, sizeof context);

  Frame *frame = ChainHead();
  while (frame != END_OF_CHAIN && frame != target) {
    /* The target is further up the stack than every frame it unwinds. */
    if (target != NULL && (DWORD)target < (DWORD)frame) RaiseAbout(STATUS_INVALID_UNWIND_TARGET, record);
    if (!FrameIsValid(frame)) RaiseAbout(STATUS_BAD_STACK, record);
    Frame *dispatcherContext = NULL;
    const EXCEPTION_DISPOSITION disposition =
        TarnCallHandler(frame->Handler, record, frame, &context, &dispatcherContext);
    if (disposition != ExceptionContinueSearch && disposition != ExceptionCollidedUnwind)
      RaiseAbout(EXCEPTION_INVALID_DISPOSITION, record);
    frame = frame->Next;
    SetChainHead(frame);
  }
  if (target != NULL && frame != target) RaiseAbout(STATUS_INVALID_UNWIND_TARGET, record);
}
