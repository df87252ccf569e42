// The process as the guest sees it: its last error, its end, its command
// line and environment, its start-up record and the "Options" setting.
#include <cstring>

#include "bridge/service_rows.h"
#include "run/instruction_count.h"
#include "run/run_guest.h"

namespace {

// What GetCurrentProcess returns on the host platform.
constexpr uint32_t CurrentProcess = 0x42;

// An empty environment block: four zero bytes end it as 8-bit or as wide text.
const uint32_t EmptyEnvironment = 0;

uint32_t ServeGetLastError(CpuState&) { return GetLastError(); }

uint32_t ServeTerminateProcess(CpuState& cpu) {
  // Ending this process skips the run driver's report, as the exit service does.
  if (Arg(cpu, 1) == CurrentProcess) ReportInstructionCount();
  return FromHost(TerminateProcess(ArgHandle(cpu, 1), Arg(cpu, 2)));
}

uint32_t ServeCommandLine(CpuState&) { return FromHost(&EmptyCommandLine); }
uint32_t ServeEnvironment(CpuState&) { return FromHost(&EmptyEnvironment); }

// The 68-byte Win32 start-up record: everything 0 except "show the window
// normally".
constexpr uint32_t StartupInfoSize = 68;
constexpr uint32_t StartupFlagsOffset = 44;       // dwFlags
constexpr uint32_t StartupShowWindowOffset = 48;  // wShowWindow
constexpr uint32_t UseShowWindow = 1;             // STARTF_USESHOWWINDOW
constexpr uint32_t ShowWindowNormally = 5;        // SW_SHOW

uint32_t ServeStartupInfo(CpuState& cpu) {
  const uint32_t record = Arg(cpu, 1);
  if (record == 0) return 0;
  std::memset(GuestPointer(record), 0, StartupInfoSize);
  MemWrite32(record + StartupFlagsOffset, UseShowWindow);
  MemWrite16(record + StartupShowWindowOffset, ShowWindowNormally);
  return 0;
}

// The one setting the guest may query by name; the name is compared with case.
constexpr char16_t OptionsName[] = u"Options";
constexpr char16_t OptionsValue[] = u"1,0,0,0,0,0";

bool SameText(const WCHAR* text, const char16_t* expected) {
  for (;; ++text, ++expected) {
    if (*text != *expected) return false;
    if (*text == 0) return true;
  }
}

uint32_t ServeOptionsQuery(CpuState& cpu) {
  const WCHAR* name = ArgPointer<const WCHAR>(cpu, 2);
  WCHAR* value = ArgPointer<WCHAR>(cpu, 4);
  if (name == nullptr || value == nullptr || !SameText(name, OptionsName)) return 0;
  std::memcpy(value, OptionsValue, sizeof OptionsValue);
  return 1;
}

// clang-format off
constexpr ServiceRow Rows[] = {
    {Service::GetLastError, ServeGetLastError, Eax::Result},
    {Service::TerminateProcess, ServeTerminateProcess, Eax::Result},
    {Service::GetCommandLineA, ServeCommandLine, Eax::Result},
    {Service::Unexported10014, ServeEnvironment, Eax::Result},  // once GetEnvironmentStrings
    {Service::GetCommandLineW, ServeCommandLine, Eax::Result},
    {Service::GetStartupInfoA, ServeStartupInfo, Eax::Unchanged},
    {Service::GetStartupInfoW, ServeStartupInfo, Eax::Unchanged},
    {Service::Unexported10034, ServeOptionsQuery, Eax::Result},
};
// clang-format on

}  // namespace

std::span<const ServiceRow> ProcessServiceRows() { return Rows; }
