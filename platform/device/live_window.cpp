// The live window through SDL2: the framebuffer as a streaming texture,
// scaled by whole steps with nearest-neighbour sampling, and SDL's events
// as the handheld's stylus and keys.
#include "platform/device/live_window.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/device/display.h"
#include "platform/kernel/standard_error.h"
#include "platform/kernel/virtual_clock.h"
#include "platform/winapi.h"

#if TARN_HAVE_SDL2
#include <SDL2/SDL.h>
#include <dlfcn.h>
#endif

namespace {

constexpr int MaxScale = 8;

}  // namespace

bool ParseDisplayChoice(const char* text, DisplayChoice& choice) {
  if (text == nullptr || text[0] == 0) {
    choice = DisplayChoice::Default;
  } else if (std::strcmp(text, "headless") == 0) {
    choice = DisplayChoice::Headless;
  } else if (std::strcmp(text, "window") == 0) {
    choice = DisplayChoice::Window;
  } else {
    return false;
  }
  return true;
}

bool ParseDisplayScale(const char* text, int& scale) {
  if (text == nullptr || text[0] < '1' || text[0] > '0' + MaxScale || text[1] != 0) return false;
  scale = text[0] - '0';
  return true;
}

#if TARN_HAVE_SDL2

namespace {

// SDL2 is opened only when a window is wanted: linked in, its libraries
// (X11, Wayland, sound, ...) would be loaded by every headless run too and
// add milliseconds to each start.
// clang-format off
#define TARN_SDL_CALLS(X)                                                        \
  X(SDL_Init) X(SDL_Quit) X(SDL_GetError) X(SDL_SetHint) X(SDL_GetTicks64)       \
  X(SDL_CreateWindow) X(SDL_CreateRenderer) X(SDL_RenderSetLogicalSize)          \
  X(SDL_CreateTexture) X(SDL_UpdateTexture) X(SDL_RenderClear) X(SDL_RenderCopy) \
  X(SDL_RenderPresent) X(SDL_PollEvent) X(SDL_WaitEventTimeout)                  \
  X(SDL_GetCurrentVideoDriver)
// clang-format on

struct SdlCalls {
#define TARN_SDL_MEMBER(name) decltype(&::name) name = nullptr;
  TARN_SDL_CALLS(TARN_SDL_MEMBER)
#undef TARN_SDL_MEMBER
};

SdlCalls& Sdl() {
  static SdlCalls calls;
  return calls;
}

// False with the reason when the library or one of its calls is missing.
bool LoadSdl(std::string& why) {
  constexpr const char* SdlLibrary = "libSDL2-2.0.so.0";  // Debian's libsdl2-2.0-0
  void* library = dlopen(SdlLibrary, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    const char* error = dlerror();
    why = error != nullptr ? error : SdlLibrary;
    return false;
  }
  SdlCalls& calls = Sdl();
#define TARN_SDL_LOAD(name)                                                   \
  calls.name = reinterpret_cast<decltype(calls.name)>(dlsym(library, #name)); \
  if (calls.name == nullptr) {                                                \
    why = std::string(SdlLibrary) + " has no " #name;                         \
    return false;                                                             \
  }
  TARN_SDL_CALLS(TARN_SDL_LOAD)
#undef TARN_SDL_LOAD
  return true;
}

constexpr int DefaultScale = 2;
constexpr uint64_t FramePeriodMs = 16;  // about 60 frames a second

struct LiveWindow {
  bool decided = false;
  bool live = false;
  int scale = DefaultScale;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  std::vector<uint32_t> shown;  // the pixels the window shows now
  uint64_t shownAt = 0;         // SDL ticks of the last look at the screen
  bool stylusDown = false;
};

LiveWindow& Live() {
  static LiveWindow live;
  return live;
}

struct KeyRow {
  SDL_Keycode sdl;
  int vk;
};

// SDL's keys that have no character of their own; letters, digits and the
// ASCII punctuation are worked out in VirtualKeyOf.
// clang-format off
constexpr KeyRow SpecialKeys[] = {
    /* 0x08 */ {SDLK_BACKSPACE, VK_BACK},     /* 0x09 */ {SDLK_TAB, VK_TAB},
    /* 0x0D */ {SDLK_RETURN, VK_RETURN},      /* 0x0D */ {SDLK_KP_ENTER, VK_RETURN},
    /* 0x10 */ {SDLK_LSHIFT, VK_SHIFT},       /* 0x10 */ {SDLK_RSHIFT, VK_SHIFT},
    /* 0x11 */ {SDLK_LCTRL, VK_CONTROL},      /* 0x11 */ {SDLK_RCTRL, VK_CONTROL},
    /* 0x12 */ {SDLK_LALT, VK_MENU},          /* 0x12 */ {SDLK_RALT, VK_MENU},
    /* 0x1B */ {SDLK_ESCAPE, VK_ESCAPE},      /* 0x20 */ {SDLK_SPACE, VK_SPACE},
    /* 0x21 */ {SDLK_PAGEUP, VK_PRIOR},       /* 0x22 */ {SDLK_PAGEDOWN, VK_NEXT},
    /* 0x23 */ {SDLK_END, VK_END},            /* 0x24 */ {SDLK_HOME, VK_HOME},
    /* 0x25 */ {SDLK_LEFT, VK_LEFT},          /* 0x26 */ {SDLK_UP, VK_UP},
    /* 0x27 */ {SDLK_RIGHT, VK_RIGHT},        /* 0x28 */ {SDLK_DOWN, VK_DOWN},
    /* 0x2D */ {SDLK_INSERT, VK_INSERT},      /* 0x2E */ {SDLK_DELETE, VK_DELETE},
    /* 0x6A */ {SDLK_KP_MULTIPLY, VK_MULTIPLY}, /* 0x6B */ {SDLK_KP_PLUS, VK_ADD},
    /* 0x6D */ {SDLK_KP_MINUS, VK_SUBTRACT},  /* 0x6F */ {SDLK_KP_DIVIDE, VK_DIVIDE},
    /* 0xBA */ {SDLK_SEMICOLON, VK_OEM_1},    /* 0xBB */ {SDLK_EQUALS, VK_OEM_PLUS},
    /* 0xBC */ {SDLK_COMMA, VK_OEM_COMMA},    /* 0xBD */ {SDLK_MINUS, VK_OEM_MINUS},
    /* 0xBE */ {SDLK_PERIOD, VK_OEM_PERIOD},  /* 0xBF */ {SDLK_SLASH, VK_OEM_2},
    /* 0xC0 */ {SDLK_BACKQUOTE, VK_OEM_3},    /* 0xDB */ {SDLK_LEFTBRACKET, VK_OEM_4},
    /* 0xDC */ {SDLK_BACKSLASH, VK_OEM_5},    /* 0xDD */ {SDLK_RIGHTBRACKET, VK_OEM_6},
    /* 0xDE */ {SDLK_QUOTE, VK_OEM_7},
};
// clang-format on

int VirtualKeyOf(SDL_Keycode key) {
  if (key >= SDLK_a && key <= SDLK_z) return static_cast<int>('A' + (key - SDLK_a));
  if (key >= SDLK_0 && key <= SDLK_9) return static_cast<int>(key);
  if (key >= SDLK_F1 && key <= SDLK_F12) return VK_F1 + static_cast<int>(key - SDLK_F1);
  if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return VK_NUMPAD0 + 1 + static_cast<int>(key - SDLK_KP_1);
  if (key == SDLK_KP_0) return VK_NUMPAD0;
  for (const KeyRow& row : SpecialKeys) {
    if (row.sdl == key) return row.vk;
  }
  return 0;
}

bool OpenWindow(LiveWindow& live) {
  std::string why;
  if (!LoadSdl(why)) {
    WriteToStandardError("tarn: no live window (" + why + "); the display is headless\n");
    return false;
  }
  if (Sdl().SDL_Init(SDL_INIT_VIDEO) != 0) {
    WriteToStandardError(std::string("tarn: no live window (") + Sdl().SDL_GetError() + "); the display is headless\n");
    return false;
  }
  // Without a desktop SDL falls back to drawing nowhere, where no input
  // would ever come: that is no live window.
  const char* driver = Sdl().SDL_GetCurrentVideoDriver();
  if (driver == nullptr || (std::strcmp(driver, "x11") != 0 && std::strcmp(driver, "wayland") != 0)) {
    WriteToStandardError(std::string("tarn: no live window (no desktop to show it on; SDL offers only \"") +
                         (driver != nullptr ? driver : "nothing") + "\"); the display is headless\n");
    Sdl().SDL_Quit();
    return false;
  }
  const Framebuffer& screen = Display();
  Sdl().SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  live.window = Sdl().SDL_CreateWindow("Tarn", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                       screen.width * live.scale, screen.height * live.scale, 0);
  if (live.window != nullptr) live.renderer = Sdl().SDL_CreateRenderer(live.window, -1, 0);
  if (live.renderer != nullptr) {
    // Mouse points come back in the framebuffer's pixels.
    Sdl().SDL_RenderSetLogicalSize(live.renderer, screen.width, screen.height);
    live.texture = Sdl().SDL_CreateTexture(live.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                           screen.width, screen.height);
  }
  if (live.texture == nullptr) {
    WriteToStandardError(std::string("tarn: no live window (") + Sdl().SDL_GetError() + "); the display is headless\n");
    Sdl().SDL_Quit();
    return false;
  }
  return true;
}

void Decide(LiveWindow& live) {
  live.decided = true;
  DisplayChoice choice = DisplayChoice::Default;
  const char* text = std::getenv("TARN_DISPLAY");
  if (!ParseDisplayChoice(text, choice)) {
    WriteToStandardError(std::string("tarn: TARN_DISPLAY \"") + text +
                         "\" is neither headless nor window; the display is headless\n");
    return;
  }
  if (choice == DisplayChoice::Headless) return;
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const bool desktop = (x11 != nullptr && x11[0] != 0) || (wayland != nullptr && wayland[0] != 0);
  if (choice == DisplayChoice::Default && !desktop) return;
  const char* scale = std::getenv("TARN_SCALE");
  if (scale != nullptr && scale[0] != 0 && !ParseDisplayScale(scale, live.scale)) {
    WriteToStandardError(std::string("tarn: TARN_SCALE \"") + scale +
                         "\" is not a whole number from 1 to 8; it is 2\n");
    live.scale = DefaultScale;
  }
  live.live = OpenWindow(live);
  if (live.live) SetClockRealTime();
}

bool TranslateEvent(LiveWindow& live, const SDL_Event& sdl, LiveEvent& event) {
  switch (sdl.type) {
    case SDL_QUIT: event = {LiveEventKind::Close, 0, 0, 0}; return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (sdl.button.button != SDL_BUTTON_LEFT) return false;
      live.stylusDown = sdl.type == SDL_MOUSEBUTTONDOWN;
      event = {live.stylusDown ? LiveEventKind::StylusDown : LiveEventKind::StylusUp, sdl.button.x, sdl.button.y, 0};
      return true;
    case SDL_MOUSEMOTION:
      // A stylus moves only on the glass: hovering is no event.
      if (!live.stylusDown) return false;
      event = {LiveEventKind::StylusMove, sdl.motion.x, sdl.motion.y, 0};
      return true;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const int vk = VirtualKeyOf(sdl.key.keysym.sym);
      if (vk == 0) return false;
      event = {sdl.type == SDL_KEYDOWN ? LiveEventKind::KeyDown : LiveEventKind::KeyUp, 0, 0, vk};
      return true;
    }
    case SDL_WINDOWEVENT:
      // Uncovered or resized: the texture is shown again on the next look.
      live.shown.clear();
      return false;
  }
  return false;
}

}  // namespace

bool LiveDisplay() {
  LiveWindow& live = Live();
  if (!live.decided) Decide(live);
  return live.live;
}

void PresentScreen() {
  LiveWindow& live = Live();
  if (!live.live) return;
  live.shownAt = Sdl().SDL_GetTicks64();
  const Framebuffer& screen = Display();
  const size_t count = static_cast<size_t>(screen.width) * static_cast<size_t>(screen.height);
  if (live.shown.size() == count && std::memcmp(live.shown.data(), screen.pixels, count * 4) == 0) return;
  live.shown.assign(screen.pixels, screen.pixels + count);
  // 0x00RRGGBB is ARGB8888 with alpha ignored by the copy.
  Sdl().SDL_UpdateTexture(live.texture, nullptr, screen.pixels, screen.width * 4);
  Sdl().SDL_RenderClear(live.renderer);
  Sdl().SDL_RenderCopy(live.renderer, live.texture, nullptr, nullptr);
  Sdl().SDL_RenderPresent(live.renderer);
}

bool NextLiveEvent(LiveEvent& event, int timeoutMs) {
  LiveWindow& live = Live();
  if (!live.live) return false;
  SDL_Event sdl;
  while (Sdl().SDL_PollEvent(&sdl)) {
    if (TranslateEvent(live, sdl, event)) return true;
  }
  if (timeoutMs == 0) {
    // A program that never waits is shown at the display's pace.
    if (Sdl().SDL_GetTicks64() - live.shownAt >= FramePeriodMs) PresentScreen();
    return false;
  }
  PresentScreen();
  const uint64_t start = Sdl().SDL_GetTicks64();
  for (;;) {
    int wait = -1;
    if (timeoutMs > 0) {
      const uint64_t waited = Sdl().SDL_GetTicks64() - start;
      if (waited >= static_cast<uint64_t>(timeoutMs)) return false;
      wait = static_cast<int>(static_cast<uint64_t>(timeoutMs) - waited);
    }
    if (!Sdl().SDL_WaitEventTimeout(&sdl, wait)) {
      if (timeoutMs > 0) return false;
      continue;
    }
    if (TranslateEvent(live, sdl, event)) return true;
    PresentScreen();
  }
}

#else  // no SDL2 in this build: the device is headless only

bool LiveDisplay() {
  static const bool reported = [] {
    DisplayChoice choice = DisplayChoice::Default;
    if (ParseDisplayChoice(std::getenv("TARN_DISPLAY"), choice) && choice == DisplayChoice::Window)
      WriteToStandardError("tarn: this build has no live window (built without SDL2); the display is headless\n");
    return true;
  }();
  (void)reported;
  return false;
}

void PresentScreen() {}

bool NextLiveEvent(LiveEvent&, int) { return false; }

#endif
