// The registry's keys and values in memory.
#include "platform/kernel/registry_tree.h"

#include <algorithm>

namespace {

// Upper case of the letters of Latin (ASCII to Extended-A), Greek and
// Cyrillic: the letters that names of settings are written in.
char16_t UpperOf(char16_t c) {
  if (c >= u'a' && c <= u'z') return static_cast<char16_t>(c - 0x20);
  if (c < 0xE0) return c;
  if (c <= 0xFE) return c == 0xF7 ? c : static_cast<char16_t>(c - 0x20);
  if (c == 0xFF) return 0x178;
  // Latin Extended-A pairs its capitals and small letters, with the capital
  // on even code points, then on odd ones from 0x139 and from 0x179.
  if ((c >= 0x100 && c <= 0x12F) || (c >= 0x132 && c <= 0x137) || (c >= 0x14A && c <= 0x177))
    return (c & 1) ? static_cast<char16_t>(c - 1) : c;
  if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c & 1) ? c : static_cast<char16_t>(c - 1);
  if ((c >= 0x3B1 && c <= 0x3C1) || (c >= 0x3C3 && c <= 0x3CB)) return static_cast<char16_t>(c - 0x20);
  if (c >= 0x430 && c <= 0x44F) return static_cast<char16_t>(c - 0x20);
  if (c >= 0x450 && c <= 0x45F) return static_cast<char16_t>(c - 0x50);
  return c;
}

bool NameLess(const std::shared_ptr<RegistryKey>& key, std::u16string_view name) {
  return CompareRegistryNames(key->name, name) < 0;
}

}  // namespace

int CompareRegistryNames(std::u16string_view a, std::u16string_view b) {
  const size_t common = std::min(a.size(), b.size());
  for (size_t i = 0; i < common; ++i) {
    const char16_t x = UpperOf(a[i]);
    const char16_t y = UpperOf(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

RegistryKey* FindSubkey(const RegistryKey& key, std::u16string_view name) {
  const auto at = std::lower_bound(key.subkeys.begin(), key.subkeys.end(), name, NameLess);
  return at != key.subkeys.end() && CompareRegistryNames((*at)->name, name) == 0 ? at->get() : nullptr;
}

RegistryKey& AddSubkey(RegistryKey& key, std::u16string_view name, uint64_t now) {
  const auto at = std::lower_bound(key.subkeys.begin(), key.subkeys.end(), name, NameLess);
  if (at != key.subkeys.end() && CompareRegistryNames((*at)->name, name) == 0) return **at;
  auto made = std::make_shared<RegistryKey>();
  made->name = std::u16string(name);
  made->parent = &key;
  made->lastWrite = now;
  key.lastWrite = now;
  return **key.subkeys.insert(at, std::move(made));
}

void RemoveSubkey(RegistryKey& key) {
  RegistryKey* parent = key.parent;
  key.deleted = true;
  key.parent = nullptr;
  if (parent == nullptr) return;
  std::erase_if(parent->subkeys, [&key](const std::shared_ptr<RegistryKey>& child) { return child.get() == &key; });
}

RegistryValue* FindValue(RegistryKey& key, std::u16string_view name) {
  for (RegistryValue& value : key.values)
    if (CompareRegistryNames(value.name, name) == 0) return &value;
  return nullptr;
}

void SetValue(RegistryKey& key, std::u16string_view name, uint32_t type, std::vector<uint8_t> data, uint64_t now) {
  key.lastWrite = now;
  if (RegistryValue* value = FindValue(key, name)) {
    value->type = type;
    value->data = std::move(data);
    value->builtIn = false;
    return;
  }
  key.values.push_back({std::u16string(name), type, std::move(data)});
}

bool DeleteValue(RegistryKey& key, std::u16string_view name, uint64_t now) {
  RegistryValue* value = FindValue(key, name);
  if (value == nullptr) return false;
  key.values.erase(key.values.begin() + (value - key.values.data()));
  key.lastWrite = now;
  return true;
}

bool SplitRegistryPath(std::u16string_view path, std::vector<std::u16string_view>& parts) {
  parts.clear();
  if (!path.empty() && path.back() == u'\\') path.remove_suffix(1);
  if (path.empty()) return true;
  size_t start = 0;
  while (true) {
    const size_t end = path.find(u'\\', start);
    const std::u16string_view part = path.substr(start, end == std::u16string_view::npos ? end : end - start);
    if (part.empty() || part.size() > MaxRegistryKeyName) return false;
    parts.push_back(part);
    if (end == std::u16string_view::npos) return true;
    start = end + 1;
  }
}
