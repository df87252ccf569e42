// The registry's file on the host.
#include "platform/kernel/registry_file.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace {

std::string Because(const std::string& what, const std::string& path, int error) {
  return what + " " + path + ": " + std::strerror(error);
}

bool WriteAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = ENOSPC;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

// The folder's entry of the rename reaches the disk too.
void FlushFolder(const std::string& folder) {
  const int fd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

}  // namespace

std::string RegistryFilePath() {
  if (const char* configured = std::getenv("TARN_REGISTRY"); configured != nullptr && *configured != 0)
    return configured;
  std::string home;
  if (const char* variable = std::getenv("HOME"); variable != nullptr && *variable != 0) {
    home = variable;
  } else if (const passwd* user = getpwuid(getuid()); user != nullptr && user->pw_dir != nullptr) {
    home = user->pw_dir;
  }
  return (home.empty() ? std::string(".") : home) + "/.tarn/registry";
}

RegistryRead ReadRegistryFile(const std::string& path, std::string& text, uint64_t& modified, std::string& report) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return RegistryRead::Missing;
    report = Because("cannot read", path, errno);
    return RegistryRead::Failed;
  }
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    const int error = S_ISDIR(info.st_mode) ? EISDIR : errno;
    close(fd);
    report = Because("cannot read", path, error);
    return RegistryRead::Failed;
  }
  modified = FileTimeAt1970 + static_cast<uint64_t>(info.st_mtim.tv_sec) * 10000000u +
             static_cast<uint64_t>(info.st_mtim.tv_nsec) / 100;
  text.clear();
  char chunk[65536];
  while (true) {
    const ssize_t n = read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      report = Because("cannot read", path, errno);
      close(fd);
      return RegistryRead::Failed;
    }
    if (n == 0) break;
    text.append(chunk, static_cast<size_t>(n));
  }
  close(fd);
  return RegistryRead::Read;
}

bool ReplaceRegistryFile(const std::string& path, const std::string& text, std::string& report) {
  const std::string folder = std::filesystem::path(path).parent_path().string();
  std::error_code ignored;
  if (!folder.empty()) std::filesystem::create_directories(folder, ignored);
  // A name of this process's own: a file left by a write that was cut short
  // is never the one renamed, and two runs never write into one file.
  const std::string fresh = path + ".new-" + std::to_string(getpid());
  const int fd = open(fresh.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) {
    report = Because("cannot write", fresh, errno);
    return false;
  }
  if (!WriteAll(fd, text) || fsync(fd) != 0) {
    const int error = errno;
    close(fd);
    unlink(fresh.c_str());
    report = Because("cannot write", fresh, error);
    return false;
  }
  if (close(fd) != 0 || rename(fresh.c_str(), path.c_str()) != 0) {
    const int error = errno;
    unlink(fresh.c_str());
    report = Because("cannot replace", path, error);
    return false;
  }
  FlushFolder(folder);
  return true;
}
