// GetUserNameW: the name of the user the host runs Tarn for, as Windows
// gives the name of the logged-on user.
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/kernel/utf.h"
#include "platform/winapi.h"

namespace {

// $USER, else the password entry of the real user, else "User".
std::u16string HostUserName() {
  std::string name;
  if (const char* user = std::getenv("USER"); user != nullptr && user[0] != 0) {
    name = user;
  } else if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_name != nullptr) {
    name = entry->pw_name;
  }
  std::u16string wide;
  if (name.empty() || !Utf8ToUtf16(name, wide)) wide = u"User";
  return wide;
}

}  // namespace

BOOL GetUserNameW(LPWSTR buffer, LPDWORD size) {
  if (size == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const std::u16string name = HostUserName();
  const DWORD needed = static_cast<DWORD>(name.size() + 1);  // with the terminator
  if (buffer == nullptr || *size < needed) {
    *size = needed;
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  name.copy(buffer, name.size());
  buffer[name.size()] = 0;
  *size = needed;
  return TRUE;
}
