// The registry's keys: the predefined roots, the handles, opening, creating,
// deleting and listing keys, and the registry file behind them. The file
// is read at the first call and written, when something changed, at each
// RegCloseKey and RegFlushKey and at the process's end.
#include <cstdlib>
#include <map>

#include "platform/kernel/registry_file.h"
#include "platform/kernel/registry_state.h"
#include "platform/kernel/registry_text.h"
#include "platform/kernel/standard_error.h"
#include "platform/kernel/virtual_clock.h"

namespace {

// What programs read of the system: the version GetVersionEx gives.
struct SeedValue {
  const char16_t* key;  // below HKEY_LOCAL_MACHINE
  const char16_t* name;
  const char16_t* text;  // REG_SZ
};
// clang-format off
constexpr SeedValue SeedValues[] = {
    // key                                              value                 text
    {u"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion", u"ProductName",        u"Microsoft Windows XP"},
    {u"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion", u"CurrentVersion",     u"5.1"},
    {u"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion", u"CurrentBuildNumber", u"2600"},
    {u"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion", u"CSDVersion",         u"Service Pack 3"},
};
// clang-format on

// HKEY_CLASSES_ROOT and HKEY_CURRENT_CONFIG are views of these keys.
constexpr const char16_t* ClassesKey = u"SOFTWARE\\Classes";
constexpr const char16_t* ConfigKey = u"SYSTEM\\CurrentControlSet\\Hardware Profiles\\Current";

struct Registry {
  std::shared_ptr<RegistryKey> machine, users, currentUser;
  RegistryKey* classes = nullptr;
  RegistryKey* config = nullptr;
  std::string path;
  bool changed = false;
  bool readOnly = false;      // the file could not be read: never overwrite it
  bool saveReported = false;  // one report per run of failed writes
  std::map<uintptr_t, OpenKey> handles;
  uintptr_t nextHandle = 0x1000;  // closed values are not handed out again
};

// The built-in keys of `path`, made when missing.
RegistryKey& MakeKeyPath(RegistryKey& root, const char16_t* path, uint64_t now) {
  std::vector<std::u16string_view> parts;
  SplitRegistryPath(path, parts);
  RegistryKey* key = &root;
  for (std::u16string_view part : parts) {
    const bool made = FindSubkey(*key, part) == nullptr;
    key = &AddSubkey(*key, part, now);
    if (made) key->builtIn = true;
  }
  return *key;
}

void MakeRoots(Registry& registry, uint64_t now) {
  for (auto* root : {&registry.machine, &registry.users, &registry.currentUser}) {
    *root = std::make_shared<RegistryKey>();
    (*root)->builtIn = true;
  }
  registry.classes = &MakeKeyPath(*registry.machine, ClassesKey, now);
  registry.config = &MakeKeyPath(*registry.machine, ConfigKey, now);
  MakeKeyPath(*registry.users, u".DEFAULT", now);
  MakeKeyPath(*registry.currentUser, u"Software", now);
}

std::vector<RegistryRoot> Roots(Registry& registry) {
  return {{"HKEY_LOCAL_MACHINE", registry.machine.get()},
          {"HKEY_USERS", registry.users.get()},
          {"HKEY_CURRENT_USER", registry.currentUser.get()}};
}

// The seeds go in after the file, where the file does not have them.
void AddSeeds(Registry& registry, uint64_t now) {
  for (const SeedValue& seed : SeedValues) {
    RegistryKey& key = MakeKeyPath(*registry.machine, seed.key, now);
    if (FindValue(key, seed.name) != nullptr) continue;
    const std::u16string_view text(seed.text);
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    SetValue(key, seed.name, REG_SZ, std::vector<uint8_t>(bytes, bytes + 2 * (text.size() + 1)), now);
    FindValue(key, seed.name)->builtIn = true;
  }
}

void Load(Registry& registry) {
  registry.path = RegistryFilePath();
  const uint64_t now = RegistryNow();
  MakeRoots(registry, now);
  std::string text, report;
  uint64_t modified = now;
  const RegistryRead read = ReadRegistryFile(registry.path, text, modified, report);
  RegistryTextError error;
  if (read == RegistryRead::Read && !ParseRegistry(text, Roots(registry), modified, error)) {
    report = registry.path + " line " + std::to_string(error.line) + ": " + error.reason;
    MakeRoots(registry, now);  // none of a file that is not sound
  }
  if (!report.empty()) {
    registry.readOnly = true;
    WriteToStandardError("tarn: registry " + report +
                         "; the file is left as it is, and this run's registry changes are not saved\n");
  }
  AddSeeds(registry, now);
}

Registry* loadedRegistry = nullptr;

Registry& TheRegistry() {
  static Registry registry;
  static bool atExit = false;
  if (loadedRegistry == nullptr) {
    registry = Registry{};
    Load(registry);
    loadedRegistry = &registry;
    if (!atExit) std::atexit(SaveRegistryAtExit);
    atExit = true;
  }
  return registry;
}

// False when the file could not be written; it then keeps what it had.
bool Save(Registry& registry) {
  if (!registry.changed) return true;
  if (registry.readOnly) return false;
  std::string report;
  if (!ReplaceRegistryFile(registry.path, FormatRegistry(Roots(registry)), report)) {
    if (!registry.saveReported)
      WriteToStandardError("tarn: registry: " + report + "; " + registry.path + " keeps what it had\n");
    registry.saveReported = true;
    return false;
  }
  registry.changed = false;
  registry.saveReported = false;
  return true;
}

std::shared_ptr<RegistryKey> Predefined(Registry& registry, HKEY handle) {
  switch (reinterpret_cast<uintptr_t>(handle)) {
    case 0x80000000u: return registry.classes->shared_from_this();
    case 0x80000001u: return registry.currentUser;
    case 0x80000002u: return registry.machine;
    case 0x80000003u: return registry.users;
    case 0x80000005u: return registry.config->shared_from_this();
    default: return nullptr;
  }
}

bool IsPredefinedKey(Registry& registry, const RegistryKey& key) {
  return &key == registry.machine.get() || &key == registry.users.get() || &key == registry.currentUser.get() ||
         &key == registry.classes || &key == registry.config;
}

REGSAM ResolveAccess(REGSAM access) {
  if (access & (MAXIMUM_ALLOWED | GENERIC_ALL)) access |= KEY_ALL_ACCESS;
  if (access & GENERIC_READ) access |= KEY_READ;
  if (access & GENERIC_WRITE) access |= KEY_WRITE;
  return access & KEY_ALL_ACCESS;
}

HKEY AddHandle(Registry& registry, std::shared_ptr<RegistryKey> key, REGSAM access) {
  const uintptr_t value = registry.nextHandle;
  registry.nextHandle += 4;
  registry.handles[value] = {std::move(key), ResolveAccess(access)};
  return reinterpret_cast<HKEY>(value);
}

// Walks `path` down from `key`; with `create`, makes the keys missing.
LONG WalkPath(const OpenKey& from, LPCWSTR path, bool create, bool isVolatile, RegistryKey*& key, bool& made) {
  std::vector<std::u16string_view> parts;
  if (!SplitRegistryPath(path == nullptr ? u"" : path, parts)) return ERROR_BAD_PATHNAME;
  key = from.key.get();
  made = false;
  for (std::u16string_view part : parts) {
    if (RegistryKey* next = FindSubkey(*key, part)) {
      key = next;
      continue;
    }
    if (!create) return ERROR_FILE_NOT_FOUND;
    if (!(from.access & KEY_CREATE_SUB_KEY)) return ERROR_ACCESS_DENIED;
    if (key->isVolatile && !isVolatile) return ERROR_CHILD_MUST_BE_VOLATILE;
    key = &AddSubkey(*key, part, RegistryNow());
    key->isVolatile = isVolatile;
    made = true;
  }
  return ERROR_SUCCESS;
}

}  // namespace

uint64_t RegistryNow() { return FileTimeAt1970 + static_cast<uint64_t>(VirtualClockNow()) * 10000; }

void MarkRegistryChanged(const RegistryKey& key) {
  if (!key.isVolatile) TheRegistry().changed = true;
}

LONG FindOpenKey(HKEY handle, REGSAM needed, OpenKey& found) {
  Registry& registry = TheRegistry();
  if (std::shared_ptr<RegistryKey> root = Predefined(registry, handle)) {
    found = {std::move(root), KEY_ALL_ACCESS};
    return ERROR_SUCCESS;
  }
  const auto open = registry.handles.find(reinterpret_cast<uintptr_t>(handle));
  if (open == registry.handles.end()) return ERROR_INVALID_HANDLE;
  if (open->second.key->deleted) return ERROR_KEY_DELETED;
  if ((open->second.access & needed) != needed) return ERROR_ACCESS_DENIED;
  found = open->second;
  return ERROR_SUCCESS;
}

LONG CopyName(std::u16string_view text, LPWSTR buffer, LPDWORD length) {
  if (*length <= text.size()) return ERROR_MORE_DATA;
  text.copy(buffer, text.size());
  buffer[text.size()] = 0;
  *length = static_cast<DWORD>(text.size());
  return ERROR_SUCCESS;
}

LONG RegOpenKeyExW(HKEY handle, LPCWSTR subKey, DWORD, REGSAM access, PHKEY result) {
  if (result == nullptr) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  OpenKey from;
  RegistryKey* key = nullptr;
  bool made = false;
  if (LONG error = FindOpenKey(handle, 0, from)) return error;
  if (LONG error = WalkPath(from, subKey, false, false, key, made)) return error;
  *result = AddHandle(TheRegistry(), key->shared_from_this(), access);
  return ERROR_SUCCESS;
}

LONG RegCreateKeyExW(HKEY handle, LPCWSTR subKey, DWORD, LPWSTR, DWORD options, REGSAM access, void*, PHKEY result,
                     LPDWORD disposition) {
  if (result == nullptr) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  OpenKey from;
  RegistryKey* key = nullptr;
  bool made = false;
  if (LONG error = FindOpenKey(handle, 0, from)) return error;
  if (LONG error = WalkPath(from, subKey, true, (options & REG_OPTION_VOLATILE) != 0, key, made)) return error;
  if (made) MarkRegistryChanged(*key);
  if (disposition != nullptr) *disposition = made ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
  *result = AddHandle(TheRegistry(), key->shared_from_this(), access);
  return ERROR_SUCCESS;
}

LONG RegCloseKey(HKEY handle) {
  Registry& registry = TheRegistry();
  if (Predefined(registry, handle) != nullptr) return ERROR_SUCCESS;
  if (registry.handles.erase(reinterpret_cast<uintptr_t>(handle)) == 0) return ERROR_INVALID_HANDLE;
  Save(registry);
  return ERROR_SUCCESS;
}

LONG RegFlushKey(HKEY handle) {
  OpenKey open;
  if (LONG error = FindOpenKey(handle, 0, open)) return error;
  return Save(TheRegistry()) ? ERROR_SUCCESS : ERROR_CANTWRITE;
}

LONG RegDeleteKeyW(HKEY handle, LPCWSTR subKey) {
  Registry& registry = TheRegistry();
  OpenKey from;
  RegistryKey* key = nullptr;
  bool made = false;
  if (LONG error = FindOpenKey(handle, 0, from)) return error;
  if (LONG error = WalkPath(from, subKey, false, false, key, made)) return error;
  // Windows refuses a key with subkeys as it refuses a root: access denied.
  if (IsPredefinedKey(registry, *key) || !key->subkeys.empty()) return ERROR_ACCESS_DENIED;
  if (key->parent != nullptr) key->parent->lastWrite = RegistryNow();
  MarkRegistryChanged(*key);
  RemoveSubkey(*key);
  return ERROR_SUCCESS;
}

LONG RegEnumKeyExW(HKEY handle, DWORD index, LPWSTR name, LPDWORD nameLength, LPDWORD reserved, LPWSTR keyClass,
                   LPDWORD classLength, FILETIME* lastWrite) {
  OpenKey open;
  if (LONG error = FindOpenKey(handle, KEY_ENUMERATE_SUB_KEYS, open)) return error;
  if (name == nullptr || nameLength == nullptr || reserved != nullptr) return ERROR_INVALID_PARAMETER;
  if (keyClass != nullptr && classLength == nullptr) return ERROR_INVALID_PARAMETER;
  if (index >= open.key->subkeys.size()) return ERROR_NO_MORE_ITEMS;
  const RegistryKey& subkey = *open.key->subkeys[index];
  if (LONG error = CopyName(subkey.name, name, nameLength)) return error;
  // Keys have no class here: an empty one.
  if (keyClass != nullptr && CopyName(u"", keyClass, classLength) != ERROR_SUCCESS) return ERROR_MORE_DATA;
  if (classLength != nullptr && keyClass == nullptr) *classLength = 0;
  if (lastWrite != nullptr) {
    lastWrite->dwLowDateTime = static_cast<DWORD>(subkey.lastWrite);
    lastWrite->dwHighDateTime = static_cast<DWORD>(subkey.lastWrite >> 32);
  }
  return ERROR_SUCCESS;
}

LONG RegQueryInfoKeyW(HKEY handle, LPWSTR keyClass, LPDWORD classLength, LPDWORD reserved, LPDWORD subKeys,
                      LPDWORD maxSubKeyLength, LPDWORD maxClassLength, LPDWORD values, LPDWORD maxValueNameLength,
                      LPDWORD maxValueLength, LPDWORD securityDescriptorSize, FILETIME* lastWrite) {
  OpenKey open;
  if (LONG error = FindOpenKey(handle, KEY_QUERY_VALUE, open)) return error;
  if (reserved != nullptr || (keyClass != nullptr && classLength == nullptr)) return ERROR_INVALID_PARAMETER;
  if (keyClass != nullptr && CopyName(u"", keyClass, classLength) != ERROR_SUCCESS) return ERROR_MORE_DATA;
  if (classLength != nullptr && keyClass == nullptr) *classLength = 0;
  const RegistryKey& key = *open.key;
  size_t longestKey = 0, longestName = 0, largest = 0;
  for (const auto& subkey : key.subkeys) longestKey = std::max(longestKey, subkey->name.size());
  for (const RegistryValue& value : key.values) {
    longestName = std::max(longestName, value.name.size());
    largest = std::max(largest, value.data.size());
  }
  if (subKeys != nullptr) *subKeys = static_cast<DWORD>(key.subkeys.size());
  if (maxSubKeyLength != nullptr) *maxSubKeyLength = static_cast<DWORD>(longestKey);
  if (maxClassLength != nullptr) *maxClassLength = 0;
  if (values != nullptr) *values = static_cast<DWORD>(key.values.size());
  if (maxValueNameLength != nullptr) *maxValueNameLength = static_cast<DWORD>(longestName);
  if (maxValueLength != nullptr) *maxValueLength = static_cast<DWORD>(largest);
  if (securityDescriptorSize != nullptr) *securityDescriptorSize = 0;
  if (lastWrite != nullptr) {
    lastWrite->dwLowDateTime = static_cast<DWORD>(key.lastWrite);
    lastWrite->dwHighDateTime = static_cast<DWORD>(key.lastWrite >> 32);
  }
  return ERROR_SUCCESS;
}

// A program that never used the registry leaves its file alone.
void SaveRegistryAtExit() {
  if (loadedRegistry != nullptr) Save(*loadedRegistry);
}

void ReloadRegistry() { loadedRegistry = nullptr; }
