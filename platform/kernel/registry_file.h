// The registry's file on the host: where it is, reading it, and replacing
// it so that a crash or a full disk never leaves less than was there.
#pragma once

#include <cstdint>
#include <string>

// 100 ns units from 1601 to 1970: the epochs of FILETIME and of the host.
constexpr uint64_t FileTimeAt1970 = 116444736000000000ull;

// TARN_REGISTRY, or ~/.tarn/registry (HOME; the user database when unset).
std::string RegistryFilePath();

enum class RegistryRead {
  Read,     // `text` holds the file
  Missing,  // no file yet: a fresh registry
  Failed,   // `report` says why, naming the file
};

// `modified` is the file's modification time as a FILETIME.
RegistryRead ReadRegistryFile(const std::string& path, std::string& text, uint64_t& modified, std::string& report);

// Writes `text` to a new file beside `path` (made with its folder when
// needed), flushes it to the disk and renames it over `path`, then flushes
// the folder. On failure the new file is removed, `path` is as it was, and
// `report` says why.
bool ReplaceRegistryFile(const std::string& path, const std::string& text, std::string& report);
