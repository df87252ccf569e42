// The registry file's text: UTF-8 lines, one [ROOT\path] line for each key,
// its values on the lines below it.
//
//   [HKEY_CURRENT_USER\Software\Mines]
//   "Name" = sz:"Anna \"the quick\""
//   "Wins" = dword:0000002a
//   @ = sz:"the key's default value"
//   "Blob" = hex:00,ff,10
//
// Blank lines and lines starting with '#' or ';' are comments. Value types:
// sz, expand_sz and multi_sz ("a","b") for well-formed strings; dword and
// qword (hexadecimal, as the number reads); hex for REG_BINARY; hex(T) for
// any type T (hexadecimal) and for data the other forms cannot say exactly,
// such as a string without its terminator. Strings escape \\, \", \n, \r,
// \t and \uHHHH; key paths escape ^^ and ^HHHH. Volatile keys are left out.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "platform/kernel/registry_tree.h"

struct RegistryRoot {
  const char* name;  // HKEY_LOCAL_MACHINE, ...
  RegistryKey* key;
};

std::string FormatRegistry(std::span<const RegistryRoot> roots);

struct RegistryTextError {
  int line = 0;
  std::string reason;
};

// Adds the keys and values of `text` to the roots (a value there replaces
// one of the same name). False at the first line that is not sound, with
// the line and why; the roots may then hold part of the text.
bool ParseRegistry(std::string_view text, std::span<const RegistryRoot> roots, uint64_t now, RegistryTextError& error);
