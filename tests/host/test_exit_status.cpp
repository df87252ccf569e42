// What a user's shell sees of a run: the exit status of every way a program
// ends, the usage text, and the last frame that TARN_SCREENSHOT keeps.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include "child_process.h"
#include "temp_dir.h"

namespace {

using test_support::ChildRun;

constexpr int NotStarted = 249;  // the status of a program that could not be loaded

std::string Program(const char* name) { return std::string(TARN_HOST_PROGRAMS) + "/" + name; }

// tarn on `image` in a fresh folder, with `script` as its input when given.
struct TarnRun {
  test_support::TempDir folder{"tarn-exit"};
  ChildRun child;

  TarnRun(const std::string& image, const std::string& script, std::vector<std::string> extra = {}) {
    test_support::ChildOptions options = test_support::IsolatedTarnRun(folder.path, TARN_STUB_FOLDER);
    if (!script.empty()) {
      std::ofstream(folder / "input.script") << script;
      options.set.push_back({"TARN_INPUT", folder / "input.script"});
    }
    options.set.push_back({"TARN_SCREENSHOT", folder / "last.png"});
    options.set.push_back({"TARN_LINGER", "100"});
    extra.insert(extra.begin(), image);
    child = test_support::RunChild(TARN_BINARY, extra, options);
  }

  // The screenshot's pixel as 0xRRGGBB, or 0xFF000000 without one.
  uint32_t PixelAt(int x, int y) {
    int width = 0;
    int height = 0;
    int channels = 0;
    unsigned char* data = stbi_load((folder / "last.png").c_str(), &width, &height, &channels, 3);
    if (data == nullptr) return 0xFF000000u;
    uint32_t pixel = 0xFF000000u;
    if (x < width && y < height) {
      const unsigned char* p = data + 3 * (static_cast<size_t>(y) * width + x);
      pixel = (p[0] << 16) | (p[1] << 8) | p[2];
    }
    stbi_image_free(data);
    return pixel;
  }
};

struct StatusCase {
  const char* what;
  std::string image;
  const char* script;
  int status;
  const char* errors;  // a line the run must write; null for none
};

// clang-format off
const StatusCase StatusCases[] = {
    {"WinMain returns 7",                       Program("returns.exe"), "",  7,  nullptr},
    {"ExitProcess(42) before WinMain returns",  Program("exits.exe"),   "",  42, nullptr},
    {"the loop returns PostQuitMessage(3) after the program closes itself",
                                                Program("paints.exe"),  "key A\n", 3, nullptr},
    {"the loop returns PostQuitMessage(4) after WM_CLOSE at the end of the input",
                                                Program("paints.exe"),  "",  4,  nullptr},
    {"a program that ignores WM_CLOSE is stopped",
                                                Program("paints.exe"),  "key S\n", 252,
                                                "tarn: the program did not end after WM_CLOSE; stopping it\n"},
    {"a missing file is not loaded",            "no/such/program.exe",  "",  NotStarted, "LoadFromFile failed"},
    {"a folder is not loaded",                  TARN_HOST_PROGRAMS,     "",  NotStarted, "LoadFromFile failed"},
    {"a file of text is not loaded",            TARN_README,            "",  NotStarted, "LoadFromFile failed"},
    {"a CPU exception",                         TARN_FAULT_PROGRAMS "/divide.exe",     "", 250, "guest divide error"},
    {"a halt with nothing to wake it",          TARN_FAULT_PROGRAMS "/halt.exe",       "", 251, "guest halted"},
    // Whether it was a write only a host with a kernel's fault record says.
    // Not through a null pointer, at which the sanitizer build would stop.
    {"an access violation",                     TARN_FAULT_PROGRAMS "/readonly_write.exe", "", 253,
                                                "guest access violation: "},
};
// clang-format on

TEST(ExitStatus, EveryWayAProgramEndsGivesItsOwnStatus) {
  for (const StatusCase& row : StatusCases) {
    TarnRun run(row.image, row.script);
    ASSERT_TRUE(run.child.finished) << row.what << ": still running after the timeout\n" << run.child.errors;
    EXPECT_EQ(run.child.status, row.status) << row.what << ":\n" << run.child.errors;
    if (row.errors != nullptr) {
      EXPECT_NE(run.child.errors.find(row.errors), std::string::npos) << row.what << ":\n" << run.child.errors;
    }
  }
}

TEST(ExitStatus, ArgumentsAfterThePathArePartOfItAndFailTheLoad) {
  TarnRun run(Program("returns.exe"), "", {"extra"});
  ASSERT_TRUE(run.child.finished);
  EXPECT_EQ(run.child.status, NotStarted);
  EXPECT_NE(run.child.errors.find("LoadFromFile failed"), std::string::npos) << run.child.errors;
}

constexpr uint32_t Red = 0xC80000;
constexpr uint32_t Blue = 0x0000C8;
constexpr uint32_t White = 0xFFFFFF;

struct FrameCase {
  const char* what;
  const char* script;
  int status;
};

// paints.exe draws a blue square on red; the window bridge puts a guest's
// window at 10,30, so the square covers 30..70 x 50..90 of the screen. The
// wait lets the first paint come before the key.
// clang-format off
const FrameCase FrameCases[] = {
    {"the program destroys its window itself",        "wait 50\nkey A\n", 3},
    {"Tarn sends WM_CLOSE at the end of the input",   "",        4},
    {"the window is still there when Tarn stops it",  "wait 50\nkey S\n", 252},
};
// clang-format on

TEST(LastFrame, TheScreenshotShowsWhatTheProgramLastShowed) {
  for (const FrameCase& row : FrameCases) {
    TarnRun run(Program("paints.exe"), row.script);
    ASSERT_TRUE(run.child.finished) << row.what;
    EXPECT_EQ(run.child.status, row.status) << row.what << ":\n" << run.child.errors;
    EXPECT_NE(run.child.errors.find("tarn: screenshot written to "), std::string::npos) << row.what;
    EXPECT_EQ(run.PixelAt(50, 70), Blue) << row.what;
    EXPECT_EQ(run.PixelAt(100, 120), Red) << row.what;
    EXPECT_EQ(run.PixelAt(200, 200), White) << row.what << ": outside the window";
  }
}

TEST(Usage, WithoutAProgramTheUsageGoesToStandardErrorWithStatus2) {
  ChildRun run = test_support::RunChild(TARN_BINARY, {});
  ASSERT_TRUE(run.finished);
  EXPECT_EQ(run.status, 2);
  EXPECT_TRUE(run.output.empty()) << run.output;
  EXPECT_EQ(run.errors.rfind("usage: tarn PROGRAM.EXE\n", 0), 0u) << run.errors;
}

TEST(Usage, HelpGoesToStandardOutputWithEverySettingAndTheReadme) {
  ChildRun run = test_support::RunChild(TARN_BINARY, {"--help"});
  ASSERT_TRUE(run.finished);
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(run.errors.empty()) << run.errors;
  EXPECT_EQ(run.output.rfind("usage: tarn PROGRAM.EXE\n", 0), 0u) << run.output;
  // Every setting the README's table names, one line each.
  std::ifstream readme(TARN_README);
  std::string line;
  int settings = 0;
  while (std::getline(readme, line)) {
    if (line.rfind("| `TARN_", 0) != 0) continue;
    const std::string name = line.substr(3, line.find_first_of("`=", 3) - 3);
    ++settings;
    EXPECT_NE(run.output.find("\n  " + name + " "), std::string::npos) << name << " is not in --help:\n" << run.output;
  }
  EXPECT_GT(settings, 0) << "no TARN_ settings found in " << TARN_README;
  EXPECT_NE(run.output.find(TARN_README), std::string::npos) << run.output;
}

TEST(Usage, VersionPrintsTheNameAndTheVersion) {
  ChildRun run = test_support::RunChild(TARN_BINARY, {"--version"});
  ASSERT_TRUE(run.finished);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.output.rfind("tarn ", 0), 0u) << run.output;
  EXPECT_EQ(run.output.back(), '\n');
}

}  // namespace

namespace {

// TARN_DISPLAY=window with no desktop to show it on (a display nobody
// serves), or in a build without the live window: the run says so and goes
// on headless, to the same end.
TEST(LiveFallback, AWindowAskedForWithoutADesktopRunsHeadless) {
  test_support::TempDir folder("tarn-fallback");
  test_support::ChildOptions options = test_support::IsolatedTarnRun(folder.path, TARN_STUB_FOLDER);
  options.unset.push_back("WAYLAND_DISPLAY");
  options.set.push_back({"TARN_DISPLAY", "window"});
  options.set.push_back({"DISPLAY", ":1999"});
  options.set.push_back({"TARN_LINGER", "100"});
#ifdef TARN_SANITIZED
  // What the desktop libraries keep until the process ends is theirs.
  const char* asan = std::getenv("ASAN_OPTIONS");
  options.set.push_back({"ASAN_OPTIONS", (asan != nullptr ? std::string(asan) + ":" : "") + "detect_leaks=0"});
#endif
  const ChildRun run = test_support::RunChild(TARN_BINARY, {Program("paints.exe")}, options);
  ASSERT_TRUE(run.finished) << run.errors;
  EXPECT_EQ(run.status, 4) << run.errors;  // closed by the headless run's end
  EXPECT_NE(run.errors.find("no live window"), std::string::npos) << run.errors;
}

}  // namespace
