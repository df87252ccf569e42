// The process-wide text buffers of the services and the ANSI code-page
// conversions into and out of them. The buffers hold their text until the
// next service overwrites them, nested runs included: a service reads a
// buffer right after the call that filled it.
#pragma once

#include "platform/winapi.h"

constexpr int SharedBufferSize = 1024;
// Conversions into the shared buffers: the last element stays spare.
constexpr int SharedBufferCount = 1023;

extern WCHAR WideBuffer[SharedBufferSize];
extern char NarrowBuffer[SharedBufferSize];

// MultiByteToWideChar with CP_ACP, flags 0, NUL-terminated input: the count
// of wide characters written, the terminator included. 0 when the text does
// not fit `count` (last error ERROR_INSUFFICIENT_BUFFER) or cannot be read:
// the destination then holds no new text and must not be passed on.
int ToWide(const char* text, WCHAR* destination, int count);

// WideCharToMultiByte with CP_ACP, flags 0, NUL-terminated input, no default
// character; bytes written including the terminator, 0 on failure as above.
int ToNarrow(const WCHAR* text, char* destination, int count);

// Characters before the terminator; 0 for a null text.
uint32_t WideLength(const WCHAR* text);
