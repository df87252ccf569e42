// FindFirstFileW, FindNextFileW and FindClose. A search reads its folder
// once, at FindFirstFileW, and hands out what it found in order, so files
// the program creates or deletes meanwhile do not disturb it.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <string>
#include <vector>

#include "platform/kernel/ce_paths.h"
#include "platform/kernel/file_facts.h"
#include "platform/kernel/utf.h"
#include "platform/winapi.h"

namespace {

struct FoundFile {
  std::string name;
  std::string path;  // on the host, for its attributes
  struct stat64 info;
};

struct Search {
  std::vector<FoundFile> found;
  size_t next = 0;
};

// Search handles: multiples of 4 from here, apart from the file handles
// and from the guest's own synchronisation objects.
constexpr uint32_t FirstSearchHandle = 0x7FD00000;
constexpr uint32_t SearchHandles = 0x40000;

struct SearchTable {
  std::map<uint32_t, Search> searches;
  uint32_t next = 0;
};

SearchTable& Searches() {
  static SearchTable table;
  return table;
}

char FoldCase(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string Folded(const std::string& text) {
  std::string folded = text;
  std::transform(folded.begin(), folded.end(), folded.begin(), FoldCase);
  return folded;
}

// "." and ".." before everything, as NTFS lists them; then by name.
bool ListedBefore(const FoundFile& a, const FoundFile& b) {
  const int rankA = a.name == "." ? 0 : a.name == ".." ? 1 : 2;
  const int rankB = b.name == "." ? 0 : b.name == ".." ? 1 : 2;
  if (rankA != rankB) return rankA < rankB;
  const std::string foldedA = Folded(a.name);
  const std::string foldedB = Folded(b.name);
  return foldedA != foldedB ? foldedA < foldedB : a.name < b.name;
}

void Fill(const FoundFile& file, WIN32_FIND_DATAW& data) {
  data = WIN32_FIND_DATAW{};
  data.dwFileAttributes = AttributesOf(file.path, file.info);
  data.ftCreationTime = FileTimeOf(file.info.st_ctim);
  data.ftLastAccessTime = FileTimeOf(file.info.st_atim);
  data.ftLastWriteTime = FileTimeOf(file.info.st_mtim);
  const uint64_t size = S_ISDIR(file.info.st_mode) ? 0 : static_cast<uint64_t>(file.info.st_size);
  data.nFileSizeHigh = static_cast<DWORD>(size >> 32);
  data.nFileSizeLow = static_cast<DWORD>(size);
  std::u16string wide;
  Utf8ToUtf16(file.name, wide);
  const size_t length = std::min<size_t>(wide.size(), MAX_PATH - 1);
  std::copy_n(wide.begin(), length, data.cFileName);
}

bool MatchFrom(const char* name, const char* pattern) {
  for (;; ++name, ++pattern) {
    if (*pattern == '*') {
      while (*pattern == '*') ++pattern;
      if (*pattern == 0) return true;
      for (; *name != 0; ++name)
        if (MatchFrom(name, pattern)) return true;
      return false;
    }
    if (*name == 0) return *pattern == 0;
    if (*pattern == 0) return false;
    if (*pattern != '?' && FoldCase(*pattern) != FoldCase(*name)) return false;
  }
}

}  // namespace

bool MatchesFileWildcard(const char* name, const char* pattern) {
  if (std::string(pattern) == "*.*") return true;
  return MatchFrom(name, pattern);
}

HANDLE FindFirstFileW(LPCWSTR fileName, WIN32_FIND_DATAW* data) {
  if (fileName == nullptr || data == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  const std::string name = WideToUtf8(fileName);
  const size_t split = name.find_last_of("\\/");
  const std::string pattern = split == std::string::npos ? name : name.substr(split + 1);
  if (pattern.empty()) {
    SetLastError(name.empty() ? ERROR_PATH_NOT_FOUND : ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  std::string folder = ".";
  if (split != std::string::npos) {
    std::u16string guestFolder;
    Utf8ToUtf16(split == 0 ? name.substr(0, 1) : name.substr(0, split), guestFolder);
    folder = MapCePath(guestFolder.c_str());
  }
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) {
    SetLastError(errno == ENOENT || errno == ENOTDIR ? ERROR_PATH_NOT_FOUND : NameError(folder, errno));
    return INVALID_HANDLE_VALUE;
  }
  const bool root = folder.find_first_not_of('/') == std::string::npos;
  Search search;
  while (const dirent* entry = readdir(dir)) {
    const std::string entryName = entry->d_name;
    if (root && (entryName == "." || entryName == "..")) continue;
    if (!MatchesFileWildcard(entryName.c_str(), pattern.c_str())) continue;
    std::u16string check;
    if (!Utf8ToUtf16(entryName, check, true)) continue;  // a host name no guest could spell
    FoundFile found{entryName, folder == "/" ? "/" + entryName : folder + "/" + entryName, {}};
    if (stat64(found.path.c_str(), &found.info) != 0) continue;  // a dangling link
    search.found.push_back(found);
  }
  closedir(dir);
  if (search.found.empty()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  std::sort(search.found.begin(), search.found.end(), ListedBefore);
  SearchTable& table = Searches();
  if (table.searches.size() >= SearchHandles) {
    SetLastError(ERROR_NO_MORE_FILES);  // what Windows says when it has no handle left
    return INVALID_HANDLE_VALUE;
  }
  while (table.searches.count(table.next) != 0) table.next = (table.next + 1) % SearchHandles;
  const uint32_t slot = table.next;
  table.next = (table.next + 1) % SearchHandles;
  Fill(search.found[0], *data);
  search.next = 1;
  table.searches.emplace(slot, std::move(search));
  SetLastError(ERROR_SUCCESS);
  return reinterpret_cast<HANDLE>(static_cast<uintptr_t>(FirstSearchHandle + 4 * slot));
}

namespace {

Search* FindSearch(HANDLE handle, uint32_t& slot) {
  const uint32_t value = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(handle));
  if (value < FirstSearchHandle || (value - FirstSearchHandle) % 4 != 0) return nullptr;
  slot = (value - FirstSearchHandle) / 4;
  auto it = Searches().searches.find(slot);
  return it == Searches().searches.end() ? nullptr : &it->second;
}

}  // namespace

BOOL FindNextFileW(HANDLE search, WIN32_FIND_DATAW* data) {
  uint32_t slot = 0;
  Search* found = FindSearch(search, slot);
  if (found == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (data == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (found->next >= found->found.size()) {
    SetLastError(ERROR_NO_MORE_FILES);
    return FALSE;
  }
  Fill(found->found[found->next++], *data);
  return TRUE;
}

BOOL FindClose(HANDLE search) {
  uint32_t slot = 0;
  if (FindSearch(search, slot) == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  Searches().searches.erase(slot);
  return TRUE;
}
