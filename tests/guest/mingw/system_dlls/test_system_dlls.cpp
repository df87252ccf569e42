// MinGW-w64 programs that import winmm.dll and shell32.dll under the real
// tarn binary, on the frozen clock: what they print, what Tarn reports, the
// files and folders they leave, and an animation's last frame.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include "child_process.h"
#include "temp_dir.h"

namespace {

std::string Program(const std::string& name) { return std::string(TARN_SYSTEM_PROGRAMS) + "/" + name + ".exe"; }

using test_support::TarnReports;

void ExpectEveryImportBound(const test_support::ChildRun& run) {
  EXPECT_EQ(run.errors.find("can't find proc"), std::string::npos) << run.errors;
  EXPECT_NE(run.status, 254) << run.errors;
}

struct Printing {
  const char* name;
  int status;
  const char* output;   // standard output
  const char* reports;  // Tarn's own lines on standard error
};

// clang-format off
const Printing PrintingPrograms[] = {
    // Callbacks at their due times during Sleep, in due order, ties in order
    // of creation; an idle GetMessage wakes at the event's time.
    {"time_events", 0,
     "during Sleep(45): B@10 B@20 C@25 A@30 B@30 B@40\n"
     "ids: distinct, given to their callbacks\n"
     "kill the periodic one: 0, again: 97, the fired one-shot: 97\n"
     "after the kills: nothing\n"
     "refused: delay 0 0, event to set 0, event to pulse 0, no callback 0\n"
     "caps 0: 1 to 1000000; periods: 1 0, 0 97, end 0 97; system time 0 type 1, short record 129\n"
     "sounds: 1 1 1 1, 0 output devices\n"
     "an idle GetMessage woke for the event at 700, the message came at 700\n"
     "MsgWaitForMultipleObjects: 0 at 120\n",  // WAIT_OBJECT_0 + 0: the posted message, at the event's time
     ""},
    // Every form refused with SE_ERR_ACCESSDENIED and one line naming what was asked.
    {"shell_execute", 0,
     "ShellExecuteA 5, error 5\n"
     "ShellExecuteW 5, error 5\n"
     "ShellExecuteExA 0, hInstApp 5, hProcess null, error 5\n"
     "ShellExecuteExW with a wrong size 0, error 87\n"
     "dropped files: 0, first 0 \"\"\n",
     "tarn: ShellExecute refused: open \"http://example.com/help?page=1\"\n"
     "tarn: ShellExecute refused: open \"notes \xC3\xA9t\xC3\xA9.txt\" -x \"a b\"\n"
     "tarn: ShellExecute refused: print \"report.txt\"\n"},
    // The table of quoting cases is in the program; it prints the rows that fail.
    {"command_lines", 0, "every command line parsed as on Windows\n", ""},
};
// clang-format on

void PrintTo(const Printing& program, std::ostream* out) { *out << program.name; }

class SystemDllProgram : public ::testing::TestWithParam<Printing> {};

TEST_P(SystemDllProgram, PrintsWhatWindowsWouldAndTarnReportsWhatItRefused) {
  const Printing& program = GetParam();
  test_support::TempDir dir{"tarn-system-dlls"};
  const test_support::ChildRun run =
      test_support::RunIsolatedTarn(TARN_BINARY, Program(program.name), dir.path, TARN_STUB_FOLDER);
  ASSERT_TRUE(run.finished) << program.name << " still running at the time limit\n" << run.errors;
  ExpectEveryImportBound(run);
  EXPECT_EQ(run.status, program.status) << run.errors;
  EXPECT_EQ(run.output, program.output) << run.errors;
  EXPECT_EQ(TarnReports(run.errors), program.reports);
}

INSTANTIATE_TEST_SUITE_P(Programs, SystemDllProgram, ::testing::ValuesIn(PrintingPrograms),
                         [](const ::testing::TestParamInfo<Printing>& info) { return std::string(info.param.name); });

// A game's loop paced by timeGetTime: 25 frames of 40 ms in one second of
// the frozen clock, the square 4 pixels further each frame, the earlier
// ones painted over.
TEST(SystemDlls, AnimationPacedByTimeGetTimeDrawsItsFramesOnTheVirtualClock) {
  test_support::TempDir dir{"tarn-system-dlls"};
  test_support::ChildOptions options = test_support::IsolatedTarnRun(dir.path, TARN_STUB_FOLDER);
  options.set.push_back({"TARN_SCREENSHOT", dir / "last.png"});
  const test_support::ChildRun run = test_support::RunChild(TARN_BINARY, {Program("animation")}, options);
  ASSERT_TRUE(run.finished) << run.errors;
  ExpectEveryImportBound(run);
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.output, "frames 25, square at 96, timeGetTime agrees with GetTickCount\n") << run.errors;

  int width = 0, height = 0, channels = 0;
  unsigned char* rgb = stbi_load((dir / "last.png").c_str(), &width, &height, &channels, 3);
  ASSERT_NE(rgb, nullptr) << "no screenshot\n" << run.errors;
  // The client's (0, 0) on the screen, where the platform puts the popup.
  constexpr int ClientLeft = 10, ClientTop = 30;
  auto at = [&](int x, int y) {
    x += ClientLeft;
    y += ClientTop;
    if (x < 0 || y < 0 || x >= width || y >= height) return -1;
    const unsigned char* p = rgb + 3 * (static_cast<size_t>(y) * width + x);
    return (p[0] << 16) | (p[1] << 8) | p[2];
  };
  struct Probe {
    int x, y;
    int rgb;
    const char* what;
  };
  const Probe probes[] = {
      {96, 20, 0xFF0000, "the last frame's square, top left"},
      {115, 39, 0xFF0000, "its bottom right"},
      {95, 30, 0xFFFFFF, "left of it: the frame before was painted over"},
      {116, 30, 0xFFFFFF, "right of it"},
      {10, 30, 0xFFFFFF, "where the first frame was"},
  };
  for (const Probe& probe : probes) EXPECT_EQ(at(probe.x, probe.y), probe.rgb) << probe.what;
  stbi_image_free(rgb);
}

std::string ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// The user's special folders are made in the run's own profile folder
// (shown as PROFILE below), the system's are in \Windows, and nothing is
// made in the \Windows folder, a copy of the stub folder's DLLs.
TEST(SystemDlls, SpecialFoldersAreGuestPathsInTheProfileFolderMadeOnRequest) {
  test_support::TempDir dir{"tarn-system-dlls"};
  test_support::TempDir windows{"tarn-system-windows"};
  for (const auto& entry : std::filesystem::directory_iterator(TARN_STUB_FOLDER))
    std::filesystem::create_symlink(entry.path(), windows / entry.path().filename().string());
  const test_support::ChildRun run =
      test_support::RunIsolatedTarn(TARN_BINARY, Program("folders"), dir.path, windows.path);
  ASSERT_TRUE(run.finished) << run.errors;
  ExpectEveryImportBound(run);
  EXPECT_EQ(run.status, 0) << run.errors;
  std::string profile = dir.path + "/profile";
  std::replace(profile.begin(), profile.end(), '/', '\\');
  std::string output = run.output;
  for (size_t at = output.find(profile); at != std::string::npos; at = output.find(profile, at))
    output.replace(at, profile.size(), "PROFILE");
  EXPECT_EQ(output,
            "windows: 0x00000000 \"PROFILE\"\n"
            "system: 0x00000000 \"\\Windows\"\n"
            "appdata, not there yet: 0x00000001 \"PROFILE\\Application Data\"\n"
            "appdata wide, not there yet: 0x80004005 \"PROFILE\\Application Data\"\n"
            "appdata, made: 0x00000000 \"PROFILE\\Application Data\"\n"
            "appdata, there now: 0x00000000 \"PROFILE\\Application Data\"\n"
            "local appdata, made: 0x00000000 \"PROFILE\\Local Settings\\Application Data\"\n"
            "common appdata: 0x00000001 \"PROFILE\\All Users\\Application Data\"\n"
            "program files: 0x00000001 \"PROFILE\\Program Files\"\n"
            "fonts: 0x00000001 \"\\Windows\\Fonts\"\n"
            "desktop directory: 0x00000001 \"PROFILE\\Desktop\"\n"
            "unknown: 0x80070057 \"\"\n"
            "personal, made: 1 \"PROFILE\\My Documents\"\n"
            "wrote 8 bytes to PROFILE\\My Documents\\settings.ini\n"
            "favorites, not made: 0\n")
      << run.errors;
  EXPECT_TRUE(std::filesystem::is_directory(dir / "profile/Application Data"));
  EXPECT_TRUE(std::filesystem::is_directory(dir / "profile/Local Settings/Application Data"));
  EXPECT_FALSE(std::filesystem::exists(dir / "profile/Favorites")) << "made without being asked";
  EXPECT_EQ(ReadFile(dir / "profile/My Documents/settings.ini"), "[tarn]\r\n");
  for (const auto& entry : std::filesystem::directory_iterator(windows.path))
    EXPECT_TRUE(std::filesystem::is_symlink(entry.path())) << entry.path() << " made in the DLLs' folder";
}

}  // namespace
