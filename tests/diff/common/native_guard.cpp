#include "tests/diff/common/native_guard.h"

#include <ucontext.h>

#include "tests/diff/common/guard_entry.h"

namespace {

void ReadContext(const void* context, FaultInfo& fault) {
  const auto* uc = static_cast<const ucontext_t*>(context);
  const greg_t* regs = uc->uc_mcontext.gregs;
  fault.eip = static_cast<uint32_t>(regs[REG_EIP]);
  constexpr int order[8] = {REG_EAX, REG_ECX, REG_EDX, REG_EBX, REG_UESP, REG_EBP, REG_ESI, REG_EDI};
  for (int i = 0; i < 8; ++i) fault.gpr[i] = static_cast<uint32_t>(regs[order[i]]);
  // RF in the saved image only tells how the fault was delivered.
  fault.eflags = static_cast<uint32_t>(regs[REG_EFL]) & ~0x00010000u;
}

// Long enough for any sequence of a few instructions by many orders of
// magnitude; short enough that a runaway case fails quickly.
constexpr uint32_t NativeTimeLimitMs = 500;

void CallEntry(void* enter) { (*static_cast<void (**)()>(enter))(); }

}  // namespace

RunEnd RunNativeGuarded(void (*enter)(), uint32_t codeEnd, FaultInfo& fault) {
  // The signal entry clears AC before C++ runs; after a fault the kernel
  // hands back the code's flags minus DF, which DiffResetHostFlags clears.
  UseNativeGuardHooks({DiffSignalEntry, ReadContext, DiffResetHostFlags});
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
