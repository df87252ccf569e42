// Mapping images and binding their imports: a circular tree of three images,
// DLLs that cannot be loaded, ordinals, taken ranges, and the module's name
// and path.
#include "loader_test_support.h"

namespace {

constexpr uint32_t BetaBase = 0x10100000;

TEST_F(LoaderTest, CircularTreeBindsEveryImportAndSharesBeta) {
  GuestModule main;
  std::u16string path = CePath(FixturePath("tree.exe"));
  StderrCapture capture;
  ASSERT_TRUE(LoadFromFile(main, path.c_str()));
  // alpha.dll is bound while tree.exe's imports are, so its lines come first.
  EXPECT_EQ(capture.Finish(),
            "alpha.dll - load dll - tree.exe\n"
            "alpha.dll - load dll - BETA.DLL\n"
            "tree.exe - load dll - alpha.dll\n"
            "tree.exe - load dll - beta.dll\n");

  GuestModule* alpha = FindModule("alpha.dll");
  GuestModule* beta = FindModule("beta.dll");
  ASSERT_NE(alpha, nullptr);
  ASSERT_NE(beta, nullptr);
  ASSERT_EQ(ModuleCount(), 3u);
  EXPECT_EQ(ModuleAt(0), &main);
  EXPECT_EQ(ModuleAt(1), alpha);
  EXPECT_EQ(ModuleAt(2), beta);

  EXPECT_EQ(ModuleName(&main), u"tree.exe");
  EXPECT_EQ(std::u16string(main.path), path);
  EXPECT_EQ(main.imageBase, 0x00400000u);
  EXPECT_EQ(main.entryPoint, 0x00401000u);
  EXPECT_EQ(alpha->imageBase, 0x10000000u);
  EXPECT_EQ(beta->imageBase, BetaBase);
  EXPECT_EQ(ModuleName(beta), u"BETA.DLL");  // the name it was first loaded under

  // One reference per descriptor naming a module: alpha's import of tree.exe,
  // tree's of alpha, and beta from both images with one mapping.
  EXPECT_EQ(main.refCount, 1);
  EXPECT_EQ(alpha->refCount, 1);
  EXPECT_EQ(beta->refCount, 2);

  EXPECT_EQ(Word(BoundSlot(&main, "TreeSlots", 0)), 0xA1A1A1A1u);
  EXPECT_EQ(Word(BoundSlot(&main, "TreeSlots", 1)), 0xB0B0B0B0u);
  EXPECT_EQ(BoundSlot(alpha, "AlphaSlots", 0), FindExport(&main, "MainValue"));
  EXPECT_EQ(Word(BoundSlot(alpha, "AlphaSlots", 0)), 0x3A1B0000u);
  EXPECT_EQ(BoundSlot(alpha, "AlphaSlots", 1), BoundSlot(&main, "TreeSlots", 1));
}

TEST_F(LoaderTest, UnloadableDllAndMissingOrdinalLeaveUnboundSlots) {
  GuestModule main;
  std::u16string path = CePath(FixturePath("orphan.exe"));
  StderrCapture capture;
  ASSERT_TRUE(LoadFromFile(main, path.c_str()));
  EXPECT_EQ(capture.Finish(),
            "orphan.exe - load dll - absent.dll\n"
            "orphan.exe - can't find proc Gone1 in absent.dll\n"
            "orphan.exe - can't find proc Gone2 in absent.dll\n"
            "orphan.exe - load dll - beta.dll\n"
            "orphan.exe - can't find proc #9 in beta.dll\n");
  EXPECT_EQ(SlotTarget(BoundSlot(&main, "OrphanSlots", 0)), "orphan.exe: absent.dll!Gone1");
  EXPECT_EQ(SlotTarget(BoundSlot(&main, "OrphanSlots", 1)), "orphan.exe: absent.dll!Gone2");
  EXPECT_EQ(Word(BoundSlot(&main, "OrphanSlots", 2)), 0xB0B0B0B0u);                      // BValue by name
  EXPECT_EQ(Word(BoundSlot(&main, "OrphanSlots", 3)), 0x55555555u);                      // Hidden by ordinal 5
  EXPECT_EQ(SlotTarget(BoundSlot(&main, "OrphanSlots", 4)), "orphan.exe: beta.dll!#9");  // not exported
  // The failed DLL left no record behind.
  EXPECT_EQ(ModuleCount(), 2u);
  EXPECT_EQ(FindModule("absent.dll"), nullptr);
}

TEST_F(LoaderTest, DllWhosePreferredRangeIsTakenFailsButImporterLoads) {
  void* taken = VirtualAlloc(GuestPointer(BetaBase), 0x1000, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
  ASSERT_EQ(GuestAddress(taken), BetaBase);
  GuestModule main;
  StderrCapture capture;
  ASSERT_TRUE(LoadFromFile(main, CePath(FixturePath("tree.exe")).c_str()));
  EXPECT_EQ(capture.Finish(),
            "alpha.dll - load dll - tree.exe\n"
            "alpha.dll - load dll - BETA.DLL\n"
            "alpha.dll - can't find proc BValue in BETA.DLL\n"
            "tree.exe - load dll - alpha.dll\n"
            "tree.exe - load dll - beta.dll\n"
            "tree.exe - can't find proc BValue in beta.dll\n");
  GuestModule* alpha = FindModule("alpha.dll");
  ASSERT_NE(alpha, nullptr);
  EXPECT_EQ(SlotTarget(BoundSlot(&main, "TreeSlots", 1)), "tree.exe: beta.dll!BValue");
  EXPECT_EQ(SlotTarget(BoundSlot(alpha, "AlphaSlots", 1)), "alpha.dll: BETA.DLL!BValue");
  EXPECT_EQ(Word(BoundSlot(&main, "TreeSlots", 0)), 0xA1A1A1A1u);
  EXPECT_EQ(ModuleCount(), 2u);

  // Nothing remembers the failure: once the range is free the file is tried
  // again and loads.
  VirtualFree(taken, 0, MEM_RELEASE);
  GuestModule* beta = LoadModule("beta.dll");
  ASSERT_NE(beta, nullptr);
  EXPECT_EQ(beta->imageBase, BetaBase);
  EXPECT_EQ(beta->refCount, 1);
}

TEST_F(LoaderTest, ImageWithoutImportsWritesNoLine) {
  GuestModule main;
  StderrCapture capture;
  ASSERT_TRUE(LoadFromFile(main, CePath(FixturePath("plain.exe")).c_str()));
  EXPECT_EQ(capture.Finish(), "");
  EXPECT_EQ(Word(0x00602000), 0x12345678u);  // its .data section
  EXPECT_EQ(main.exportDirectory, 0u);
  EXPECT_EQ(main.resourceDirectory, 0u);
}

TEST_F(LoaderTest, SecondLoadAtTheSameBaseFailsAndKeepsTheFirst) {
  GuestModule first;
  GuestModule second;
  std::u16string path = CePath(FixturePath("plain.exe"));
  ASSERT_TRUE(LoadFromFile(first, path.c_str()));
  EXPECT_FALSE(LoadFromFile(second, path.c_str()));
  EXPECT_EQ(second.imageBase, 0u);
  EXPECT_EQ(ModuleName(&second), u"plain.exe");
  EXPECT_EQ(Word(0x00602000), 0x12345678u);  // the failure released nothing of the first
}

TEST_F(LoaderTest, PathWithoutBackslashIsTheWholeName) {
  GuestModule main;
  ASSERT_TRUE(LoadFromFile(main, u"plain.exe"));
  EXPECT_EQ(ModuleName(&main), u"plain.exe");
  EXPECT_EQ(std::u16string(main.path), u"plain.exe");
}

TEST_F(LoaderTest, MissingFileFailsKeepingNameAndPath) {
  GuestModule main;
  EXPECT_FALSE(LoadFromFile(main, u"nowhere\\gone.exe"));
  EXPECT_EQ(ModuleName(&main), u"gone.exe");
  EXPECT_EQ(std::u16string(main.path), u"nowhere\\gone.exe");
  EXPECT_EQ(main.imageBase, 0u);
  EXPECT_FALSE(LoadFromFile(main, nullptr));
  EXPECT_EQ(main.path, nullptr);
}

// Over-long paths and names are refused whole, never cut to fit.
struct LengthCase {
  const char* what;
  uint32_t folderLength;  // 0: no folder
  uint32_t nameLength;
  bool refused;
};

// clang-format off
constexpr LengthCase LengthCases[] = {
    {"name of 255 in a path of 259 fits", 3, 255, false},
    {"bare name of 255 fits", 0, 255, false},
    {"name of 256 in a path of 259 is refused", 2, 256, true},
    {"path of 260 is refused", 4, 255, true},
    {"bare name of 256 is refused", 0, 256, true},
};
// clang-format on

TEST_F(LoaderTest, OverlongPathsAndNamesAreRefused) {
  for (const LengthCase& row : LengthCases) {
    std::u16string folder(row.folderLength, u'd');
    std::u16string name(row.nameLength, u'n');
    std::u16string path = row.folderLength ? folder + u"\\" + name : name;
    GuestModule module;
    EXPECT_FALSE(LoadFromFile(module, path.c_str())) << row.what;  // no such file either way
    if (row.refused) {
      EXPECT_EQ(module.path, nullptr) << row.what;
      EXPECT_EQ(ModuleName(&module), u"") << row.what;
    } else {
      ASSERT_NE(module.path, nullptr) << row.what;
      EXPECT_EQ(std::u16string(module.path), path) << row.what;
      EXPECT_EQ(ModuleName(&module), name) << row.what;
    }
  }
}

}  // namespace
