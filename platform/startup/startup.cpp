// The platform's start-up code: turns argv into the CE command line and calls
// the program's WinMain, whose result is the process exit code. Before that
// it answers the three words a user may type instead of a program.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/device/screenshot.h"
#include "platform/kernel/command_line.h"
#include "platform/kernel/process.h"
#include "platform/winapi.h"

namespace {

constexpr int UsageExitStatus = 2;  // the shells' status for a command used wrongly

struct Setting {
  const char* name;
  const char* effect;
};

// clang-format off
constexpr Setting Settings[] = {
    // name                     effect
    {"TARN_DISPLAY",            "window or headless (default: a window when there is a desktop)"},
    {"TARN_SCALE",              "how many times larger the window shows the screen, 1-8 (default 2)"},
    {"TARN_SCREEN",             "screen size WxH (default 240x320)"},
    {"TARN_SCREENSHOT",         "PNG file of the program's last frame, written when it ends"},
    {"TARN_INPUT",              "input script: taps, drags, keys, text, waits, screenshots"},
    {"TARN_TRACE",              "trace lines on stderr: services,messages,loader,files or all"},
    {"TARN_CLOCK",              "virtual clock's start: YYYY-MM-DD[THH:MM[:SS]][Z] or seconds since 1970"},
    {"TARN_CLOCK_FROZEN",       "1: the clock moves only when the program waits"},
    {"TARN_LINGER",             "ms the program may run after the script before WM_CLOSE (default 3000)"},
    {"TARN_WINDOWS_DIR",        "the \\Windows folder of the stub DLLs (default: windows next to tarn)"},
    {"TARN_FONTS",              "folder of the DejaVu fonts"},
    {"TARN_PROFILE_DIR",        "the per-user Windows folder: INI files, special folders (default ~/.config/tarn)"},
    {"TARN_COUNT_INSTRUCTIONS", "1: print the number of guest instructions at the end"},
    {"TARN_REGISTRY",           "the registry's file (default ~/.tarn/registry)"},
};
// clang-format on

void PrintUsage(FILE* out) {
  std::fprintf(out,
               "usage: tarn PROGRAM.EXE\n"
               "       tarn --help | --version\n"
               "Runs a 32-bit x86 Windows program; the whole command line is its path.\n"
               "Settings come from the environment:\n");
  for (const Setting& setting : Settings) std::fprintf(out, "  %-24s %s\n", setting.name, setting.effect);
  std::fprintf(out,
               "Exit status: the program's own, or Tarn's (249 not loaded, 250-254 stopped).\n"
               "More in " TARN_README "\n");
}

bool Is(const char* arg, const char* word) { return std::strcmp(arg, word) == 0; }

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    PrintUsage(stderr);
    return UsageExitStatus;
  }
  if (argc == 2 && Is(argv[1], "--help")) {
    PrintUsage(stdout);
    return 0;
  }
  if (argc == 2 && Is(argv[1], "--version")) {
    std::printf("tarn " TARN_VERSION "\n");
    return 0;
  }
  // A guest that ends through TerminateProcess leaves its screenshot too.
  SetProcessEndHook(WriteScreenshotAtExit);
  std::u16string commandLine = BuildCeCommandLine(argc, argv);
  HINSTANCE instance = reinterpret_cast<HINSTANCE>(StartupInstance);
  const int exitCode = WinMain(instance, nullptr, commandLine.data(), 5 /* SW_SHOW */);
  WriteScreenshotAtExit();
  return exitCode;
}
