// The key state, key events of the script and TranslateMessage.
#include "platform/user/message_queue.h"
#include "platform/user/window_tree.h"

namespace {

struct KeyState {
  bool down[256] = {};
  bool pressedSinceAsked[256] = {};
};

KeyState& Keys() {
  static KeyState keys;
  return keys;
}

void SetKey(int key, bool down) {
  if (key < 0 || key > 255) return;
  KeyState& keys = Keys();
  if (down && !keys.down[key]) keys.pressedSinceAsked[key] = true;
  keys.down[key] = down;
}

struct KeyCharacterRow {
  int key;
  char16_t plain;
  char16_t shifted;
};

// What a key types on the US layout, without and with SHIFT; letters and
// digits are worked out in CharacterOfKey.
// clang-format off
constexpr KeyCharacterRow KeyCharacters[] = {
    /* 0x08 */ {VK_BACK, u'\b', u'\b'},
    /* 0x09 */ {VK_TAB, u'\t', u'\t'},
    /* 0x0D */ {VK_RETURN, u'\r', u'\r'},
    /* 0x1B */ {VK_ESCAPE, 0x1B, 0x1B},
    /* 0x20 */ {VK_SPACE, u' ', u' '},
    /* 0x6A */ {VK_MULTIPLY, u'*', u'*'},
    /* 0x6B */ {VK_ADD, u'+', u'+'},
    /* 0x6D */ {VK_SUBTRACT, u'-', u'-'},
    /* 0x6E */ {VK_DECIMAL, u'.', u'.'},
    /* 0x6F */ {VK_DIVIDE, u'/', u'/'},
    /* 0xBA */ {VK_OEM_1, u';', u':'},
    /* 0xBB */ {VK_OEM_PLUS, u'=', u'+'},
    /* 0xBC */ {VK_OEM_COMMA, u',', u'<'},
    /* 0xBD */ {VK_OEM_MINUS, u'-', u'_'},
    /* 0xBE */ {VK_OEM_PERIOD, u'.', u'>'},
    /* 0xBF */ {VK_OEM_2, u'/', u'?'},
    /* 0xC0 */ {VK_OEM_3, u'`', u'~'},
    /* 0xDB */ {VK_OEM_4, u'[', u'{'},
    /* 0xDC */ {VK_OEM_5, u'\\', u'|'},
    /* 0xDD */ {VK_OEM_6, u']', u'}'},
    /* 0xDE */ {VK_OEM_7, u'\'', u'"'},
};
// clang-format on

// The shifted digits '0' to '9' of the US layout.
constexpr char16_t ShiftedDigits[] = u")!@#$%^&*(";

// 0 for a key that types nothing.
char16_t CharacterOfKey(int key, bool shift, bool control) {
  if (key >= 'A' && key <= 'Z') {
    if (control) return static_cast<char16_t>(key - 'A' + 1);  // CTRL+A is 1
    return static_cast<char16_t>(shift ? key : key + 32);
  }
  if (control) return 0;
  if (key >= '0' && key <= '9') return shift ? ShiftedDigits[key - '0'] : static_cast<char16_t>(key);
  if (key >= VK_NUMPAD0 && key <= VK_NUMPAD9) return static_cast<char16_t>(u'0' + key - VK_NUMPAD0);
  for (const KeyCharacterRow& row : KeyCharacters) {
    if (row.key == key) return shift ? row.shifted : row.plain;
  }
  return 0;
}

HWND KeyboardTarget() {
  const WindowSystem& system = TheWindowSystem();
  return system.focus != nullptr ? system.focus : system.active;
}

}  // namespace

void NoteStylusButton(bool down) { SetKey(VK_LBUTTON, down); }

void DeliverKey(int key, bool down) {
  const bool wasDown = key >= 0 && key <= 255 && Keys().down[key];
  // Keys with Alt held, Alt itself and F10 are the system's keys.
  const bool altHeld = Keys().down[VK_MENU] || (key == VK_MENU && down);
  const bool system = (altHeld || key == VK_MENU || key == VK_F10) && !Keys().down[VK_CONTROL];
  SetKey(key, down);
  // SHIFT, CONTROL and MENU are also kept as their left-hand keys.
  if (key == VK_SHIFT) SetKey(VK_LSHIFT, down);
  if (key == VK_CONTROL) SetKey(VK_LCONTROL, down);
  if (key == VK_MENU) SetKey(VK_LMENU, down);
  const HWND target = KeyboardTarget();
  if (target == nullptr) return;
  // Repeat count 1; bit 29 Alt held, bit 30 the previous state, bit 31 set for a release.
  const DWORD flags = 1u | (altHeld ? 1u << 29 : 0u) | (wasDown ? 1u << 30 : 0u) | (down ? 0u : 1u << 31);
  const UINT message = system ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (down ? WM_KEYDOWN : WM_KEYUP);
  PostToQueue(target, message, static_cast<WPARAM>(key), static_cast<LPARAM>(flags));
}

void DeliverCharacter(char16_t character) {
  const HWND target = KeyboardTarget();
  if (target != nullptr) PostToQueue(target, WM_CHAR, character, 1);
}

SHORT GetAsyncKeyState(int key) {
  if (key < 0 || key > 255) return 0;
  KeyState& keys = Keys();
  const int state = (keys.down[key] ? 0x8000 : 0) | (keys.pressedSinceAsked[key] ? 1 : 0);
  keys.pressedSinceAsked[key] = false;
  return static_cast<SHORT>(state);
}

SHORT GetKeyState(int key) {
  if (key < 0 || key > 255) return 0;
  return static_cast<SHORT>(Keys().down[key] ? 0x8000 : 0);
}

BOOL TranslateMessage(const MSG* message) {
  if (message == nullptr) return FALSE;
  const UINT kind = message->message;
  if (kind != WM_KEYDOWN && kind != WM_KEYUP && kind != WM_SYSKEYDOWN && kind != WM_SYSKEYUP) return FALSE;
  if (kind == WM_KEYDOWN || kind == WM_SYSKEYDOWN) {
    const char16_t character = CharacterOfKey(static_cast<int>(message->wParam), (GetKeyState(VK_SHIFT) & 0x8000) != 0,
                                              (GetKeyState(VK_CONTROL) & 0x8000) != 0);
    if (character != 0) {
      PostToQueue(message->hwnd, kind == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR, character, message->lParam);
    }
  }
  return TRUE;
}
