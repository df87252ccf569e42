// Guest GUI programs under the real tarn binary, headless, each from a fresh
// temporary folder with an input script: what their window procedures
// report on standard error, and the pixels of the screenshot they take.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>
#include <filesystem>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

namespace {

constexpr int TimeLimitSeconds = 120;

struct TarnRun {
  bool finished = false;
  int status = -1;
  std::string errors;
};

TarnRun RunTarn(const std::string& image, const std::string& folder, const std::string& script) {
  TarnRun run;
  FILE* errors = std::tmpfile();
  pid_t child = fork();
  if (child == 0) {
    dup2(fileno(errors), 2);
    if (chdir(folder.c_str()) != 0) _exit(126);
    unsetenv("TARN_COUNT_INSTRUCTIONS");
    unsetenv("TARN_SCREENSHOT");
    unsetenv("TARN_SCREEN");
    setenv("TARN_WINDOWS_DIR", TARN_STUB_FOLDER, 1);
    setenv("TARN_INPUT", script.c_str(), 1);
    execl(TARN_BINARY, TARN_BINARY, image.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(TimeLimitSeconds);
  int status = 0;
  while (waitpid(child, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      std::fclose(errors);
      return run;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  run.finished = true;
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  std::rewind(errors);
  char chunk[4096];
  size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, errors)) > 0) run.errors.append(chunk, n);
  std::fclose(errors);
  return run;
}

struct Screenshot {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;
  uint32_t At(int x, int y) const {
    const uint8_t* p = &rgb[3 * (static_cast<size_t>(y) * width + x)];
    return (p[0] << 16) | (p[1] << 8) | p[2];
  }
};

Screenshot ReadPng(const std::string& path) {
  Screenshot shot;
  int channels = 0;
  unsigned char* data = stbi_load(path.c_str(), &shot.width, &shot.height, &channels, 3);
  if (data == nullptr) return shot;
  shot.rgb.assign(data, data + 3 * shot.width * shot.height);
  stbi_image_free(data);
  return shot;
}

class GuestGui : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/tarn-gui-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(folder); }
  TarnRun Run(const std::string& program) {
    return RunTarn(std::string(TARN_GUI_PROGRAMS) + "/" + program + ".exe", folder,
                   std::string(TARN_GUI_SOURCES) + "/" + program + ".script");
  }
  std::string folder;
};

void ExpectInOrder(const std::string& text, std::initializer_list<const char*> lines) {
  size_t at = 0;
  for (const char* line : lines) {
    const size_t found = text.find(line, at);
    EXPECT_NE(found, std::string::npos) << "missing, or out of order: \"" << line << "\"\n" << text;
    if (found != std::string::npos) at = found + std::strlen(line);
  }
}

TEST_F(GuestGui, AGuestWindowSeesItsMessagesInOrderAndPaintsWhatItWasTold) {
  const TarnRun run = Run("gui");
  ASSERT_TRUE(run.finished) << run.errors;
  EXPECT_EQ(run.status, 0) << run.errors;
  ExpectInOrder(run.errors, {
      "registered 1, record changed 1 1 1\n",
      "second registration 0\n",
      "window at 10,30\n",       // a window of the program's class
      "button at 30,180\n",      // a host button where asked, in the window's client area
      "nested 42\n",             // SendMessageW from inside a window procedure
      "wndproc is ours 1\n",
      "replaced 1, now 99\n",
      "button wndproc 0 error 5\n",
      "timer 1 tick 1\n",
      "timer 1 tick 2\n",
      "timerproc 2 message 113 same window 1\n",
      "timer 1 tick 3\n",
      "timerproc 2 message 113 same window 1\n",
      "char h\n",
      "char i\n",
      "command 7 code 0\n",
      "done\n",
  });
  EXPECT_EQ(run.errors.find("tick 4"), std::string::npos) << "a killed timer fires no more";
  const Screenshot shot = ReadPng(folder + "/gui.png");
  ASSERT_EQ(shot.width, 240) << run.errors;
  EXPECT_EQ(shot.At(150, 60), 0x00A000u) << "repainted green after the tap";
  EXPECT_EQ(shot.At(209, 229), 0x00A000u) << "the last pixel of the 200x200 window";
  EXPECT_NE(shot.At(210, 60), 0x00A000u) << "nothing right of the window";
  EXPECT_NE(shot.At(9, 60), 0x00A000u);
}

}  // namespace
