#include "cpu/guest_stop.h"

#include <cstdarg>
#include <cstdio>

#include "cpu/lazy_flags.h"
#include "cpu/step.h"
#include "cpu/step_lock.h"
#include "platform/winapi.h"

namespace {

const char* ExceptionName(uint32_t vector) {
  switch (vector) {
    case VectorDivideError: return "divide error";
    case VectorDebug: return "debug trap (INT1)";
    case VectorBreakpoint: return "breakpoint (INT3)";
    case VectorOverflow: return "overflow (INTO)";
    case VectorBoundRange: return "BOUND range exceeded";
    case VectorInvalidOpcode: return "invalid opcode";
    case VectorGeneralProtection: return "general protection fault";
    default: return "exception";
  }
}

}  // namespace

ExceptionDelivery DeliverException = nullptr;

void RaiseException(CpuState& cpu, uint32_t eip, uint32_t vector, uint32_t code) {
  cpu.Eip = eip;
  BuildEflags(cpu);
  RecordException(cpu, vector, code);
  cpu.Step = ExceptionStep;
}

uint32_t ExceptionStep(CpuState& cpu) {
  char what[128];
  FormatException(cpu, what, sizeof what);
  cpu.Step = StepInstruction;
  if (DeliverException != nullptr && DeliverException(cpu, what, ExitGuestException)) return 0;
  EndGuest(cpu, what, ExitGuestException);
}

size_t FormatException(const CpuState& cpu, char* out, size_t size) {
  // An invalid opcode shows the bytes the decoder read: prefixes, the
  // opcode and, where it has one, the ModRM byte.
  char bytes[3 * MaxInstructionLength + 1] = "";
  if (cpu.ExceptionVector == VectorInvalidOpcode) {
    const InstructionAhead ahead = LookAhead(cpu.Eip, 0x200);
    size_t length = 0;
    for (uint32_t i = 0; i < ahead.length; ++i)
      length +=
          FormatClamped(bytes + length, sizeof bytes - length, " %02X", static_cast<unsigned>(MemRead8(cpu.Eip + i)));
  }
  // INT n names its vector, which the error code carries.
  if (cpu.ExceptionVector == VectorGeneralProtection)
    FormatClamped(bytes, sizeof bytes, ": INT 0x%02X", static_cast<unsigned>(cpu.ExceptionCode >> 3));
  return FormatClamped(out, size, "guest %s%s (vector %u)", ExceptionName(cpu.ExceptionVector), bytes,
                       static_cast<unsigned>(cpu.ExceptionVector));
}

size_t FormatClamped(char* out, size_t size, const char* format, ...) {
  va_list args;
  va_start(args, format);
  const int n = std::vsnprintf(out, size, format, args);
  va_end(args);
  if (n < 0 || size == 0) return 0;
  return static_cast<size_t>(n) < size ? static_cast<size_t>(n) : size - 1;
}

size_t FormatGuestStop(const CpuState& cpu, const char* what, char* out, size_t size) {
  const uint32_t* r = cpu.Gpr;
  return FormatClamped(out, size,
                       "tarn: %s at EIP 0x%08X\n"
                       "tarn:   EAX=%08X ECX=%08X EDX=%08X EBX=%08X ESP=%08X EBP=%08X ESI=%08X EDI=%08X EFLAGS=%08X\n",
                       what, static_cast<unsigned>(cpu.Eip), static_cast<unsigned>(r[EAX]),
                       static_cast<unsigned>(r[ECX]), static_cast<unsigned>(r[EDX]), static_cast<unsigned>(r[EBX]),
                       static_cast<unsigned>(r[ESP]), static_cast<unsigned>(r[EBP]), static_cast<unsigned>(r[ESI]),
                       static_cast<unsigned>(r[EDI]), static_cast<unsigned>(cpu.Eflags));
}

void EndGuest(const CpuState& cpu, const char* what, uint32_t status) {
  char report[512];
  FormatGuestStop(cpu, what, report, sizeof report);
  std::fputs(report, stderr);
  std::fflush(stderr);
  // Closes the guest's files and writes the screenshot on the way out.
  TerminateProcess(GetCurrentProcess(), status);
  __builtin_unreachable();
}
