// Text for mismatch reports, shared by the differential suites.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <string>

// printf into a string, of any length.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
void Append(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));
void AppendV(std::string& out, const char* format, va_list args);

// "DB E3 D9 2D": bytes in hex, one space between them.
std::string HexBytes(const uint8_t* bytes, size_t size);
