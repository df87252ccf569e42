// Shared by the loader tests: fixture paths, stderr capture, guest words.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "ce_path.h"
#include "stderr_capture.h"
#include "loader/guest_module.h"
#include "loader/pe_loader.h"
#include "loader/unbound_imports.h"
#include "memory/guest_memory.h"

using test_support::CePath;

inline std::u16string Wide(const std::string& text) {
  std::u16string wide;
  for (char c : text) wide.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
  return wide;
}

// The 8-bit text of a wide string of ASCII characters, as debug lines show it.
inline std::string Narrow(const std::u16string& wide) { return std::string(wide.begin(), wide.end()); }

inline std::string FixturePath(const std::string& name) { return std::string(TARN_LOADER_FIXTURES) + "/" + name; }

using test_support::StderrCapture;

// Runs each test from the fixture folder, where the DLLs are found by their
// bare names as the loader asks for them.
class LoaderTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(chdir(TARN_LOADER_FIXTURES), 0); }
};

inline uint32_t Word(uint32_t address) { return MemRead32(address); }

// Slot `index` of an exported table of address-table slot addresses (the
// fixtures' *Slots exports): the value the loader bound there.
inline uint32_t BoundSlot(const GuestModule* module, const char* table, uint32_t index) {
  uint32_t slots = FindExport(module, table);
  EXPECT_NE(slots, 0u) << table;
  return slots == 0 ? 0 : Word(Word(slots + 4 * index));
}

inline std::u16string ModuleName(const GuestModule* module) { return module->name; }

// What a slot value reaches: "importer: dll!function" for the thunk of an
// unbound import, the address in hex for anything else.
inline std::string SlotTarget(uint32_t value) {
  if (const UnboundImport* import = FindUnboundImport(value))
    return Narrow(import->importer) + ": " + import->dll + "!" + import->function;
  char hex[16];
  std::snprintf(hex, sizeof hex, "0x%08X", static_cast<unsigned>(value));
  return hex;
}
