// The registry in memory: a tree of keys, each with its values. Names are
// compared without regard to case and keep the case they were written in.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct RegistryValue {
  std::u16string name;  // empty: the key's default value
  uint32_t type = 0;    // REG_SZ, REG_DWORD, ...
  std::vector<uint8_t> data;
  bool builtIn = false;  // there from the start and unchanged: not written
};

struct RegistryKey : std::enable_shared_from_this<RegistryKey> {
  std::u16string name;
  RegistryKey* parent = nullptr;  // null for a root and for a deleted key
  // Sorted by CompareRegistryNames, the order RegEnumKeyEx gives. Shared
  // with the open handles, so a key deleted while open outlives its parent's
  // list.
  std::vector<std::shared_ptr<RegistryKey>> subkeys;
  std::vector<RegistryValue> values;  // in the order first written
  uint64_t lastWrite = 0;             // FILETIME: 100 ns since 1601
  bool deleted = false;
  bool isVolatile = false;  // REG_OPTION_VOLATILE: never written to the file
  bool builtIn = false;     // made at every start: written only for what it holds
};

// Longest names Windows accepts, in characters.
constexpr size_t MaxRegistryKeyName = 255;
constexpr size_t MaxRegistryValueName = 16383;

// The names' order ignoring case (as Windows sorts subkeys: by their upper
// case), < 0, 0 or > 0.
int CompareRegistryNames(std::u16string_view a, std::u16string_view b);

// The subkey called `name`, or null.
RegistryKey* FindSubkey(const RegistryKey& key, std::u16string_view name);

// The subkey called `name`, made when there is none yet.
RegistryKey& AddSubkey(RegistryKey& key, std::u16string_view name, uint64_t now);

// Takes the subkey out of its parent's list and marks it deleted; the key
// must have no subkeys of its own.
void RemoveSubkey(RegistryKey& key);

RegistryValue* FindValue(RegistryKey& key, std::u16string_view name);

// Writes a value; one that existed keeps its place and the case of its name,
// and is no longer built in.
void SetValue(RegistryKey& key, std::u16string_view name, uint32_t type, std::vector<uint8_t> data, uint64_t now);

// False when there was no such value.
bool DeleteValue(RegistryKey& key, std::u16string_view name, uint64_t now);

// Splits a subkey path at its backslashes. A single backslash at the end is
// allowed; one at the start, two in a row, or a part longer than
// MaxRegistryKeyName is a bad path (false). An empty path has no parts.
bool SplitRegistryPath(std::u16string_view path, std::vector<std::u16string_view>& parts);
