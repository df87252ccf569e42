// The bundled demo as `make demo` runs it: the lines it reports and the
// screenshot it takes, which must be the recorded ones on every host (the
// same bytes under x86 and under ARM).
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "child_process.h"
#include "temp_dir.h"

namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

TEST(Demo, ReportsItsLinesAndTakesTheRecordedScreenshot) {
  test_support::TempDir dir{"tarn-demo"};
  test_support::ChildOptions options;
  options.folder = dir.path;
  options.unset = {"TARN_COUNT_INSTRUCTIONS", "TARN_SCREENSHOT", "TARN_SCREEN", "TARN_LINGER", "TARN_CLOCK_FROZEN"};
  options.set = {{"TARN_WINDOWS_DIR", TARN_STUB_FOLDER}, {"TARN_INPUT", TARN_DEMO_SCRIPT}};
  options.timeout = std::chrono::seconds(60);
  const test_support::ChildRun run = test_support::RunChild(TARN_BINARY, {TARN_DEMO_PROGRAM}, options);
  ASSERT_TRUE(run.finished) << "the demo did not finish\n" << run.errors;
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.errors,
            "sketch.exe - load dll - kernel32.dll\n"
            "user32.dll - load dll - kernel32.dll\n"
            "sketch.exe - load dll - user32.dll\n"
            "sketch.exe - load dll - gdi32.dll\n"
            "tarn: screenshot written to sketch.png\n"
            "[MessageBox] Tarn Sketch: Thanks for sketching on Tarn!\n");

  const std::string shot = ReadFile(dir / "sketch.png");
  ASSERT_FALSE(shot.empty()) << "no screenshot";
  // A change to the demo or to the drawing that is meant changes the
  // recording: copy the new screenshot over it (kept on failure).
  const bool same = shot == ReadFile(TARN_RECORDED_SCREENSHOT);
  if (!same) std::ofstream(TARN_FOLDER "/sketch-now.png", std::ios::binary) << shot;
  EXPECT_TRUE(same) << "the screenshot differs from " << TARN_RECORDED_SCREENSHOT << "; this run's is "
                    << TARN_FOLDER "/sketch-now.png";
}

}  // namespace
