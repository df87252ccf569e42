// Built images for the tests of moving and starting modules: an executable
// and DLLs with relocations, entries and TLS directories where the tests
// ask, written to a temporary folder that becomes the current one.
#pragma once

#include <fstream>

#include "loader_test_support.h"
#include "malformed_images.h"
#include "temp_dir.h"

namespace image_start {

using pe_builder::Image;

constexpr uint32_t ExeBase = malformed::ExeBase;
constexpr uint32_t RelocationTable = 0x1600;
constexpr uint32_t MovedWords = 0x1700;  // two words holding the addresses of F and G
constexpr uint32_t DllEntry = 0x1900;
constexpr uint32_t TlsDirectory = 0x1500;
constexpr uint32_t TlsTemplate = 0x1400;  // 8 bytes, then 0x18 of zero fill
constexpr uint32_t TlsIndexSlot = 0x1420;
constexpr uint32_t TlsCallbacks = 0x1430;
constexpr uint32_t TlsCallback = 0x1940;

// A DLL exporting F and G (words at 0x1800, 0x1804) with the two moved
// words pointing at them, and HIGHLOW relocations for those words (plus an
// ABSOLUTE pad) unless `entries` says otherwise.
inline Image RelocatableDll(uint32_t base, const std::string& name, std::vector<uint16_t> entries = {0x3700, 0x3704, 0},
                            uint32_t blockSize = 0) {
  Image dll = malformed::SoundDll(base, name);
  dll.U32(MovedWords, base + 0x1800);
  dll.U32(MovedWords + 4, base + 0x1804);
  const uint32_t size = 8 + 2 * static_cast<uint32_t>(entries.size());
  dll.U32(RelocationTable, 0x1000);
  dll.U32(RelocationTable + 4, blockSize != 0 ? blockSize : size);
  for (size_t i = 0; i < entries.size(); ++i) dll.U16(RelocationTable + 8 + 2 * static_cast<uint32_t>(i), entries[i]);
  dll.directories[pe_builder::RelocationDirectory][0] = RelocationTable;
  dll.directories[pe_builder::RelocationDirectory][1] = size;
  return dll;
}

// A TLS directory over an 8-byte template and one callback. Its addresses
// are for `base`, and relocated with the image when it carries relocations.
inline void AddTls(Image& image, uint32_t base) {
  image.Bytes(TlsTemplate, {1, 2, 3, 4, 5, 6, 7, 8});
  image.U32(TlsDirectory, base + TlsTemplate);
  image.U32(TlsDirectory + 4, base + TlsTemplate + 8);
  image.U32(TlsDirectory + 8, base + TlsIndexSlot);
  image.U32(TlsDirectory + 12, base + TlsCallbacks);
  image.U32(TlsDirectory + 16, 0x18);
  image.U32(TlsCallbacks, base + TlsCallback);
  image.U32(TlsCallbacks + 4, 0);
  image.U32(TlsIndexSlot, 0xDEADBEEF);
  image.directories[9][0] = TlsDirectory;
  image.directories[9][1] = 24;
}

// app.exe importing F and G from each DLL named.
inline Image AppImporting(const std::vector<std::string>& dlls) {
  Image app = malformed::SoundExe();
  std::vector<pe_builder::ImportedDll> imports;
  for (const std::string& dll : dlls) imports.push_back({dll, {"F", "G"}});
  pe_builder::WriteImports(app, 0x1200, imports);
  return app;
}

class BuiltFolder : public ::testing::Test {
 protected:
  void Write(const std::string& name, const Image& image) {
    const std::vector<uint8_t> bytes = pe_builder::BuildFile(image);
    std::ofstream out(dir_.path + "/" + name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  void Patch16(const std::string& name, uint32_t offset, uint16_t value) {
    std::fstream file(dir_.path + "/" + name, std::ios::binary | std::ios::in | std::ios::out);
    file.seekp(offset);
    file.write(reinterpret_cast<const char*>(&value), 2);
  }
  // Loads app.exe from the folder; the lines it wrote into `lines`.
  bool LoadApp(GuestModule& app, std::string& lines) {
    EXPECT_EQ(chdir(dir_.path.c_str()), 0);
    StderrCapture capture;
    const bool loaded = LoadFromFile(app, u"app.exe");
    lines = capture.Finish();
    return loaded;
  }

  test_support::TempDir dir_{"tarn-start"};
};

}  // namespace image_start
