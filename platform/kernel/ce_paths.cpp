// CE path mapping. The host file system is case-sensitive while CE's is not,
// so a guest importing "USER32.DLL" still finds \Windows\user32.dll.
#include "platform/kernel/ce_paths.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/kernel/utf.h"

namespace {

bool Exists(const std::string& path) {
  struct stat64 info;
  return !path.empty() && stat64(path.c_str(), &info) == 0;
}

char FoldCase(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualIgnoringCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return FoldCase(x) == FoldCase(y); });
}

std::string Join(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  if (folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

// The entry of `folder` equal to `name` but for letter case; when several
// are, the first in byte order, so the choice does not depend on the disk.
bool FindIgnoringCase(const std::string& folder, const std::string& name, std::string& found) {
  DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
  if (dir == nullptr) return false;
  std::vector<std::string> matches;
  while (const dirent* entry = readdir(dir)) {
    if (EqualIgnoringCase(entry->d_name, name)) matches.emplace_back(entry->d_name);
  }
  closedir(dir);
  if (matches.empty()) return false;
  found = *std::min_element(matches.begin(), matches.end());
  return true;
}

// `path` with each missing component replaced by an existing one that
// differs only in letter case. Components with no such match stay as given.
std::string MatchCase(const std::string& path) {
  if (path.empty() || Exists(path)) return path;
  std::string done = path[0] == '/' ? "/" : "";
  size_t start = 0;
  while (start < path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    const std::string component = path.substr(start, end - start);
    start = end + 1;
    if (component.empty()) continue;
    std::string candidate = Join(done, component);
    std::string found;
    if (!Exists(candidate) && FindIgnoringCase(done, component, found)) {
      candidate = Join(done, found);
    }
    done = candidate;
  }
  if (path.back() == '/' && done.back() != '/') done.push_back('/');
  return done;
}

// "/Windows/x" -> true with rest "/x"; any case of letters.
bool StartsWithWindowsFolder(const std::string& path, std::string& rest) {
  size_t start = path.find_first_not_of('/');
  if (start == std::string::npos) return false;
  size_t end = path.find('/', start);
  if (end == std::string::npos) end = path.size();
  if (!EqualIgnoringCase(path.substr(start, end - start), "windows")) return false;
  rest = path.substr(end);
  return true;
}

}  // namespace

std::string ProfileFolder() {
  if (const char* folder = std::getenv("TARN_PROFILE_DIR"); folder != nullptr && folder[0] != 0) return folder;
  if (const char* config = std::getenv("XDG_CONFIG_HOME"); config != nullptr && config[0] != 0) {
    return std::string(config) + "/tarn";
  }
  const char* home = std::getenv("HOME");
  return std::string(home != nullptr ? home : ".") + "/.config/tarn";
}

std::u16string ProfileCePath() {
  std::u16string path;
  Utf8ToUtf16(ProfileFolder(), path);
  std::replace(path.begin(), path.end(), u'/', u'\\');
  return path;
}

std::string WindowsFolder() {
  std::string folder;
  if (const char* configured = std::getenv("TARN_WINDOWS_DIR"); configured && *configured) {
    folder = configured;
  } else {
    char exe[4096];
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n > 0) {
      folder.assign(exe, static_cast<size_t>(n));
      folder.erase(folder.rfind('/') + 1);
    }
    folder += "windows";
  }
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

std::string MapCePath(LPCWSTR path) {
  std::string host = WideToUtf8(path);
  std::replace(host.begin(), host.end(), '\\', '/');
  if (host.empty()) return host;

  if (host[0] == '/') {
    std::string rest;
    if (StartsWithWindowsFolder(host, rest)) host = WindowsFolder() + rest;
    return MatchCase(host);
  }

  if (host.find('/') == std::string::npos) {
    // A bare file name: the current directory first, then \Windows.
    std::string local = MatchCase(host);
    if (Exists(local)) return local;
    std::string system = MatchCase(Join(WindowsFolder(), host));
    if (Exists(system)) return system;
    return local;
  }
  return MatchCase(host);
}
