// The end of a headless run: WM_CLOSE once the script is done and the
// program has nothing more to wait for (or has lingered TARN_LINGER ms),
// and a stop with exit status 252 when it goes on waiting after that.
#include <cstdlib>
#include <string>

#include "platform/kernel/standard_error.h"
#include "platform/kernel/virtual_clock.h"
#include "platform/user/message_queue.h"
#include "platform/user/message_script.h"
#include "platform/user/window_tree.h"

namespace {

constexpr uint32_t DefaultLinger = 3000;

struct RunEnd {
  bool configured = false;
  uint32_t linger = DefaultLinger;
  bool scriptDone = false;
  uint64_t doneAt = 0;
  bool closeSent = false;
  uint64_t closedAt = 0;
};

RunEnd& TheRunEnd() {
  static RunEnd runEnd;
  return runEnd;
}

uint32_t ReadLinger() {
  const char* text = std::getenv("TARN_LINGER");
  if (text == nullptr || text[0] == 0) return DefaultLinger;
  uint64_t value = 0;
  const char* p = text;
  for (; *p >= '0' && *p <= '9' && value <= 0xFFFFFFFF; ++p) value = value * 10 + static_cast<uint64_t>(*p - '0');
  if (*p != 0 || value > 0xFFFFFFFF) {
    WriteToStandardError(std::string("tarn: TARN_LINGER \"") + text +
                         "\" is not a number of milliseconds; the run lingers 3000 ms\n");
    return DefaultLinger;
  }
  return static_cast<uint32_t>(value);
}

RunEnd& ConfiguredRunEnd() {
  RunEnd& runEnd = TheRunEnd();
  if (!runEnd.configured) {
    runEnd = RunEnd{};
    runEnd.configured = true;
    runEnd.linger = ReadLinger();
  }
  return runEnd;
}

[[noreturn]] void StopRun(const char* line) {
  WriteToStandardError(line);
  TerminateProcess(GetCurrentProcess(), StoppedExitStatus);
  std::_Exit(StoppedExitStatus);  // TerminateProcess of this process does not come back
}

void SendClose(RunEnd& runEnd) {
  const HWND main = MainTopLevelWindow();
  if (main == nullptr) StopRun("tarn: the program waits for messages but has no window left; stopping it\n");
  PostToQueue(main, WM_CLOSE, 0, 0);
  runEnd.closeSent = true;
  runEnd.closedAt = VirtualClockElapsed();
}

}  // namespace

void RestartInputScript() {
  TheRunEnd().configured = false;
  ConfiguredRunEnd();
  RestartScriptRun();
}

void CheckRunEnd() {
  RunEnd& runEnd = ConfiguredRunEnd();
  const uint64_t now = VirtualClockElapsed();
  if (runEnd.closeSent) {
    if (now >= runEnd.closedAt + runEnd.linger) StopRun("tarn: the program did not end after WM_CLOSE; stopping it\n");
    return;
  }
  if (!runEnd.scriptDone && ScriptDone()) {
    runEnd.scriptDone = true;
    runEnd.doneAt = now;
  }
  if (runEnd.scriptDone && now >= runEnd.doneAt + runEnd.linger) SendClose(runEnd);
}

bool RunEndDeadline(uint64_t& due) {
  const RunEnd& runEnd = ConfiguredRunEnd();
  if (runEnd.closeSent) {
    due = runEnd.closedAt + runEnd.linger;
    return true;
  }
  if (!runEnd.scriptDone) return false;
  due = runEnd.doneAt + runEnd.linger;
  return true;
}

void RunEndIdle() {
  RunEnd& runEnd = ConfiguredRunEnd();
  if (runEnd.closeSent) StopRun("tarn: the program did not end after WM_CLOSE; stopping it\n");
  SendClose(runEnd);
}
