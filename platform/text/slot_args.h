// Formatter arguments read from a guest's stack slots: the guest passes a
// Windows x86 va_list, the address of the first 32-bit slot of its
// variable arguments.
#pragma once

#include <cstdint>

#include "platform/text/wide_format.h"

struct SlotCursor {
  const uint8_t* next;  // the slot the next argument starts in
};

// Reads a slot only when the formatter asks for an argument: a word takes
// one slot, a 64-bit integer or a double two, low word first.
FormatArgs SlotFormatArgs(SlotCursor& cursor);
