// The current folder, full path names and the temporary folder, in the
// guest's spelling: the host's tree with '\' between the components, which
// MapCePath reads back as the same host path.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/kernel/file_facts.h"
#include "platform/kernel/utf.h"
#include "platform/winapi.h"

namespace {

std::string HostCurrentFolder() {
  std::vector<char> buffer(4096);
  while (getcwd(buffer.data(), buffer.size()) == nullptr) {
    if (errno != ERANGE) return "/";
    buffer.resize(buffer.size() * 2);
  }
  return buffer.data();
}

std::string GuestSpelling(std::string path) {
  std::replace(path.begin(), path.end(), '/', '\\');
  return path;
}

// Copies `text` with its terminator when it fits in `length` characters:
// the length without the terminator; else the size it needs, with it.
DWORD GiveText(const std::string& text, DWORD length, LPWSTR buffer, LPWSTR* lastComponent = nullptr) {
  std::u16string wide;
  Utf8ToUtf16(text, wide);
  if (buffer == nullptr || length < wide.size() + 1) return static_cast<DWORD>(wide.size() + 1);
  std::copy(wide.begin(), wide.end(), buffer);
  buffer[wide.size()] = 0;
  if (lastComponent != nullptr) {
    const size_t slash = wide.rfind(u'\\');
    *lastComponent = slash == std::u16string::npos || slash + 1 == wide.size() ? nullptr : buffer + slash + 1;
  }
  return static_cast<DWORD>(wide.size());
}

// A drive prefix ("C:") is kept as given: there are no drives to resolve it.
size_t DrivePrefix(const std::string& path) {
  const bool letter =
      path.size() >= 2 && path[1] == ':' && ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
  return letter ? 2 : 0;
}

}  // namespace

DWORD GetCurrentDirectoryW(DWORD bufferLength, LPWSTR buffer) {
  return GiveText(GuestSpelling(HostCurrentFolder()), bufferLength, buffer);
}

BOOL SetCurrentDirectoryW(LPCWSTR pathName) {
  const std::string path = HostPathOf(pathName);
  if (path.empty()) return FALSE;
  if (chdir(path.c_str()) != 0) {
    SetLastError(errno == ENOTDIR ? ERROR_DIRECTORY : NameError(path, errno));
    return FALSE;
  }
  return TRUE;
}

DWORD GetFullPathNameW(LPCWSTR fileName, DWORD bufferLength, LPWSTR buffer, LPWSTR* filePart) {
  if (filePart != nullptr) *filePart = nullptr;
  std::string name = fileName == nullptr ? std::string() : GuestSpelling(WideToUtf8(fileName));
  if (name.empty()) {
    SetLastError(ERROR_INVALID_NAME);
    return 0;
  }
  const size_t drive = DrivePrefix(name);
  const std::string prefix = name.substr(0, drive);
  std::string rest = name.substr(drive);
  if (rest.empty() || rest[0] != '\\') {
    rest = drive != 0 ? "\\" + rest : GuestSpelling(HostCurrentFolder()) + "\\" + rest;
  }
  std::vector<std::string> components;
  size_t start = 0;
  while (start <= rest.size()) {
    size_t end = rest.find('\\', start);
    if (end == std::string::npos) end = rest.size();
    const std::string component = rest.substr(start, end - start);
    start = end + 1;
    if (component.empty() || component == ".") continue;
    if (component == "..") {
      if (!components.empty()) components.pop_back();  // never above the root
      continue;
    }
    components.push_back(component);
  }
  std::string full = prefix;
  for (const std::string& component : components) full += "\\" + component;
  // A folder named with a trailing separator keeps it.
  const char last = name.back();
  if (components.empty() || last == '\\') full += "\\";
  return GiveText(full, bufferLength, buffer, filePart);
}

DWORD GetTempPathW(DWORD bufferLength, LPWSTR buffer) {
  std::string folder = "/tmp";
  for (const char* variable : {"TMP", "TEMP", "TMPDIR"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && value[0] != 0) {
      folder = value;
      break;
    }
  }
  if (folder[0] != '/') folder = HostCurrentFolder() + "/" + folder;
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  std::string guest = GuestSpelling(folder);
  if (guest.back() != '\\') guest += '\\';
  return GiveText(guest, bufferLength, buffer);
}
