// The pieces the wide formatter's files share: the output sink and one
// parsed conversion (flags, width, precision, size, letter).
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/text/wide_format.h"

// The byte the 8-bit formatters store for `c`: its Windows-1252 byte, or
// '?' where 1252 has none.
char NarrowChar(char16_t c);

// Counts every character and stores those that fit; the count goes on past
// the capacity so the formatter can tell "did not fit" from "fit exactly".
// The 8-bit formatters set `narrowBuffer` instead of `buffer`.
struct WideSink {
  char16_t* buffer;
  uint64_t capacity;
  uint64_t length;
  char* narrowBuffer = nullptr;

  void Store(uint64_t at, char16_t c) {
    if (narrowBuffer != nullptr) {
      narrowBuffer[at] = NarrowChar(c);
    } else {
      buffer[at] = c;
    }
  }
  void Put(char16_t c) {
    if (length < capacity) Store(length, c);
    ++length;
  }
  // Huge widths cost nothing beyond the capacity.
  void Repeat(char16_t c, uint64_t n) {
    for (uint64_t i = length; i < capacity && i < length + n; ++i) Store(i, c);
    length += n;
  }
  void Append(std::u16string_view text) {
    for (char16_t c : text) Put(c);
  }
};

// Argument size from the prefix letters: h, hh, l, w, ll, I64, I32, I, L.
enum class ArgSize : uint8_t { Default, Byte, Short, Long, Quad, Int32, LongDouble };

struct FormatSpec {
  bool left = false;       // '-'
  bool plus = false;       // '+'
  bool space = false;      // ' '
  bool alternate = false;  // '#'
  bool zero = false;       // '0'
  uint32_t width = 0;
  int32_t precision = -1;  // -1: not given
  ArgSize size = ArgSize::Default;
  char16_t conversion = 0;
};

// `body` (digits, or a float's text without its sign) padded to the width:
// spaces before, spaces after for '-', zeros between `prefix` and `body`
// for '0'.
void PutPadded(WideSink& out, const FormatSpec& spec, std::u16string_view prefix, std::u16string_view body,
               bool zeroPadAllowed);

void PutInteger(WideSink& out, const FormatSpec& spec, uint64_t magnitude, bool negative, unsigned base, bool upper,
                bool isSigned);

void PutPointer(WideSink& out, const FormatSpec& spec, uint64_t value);

void PutFloat(WideSink& out, const FormatSpec& spec, double value);

// The formatter families that share this engine.
enum class FormatDialect : uint8_t {
  WideCrt,    // _vsnwprintf: %s wide, %S 8-bit; floats, '*' fields, every size letter
  NarrowCrt,  // the 8-bit vsprintf: %s 8-bit, %S wide; otherwise as WideCrt
  Wsprintf,   // wsprintf: no floats, no %o or %n, no '*', flags - # 0 only
};

// Formats all of `format` into `out`, which counts what did not fit.
void FormatInto(WideSink& out, FormatDialect dialect, const char16_t* format, FormatArgs& args);
