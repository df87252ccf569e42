#include "tests/diff/common/fault_guard.h"

#include <setjmp.h>
#include <sys/time.h>

namespace {

constexpr int CaughtSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGVTALRM};

sigjmp_buf jumpBuffer;
volatile sig_atomic_t armed = 0;
FaultInfo caught;
NativeGuardHooks hooks = {};
// Native code runs on the test stack in the scratch page: the handler must
// not push its frame there (it is compared) nor overflow it.
alignas(16) uint8_t alternateStack[1 << 16];

}  // namespace

// The handler, or where the native hooks' entry goes on to.
extern "C" void DiffOnSignal(int signal, siginfo_t* info, void* context) {
  if (!armed) {
    // Not ours: a late timer is dropped, a real fault of the test program
    // takes its default course when the instruction runs again.
    if (signal != SIGVTALRM) ::signal(signal, SIG_DFL);
    return;
  }
  armed = 0;
  caught.signal = signal;
  caught.address = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(info->si_addr));
  if (hooks.readContext != nullptr) hooks.readContext(context, caught);
  siglongjmp(jumpBuffer, 1);
}

namespace {

void InstallHandlers() {
  static void (*installed)(int, siginfo_t*, void*) = nullptr;
  void (*entry)(int, siginfo_t*, void*) = hooks.entry != nullptr ? hooks.entry : DiffOnSignal;
  if (installed == entry) return;
  if (installed == nullptr) {
    stack_t stack = {};
    stack.ss_sp = alternateStack;
    stack.ss_size = sizeof alternateStack;
    sigaltstack(&stack, nullptr);
  }
  installed = entry;
  struct sigaction action = {};
  action.sa_sigaction = entry;
  action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  for (int signal : CaughtSignals) sigaction(signal, &action, nullptr);
}

// CPU time of the process, not wall time: a loaded machine that leaves the
// test waiting must not turn a correct run into a runaway.
void SetTimer(uint32_t milliseconds) {
  itimerval timer = {};
  timer.it_value.tv_sec = milliseconds / 1000;
  timer.it_value.tv_usec = (milliseconds % 1000) * 1000;
  setitimer(ITIMER_VIRTUAL, &timer, nullptr);
}

}  // namespace

void UseNativeGuardHooks(const NativeGuardHooks& nativeHooks) { hooks = nativeHooks; }

bool RunGuarded(void (*body)(void*), void* context, uint32_t timeoutMs, FaultInfo& fault) {
  InstallHandlers();
  if (sigsetjmp(jumpBuffer, 1) != 0) {
    SetTimer(0);
    if (hooks.afterFault != nullptr) hooks.afterFault();
    fault = caught;
    return false;
  }
  caught = FaultInfo{};
  armed = 1;
  SetTimer(timeoutMs);
  body(context);
  armed = 0;
  SetTimer(0);
  return true;
}

const char* SignalName(int signal) {
  switch (signal) {
    case SIGSEGV: return "SIGSEGV";
    case SIGBUS: return "SIGBUS";
    case SIGFPE: return "SIGFPE";
    case SIGILL: return "SIGILL";
    case SIGTRAP: return "SIGTRAP";
    case SIGVTALRM: return "SIGVTALRM (time limit)";
    default: return "an unexpected signal";
  }
}
