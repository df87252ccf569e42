#include "x_session.h"

#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>

#include <stb/stb_image.h>

#include "child_process.h"

extern char** environ;

namespace x_session {
namespace {

constexpr int ServerStartMs = 10000;

bool Executable(const char* path) { return access(path, X_OK) == 0; }

struct ServerProcess {
  XServer server;
  pid_t pid = -1;
  ~ServerProcess() {
    if (pid > 0) {
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
  }
};

// Xvfb picks a free display itself and writes its number on a pipe.
void StartServer(ServerProcess& process) {
  for (const char* tool : {XVFB_BINARY, XDOTOOL_BINARY, XWD_BINARY}) {
    if (!Executable(tool)) {
      process.server.why = std::string(tool) + " is missing (Debian: xvfb xdotool x11-apps)";
      return;
    }
  }
  int pipeFds[2];
  if (pipe(pipeFds) != 0) {
    process.server.why = "no pipe for Xvfb";
    return;
  }
  const std::string fd = std::to_string(pipeFds[1]);
  const char* argv[] = {XVFB_BINARY,  "-displayfd", fd.c_str(), "-screen", "0",
                        "800x800x24", "-nolisten",  "tcp",      nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  const int failed = posix_spawn(&process.pid, XVFB_BINARY, &actions, nullptr, const_cast<char**>(argv), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipeFds[1]);
  if (failed != 0) {
    process.pid = -1;
    close(pipeFds[0]);
    process.server.why = "Xvfb could not be started";
    return;
  }
  std::string number;
  char c;
  // Xvfb writes the number once it takes connections; it dies without. One
  // that does neither in time is given up.
  pollfd ready{pipeFds[0], POLLIN, 0};
  while (poll(&ready, 1, ServerStartMs) == 1 && read(pipeFds[0], &c, 1) == 1 && c != '\n') number.push_back(c);
  close(pipeFds[0]);
  if (number.empty()) {
    process.server.why = "Xvfb started but gave no display (no X server can run here)";
    return;
  }
  process.server.display = ":" + number;
}

std::vector<std::pair<std::string, std::string>> OnServer() { return {{"DISPLAY", TheXServer().display}}; }

uint32_t Read32(const std::string& data, size_t at) {
  const auto* p = reinterpret_cast<const unsigned char*>(data.data() + at);
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

}  // namespace

const XServer& TheXServer() {
  static ServerProcess process;
  static const bool started = (StartServer(process), true);
  (void)started;
  return process.server;
}

bool Xdotool(const std::vector<std::string>& words) {
  test_support::ChildOptions options;
  options.set = OnServer();
  options.timeout = std::chrono::seconds(20);
  const test_support::ChildRun run = test_support::RunChild(XDOTOOL_BINARY, words, options);
  return run.finished && run.status == 0;
}

bool StartLive(LiveRun& run, const std::string& image, const std::string& folder,
               const std::vector<std::pair<std::string, std::string>>& settings) {
  run.folder = folder;
  std::vector<std::string> environment;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string text = *entry;
    if (text.rfind("TARN_", 0) != 0 && text.rfind("DISPLAY=", 0) != 0 && text.rfind("ASAN_OPTIONS=", 0) != 0)
      environment.push_back(text);
  }
  environment.push_back("DISPLAY=" + TheXServer().display);
  environment.push_back("TARN_DISPLAY=window");
  environment.push_back(std::string("TARN_WINDOWS_DIR=") + TARN_STUB_FOLDER);
  for (const auto& [name, value] : settings) environment.push_back(name + "=" + value);
#ifdef TARN_SANITIZED
  // What the X and SDL libraries keep until the process ends is theirs.
  const char* asan = std::getenv("ASAN_OPTIONS");
  environment.push_back(std::string("ASAN_OPTIONS=") + (asan != nullptr ? std::string(asan) + ":" : "") +
                        "detect_leaks=0");
#endif
  std::vector<char*> envp;
  for (std::string& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);
  std::string program = TARN_BINARY;
  std::string path = image;
  char* argv[] = {program.data(), path.data(), nullptr};
  const std::string out = folder + "/stdout.txt";
  const std::string err = folder + "/stderr.txt";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  const int failed = posix_spawn(&run.pid, TARN_BINARY, &actions, nullptr, argv, envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) {
    run.pid = -1;
    return false;
  }
  test_support::ChildOptions options;
  options.set = OnServer();
  options.timeout = std::chrono::seconds(20);
  const test_support::ChildRun search =
      test_support::RunChild(XDOTOOL_BINARY, {"search", "--sync", "--pid", std::to_string(run.pid)}, options);
  if (!search.finished || search.status != 0) return false;
  // The search's output is the window id on a line of its own (the first
  // is enough: tarn has one window).
  const test_support::ChildRun again =
      test_support::RunChild(XDOTOOL_BINARY, {"search", "--pid", std::to_string(run.pid)}, options);
  run.window = again.output.substr(0, again.output.find('\n'));
  return !run.window.empty();
}

bool WaitForEnd(LiveRun& run, int seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (std::chrono::steady_clock::now() < deadline) {
    int status = 0;
    if (waitpid(run.pid, &status, WNOHANG) == run.pid) {
      run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      run.pid = -1;
      return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  kill(run.pid, SIGKILL);
  waitpid(run.pid, nullptr, 0);
  run.pid = -1;
  return false;
}

Picture CaptureWindow(const std::string& window) {
  Picture picture;
  char file[] = "/tmp/tarn-xwd-XXXXXX";
  const int fd = mkstemp(file);
  if (fd < 0) return picture;
  close(fd);
  test_support::ChildOptions options;
  options.set = OnServer();
  const test_support::ChildRun run =
      test_support::RunChild(XWD_BINARY, {"-silent", "-id", window, "-out", file}, options);
  std::ifstream in(file, std::ios::binary);
  const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  unlink(file);
  if (!run.finished || run.status != 0 || data.size() < 100) return picture;
  // The XWD header: 25 big-endian words, then the window's name, then the
  // colour map; 32-bit pixels in the byte order the header gives.
  const uint32_t headerSize = Read32(data, 0);
  const uint32_t width = Read32(data, 16);
  const uint32_t height = Read32(data, 20);
  const uint32_t byteOrder = Read32(data, 28);
  const uint32_t bitsPerPixel = Read32(data, 44);
  const uint32_t bytesPerLine = Read32(data, 48);
  const uint32_t colours = Read32(data, 76);
  const size_t start = headerSize + size_t{colours} * 12;
  if (bitsPerPixel != 32 || start + size_t{bytesPerLine} * height > data.size()) return picture;
  picture.width = static_cast<int>(width);
  picture.height = static_cast<int>(height);
  picture.pixels.resize(size_t{width} * height);
  for (uint32_t y = 0; y < height; ++y) {
    for (uint32_t x = 0; x < width; ++x) {
      const auto* p = reinterpret_cast<const unsigned char*>(data.data() + start + size_t{y} * bytesPerLine + x * 4);
      const uint32_t value = byteOrder == 0
                                 ? (uint32_t{p[3]} << 24 | uint32_t{p[2]} << 16 | uint32_t{p[1]} << 8 | p[0])
                                 : (uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3]);
      picture.pixels[size_t{y} * width + x] = value & 0x00FFFFFF;
    }
  }
  return picture;
}

bool CloseWindow(const std::string& window) {
  Display* display = XOpenDisplay(TheXServer().display.c_str());
  if (display == nullptr) return false;
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = static_cast<Window>(std::strtoul(window.c_str(), nullptr, 10));
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, event.xclient.window, False, NoEventMask, &event);
  XFlush(display);
  XCloseDisplay(display);
  return true;
}

Picture ReadPng(const std::string& path) {
  Picture picture;
  int channels = 0;
  unsigned char* data = stbi_load(path.c_str(), &picture.width, &picture.height, &channels, 3);
  if (data == nullptr) return Picture{};
  picture.pixels.resize(static_cast<size_t>(picture.width) * picture.height);
  for (size_t i = 0; i < picture.pixels.size(); ++i)
    picture.pixels[i] = (uint32_t{data[3 * i]} << 16) | (uint32_t{data[3 * i + 1]} << 8) | data[3 * i + 2];
  stbi_image_free(data);
  return picture;
}

}  // namespace x_session
