// The SIGSEGV and SIGBUS handler. Faults are synchronous and come from our
// own code (the step touching guest memory, or a service following a guest
// pointer), so the handler may format text and end the process in the
// ordinary way; it keeps to that and reads nothing but the running context.
#include "run/guest_fault.h"

#include <setjmp.h>
#include <signal.h>
#include <sys/mman.h>
#include <ucontext.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "cpu/guest_stop.h"
#include "platform/winapi.h"
#include "run/guest_exceptions.h"

CpuState* RunningGuest = nullptr;

namespace {

// The handler's own stack: big enough for the report and for the screenshot
// that the end of the process writes.
constexpr size_t HandlerStackSize = 256 * 1024;
alignas(16) unsigned char HandlerStack[HandlerStackSize];

// The longest x86 instruction; a fault this close above EIP is its fetch.
constexpr uint32_t MaxInstructionLength = 15;
// A fault this close to the host's stack pointer is the host stack's end.
constexpr uint32_t HostStackReach = 64 * 1024;

// Within HostStackReach of the stack pointer, in 64 bits: a host stack at
// the top of the address space must not reach round to address 0.
bool NearHostStack(uint32_t address, uint32_t hostStack) {
  const uint64_t low = hostStack >= HostStackReach ? hostStack - HostStackReach : 0;
  const uint64_t high = static_cast<uint64_t>(hostStack) + HostStackReach;
  return address >= low && address < high;
}

struct HostFault {
  uint32_t pc = 0;  // host code address of the faulting access
  uint32_t sp = 0;
  FaultAccess access = FaultAccess::Unknown;
};

HostFault ReadHostFault(int signal, const void* context) {
  HostFault fault;
  const auto* uc = static_cast<const ucontext_t*>(context);
#if defined(__i386__)
  fault.pc = static_cast<uint32_t>(uc->uc_mcontext.gregs[REG_EIP]);
  fault.sp = static_cast<uint32_t>(uc->uc_mcontext.gregs[REG_ESP]);
  // Only a page fault (trap 14) has an error code that tells: bit 1 = write.
  if (signal == SIGSEGV && uc->uc_mcontext.gregs[REG_TRAPNO] == 14)
    fault.access = (uc->uc_mcontext.gregs[REG_ERR] & 2) != 0 ? FaultAccess::Write : FaultAccess::Read;
#elif defined(__arm__)
  fault.pc = static_cast<uint32_t>(uc->uc_mcontext.arm_pc);
  fault.sp = static_cast<uint32_t>(uc->uc_mcontext.arm_sp);
  // A data abort (trap 14) passes the fault status register, whose bit 11
  // (WnR, ARMv6 on) is set for a write. User-mode emulation passes neither,
  // and then the access stays unknown rather than guessed.
  if (signal == SIGSEGV && uc->uc_mcontext.trap_no == 14)
    fault.access = (uc->uc_mcontext.error_code & (1u << 11)) != 0 ? FaultAccess::Write : FaultAccess::Read;
#else
  (void)signal;
  (void)uc;
#endif
  return fault;
}

const char* AccessWords(FaultAccess access) {
  switch (access) {
    case FaultAccess::Read: return "read from";
    case FaultAccess::Write: return "write to";
    default: return "read or write (the host cannot tell which) at";
  }
}

void WriteAll(const char* text, size_t length) {
  while (length > 0) {
    const ssize_t n = write(STDERR_FILENO, text, length);
    if (n <= 0) return;
    text += n;
    length -= static_cast<size_t>(n);
  }
}

[[noreturn]] void ReportInternalError(const HostFault& host, uint32_t address) {
  char line[256];
  const size_t n =
      FormatClamped(line, sizeof line,
                    "tarn: internal error: access violation, %s 0x%08X, in host code at 0x%08X "
                    "outside any guest run\n",
                    AccessWords(host.access), static_cast<unsigned>(address), static_cast<unsigned>(host.pc));
  WriteAll(line, n);
  signal(SIGABRT, SIG_DFL);
  std::abort();
}

// Where a fault lands: the guard page below the stack, the stack's
// overflow reserve, the host's own stack, an instruction's fetch, a
// service's use of a guest pointer, or an instruction's operand.
enum class FaultKind { StackGuard, StackReserve, HostStack, Fetch, Service, Data };

}  // namespace

GuestRunScope* RunningScope = nullptr;

namespace {

FaultKind ClassifyGuestFault(const CpuState& cpu, uint32_t address, FaultAccess access, uint32_t hostStack) {
  const uint32_t block = GuestAddress(cpu.StackBlock);
  if (cpu.StackBlock != nullptr && address < block && block - address <= StackGuardSize) return FaultKind::StackGuard;
  if (InStackOverflowReserve(cpu, address)) return FaultKind::StackReserve;
  if (hostStack != 0 && NearHostStack(address, hostStack)) return FaultKind::HostStack;
  if (access != FaultAccess::Write && address - cpu.Eip < MaxInstructionLength) return FaultKind::Fetch;
  // A data fault inside a service trap (0F FF and the number): the service
  // followed a guest pointer. The trap's bytes were fetched, so they read.
  if (MemRead8(cpu.Eip) == 0x0F && MemRead8(cpu.Eip + 1) == 0xFF) return FaultKind::Service;
  return FaultKind::Data;
}

}  // namespace

size_t DescribeGuestFault(const CpuState& cpu, uint32_t address, FaultAccess access, uint32_t hostStack, char* out,
                          size_t size) {
  const unsigned at = address;
  const char* words = AccessWords(access);
  switch (ClassifyGuestFault(cpu, address, access, hostStack)) {
    case FaultKind::StackGuard:
    case FaultKind::StackReserve: return FormatClamped(out, size, "guest stack overflow: %s 0x%08X", words, at);
    case FaultKind::HostStack:
      return FormatClamped(out, size, "host stack exhausted by nested guest runs: %s 0x%08X", words, at);
    case FaultKind::Fetch: return FormatClamped(out, size, "guest access violation: instruction fetch from 0x%08X", at);
    case FaultKind::Service:
      return FormatClamped(out, size, "guest access violation: %s 0x%08X in service 0x%X", words, at,
                           static_cast<unsigned>(MemRead32(cpu.Eip + 2)));
    case FaultKind::Data: break;
  }
  return FormatClamped(out, size, "guest access violation: %s 0x%08X", words, at);
}

void ReportUnhandled(const CpuState& cpu, const UnhandledReport& report) {
  char text[640];
  size_t n = FormatGuestStop(cpu, report.what, text, sizeof text);
  if (report.hostPc != 0)
    n += FormatClamped(text + n, sizeof text - n, "tarn:   host code at 0x%08X\n", static_cast<unsigned>(report.hostPc));
  std::fflush(stderr);
  WriteAll(text, n);
  // The same end as every other: files closed, screenshot written.
  TerminateProcess(GetCurrentProcess(), report.status);
  _exit(static_cast<int>(report.status));
}

namespace {

// The fault a run's resume point delivers, and whether a delivery is under
// way (a fault then is the host's own and is reported, not caught again).
struct CaughtFaultRecord {
  GuestException exception;
  UnhandledReport report;
};
CaughtFaultRecord CaughtFault;
bool Delivering = false;

// The Win32 exception of an instruction's fault: an access violation with
// the access (0 read, 1 write, 8 execute) and the address, or the stack
// overflow the reserve's pages announce.
GuestException ExceptionOfFault(const CpuState& cpu, FaultKind kind, FaultAccess access, uint32_t address) {
  GuestException exception;
  exception.code = kind == FaultKind::StackReserve ? StatusStackOverflow : StatusAccessViolation;
  exception.address = cpu.Eip;
  exception.parameterCount = 2;
  exception.parameters[0] = kind == FaultKind::Fetch ? 8 : access == FaultAccess::Write ? 1 : 0;
  exception.parameters[1] = address;
  return exception;
}

bool Catchable(FaultKind kind) {
  return kind == FaultKind::Fetch || kind == FaultKind::Data || kind == FaultKind::StackReserve;
}

void OnFault(int signal, siginfo_t* info, void* context) {
  const HostFault host = ReadHostFault(signal, context);
  const uint32_t address = GuestAddress(info->si_addr);
  CpuState* cpu = RunningGuest;
  if (cpu == nullptr) ReportInternalError(host, address);
  RunningGuest = nullptr;  // a fault while reporting is then the host's

  char what[160];
  DescribeGuestFault(*cpu, address, host.access, host.sp, what, sizeof what);
  GuestRunScope* scope = RunningScope;
  const FaultKind kind = ClassifyGuestFault(*cpu, address, host.access, host.sp);
  if (scope != nullptr && scope->cpu == cpu && scope->resumable && !Delivering && Catchable(kind)) {
    CaughtFault.exception = ExceptionOfFault(*cpu, kind, host.access, address);
    FormatClamped(CaughtFault.report.what, sizeof CaughtFault.report.what, "%s", what);
    CaughtFault.report.status = ExitGuestFault;
    CaughtFault.report.hostPc = host.pc;
    RunningGuest = cpu;
    // Back to the signal mask of the code that faulted: the jump leaves the
    // handler without the kernel's return, which would restore it.
    sigprocmask(SIG_SETMASK, &static_cast<const ucontext_t*>(context)->uc_sigmask, nullptr);
    longjmp(scope->resume, 1);
  }

  UnhandledReport report;
  FormatClamped(report.what, sizeof report.what, "%s", what);
  report.status = ExitGuestFault;
  report.hostPc = host.pc;
  ReportUnhandled(*cpu, report);
}

}  // namespace

void DeliverCaughtFault(CpuState& cpu) {
  Delivering = true;
  const bool delivered = DeliverGuestException(cpu, CaughtFault.exception, CaughtFault.report);
  Delivering = false;
  if (!delivered) ReportUnhandled(cpu, CaughtFault.report);
}

namespace {

sigjmp_buf ProbeReturn;
FaultAccess ProbedAccess = FaultAccess::Unknown;

void OnProbeFault(int signal, siginfo_t*, void* context) {
  ProbedAccess = ReadHostFault(signal, context).access;
  siglongjmp(ProbeReturn, 1);
}

// Writes to an inaccessible page under a handler of its own and reads back
// what the fault record said; the usual handler is put back after.
bool ProbeFaultAccess() {
  void* page = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (page == MAP_FAILED) return false;
  struct sigaction probe {};
  struct sigaction previous {};
  probe.sa_sigaction = OnProbeFault;
  probe.sa_flags = SA_SIGINFO;
  sigemptyset(&probe.sa_mask);
  sigaction(SIGSEGV, &probe, &previous);
  if (sigsetjmp(ProbeReturn, 1) == 0) {
    *static_cast<volatile uint8_t*>(page) = 1;
  }
  sigaction(SIGSEGV, &previous, nullptr);
  munmap(page, 4096);
  return ProbedAccess == FaultAccess::Write;
}

}  // namespace

bool HostTellsFaultAccess() {
  static const bool tells = ProbeFaultAccess();
  return tells;
}

void InstallGuestFaultHandler() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  DeliverException = DeliverCpuException;
  stack_t stack{};
  stack.ss_sp = HandlerStack;
  stack.ss_size = HandlerStackSize;
  sigaltstack(&stack, nullptr);
  struct sigaction action {};
  action.sa_sigaction = OnFault;
  // A fault inside the handler comes back to it (and is the host's) rather
  // than killing the process without a word.
  action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_NODEFER;
  sigfillset(&action.sa_mask);
  sigdelset(&action.sa_mask, SIGSEGV);
  sigdelset(&action.sa_mask, SIGBUS);
  sigaction(SIGSEGV, &action, nullptr);
  sigaction(SIGBUS, &action, nullptr);
}
