// Services that convert guest text through the shared buffers: a text that
// does not fit is refused, and an older text left in a buffer never reaches
// the host or the guest in its place.
#include <filesystem>
#include <fstream>

#include "bridge/text_buffers.h"
#include "service_fixture.h"

namespace {

using TextServices = ServiceTest;

std::u16string Utf16(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

TEST_F(TextServices, CreateFileANeverOpensTheNameLeftInTheBuffer) {
  const std::string folder = std::filesystem::temp_directory_path() / ("tarn-bridge-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  const std::string present = folder + "/present.txt";
  std::ofstream(present) << "here";

  // An earlier 8-bit CreateFileA leaves the existing file's name in WideBuffer.
  const uint32_t opened = Call(0x1000F, {G(present.c_str()), GENERIC_READ, 0, 0, OPEN_EXISTING, 0, 0});
  ASSERT_NE(opened, 0xFFFFFFFFu);
  Call(0x1000E, {opened});

  const std::string tooLong(2000, 'a');
  EXPECT_EQ(Call(0x1000F, {G(tooLong.c_str()), GENERIC_READ, 0, 0, OPEN_EXISTING, 0, 0}), 0xFFFFFFFFu);
  EXPECT_EQ(Call(0x10006, {}), ERROR_INSUFFICIENT_BUFFER);
  EXPECT_EQ(Call(0x1000F, {0, GENERIC_READ, 0, 0, OPEN_EXISTING, 0, 0}), 0xFFFFFFFFu) << "a null name";
  std::filesystem::remove_all(folder);
}

TEST_F(TextServices, OutputDebugStringAWritesWhatFitsTheBufferAndNothingElse) {
  const std::string longest(1022, 'x');  // with its terminator: the 1023 of the conversion
  const std::string tooLong(1023, 'y');
  StderrCapture capture;
  EXPECT_EQ(Call(0x1003D, {G("caf\xE9 \x80\n")}), EaxMarker);
  Call(0x1003D, {G(longest.c_str())});
  Call(0x1003D, {G(tooLong.c_str())});
  Call(0x1003D, {0});
  Call(0x1003E, {G(u"wide\n")});
  EXPECT_EQ(capture.Finish(), "caf\xC3\xA9 \xE2\x82\xAC\n" + longest + "wide\n");
}

TEST_F(TextServices, GetLocaleInfoAConvertsIntoTheGuestBufferOrFailsWithoutTouchingIt) {
  char buffer[8];
  std::memset(buffer, '#', sizeof buffer);
  EXPECT_EQ(Call(0x10029, {0x409, LOCALE_SDECIMAL, G(buffer), sizeof buffer}), 2u);
  EXPECT_STREQ(buffer, ".");
  EXPECT_EQ(Call(0x10029, {0x409, LOCALE_SENGLANGUAGE, 0, 0}), 8u) << "size of \"English\" with its terminator";

  std::memset(buffer, '#', sizeof buffer);
  EXPECT_EQ(Call(0x10029, {0x409, LOCALE_SENGLANGUAGE, G(buffer), 7}), 0u);
  EXPECT_EQ(Call(0x10006, {}), ERROR_INSUFFICIENT_BUFFER);
  EXPECT_EQ(buffer[0], '#');

  // WideBuffer still holds "English"; an unknown item must not deliver it.
  EXPECT_EQ(Call(0x10029, {0x409, 0x7777, G(buffer), sizeof buffer}), 0u);
  EXPECT_EQ(Call(0x10006, {}), ERROR_INVALID_FLAGS);
  EXPECT_EQ(buffer[0], '#');
}

TEST_F(TextServices, GetLocaleInfoAGivesANumberItemAsItsFourBytes) {
  uint32_t number = 0xCCCCCCCC;
  EXPECT_EQ(Call(0x10029, {0x409, LOCALE_IDEFAULTANSICODEPAGE | LOCALE_RETURN_NUMBER, G(&number), 4}), 4u);
  EXPECT_EQ(number, 1252u);
  EXPECT_EQ(Call(0x10029, {0x409, LOCALE_IDEFAULTANSICODEPAGE | LOCALE_RETURN_NUMBER, 0, 0}), 4u);
  EXPECT_EQ(Call(0x10029, {0x409, LOCALE_IDEFAULTANSICODEPAGE | LOCALE_RETURN_NUMBER, G(&number), 3}), 0u);
  EXPECT_EQ(Call(0x10029, {0x409, LOCALE_IDEFAULTANSICODEPAGE | LOCALE_RETURN_NUMBER, G(&number), 0xFFFFFFFF}), 0u);
  EXPECT_EQ(Call(0x10006, {}), ERROR_INVALID_PARAMETER);
}

TEST_F(TextServices, GetLocaleInfoWPassesItsSlotsStraightOn) {
  char16_t buffer[16];
  EXPECT_EQ(Call(0x1002A, {0x409, LOCALE_SENGCOUNTRY, G(buffer), 16}), 14u);
  EXPECT_EQ(std::u16string(buffer), Utf16("United States"));
}

}  // namespace
