// Reading a report: its words for a read or a write as this host gives
// them (a host whose fault record does not tell the two apart, user-mode
// emulation, says so in their place), and the addresses it names.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>

#include "run/guest_fault.h"

namespace fault_test {

// `text` with "read from" and "write to" replaced when the host cannot tell
// them apart; `forRegex` escapes the parentheses of the replacement.
inline std::string AsThisHostSays(std::string text, bool forRegex = false) {
  if (HostTellsFaultAccess()) return text;
  const std::string unknown =
      forRegex ? "read or write \\(the host cannot tell which\\) at" : "read or write (the host cannot tell which) at";
  for (const std::string words : {"read from", "write to"})
    for (size_t at = text.find(words); at != std::string::npos; at = text.find(words, at + unknown.size()))
      text.replace(at, words.size(), unknown);
  return text;
}

// The hexadecimal number after `key`, or false.
inline bool HexAfter(const std::string& text, const std::string& key, uint32_t& value) {
  const size_t at = text.find(key);
  if (at == std::string::npos) return false;
  value = static_cast<uint32_t>(std::strtoul(text.c_str() + at + key.size(), nullptr, 16));
  return true;
}

}  // namespace fault_test
