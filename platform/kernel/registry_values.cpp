// The registry's values: reading, writing, deleting and listing them.
#include <cstring>

#include "platform/kernel/registry_state.h"

namespace {

std::u16string_view NameOf(LPCWSTR name) { return name == nullptr ? std::u16string_view() : name; }

// The data into a caller's buffer: with no buffer only its size; with one
// too small the size needed and ERROR_MORE_DATA, nothing copied.
LONG CopyData(const RegistryValue& value, LPDWORD type, BYTE* data, LPDWORD size) {
  if (type != nullptr) *type = value.type;
  if (size == nullptr) return ERROR_SUCCESS;
  const DWORD needed = static_cast<DWORD>(value.data.size());
  if (data != nullptr && *size < needed) {
    *size = needed;
    return ERROR_MORE_DATA;
  }
  if (data != nullptr && needed > 0) std::memcpy(data, value.data.data(), needed);
  *size = needed;
  return ERROR_SUCCESS;
}

}  // namespace

LONG RegQueryValueExW(HKEY handle, LPCWSTR name, LPDWORD reserved, LPDWORD type, BYTE* data, LPDWORD size) {
  OpenKey open;
  if (LONG error = FindOpenKey(handle, KEY_QUERY_VALUE, open)) return error;
  if (reserved != nullptr || (data != nullptr && size == nullptr)) return ERROR_INVALID_PARAMETER;
  const RegistryValue* value = FindValue(*open.key, NameOf(name));
  if (value == nullptr) return ERROR_FILE_NOT_FOUND;
  return CopyData(*value, type, data, size);
}

LONG RegSetValueExW(HKEY handle, LPCWSTR name, DWORD, DWORD type, const BYTE* data, DWORD size) {
  OpenKey open;
  if (LONG error = FindOpenKey(handle, KEY_SET_VALUE, open)) return error;
  if (NameOf(name).size() > MaxRegistryValueName) return ERROR_INVALID_PARAMETER;
  if (data == nullptr && size > 0) return ERROR_NOACCESS;
  std::vector<uint8_t> bytes(data, data + (data == nullptr ? 0 : size));
  SetValue(*open.key, NameOf(name), type, std::move(bytes), RegistryNow());
  MarkRegistryChanged(*open.key);
  return ERROR_SUCCESS;
}

LONG RegDeleteValueW(HKEY handle, LPCWSTR name) {
  OpenKey open;
  if (LONG error = FindOpenKey(handle, KEY_SET_VALUE, open)) return error;
  if (!DeleteValue(*open.key, NameOf(name), RegistryNow())) return ERROR_FILE_NOT_FOUND;
  MarkRegistryChanged(*open.key);
  return ERROR_SUCCESS;
}

LONG RegEnumValueW(HKEY handle, DWORD index, LPWSTR name, LPDWORD nameLength, LPDWORD reserved, LPDWORD type,
                   BYTE* data, LPDWORD size) {
  OpenKey open;
  if (LONG error = FindOpenKey(handle, KEY_QUERY_VALUE, open)) return error;
  if (name == nullptr || nameLength == nullptr || reserved != nullptr) return ERROR_INVALID_PARAMETER;
  if (data != nullptr && size == nullptr) return ERROR_INVALID_PARAMETER;
  if (index >= open.key->values.size()) return ERROR_NO_MORE_ITEMS;
  const RegistryValue& value = open.key->values[index];
  if (LONG error = CopyName(value.name, name, nameLength)) return error;
  return CopyData(value, type, data, size);
}
