// What the registry calls share: the open handles, the process's registry
// and when it is written.
#pragma once

#include <memory>

#include "platform/kernel/registry_tree.h"
#include "platform/winapi_registry.h"

struct OpenKey {
  std::shared_ptr<RegistryKey> key;
  REGSAM access;  // what the key was opened for, generic rights resolved
};

// The key behind `handle` (a predefined key with every right), or the
// error: ERROR_INVALID_HANDLE, ERROR_KEY_DELETED, or ERROR_ACCESS_DENIED
// when the handle lacks `needed`.
LONG FindOpenKey(HKEY handle, REGSAM needed, OpenKey& found);

// The clock as a FILETIME.
uint64_t RegistryNow();

// Records a change of `key` for the next write of the file.
void MarkRegistryChanged(const RegistryKey& key);

// Copies `text` with its terminator into a caller's buffer of `*length`
// characters; ERROR_MORE_DATA when it does not fit. On success `*length`
// is the text's length without the terminator.
LONG CopyName(std::u16string_view text, LPWSTR buffer, LPDWORD length);

// Forgets the registry and its handles without writing them; the next call
// reads the file again. Tests call it after setting TARN_REGISTRY.
void ReloadRegistry();
