#include "tests/diff/common/fault_guard.h"

#include <setjmp.h>
#include <signal.h>
#include <sys/time.h>
#include <ucontext.h>

#include <cstdio>

#include "tests/diff/common/guard_entry.h"

namespace {

constexpr int CaughtSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGVTALRM};

sigjmp_buf jumpBuffer;
volatile sig_atomic_t armed = 0;
FaultInfo caught;
// Native code runs on the test stack in the scratch page: the handler must
// not push its frame there (it is compared) nor overflow it.
alignas(16) uint8_t alternateStack[1 << 16];

}  // namespace

// Reached only through DiffSignalEntry, with AC already clear.
extern "C" __attribute__((visibility("hidden"))) void DiffOnSignal(int signal, siginfo_t* info, void* context);
extern "C" void DiffOnSignal(int signal, siginfo_t* info, void* context) {
  if (!armed) {
    // Not ours: a late timer is dropped, a real fault of the test program
    // takes its default course when the instruction runs again.
    if (signal != SIGVTALRM) ::signal(signal, SIG_DFL);
    return;
  }
  armed = 0;
  const auto* uc = static_cast<const ucontext_t*>(context);
  const greg_t* regs = uc->uc_mcontext.gregs;
  caught.signal = signal;
  caught.address = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(info->si_addr));
  caught.eip = static_cast<uint32_t>(regs[REG_EIP]);
  constexpr int order[8] = {REG_EAX, REG_ECX, REG_EDX, REG_EBX, REG_UESP, REG_EBP, REG_ESI, REG_EDI};
  for (int i = 0; i < 8; ++i) caught.gpr[i] = static_cast<uint32_t>(regs[order[i]]);
  // RF in the saved image only tells how the fault was delivered.
  caught.eflags = static_cast<uint32_t>(regs[REG_EFL]) & ~0x00010000u;
  siglongjmp(jumpBuffer, 1);
}

namespace {

void InstallHandlers() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  stack_t stack = {};
  stack.ss_sp = alternateStack;
  stack.ss_size = sizeof alternateStack;
  sigaltstack(&stack, nullptr);
  struct sigaction action = {};
  action.sa_sigaction = DiffSignalEntry;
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

bool RunGuarded(void (*body)(void*), void* context, uint32_t timeoutMs, FaultInfo& fault) {
  InstallHandlers();
  if (sigsetjmp(jumpBuffer, 1) != 0) {
    SetTimer(0);
    // The kernel cleared DF for the handler but may leave AC and the
    // status flags of the code under test in the host.
    DiffResetHostFlags();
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

namespace {

// Long enough for any sequence of a few instructions by many orders of
// magnitude; short enough that a runaway case fails quickly.
constexpr uint32_t NativeTimeLimitMs = 500;

void CallEntry(void* enter) { (*static_cast<void (**)()>(enter))(); }

}  // namespace

RunEnd RunNativeGuarded(void (*enter)(), uint32_t codeEnd, FaultInfo& fault) {
  RunEnd end;
  if (RunGuarded(CallEntry, &enter, NativeTimeLimitMs, fault)) {
    end.eip = codeEnd;
    return end;
  }
  end.outcome = fault.signal == SIGVTALRM ? Outcome::Runaway : Outcome::Faulted;
  end.signal = fault.signal;
  end.faultAddress = fault.address;
  end.eip = fault.eip;
  return end;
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
