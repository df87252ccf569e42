// The library services against the registry: handles the guest invents are
// refused, a null handle means the main module where the service allows it,
// and file names are cut to the guest's buffer and always terminated.
#include <cstdlib>
#include <string>

#include "loader/guest_module.h"
#include "service_fixture.h"

namespace {

constexpr uint32_t MainBase = 0x00400000;  // the main record's image base and handle

class ModuleServices : public ServiceTest {
 protected:
  GuestModule main;  // registry entry 0

  void SetUp() override {
    setenv("TARN_WINDOWS_DIR", TARN_STUB_FOLDER, 1);
    SetPath(u"\\apps\\Main.exe");
    std::u16string name = u"Main.exe";
    std::copy(name.begin(), name.end(), main.name);
    main.imageBase = MainBase;  // its handle; nothing is mapped there
  }

  void SetPath(const std::u16string& path) {
    delete[] main.path;
    main.path = new WCHAR[path.size() + 1];
    std::copy(path.begin(), path.end(), main.path);
    main.path[path.size()] = 0;
  }
};

constexpr uint32_t Bogus = 0x00123450;  // no module lies here

TEST_F(ModuleServices, HandlesAreTheImageBasesOfTheRegistry) {
  const uint32_t handle = MainBase;
  EXPECT_EQ(Call(0x1001C, {0}), handle) << "GetModuleHandleA(NULL)";
  EXPECT_EQ(Call(0x1001D, {0}), handle) << "GetModuleHandleW(NULL)";
  EXPECT_EQ(Call(0x1001C, {G("MAIN.EXE")}), handle) << "names compare without case";
  EXPECT_EQ(Call(0x1001D, {G(u"main.exe")}), handle);
  EXPECT_EQ(Call(0x1001C, {G("other.exe")}), 0u);
  EXPECT_EQ(main.refCount, 0) << "finding adds no reference";
}

TEST_F(ModuleServices, LoadFindAndFreeAStubDll) {
  const uint32_t kernel32 = Call(0x10007, {G(u"KERNEL32.DLL")});
  ASSERT_NE(kernel32, 0u) << "LoadLibraryW from " << TARN_STUB_FOLDER;
  EXPECT_EQ(Call(0x10008, {G("kernel32.dll")}), kernel32) << "the same record, another reference";
  EXPECT_EQ(kernel32, 0x1F000000u) << "the handle is the image base";
  EXPECT_EQ(FindModule("kernel32.dll")->refCount, 2);

  const uint32_t tick = Call(0x1000A, {kernel32, G("GetTickCount")});
  ASSERT_NE(tick, 0u);
  const uint8_t trap[] = {0x0F, 0xFF, 0x39, 0x00, 0x01, 0x00};
  EXPECT_EQ(std::memcmp(GuestPointer(tick), trap, sizeof trap), 0);
  EXPECT_EQ(Call(0x1000A, {kernel32, G("gettickcount")}), 0u) << "export names compare with case";
  EXPECT_EQ(Call(0x1000A, {kernel32, 0}), 0u);
  EXPECT_EQ(Call(0x1000A, {0, G("GetTickCount")}), 0u) << "a null module is not the main one here";
  EXPECT_EQ(Call(0x1000A, {Bogus, G("GetTickCount")}), 0u);
  // An ordinal, as GetProcAddress takes it, is looked up instead of read as a name.
  EXPECT_NE(Call(0x1000A, {kernel32, 1}), 0u);
  EXPECT_EQ(Call(0x1000A, {kernel32, 0xFFFF}), 0u);

  EXPECT_EQ(Call(0x10009, {kernel32}), EaxMarker);
  EXPECT_EQ(Call(0x1001C, {G("kernel32.dll")}), kernel32) << "one free of two loads keeps it";
  Call(0x10009, {kernel32});
  EXPECT_EQ(Call(0x1001C, {G("kernel32.dll")}), 0u);
}

TEST_F(ModuleServices, FreeLibraryOfAnUnknownHandleDoesNothing) {
  const uint32_t before = ModuleCount();
  EXPECT_EQ(Call(0x10009, {Bogus}), EaxMarker);
  EXPECT_EQ(Call(0x10009, {0}), EaxMarker);
  EXPECT_EQ(ModuleCount(), before);
  EXPECT_EQ(main.refCount, 0);
}

TEST_F(ModuleServices, LoadingAMissingFileLeavesNoRecord) {
  const uint32_t before = ModuleCount();
  EXPECT_EQ(Call(0x10008, {G("absent.dll")}), 0u);
  EXPECT_EQ(Call(0x10007, {G(u"absent.dll")}), 0u);
  EXPECT_EQ(Call(0x10008, {0}), 0u);
  EXPECT_EQ(ModuleCount(), before);
}

struct PathCase {
  uint32_t size;
  std::string narrow;  // what the buffer holds after the call
  const char* why;
};

// clang-format off
const PathCase PathCases[] = {
    {1, "", "size 1: only the terminator"},
    {5, "\\app", "a short buffer: cut and terminated"},
    {15, "\\apps\\Main.exe", "exactly the path and its terminator"},
    {260, "\\apps\\Main.exe", "a long buffer"},
};
// clang-format on

TEST_F(ModuleServices, ModuleFileNameIsCutToTheBufferAndTerminated) {
  for (const PathCase& row : PathCases) {
    SCOPED_TRACE(row.why);
    char narrow[300];
    char16_t wide[300];
    std::memset(narrow, '#', sizeof narrow);
    std::fill(std::begin(wide), std::end(wide), u'#');
    EXPECT_EQ(Call(0x10020, {0, G(narrow), row.size}), EaxMarker);
    EXPECT_EQ(Call(0x10021, {MainBase, G(wide), row.size}), EaxMarker);
    EXPECT_EQ(std::string(narrow), row.narrow);
    EXPECT_EQ(std::u16string(wide), std::u16string(row.narrow.begin(), row.narrow.end()));
    EXPECT_EQ(narrow[row.narrow.size() + 1], '#') << "wrote past the terminator";
  }
  char narrow[4] = "##";
  Call(0x10020, {0, G(narrow), 0});
  EXPECT_EQ(narrow[0], '#') << "size 0 writes nothing";
}

TEST_F(ModuleServices, ModuleFileNameOfAnUnknownHandleIsEmpty) {
  char narrow[8] = "#######";
  char16_t wide[8] = u"#######";
  SetLastError(0);
  Call(0x10020, {Bogus, G(narrow), 8});
  EXPECT_EQ(narrow[0], 0);
  EXPECT_EQ(GetLastError(), 126u) << "ERROR_MOD_NOT_FOUND";
  Call(0x10021, {Bogus, G(wide), 8});
  EXPECT_EQ(wide[0], 0);
}

TEST_F(ModuleServices, APathTooLongForTheSharedBufferIsNotPassedOnInParts) {
  SetPath(u"\\" + std::u16string(1100, u'p'));
  char narrow[8] = "#######";
  Call(0x10020, {0, G(narrow), 8});
  EXPECT_EQ(narrow[0], 0);
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
}

}  // namespace
