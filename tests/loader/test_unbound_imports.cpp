// The thunks that unbound imports are bound to: guest code that is the
// service trap of their number, one after the other, each found again by
// its address.
#include <string>
#include <vector>

#include "loader_test_support.h"

namespace {

const uint8_t TrapBytes[] = {0x0F, 0xFF, 0xFF, 0xFF, 0x03, 0x00};  // the trap of 0x3FFFF

TEST(UnboundImports, EachThunkIsTheTrapOfTheirServiceAndIsFoundByItsStart) {
  static_assert(UnboundImportNumber == 0x3FFFF);
  // More than one page of thunks, so that the second page is found too.
  std::vector<uint32_t> thunks;
  for (int i = 0; i < 600; ++i) {
    const std::string name = "F" + std::to_string(i);
    thunks.push_back(MakeUnboundThunk(u"app.exe", "lib.dll", name.c_str()));
    ASSERT_NE(thunks.back(), 0u);
  }
  for (size_t i = 0; i < thunks.size(); ++i) {
    SCOPED_TRACE(i);
    for (uint32_t k = 0; k < sizeof TrapBytes; ++k) EXPECT_EQ(MemRead8(thunks[i] + k), TrapBytes[k]) << "byte " << k;
    EXPECT_EQ(SlotTarget(thunks[i]), "app.exe: lib.dll!F" + std::to_string(i));
    // Only a thunk's first byte is one: a call lands there and nowhere else.
    EXPECT_EQ(FindUnboundImport(thunks[i] + 1), nullptr);
    EXPECT_EQ(FindUnboundImport(thunks[i] + UnboundThunkSize - 1), nullptr);
  }
  EXPECT_EQ(FindUnboundImport(thunks.back() + UnboundThunkSize), nullptr) << "past the last thunk made";
  EXPECT_EQ(FindUnboundImport(0), nullptr);
}

TEST(UnboundImports, LongNamesAreKeptCut) {
  const std::string name(4096, 'N');
  const std::u16string importer(300, u'i');
  const UnboundImport* import = FindUnboundImport(MakeUnboundThunk(importer.c_str(), "lib.dll", name.c_str()));
  ASSERT_NE(import, nullptr);
  EXPECT_EQ(import->function, name.substr(0, MaxUnboundName));
  EXPECT_EQ(import->importer, importer.substr(0, MaxUnboundName));
  EXPECT_EQ(import->dll, "lib.dll");
}

}  // namespace
