// The platform's start-up code: turns argv into the CE command line and calls
// the program's WinMain, whose result is the process exit code.
#include <cstdint>
#include <string>

#include "platform/device/screenshot.h"
#include "platform/kernel/command_line.h"
#include "platform/kernel/process.h"
#include "platform/winapi.h"

int main(int argc, char** argv) {
  // A guest that ends through TerminateProcess leaves its screenshot too.
  SetProcessEndHook(WriteScreenshotAtExit);
  std::u16string commandLine = BuildCeCommandLine(argc, argv);
  HINSTANCE instance = reinterpret_cast<HINSTANCE>(StartupInstance);
  const int exitCode = WinMain(instance, nullptr, commandLine.data(), 5 /* SW_SHOW */);
  WriteScreenshotAtExit();
  return exitCode;
}
