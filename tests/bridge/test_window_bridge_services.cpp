// The window services as a stub calls them: the composite ones with their
// text conversions, the window-procedure index, and timer procedures run
// as guest code.
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "bridge/window_bridge.h"
#include "platform/winapi.h"
#include "run/run_guest.h"
#include "service_fixture.h"

namespace {

// EAX = wParam + lParam; RET 16.
alignas(16) uint8_t SumCode[] = {0x8b, 0x44, 0x24, 0x0c, 0x03, 0x44, 0x24, 0x10, 0xc2, 0x10, 0x00};
// EAX = 100 + lParam; RET 16.
alignas(16) uint8_t HundredCode[] = {0x8b, 0x44, 0x24, 0x10, 0x83, 0xc0, 0x64, 0xc2, 0x10, 0x00};

// Writes its four arguments to `record` one after the other and counts its calls.
struct TimerRecorder {
  uint32_t record[5] = {};
  uint8_t code[64] = {};
  TimerRecorder() {
    uint8_t* p = code;
    for (uint32_t k = 0; k < 4; ++k) {
      const uint8_t load[] = {0x8b, 0x44, 0x24, static_cast<uint8_t>(4 + 4 * k)};  // MOV EAX, [ESP+4+4k]
      std::memcpy(p, load, 4);
      p += 4;
      *p++ = 0xa3;  // MOV [record+4k], EAX
      const uint32_t at = G(&record[k]);
      std::memcpy(p, &at, 4);
      p += 4;
    }
    *p++ = 0xff;  // INC DWORD PTR [record+16]
    *p++ = 0x05;
    const uint32_t count = G(&record[4]);
    std::memcpy(p, &count, 4);
    p += 4;
    const uint8_t ret[] = {0xc2, 0x10, 0x00};
    std::memcpy(p, ret, 3);
  }
};

class WindowServices : public ServiceTest {
 protected:
  uint32_t Register(const char16_t* name, const void* proc) {
    record = {};
    record.lpfnWndProc = reinterpret_cast<WNDPROC>(const_cast<void*>(proc));
    record.lpszClassName = name;
    return Call(33, {G(&record)});
  }
  HWND CreateWide(const char16_t* className, uint32_t x, uint32_t y, uint32_t parent = 0, uint32_t id = 0,
                  uint32_t style = WS_POPUP) {
    return GuestPointer(Call(36, {0, G(className), G(u"w"), style, x, y, 60, 40, parent, id, 0x00400000, 0}));
  }
  WNDCLASSW record{};
};

TEST_F(WindowServices, RegisterClassWChangesTheGuestRecordAndCreateWindowExWIgnoresTheInstance) {
  record.lpszMenuName = u"MENU";
  record.hInstance = GuestPointer(0x00400000);
  const uint32_t atom = Register(u"Wide", SumCode);
  EXPECT_GE(atom, 0xC000u);
  EXPECT_LE(atom, 0xFFFFu) << "an atom zero-extended";
  EXPECT_EQ(record.lpfnWndProc, &BridgeWndProc);
  EXPECT_EQ(record.hInstance, HostInstance);
  EXPECT_EQ(record.lpszMenuName, nullptr);
  HWND window = CreateWide(u"Wide", 70, 80);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(GetWindowLongW(window, GWL_HINSTANCE), static_cast<LONG>(GuestAddress(HostInstance)));
  RECT rect{};
  GetWindowRect(window, &rect);
  EXPECT_EQ(rect.left, 10);
  EXPECT_EQ(rect.top, 30);
  EXPECT_EQ(Call(60, {G(window), WM_USER, 5, 6}), 11u) << "the guest's result through SendMessageW";
}

// The host's windows all belong to HostInstance, yet a program reads its own
// module back from GWL_HINSTANCE and finds its resources with it.
TEST_F(WindowServices, TheWindowWordOfTheInstanceGivesTheGuestsInstanceBack) {
  Register(u"Owned", SumCode);
  HWND guestClass = CreateWide(u"Owned", 0, 0);
  HWND hostClass = CreateWide(u"STATIC", 0, 0);
  for (HWND window : {guestClass, hostClass}) {
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Call(7, {G(window), static_cast<uint32_t>(GWL_HINSTANCE)}), 0x00400000u);
    EXPECT_EQ(Call(9, {G(window), static_cast<uint32_t>(GWL_HINSTANCE)}), 0x00400000u) << "the ANSI twin";
  }
  HWND noInstance = GuestPointer(Call(36, {0, G(u"STATIC"), G(u"w"), WS_POPUP, 0, 0, 9, 9, 0, 0, 0, 0}));
  EXPECT_EQ(Call(7, {G(noInstance), static_cast<uint32_t>(GWL_HINSTANCE)}), GuestAddress(HostInstance))
      << "none given: the host's";
  EXPECT_EQ(Call(6, {G(noInstance), static_cast<uint32_t>(GWL_HINSTANCE), 0x00500000}), GuestAddress(HostInstance));
  EXPECT_EQ(Call(7, {G(noInstance), static_cast<uint32_t>(GWL_HINSTANCE)}), 0x00500000u) << "what the program set";
  EXPECT_EQ(GetWindowLongW(noInstance, GWL_HINSTANCE), static_cast<LONG>(GuestAddress(HostInstance)))
      << "the host's window unchanged";
  // A dialog has it from the moment its procedure first runs.
  struct {
    DLGTEMPLATE head;
    uint16_t menu, windowClass, title;
  } empty{{WS_POPUP, 0, 0, 0, 0, 40, 30}, 0, 0, 0};
  static uint8_t ReturnFalse[] = {0x31, 0xc0, 0xc2, 0x10, 0x00};  // XOR EAX, EAX; RET 16
  HWND dialog = GuestPointer(Call(0x31025, {0x00400000, G(&empty), 0, G(ReturnFalse), 0}));
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(Call(7, {G(dialog), static_cast<uint32_t>(GWL_HINSTANCE)}), 0x00400000u);
  DestroyWindow(dialog);
}

TEST_F(WindowServices, RegisterClassALeavesTheGuestRecordAsItWas) {
  struct {
    uint32_t fields[10];
  } narrow{};
  narrow.fields[1] = G(SumCode);
  narrow.fields[8] = G("MENU");
  narrow.fields[9] = G("Caf\xe9");  // Windows-1252 e-acute
  const auto before = narrow;
  EXPECT_NE(Call(51, {G(&narrow)}), 0u);
  EXPECT_EQ(std::memcmp(&before, &narrow, sizeof narrow), 0);
  EXPECT_EQ(FindGuestClass(u"Caf\u00e9"), 0);
  HWND window = GuestPointer(Call(50, {0, G("CAF\xc9"), G("w"), WS_POPUP, 0, 0, 20, 20, 0, 0, 0, 0}));
  ASSERT_NE(window, nullptr) << "the class by its name in other letter case";
  EXPECT_EQ(GetPropW(window, GuestProcProperty), SumCode);
  // The window name converted too (a host class keeps its text itself).
  HWND label = GuestPointer(Call(50, {0, G("STATIC"), G("Fen\xeatre"), WS_POPUP, 0, 0, 20, 20, 0, 0, 0, 0}));
  char16_t title[16] = {};
  GetWindowTextW(label, title, 16);
  EXPECT_EQ(std::u16string(title), u"Fen\u00eatre");
}

TEST_F(WindowServices, CreateWindowExAFailsOnANameTooLongForItsBuffer) {
  std::string longName(300, 'x');
  SetLastError(0);
  EXPECT_EQ(Call(50, {0, G("BUTTON"), G(longName.c_str()), WS_POPUP, 0, 0, 20, 20, 0, 0, 0, 0}), 0u);
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  std::string longClass(2000, 'c');
  EXPECT_EQ(Call(50, {0, G(longClass.c_str()), G("w"), WS_POPUP, 0, 0, 20, 20, 0, 0, 0, 0}), 0u);
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  // An atom as class name is no text to convert.
  EXPECT_NE(Call(50, {0, 0x80, G("ok"), WS_POPUP, 0, 0, 20, 20, 0, 0, 0, 0}), 0u) << "BUTTON by its atom";
}

TEST_F(WindowServices, TheWindowProcedureIndexReadsAndReplacesTheGuestProcedureOfAGuestWindow) {
  Register(u"Sub", SumCode);
  HWND window = CreateWide(u"Sub", 0, 0);
  ASSERT_NE(window, nullptr);
  for (uint32_t get : {7u, 9u}) EXPECT_EQ(Call(get, {G(window), static_cast<uint32_t>(GWL_WNDPROC)}), G(SumCode));
  EXPECT_EQ(Call(6, {G(window), static_cast<uint32_t>(GWL_WNDPROC), G(HundredCode)}), G(SumCode));
  EXPECT_EQ(Call(60, {G(window), WM_USER, 5, 6}), 106u) << "the replacement runs";
  EXPECT_EQ(Call(8, {G(window), static_cast<uint32_t>(GWL_WNDPROC), G(SumCode)}), G(HundredCode));
  EXPECT_EQ(Call(60, {G(window), WM_USER, 5, 6}), 11u);
  SetLastError(0);
  EXPECT_EQ(Call(6, {G(window), static_cast<uint32_t>(GWL_WNDPROC), 0}), 0u) << "a null procedure is refused";
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(Call(60, {G(window), WM_USER, 5, 6}), 11u);
  // Other indexes go to the host.
  EXPECT_EQ(Call(6, {G(window), static_cast<uint32_t>(GWL_USERDATA), 77}), 0u);
  EXPECT_EQ(Call(7, {G(window), static_cast<uint32_t>(GWL_USERDATA)}), 77u);
}

TEST_F(WindowServices, TheWindowProcedureIndexIsRefusedOnAHostWindow) {
  HWND button = CreateWide(u"BUTTON", 0, 0);
  ASSERT_NE(button, nullptr);
  const LONG hostProc = GetWindowLongW(button, GWL_WNDPROC);
  SetLastError(0);
  EXPECT_EQ(Call(7, {G(button), static_cast<uint32_t>(GWL_WNDPROC)}), 0u);
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  EXPECT_EQ(Call(6, {G(button), static_cast<uint32_t>(GWL_WNDPROC), G(SumCode)}), 0u);
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  EXPECT_EQ(GetWindowLongW(button, GWL_WNDPROC), hostProc) << "the host procedure stays";
  EXPECT_EQ(Call(6, {0x1234, static_cast<uint32_t>(GWL_WNDPROC), G(SumCode)}), 0u);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
}

TEST_F(WindowServices, ATimerProcedureRunsAsGuestCodeWithTheWindowProcedureFrame) {
  static TimerRecorder recorder;
  Register(u"Timed", SumCode);
  HWND window = CreateWide(u"Timed", 0, 0);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(Call(3, {G(window), 42, 50, G(recorder.code)}), 42u);
  MSG message{};
  while (GetMessageW(&message, nullptr, 0, 0) > 0 && message.message != WM_TIMER) DispatchMessageW(&message);
  ASSERT_EQ(message.message, WM_TIMER);
  EXPECT_NE(message.lParam, static_cast<LPARAM>(G(recorder.code))) << "the host holds our thunk, not guest code";
  DispatchMessageW(&message);
  EXPECT_EQ(recorder.record[4], 1u);
  EXPECT_EQ(recorder.record[0], G(window));
  EXPECT_EQ(recorder.record[1], WM_TIMER);
  EXPECT_EQ(recorder.record[2], 42u);
  EXPECT_EQ(recorder.record[3], message.time) << "the time the host passes";
  EXPECT_EQ(Call(4, {G(window), 42}), 1u);
}

TEST_F(WindowServices, DialogItemTextGoesThroughTheCodePageAndFailsWhenItDoesNotFit) {
  Register(u"Dialog", SumCode);
  HWND dialog = CreateWide(u"Dialog", 0, 0);
  HWND edit = CreateWide(u"EDIT", 5, 5, G(dialog), 9, WS_CHILD);
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(Call(66, {G(dialog), 9,
                      G("Gr\xfc\xdf"
                        "e")}),
            1u);
  char16_t wide[16] = {};
  EXPECT_EQ(Call(70, {G(dialog), 9, G(wide), 16}), 5u);
  EXPECT_EQ(std::u16string(wide), u"Gr\u00fc\u00dfe");
  char narrow[8] = "#######";
  EXPECT_EQ(Call(69, {G(dialog), 9, G(narrow), 8}), 5u);
  EXPECT_STREQ(narrow,
               "Gr\xfc\xdf"
               "e");
  SetLastError(0);
  EXPECT_EQ(Call(69, {G(dialog), 9, G(narrow), 3}), 0u) << "no part of the text";
  EXPECT_EQ(narrow[0], 0);
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  // 1100 characters fit no shared buffer: the item keeps its text, and reading one that long fails.
  std::string longText(1100, 'a');
  EXPECT_EQ(Call(66, {G(dialog), 9, G(longText.c_str())}), 0u);
  EXPECT_EQ(Call(70, {G(dialog), 9, G(wide), 16}), 5u);
  std::u16string longWide(1100, u'b');
  EXPECT_EQ(Call(67, {G(dialog), 9, G(longWide.c_str())}), 1u);
  static char big[2048];
  EXPECT_EQ(Call(69, {G(dialog), 9, G(big), sizeof big}), 0u);
  EXPECT_EQ(big[0], 0);
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  EXPECT_EQ(Call(64, {G(dialog), 9, static_cast<uint32_t>(-25), 1}), 1u);
  BOOL translated = FALSE;
  EXPECT_EQ(Call(65, {G(dialog), 9, G(&translated), 1}), static_cast<uint32_t>(-25));
  EXPECT_TRUE(translated);
}

TEST_F(WindowServices, MessagePairsMakeTheSameWideCall) {
  Register(u"Pairs", SumCode);
  HWND window = CreateWide(u"Pairs", 0, 0);
  for (uint32_t post : {29u, 81u}) EXPECT_EQ(Call(post, {G(window), WM_USER, 1, 2}), 1u);
  MSG message{};
  EXPECT_EQ(Call(54, {G(&message), G(window), WM_USER, WM_USER, PM_REMOVE}), 1u);
  EXPECT_EQ(Call(48, {G(&message)}), 3u);
  EXPECT_EQ(Call(55, {G(&message), G(window), WM_USER, WM_USER, PM_REMOVE}), 1u);
  EXPECT_EQ(Call(76, {G(&message)}), 3u);
  EXPECT_EQ(Call(61, {G(window), WM_USER, 2, 2}), 4u);
  EXPECT_EQ(Call(31, {G(window), WM_USER, 2, 2}), 0u);
  EXPECT_EQ(Call(80, {G(window), WM_NCCREATE, 0, 0}), 1u);
  EXPECT_EQ(Call(16, {3}), EaxMarker) << "PostQuitMessage leaves EAX";
  EXPECT_EQ(Call(75, {G(&message), 0, 0, 0}), 0u) << "WM_QUIT";
}

}  // namespace
