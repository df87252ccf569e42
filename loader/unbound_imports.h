// Imports that nothing provides. The loader binds each to a thunk of guest
// code instead of leaving its slot null: the thunk is the service trap of
// UnboundImportNumber, whose service finds the import by the thunk's
// address and ends the program naming it. A missing function is then
// never a silent jump to address 0.
#pragma once

#include <cstdint>
#include <string>

#include "platform/winapi.h"

// The thunks' service: the last number of Tarn's own range, so that the
// services the range gains from its start never meet it.
constexpr uint32_t UnboundImportNumber = 0x3FFFF;

// The exit status of a program that called an unbound import. The other
// stops' statuses are in cpu/guest_stop.h; the README lists them all.
constexpr uint32_t ExitUnboundImport = 254;

// Bytes from one thunk to the next: the six-byte trap, then two INT3.
constexpr uint32_t UnboundThunkSize = 8;

struct UnboundImport {
  std::u16string importer;  // the file name of the image that imports it
  std::string dll;
  std::string function;  // its name, or "#N" for ordinal N
};

// The thunk for one unbound import of `importer`, made on every call; 0
// when the host has no memory for it. Names longer than MaxUnboundName are
// kept cut there.
constexpr size_t MaxUnboundName = 255;
uint32_t MakeUnboundThunk(const WCHAR* importer, const char* dll, const char* function);

// The import whose thunk starts at `address`, or null.
const UnboundImport* FindUnboundImport(uint32_t address);
