// The files of one folder by name, for the file dialogs' lists.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/kernel/ce_paths.h"
#include "platform/kernel/utf.h"
#include "platform/winapi.h"

namespace {

char FoldCase(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// A list sorted as a user reads it: letter case second.
bool ListsBefore(const std::string& a, const std::string& b) {
  const auto folded = [](char x, char y) { return FoldCase(x) < FoldCase(y); };
  if (std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), folded)) return true;
  if (std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(), folded)) return false;
  return a < b;
}

}  // namespace

DWORD ListFolderFilesW(LPCWSTR folder, LPWSTR buffer, DWORD count) {
  const std::string mapped = folder == nullptr ? std::string() : MapCePath(folder);
  const std::string path = mapped.empty() ? std::string(".") : mapped;
  DIR* listing = opendir(path.c_str());
  if (listing == nullptr) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return 0;
  }
  std::vector<std::string> names;
  while (const dirent* entry = readdir(listing)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    struct stat64 info;
    if (stat64((path + "/" + name).c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
    names.push_back(name);
  }
  closedir(listing);
  std::sort(names.begin(), names.end(), ListsBefore);

  std::vector<char16_t> list;
  for (const std::string& name : names) {
    std::u16string wide;
    if (!Utf8ToUtf16(name, wide, true)) continue;  // a name CE could not hold
    list.insert(list.end(), wide.begin(), wide.end());
    list.push_back(u'\0');
  }
  list.push_back(u'\0');
  const DWORD needed = static_cast<DWORD>(list.size());
  if (buffer != nullptr && count >= needed) std::copy(list.begin(), list.end(), buffer);
  return needed;
}
