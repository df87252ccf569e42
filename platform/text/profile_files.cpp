// The profile (INI) file calls over a file held as lines: reads look up
// sections and keys without regard to case, writes change the lines that
// name them and leave every other line (comments, blank lines, spacing) as
// it was, and a file keeps the encoding it was read in (Windows-1252 unless
// it starts with a UTF-16 or UTF-8 byte order mark).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/kernel/ce_paths.h"
#include "platform/kernel/utf.h"
#include "platform/winapi.h"

namespace {

enum class Encoding : uint8_t { Ansi, Utf16, Utf8 };

struct ProfileFile {
  std::string path;  // on the host
  bool inProfileFolder = false;  // a bare name: the folder is made when missing
  bool existed = false;
  Encoding encoding = Encoding::Ansi;
  std::vector<std::u16string> lines;
};

std::u16string_view Trim(std::u16string_view text) {
  while (!text.empty() && (text.front() == u' ' || text.front() == u'\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == u' ' || text.back() == u'\t')) text.remove_suffix(1);
  return text;
}

bool SameName(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (LowerCaseWide(a[i]) != LowerCaseWide(b[i])) return false;
  }
  return true;
}

// The name of a "[section]" line; false for any other line.
bool SectionName(std::u16string_view line, std::u16string_view& name) {
  line = Trim(line);
  if (line.empty() || line.front() != u'[') return false;
  const size_t close = line.find(u']');
  name = Trim(line.substr(1, close == std::u16string_view::npos ? std::u16string_view::npos : close - 1));
  return true;
}

// The key and value of a line inside a section; false for blank lines and
// comments. A line without '=' is a key with an empty value.
bool KeyLine(std::u16string_view line, std::u16string_view& key, std::u16string_view& value) {
  line = Trim(line);
  if (line.empty() || line.front() == u';') return false;
  const size_t equals = line.find(u'=');
  key = Trim(line.substr(0, equals));
  value = equals == std::u16string_view::npos ? std::u16string_view() : Trim(line.substr(equals + 1));
  return true;
}

// Where the section's header is and where its body ends (the next header
// or the end); header == lines.size() when there is no such section.
struct SectionSpan {
  size_t header;
  size_t end;
};

SectionSpan FindSection(const ProfileFile& file, std::u16string_view section) {
  SectionSpan span{file.lines.size(), file.lines.size()};
  for (size_t i = 0; i < file.lines.size(); ++i) {
    std::u16string_view name;
    if (!SectionName(file.lines[i], name)) continue;
    if (span.header != file.lines.size()) {
      span.end = i;
      break;
    }
    if (SameName(name, section)) span.header = i;
  }
  return span;
}

size_t FindKey(const ProfileFile& file, SectionSpan span, std::u16string_view key) {
  for (size_t i = span.header + 1; i < span.end; ++i) {
    std::u16string_view k, v;
    if (KeyLine(file.lines[i], k, v) && SameName(k, key)) return i;
  }
  return file.lines.size();
}

bool HasFolder(std::u16string_view name) { return name.find_first_of(u"\\/:") != std::u16string_view::npos; }

std::string HostPath(LPCWSTR fileName) {
  if (HasFolder(fileName)) return MapCePath(fileName);
  std::string name;
  Utf16ToUtf8(fileName, name);
  return ProfileFolder() + "/" + name;
}

std::u16string Decode(const std::string& bytes, Encoding& encoding) {
  std::u16string text;
  if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
      static_cast<unsigned char>(bytes[1]) == 0xFE) {
    encoding = Encoding::Utf16;
    for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
      text +=
          static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) | static_cast<unsigned char>(bytes[i + 1]) << 8);
    }
    return text;
  }
  size_t skip = 0;
  UINT page = 1252;
  if (bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) {
    encoding = Encoding::Utf8;
    skip = 3;
    page = CP_UTF8;
  }
  const int count = static_cast<int>(bytes.size() - skip);
  if (count == 0) return text;
  text.resize(static_cast<size_t>(count));
  const int n = MultiByteToWideChar(page, 0, bytes.data() + skip, count, text.data(), count);
  text.resize(static_cast<size_t>(n > 0 ? n : 0));
  return text;
}

ProfileFile Load(LPCWSTR fileName) {
  ProfileFile file;
  file.path = HostPath(fileName);
  file.inProfileFolder = !HasFolder(fileName);
  const int fd = open(file.path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return file;
  std::string bytes;
  char chunk[4096];
  for (ssize_t n; (n = read(fd, chunk, sizeof chunk)) > 0;) bytes.append(chunk, static_cast<size_t>(n));
  close(fd);
  file.existed = true;
  const std::u16string text = Decode(bytes, file.encoding);
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find(u'\n', start);
    if (end == std::u16string::npos) end = text.size();
    std::u16string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == u'\r') line.pop_back();
    file.lines.push_back(std::move(line));
    start = end + 1;
  }
  return file;
}

std::string Encode(const ProfileFile& file) {
  std::u16string text;
  for (const std::u16string& line : file.lines) text += line + u"\r\n";
  std::string bytes;
  if (file.encoding == Encoding::Utf16) {
    bytes = "\xFF\xFE";
    for (const char16_t c : text) {
      bytes += static_cast<char>(c & 0xFF);
      bytes += static_cast<char>(c >> 8);
    }
    return bytes;
  }
  if (file.encoding == Encoding::Utf8) bytes = "\xEF\xBB\xBF";
  const UINT page = file.encoding == Encoding::Utf8 ? CP_UTF8 : 1252;
  const int count = static_cast<int>(text.size());
  if (count == 0) return bytes;
  std::string encoded(static_cast<size_t>(count) * 3, '\0');
  const int n = WideCharToMultiByte(page, 0, text.data(), count, encoded.data(), count * 3, nullptr, nullptr);
  return bytes + encoded.substr(0, static_cast<size_t>(n > 0 ? n : 0));
}

void MakeFolders(const std::string& path) {
  for (size_t at = path.find('/', 1); at != std::string::npos; at = path.find('/', at + 1)) {
    mkdir(path.substr(0, at).c_str(), 0777);
  }
}

// The whole file goes to a new file beside it, which then replaces it.
BOOL Save(const ProfileFile& file) {
  if (file.inProfileFolder) MakeFolders(file.path);
  const std::string fresh = file.path + ".tarn-new";
  const int fd = open(fresh.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) {
    SetLastError(errno == ENOENT ? ERROR_PATH_NOT_FOUND : ERROR_ACCESS_DENIED);
    return FALSE;
  }
  const std::string bytes = Encode(file);
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  const bool written = done == bytes.size() && fsync(fd) == 0;
  close(fd);
  if (!written || rename(fresh.c_str(), file.path.c_str()) != 0) {
    unlink(fresh.c_str());
    SetLastError(ERROR_DISK_FULL);
    return FALSE;
  }
  return TRUE;
}

// Strings one after another, each ended by a NUL, and one more NUL: cut
// short, the last string is cut and the list still ends in two NULs, and
// the count is size - 2, as on Windows.
DWORD DeliverList(const std::vector<std::u16string>& items, LPWSTR out, DWORD size) {
  std::u16string list;
  for (const std::u16string& item : items) list += item + u'\0';
  if (list.size() + 1 <= size) {
    std::copy(list.begin(), list.end(), out);
    out[list.size()] = 0;
    return static_cast<DWORD>(list.size());
  }
  if (size < 2) {
    out[0] = 0;
    return 0;
  }
  std::copy(list.begin(), list.begin() + (size - 2), out);
  out[size - 2] = 0;
  out[size - 1] = 0;
  return size - 2;
}

DWORD DeliverString(std::u16string_view text, LPWSTR out, DWORD size) {
  const size_t n = text.size() < size - 1 ? text.size() : size - 1;
  std::copy(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(n), out);
  out[n] = 0;
  return static_cast<DWORD>(n);
}

std::u16string_view Unquoted(std::u16string_view value) {
  if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front()) {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

std::vector<std::u16string> BodyLines(const ProfileFile& file, SectionSpan span, bool keysOnly) {
  std::vector<std::u16string> items;
  if (span.header == file.lines.size()) return items;
  for (size_t i = span.header + 1; i < span.end; ++i) {
    std::u16string_view key, value;
    if (!KeyLine(file.lines[i], key, value)) continue;
    items.emplace_back(keysOnly ? key : Trim(file.lines[i]));
  }
  return items;
}

// Where a new line of the section goes: after its last line that is not blank.
size_t EndOfBody(const ProfileFile& file, SectionSpan span) {
  size_t at = span.end;
  while (at > span.header + 1 && Trim(file.lines[at - 1]).empty()) --at;
  return at;
}

void EraseSection(ProfileFile& file, SectionSpan span) {
  file.lines.erase(file.lines.begin() + static_cast<std::ptrdiff_t>(span.header),
                   file.lines.begin() + static_cast<std::ptrdiff_t>(span.end));
}

}  // namespace

DWORD GetPrivateProfileStringW(LPCWSTR section, LPCWSTR key, LPCWSTR defaultValue, LPWSTR out, DWORD size,
                               LPCWSTR fileName) {
  if (out == nullptr || size == 0 || fileName == nullptr) return 0;
  const ProfileFile file = Load(fileName);
  DWORD result = 0;
  if (section == nullptr) {
    std::vector<std::u16string> names;
    for (const std::u16string& line : file.lines) {
      std::u16string_view name;
      if (SectionName(line, name)) names.emplace_back(name);
    }
    result = DeliverList(names, out, size);
  } else if (key == nullptr) {
    result = DeliverList(BodyLines(file, FindSection(file, section), true), out, size);
  } else {
    const SectionSpan span = FindSection(file, section);
    const size_t line = span.header == file.lines.size() ? span.header : FindKey(file, span, key);
    std::u16string_view k, value;
    if (line < file.lines.size() && KeyLine(file.lines[line], k, value)) {
      result = DeliverString(Unquoted(value), out, size);
    } else {
      std::u16string_view fallback = defaultValue != nullptr ? defaultValue : u"";
      while (!fallback.empty() && fallback.back() == u' ') fallback.remove_suffix(1);
      result = DeliverString(fallback, out, size);
    }
  }
  SetLastError(file.existed ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND);
  return result;
}

BOOL WritePrivateProfileStringW(LPCWSTR section, LPCWSTR key, LPCWSTR value, LPCWSTR fileName) {
  // All three null flushes a cache there is not: nothing written, FALSE.
  if (section == nullptr || fileName == nullptr) {
    if (key != nullptr || value != nullptr) SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  ProfileFile file = Load(fileName);
  const SectionSpan span = FindSection(file, section);
  const bool haveSection = span.header != file.lines.size();
  if (key == nullptr) {
    if (!haveSection) return TRUE;
    EraseSection(file, span);
    return Save(file);
  }
  const size_t line = haveSection ? FindKey(file, span, key) : file.lines.size();
  if (value == nullptr) {
    if (line == file.lines.size()) return TRUE;
    file.lines.erase(file.lines.begin() + static_cast<std::ptrdiff_t>(line));
    return Save(file);
  }
  std::u16string text = std::u16string(key) + u"=" + value;
  if (line != file.lines.size()) {
    file.lines[line] = std::move(text);
  } else if (haveSection) {
    file.lines.insert(file.lines.begin() + static_cast<std::ptrdiff_t>(EndOfBody(file, span)), std::move(text));
  } else {
    file.lines.push_back(u"[" + std::u16string(section) + u"]");
    file.lines.push_back(std::move(text));
  }
  return Save(file);
}

DWORD GetPrivateProfileSectionW(LPCWSTR section, LPWSTR out, DWORD size, LPCWSTR fileName) {
  if (out == nullptr || size == 0 || section == nullptr || fileName == nullptr) return 0;
  const ProfileFile file = Load(fileName);
  SetLastError(file.existed ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND);
  return DeliverList(BodyLines(file, FindSection(file, section), false), out, size);
}

BOOL WritePrivateProfileSectionW(LPCWSTR section, LPCWSTR lines, LPCWSTR fileName) {
  if (section == nullptr || fileName == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  ProfileFile file = Load(fileName);
  SectionSpan span = FindSection(file, section);
  if (span.header != file.lines.size()) {
    EraseSection(file, {span.header + 1, span.end});
  } else if (lines != nullptr) {
    file.lines.push_back(u"[" + std::u16string(section) + u"]");
    span = {file.lines.size() - 1, file.lines.size()};
  }
  if (lines == nullptr) {
    if (span.header == file.lines.size()) return TRUE;
    EraseSection(file, {span.header, span.header + 1});
    return Save(file);
  }
  size_t at = span.header + 1;
  for (const WCHAR* p = lines; *p != 0; p += std::u16string_view(p).size() + 1) {
    file.lines.insert(file.lines.begin() + static_cast<std::ptrdiff_t>(at++), std::u16string(p));
  }
  return Save(file);
}

UINT GetWindowsDirectoryW(LPWSTR out, UINT size) {
  const std::u16string path = ProfileCePath();
  if (out == nullptr || size <= path.size()) return static_cast<UINT>(path.size() + 1);
  std::copy(path.begin(), path.end(), out);
  out[path.size()] = 0;
  return static_cast<UINT>(path.size());
}
