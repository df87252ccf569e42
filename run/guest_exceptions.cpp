#include "run/guest_exceptions.h"

#include <cstring>

#include "cpu/guest_stop.h"
#include "cpu/lazy_flags.h"
#include "cpu/step.h"
#include "fpu/fpu_environment.h"
#include "loader/guest_module.h"
#include "platform/winapi.h"
#include "run/guest_fault.h"
#include "run/thread_block.h"

namespace {

// The records, and the dispatcher's frame below them: a return address
// that nothing returns to, then the record and context pointers.
constexpr uint32_t DispatchFrameSize = 3 * 4;
constexpr uint32_t RecordsSize = sizeof(ExceptionRecordImage) + sizeof(ContextImage) + DispatchFrameSize;

// Reports for the records the host delivered, by record address: a handler
// may raise again before the first exception is settled, so a few are kept.
struct KeptReport {
  uint32_t record = 0;
  uint32_t code = 0;
  UnhandledReport report;
};
constexpr uint32_t KeptReportCount = 16;
KeptReport KeptReports[KeptReportCount];
uint32_t NextKeptReport = 0;

void KeepReport(uint32_t record, uint32_t code, const UnhandledReport& report) {
  KeptReports[NextKeptReport % KeptReportCount] = {record, code, report};
  ++NextKeptReport;
}

uint32_t DispatcherAddress() {
  GuestModule* kernel = FindModule("kernel32.dll");
  // A program that imports nothing from kernel32 gets it now: its handlers
  // on fs:[0] still need the dispatcher. Loaded once, never freed.
  if (kernel == nullptr) kernel = LoadModule("kernel32.dll");
  return kernel != nullptr ? FindExport(kernel, "TarnDispatchException") : 0;
}

// The low end of the reserve while it is still closed; 0 once it is open.
uint32_t ClosedReserve = 0;

void OpenReserve() {
  if (ClosedReserve == 0) return;
  VirtualAlloc(GuestPointer(ClosedReserve), StackOverflowReserve, MEM_COMMIT, PAGE_READWRITE);
  ClosedReserve = 0;
}

ContextImage PendingContext;
GuestException PendingException;
uint32_t PendingEip = 0;

// A run's procedure took its arguments and a return address: a context
// with ESP above them belongs to the run this one nests in (the code that
// sent a message), on whose host frames Tarn cannot go on from here.
constexpr uint32_t ProcedureFrameSize = 4 + 16;

uint32_t ContinueStep(CpuState& cpu) {
  cpu.Step = StepInstruction;
  const GuestRunScope* run = RunningScope;
  if (run != nullptr && run->cpu == &cpu && PendingContext.Esp > run->entryEsp + ProcedureFrameSize &&
      (PendingContext.ContextFlags & ContextControl) == ContextControl) {
    UnhandledReport report;
    FormatClamped(report.what, sizeof report.what,
                  "guest exception handler went on in the frames of an outer run (above ESP 0x%08X, where this "
                  "run began), which Tarn cannot unwind to",
                  static_cast<unsigned>(run->entryEsp));
    LoadContext(cpu, PendingContext);  // the report shows where it meant to go on
    report.status = ExitGuestException;
    ReportUnhandled(cpu, report);
  }
  LoadContext(cpu, PendingContext);
  return 0;
}

uint32_t RaiseStep(CpuState& cpu) {
  cpu.Step = StepInstruction;
  cpu.Eip = PendingEip;
  const UnhandledReport report = ReportFor(0, PendingException.code);
  if (!DeliverGuestException(cpu, PendingException, report)) ReportUnhandled(cpu, report);
  return 0;
}

}  // namespace

bool DeliverCpuException(CpuState& cpu, const char* what, uint32_t status) {
  UnhandledReport report;
  FormatClamped(report.what, sizeof report.what, "%s", what);
  report.status = status;
  return DeliverGuestException(cpu, ExceptionOfVector(cpu), report);
}

void ContinueAfterTrap(CpuState& cpu, const ContextImage& context) {
  PendingContext = context;
  cpu.Step = ContinueStep;
}

void RaiseAfterTrap(CpuState& cpu, const GuestException& exception, uint32_t eip) {
  PendingException = exception;
  PendingEip = eip;
  cpu.Step = RaiseStep;
}

void CaptureContext(CpuState& cpu, ContextImage& context) {
  std::memset(&context, 0, sizeof context);
  context.ContextFlags = ContextFull | ContextFloatingPoint;
  const uint32_t* r = cpu.Gpr;
  context.Edi = r[EDI];
  context.Esi = r[ESI];
  context.Ebx = r[EBX];
  context.Edx = r[EDX];
  context.Ecx = r[ECX];
  context.Eax = r[EAX];
  context.Ebp = r[EBP];
  context.Esp = r[ESP];
  context.Eip = cpu.Eip;
  context.EFlags = BuildEflags(cpu);
  context.SegCs = UserCodeSelector;
  context.SegSs = context.SegDs = context.SegEs = context.SegGs = UserDataSelector;
  context.SegFs = ThreadBlockSelector;
  FpuStoreState(cpu.Fpu, GuestAddress(&context.FloatSave));
}

void LoadContext(CpuState& cpu, const ContextImage& context) {
  // A context without a part leaves that part as it is, as NtContinue does.
  if ((context.ContextFlags & ContextInteger) == ContextInteger) {
    uint32_t* r = cpu.Gpr;
    r[EDI] = context.Edi;
    r[ESI] = context.Esi;
    r[EBX] = context.Ebx;
    r[EDX] = context.Edx;
    r[ECX] = context.Ecx;
    r[EAX] = context.Eax;
  }
  if ((context.ContextFlags & ContextControl) == ContextControl) {
    cpu.Gpr[EBP] = context.Ebp;
    cpu.Gpr[ESP] = context.Esp;
    cpu.Eip = context.Eip;
    LazyFlags.Kind = FlagsCurrent;  // the image replaces any pending flags
    LoadFlags(cpu, context.EFlags);
  }
  if ((context.ContextFlags & ContextFloatingPoint) == ContextFloatingPoint) FpuLoadState(cpu.Fpu, GuestAddress(&context.FloatSave));
}

bool DeliverGuestException(CpuState& cpu, const GuestException& exception, const UnhandledReport& report) {
  const uint32_t dispatcher = DispatcherAddress();
  if (dispatcher == 0 || cpu.StackBlock == nullptr) return false;
  // The records go below ESP, inside the stack the context runs on; an ESP
  // anywhere else leaves nowhere to put them, as on Windows.
  const uint32_t esp = cpu.Gpr[ESP] & ~3u;
  const uint32_t low = GuestAddress(cpu.StackBlock);
  if (esp < low || esp > low + cpu.StackSize || esp - low < RecordsSize) return false;
  const uint32_t contextAddress = esp - sizeof(ContextImage);
  const uint32_t recordAddress = contextAddress - sizeof(ExceptionRecordImage);
  const uint32_t frame = recordAddress - DispatchFrameSize;
  if (ClosedReserve != 0 && frame < ClosedReserve + StackOverflowReserve) OpenReserve();

  auto& context = *static_cast<ContextImage*>(GuestPointer(contextAddress));
  CaptureContext(cpu, context);
  auto& record = *static_cast<ExceptionRecordImage*>(GuestPointer(recordAddress));
  std::memset(&record, 0, sizeof record);
  record.ExceptionCode = exception.code;
  record.ExceptionFlags = exception.flags;
  record.ExceptionAddress = exception.address;
  record.NumberParameters = exception.parameterCount;
  std::memcpy(record.ExceptionInformation, exception.parameters, sizeof record.ExceptionInformation);
  MemWrite32(frame, 0);
  MemWrite32(frame + 4, recordAddress);
  MemWrite32(frame + 8, contextAddress);
  KeepReport(recordAddress, exception.code, report);

  // The dispatcher is C: the direction flag clear, no trap flag.
  LazyFlags.Kind = FlagsCurrent;
  LoadFlags(cpu, context.EFlags & ~(FlagDF | FlagTF));
  cpu.Gpr[ESP] = frame;
  cpu.Eip = dispatcher;
  return true;
}

GuestException ExceptionOfVector(const CpuState& cpu) {
  GuestException exception;
  exception.address = cpu.Eip;
  switch (cpu.ExceptionVector) {
    case VectorDivideError:
      exception.code = cpu.ExceptionCode == DivisorWasZero ? StatusIntegerDivideByZero : StatusIntegerOverflow;
      break;
    case VectorDebug: exception.code = StatusSingleStep; break;
    case VectorBreakpoint:
      exception.code = StatusBreakpoint;
      exception.parameterCount = 1;  // BREAKPOINT_BREAK
      break;
    case VectorOverflow: exception.code = StatusIntegerOverflow; break;
    case VectorBoundRange: exception.code = StatusArrayBoundsExceeded; break;
    case VectorInvalidOpcode: exception.code = StatusIllegalInstruction; break;
    default:  // a general protection fault reads as a read from 0xFFFFFFFF
      exception.code = StatusAccessViolation;
      exception.parameterCount = 2;
      exception.parameters[1] = 0xFFFFFFFF;
      break;
  }
  return exception;
}

UnhandledReport ReportFor(uint32_t recordAddress, uint32_t code) {
  // Newest first: a record address is used again by a later exception.
  for (uint32_t back = 1; back <= KeptReportCount && back <= NextKeptReport; ++back) {
    const KeptReport& kept = KeptReports[(NextKeptReport - back) % KeptReportCount];
    if (kept.record == recordAddress && kept.code == code) return kept.report;
  }
  UnhandledReport report;
  FormatClamped(report.what, sizeof report.what, "guest exception 0x%08X (RaiseException), not handled",
                static_cast<unsigned>(code));
  report.status = ExitGuestException;
  return report;
}

void ArmStackOverflowReserve(const CpuState& cpu) {
  if (cpu.StackBlock == nullptr || cpu.StackSize < 4 * StackOverflowReserve) return;
  const uint32_t low = GuestAddress(cpu.StackBlock);
  if (VirtualAlloc(cpu.StackBlock, StackOverflowReserve, MEM_COMMIT, PAGE_NOACCESS) != nullptr) ClosedReserve = low;
}

bool InStackOverflowReserve(const CpuState& cpu, uint32_t address) {
  return ClosedReserve != 0 && ClosedReserve == GuestAddress(cpu.StackBlock) && address >= ClosedReserve &&
         address - ClosedReserve < StackOverflowReserve;
}
