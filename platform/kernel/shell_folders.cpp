// SHGetFolderPathW: the special folders as guest paths. The user's folders
// live in the user's own profile folder (the one GetWindowsDirectory gives),
// under the names Windows gives them; only the system's, where the DLLs and
// fonts are, are in \Windows.
#include <errno.h>
#include <sys/stat.h>

#include <string>

#include "platform/kernel/ce_paths.h"
#include "platform/winapi.h"

namespace {

enum class Base { Profile, System };

struct SpecialFolder {
  int csidl;
  Base base;
  const char16_t* below;  // the rest of the path, from its backslash
};

// clang-format off
constexpr SpecialFolder SpecialFolders[] = {
    /* CSIDL_DESKTOP             */ {0x00, Base::Profile, u"\\Desktop"},
    /* CSIDL_PROGRAMS            */ {0x02, Base::Profile, u"\\Start Menu\\Programs"},
    /* CSIDL_PERSONAL            */ {0x05, Base::Profile, u"\\My Documents"},
    /* CSIDL_FAVORITES           */ {0x06, Base::Profile, u"\\Favorites"},
    /* CSIDL_STARTUP             */ {0x07, Base::Profile, u"\\Start Menu\\Programs\\Startup"},
    /* CSIDL_RECENT              */ {0x08, Base::Profile, u"\\Recent"},
    /* CSIDL_STARTMENU           */ {0x0B, Base::Profile, u"\\Start Menu"},
    /* CSIDL_DESKTOPDIRECTORY    */ {0x10, Base::Profile, u"\\Desktop"},
    /* CSIDL_FONTS               */ {0x14, Base::System, u"\\Fonts"},
    /* CSIDL_TEMPLATES           */ {0x15, Base::Profile, u"\\Templates"},
    /* CSIDL_APPDATA             */ {0x1A, Base::Profile, u"\\Application Data"},
    /* CSIDL_LOCAL_APPDATA       */ {0x1C, Base::Profile, u"\\Local Settings\\Application Data"},
    /* CSIDL_INTERNET_CACHE      */ {0x20, Base::Profile, u"\\Local Settings\\Temporary Internet Files"},
    /* CSIDL_COMMON_APPDATA      */ {0x23, Base::Profile, u"\\All Users\\Application Data"},
    /* CSIDL_WINDOWS             */ {0x24, Base::Profile, u""},  // as GetWindowsDirectory
    /* CSIDL_SYSTEM              */ {0x25, Base::System, u""},   // the system's DLLs are in \Windows
    /* CSIDL_PROGRAM_FILES       */ {0x26, Base::Profile, u"\\Program Files"},
    /* CSIDL_MYPICTURES          */ {0x27, Base::Profile, u"\\My Documents\\My Pictures"},
    /* CSIDL_PROFILE             */ {0x28, Base::Profile, u""},
    /* CSIDL_COMMON_DOCUMENTS    */ {0x2E, Base::Profile, u"\\All Users\\Documents"},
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
  const bool profile = special->base == Base::Profile;
  const std::u16string guest = (profile ? ProfileCePath() : std::u16string(u"\\Windows")) + special->below;
  if (guest.size() >= MAX_PATH) return E_FAIL;
  guest.copy(path, guest.size());
  path[guest.size()] = 0;
  if ((folder & CSIDL_FLAG_DONT_VERIFY) != 0) return S_OK;
  const std::string host = MapCePath(path);
  if (IsFolder(host)) return S_OK;
  // The profile folder itself is the Windows folder, which is always there.
  const bool always = profile && special->below[0] == 0;
  if (always || (folder & CSIDL_FLAG_CREATE) != 0) return MakeFolders(host) ? S_OK : E_FAIL;
  return E_FAIL;
}
