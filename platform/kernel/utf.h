// UTF-8 <-> UTF-16 for the platform's own use: host paths, standard error
// output, the command line and the CP_UTF8 code page.
#pragma once

#include <string>
#include <string_view>

// Appends the UTF-16 form of `text`. Each invalid or truncated sequence
// becomes U+FFFD, or, when `strict`, the conversion stops and returns false.
bool Utf8ToUtf16(std::string_view text, std::u16string& out, bool strict = false);

// Appends the UTF-8 form of `text`. An unpaired surrogate becomes U+FFFD, or,
// when `strict`, the conversion stops and returns false.
bool Utf16ToUtf8(std::u16string_view text, std::string& out, bool strict = false);

// The UTF-8 form of a NUL-terminated wide string; empty for null.
std::string WideToUtf8(const char16_t* text);
