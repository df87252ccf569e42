// What the calls on files by name share: the error of a name that could not
// be used, and a host file's attributes and times as Windows gives them.
#pragma once

#include <sys/stat.h>

#include <string>

#include "platform/winapi.h"

// ENOENT is a missing file when its folder exists, else a missing path.
DWORD NameError(const std::string& path, int error);

// The host path of a guest name; empty (last error ERROR_PATH_NOT_FOUND)
// for a null or empty name.
std::string HostPathOf(LPCWSTR name);

// The attributes of a host file: DIRECTORY or ARCHIVE, READONLY when its
// owner may not write it, and what SetFileAttributesW kept for it.
DWORD AttributesOf(const std::string& path, const struct stat64& info);

// A host time as 100 ns units since 1601-01-01.
FILETIME FileTimeOf(const struct timespec& time);
