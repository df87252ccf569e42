// SHGetFolderPathW: the special folders as guest paths. The guest's file
// system keeps one folder for the system, \Windows, so the user's folders
// live below it, under the names Windows gives them.
#include <errno.h>
#include <sys/stat.h>

#include <string>

#include "platform/kernel/ce_paths.h"
#include "platform/winapi.h"

namespace {

struct SpecialFolder {
  int csidl;
  const char16_t* path;
};

// clang-format off
constexpr SpecialFolder SpecialFolders[] = {
    /* CSIDL_DESKTOP             */ {0x00, u"\\Windows\\Desktop"},
    /* CSIDL_PROGRAMS            */ {0x02, u"\\Windows\\Start Menu\\Programs"},
    /* CSIDL_PERSONAL            */ {0x05, u"\\Windows\\My Documents"},
    /* CSIDL_FAVORITES           */ {0x06, u"\\Windows\\Favorites"},
    /* CSIDL_STARTUP             */ {0x07, u"\\Windows\\Start Menu\\Programs\\Startup"},
    /* CSIDL_RECENT              */ {0x08, u"\\Windows\\Recent"},
    /* CSIDL_STARTMENU           */ {0x0B, u"\\Windows\\Start Menu"},
    /* CSIDL_DESKTOPDIRECTORY    */ {0x10, u"\\Windows\\Desktop"},
    /* CSIDL_FONTS               */ {0x14, u"\\Windows\\Fonts"},
    /* CSIDL_TEMPLATES           */ {0x15, u"\\Windows\\Templates"},
    /* CSIDL_APPDATA             */ {0x1A, u"\\Windows\\Application Data"},
    /* CSIDL_LOCAL_APPDATA       */ {0x1C, u"\\Windows\\Local Settings\\Application Data"},
    /* CSIDL_INTERNET_CACHE      */ {0x20, u"\\Windows\\Local Settings\\Temporary Internet Files"},
    /* CSIDL_COMMON_APPDATA      */ {0x23, u"\\Windows\\All Users\\Application Data"},
    /* CSIDL_WINDOWS             */ {0x24, u"\\Windows"},
    /* CSIDL_SYSTEM              */ {0x25, u"\\Windows"},  // the system's DLLs are in \Windows
    /* CSIDL_PROGRAM_FILES       */ {0x26, u"\\Windows\\Program Files"},
    /* CSIDL_MYPICTURES          */ {0x27, u"\\Windows\\My Documents\\My Pictures"},
    /* CSIDL_PROFILE             */ {0x28, u"\\Windows\\Profile"},
    /* CSIDL_COMMON_DOCUMENTS    */ {0x2E, u"\\Windows\\All Users\\Documents"},
};
// clang-format on

const SpecialFolder* FindSpecialFolder(int csidl) {
  for (const SpecialFolder& folder : SpecialFolders)
    if (folder.csidl == csidl) return &folder;
  return nullptr;
}

bool IsFolder(const std::string& path) {
  struct stat64 info;
  return stat64(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// mkdir -p: every missing folder of the host path.
bool MakeFolders(const std::string& path) {
  for (size_t at = path.find('/', 1); at != std::string::npos; at = path.find('/', at + 1)) {
    const std::string part = path.substr(0, at);
    if (mkdir(part.c_str(), 0777) != 0 && errno != EEXIST) return false;
  }
  return (mkdir(path.c_str(), 0777) == 0 || errno == EEXIST) && IsFolder(path);
}

}  // namespace

HRESULT SHGetFolderPathW(HWND, int folder, HANDLE, DWORD, LPWSTR path) {
  if (path == nullptr) return E_INVALIDARG;
  path[0] = 0;
  const SpecialFolder* special = FindSpecialFolder(folder & CSIDL_FOLDER_MASK);
  if (special == nullptr) return E_INVALIDARG;
  std::u16string guest = special->path;
  guest.copy(path, guest.size());
  path[guest.size()] = 0;
  if ((folder & CSIDL_FLAG_DONT_VERIFY) != 0) return S_OK;
  const std::string host = MapCePath(path);
  if (IsFolder(host)) return S_OK;
  if ((folder & CSIDL_FLAG_CREATE) != 0) return MakeFolders(host) ? S_OK : E_FAIL;
  return E_FAIL;
}
