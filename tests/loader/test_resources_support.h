// Shared by the resource tests: resources.dll loaded from the fixture
// folder, keys as guest addresses, resource bytes as text.
#pragma once

#include <string>

#include "loader/resources.h"
#include "loader_test_support.h"

constexpr uint32_t RtString = 6;
constexpr uint32_t CustomType = 300;  // the integer type of resources.rc

// A wide key string as the guest passes it: its address.
inline uint32_t Key(const char16_t* text) { return GuestAddress(text); }

// The bytes of the resource behind `entry`, as 8-bit text ("" for none).
inline std::string ResourceText(const GuestModule* module, uint32_t entry) {
  uint32_t data = ResourceData(module, entry);
  if (data == 0) return "";
  uint32_t size = MemRead32(entry + 4);
  return std::string(static_cast<const char*>(GuestPointer(data)), size);
}

class ResourceTest : public LoaderTest {
 protected:
  void SetUp() override {
    LoaderTest::SetUp();
    module_ = LoadModule("resources.dll");
    ASSERT_NE(module_, nullptr);
    ASSERT_NE(module_->resourceDirectory, 0u);
  }

  GuestModule* module_ = nullptr;
};
