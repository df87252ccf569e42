// The wide printf engine behind _vsnwprintf and _snwprintf, with the
// Windows meanings of the conversions (%s wide, %S 8-bit, I64, ...). In
// dialects of its own it also runs wvsprintfW and the 8-bit vsprintf.
#pragma once

#include <cstddef>
#include <cstdint>

// Where the arguments come from: a host va_list, or the guest's stack
// (slot_args.h). Each conversion asks for exactly the arguments it consumes.
struct FormatArgs {
  void* state;
  uint32_t (*nextWord)(void* state);  // int, char, pointer
  uint64_t (*nextQuad)(void* state);  // ll, I64
  double (*nextDouble)(void* state);  // e, f, g
};

// Formats into `buffer`, storing at most `count` characters. The result is
// the length, terminated when shorter than `count`; exactly `count` fills
// the buffer without a terminator; longer gives -1 with the first `count`
// characters stored. A null buffer with count 0 gives the length needed.
int FormatWide(char16_t* buffer, size_t count, const char16_t* format, FormatArgs& args);
