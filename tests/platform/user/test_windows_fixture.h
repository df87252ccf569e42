// Fixtures for the window system tests: a window procedure that records what
// it is sent and runs a per-test handler, the run's environment variables,
// and helpers for classes and the message loop.
#pragma once

#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/device/display.h"
#include "platform/kernel/virtual_clock.h"
#include "platform/user/message_script.h"
#include "platform/winapi.h"

namespace windows_test {

struct Received {
  HWND window;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

inline std::vector<Received>& Log() {
  static std::vector<Received> log;
  return log;
}

// The handler of the recording procedure: a result, or nothing for
// DefWindowProcW.
using Handler = std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)>;

inline Handler& CurrentHandler() {
  static Handler handler;
  return handler;
}

inline LRESULT WINAPI RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Log().push_back(Received{window, message, wParam, lParam});
  if (CurrentHandler()) {
    if (std::optional<LRESULT> result = CurrentHandler()(window, message, wParam, lParam)) return *result;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

// The messages of `kind` that `window` received (any window when null).
inline std::vector<Received> Messages(UINT kind, HWND window = nullptr) {
  std::vector<Received> found;
  for (const Received& received : Log()) {
    if (received.message == kind && (window == nullptr || received.window == window)) found.push_back(received);
  }
  return found;
}

// The kinds of message `window` received, in order, leaving out the ones in `ignore`.
inline std::vector<UINT> Sequence(HWND window, const std::vector<UINT>& ignore = {}) {
  std::vector<UINT> kinds;
  for (const Received& received : Log()) {
    if (received.window != window) continue;
    bool skip = false;
    for (UINT ignored : ignore) skip = skip || received.message == ignored;
    if (!skip) kinds.push_back(received.message);
  }
  return kinds;
}

inline ATOM RegisterRecordingClass(const char16_t* name, int windowExtra = 0, HBRUSH background = nullptr) {
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = RecordingProc;
  windowClass.cbWndExtra = windowExtra;
  windowClass.hbrBackground = background;
  windowClass.lpszClassName = name;
  return RegisterClassW(&windowClass);
}

// Sets TARN_* variables for one test, starts the screen, the clock and the
// script afresh, and puts everything back afterwards. The clock is frozen and the
// run lingers long unless a test says otherwise.
class RunEnvironment {
 public:
  explicit RunEnvironment(const char* input = nullptr, const char* linger = "1000000") {
    Set("TARN_CLOCK_FROZEN", "1");
    Set("TARN_CLOCK", "2026-01-01T12:00:00Z");
    Set("TARN_INPUT", input);
    Set("TARN_LINGER", linger);
    Restart();
    Log().clear();
    CurrentHandler() = nullptr;
  }
  ~RunEnvironment() {
    CurrentHandler() = nullptr;
    ClearWindowsAndMessages();
    for (const Saved& saved : saved_) {
      if (saved.value) {
        setenv(saved.name, saved.value->c_str(), 1);
      } else {
        unsetenv(saved.name);
      }
    }
    Restart();
    CurrentHandler() = nullptr;
  }

 private:
  // What a test leaves behind must not reach the next one when they share a
  // process.
  static void ClearWindowsAndMessages() {
    std::vector<HWND> windows;
    EnumWindows(
        [](HWND window, LPARAM list) {
          reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&windows));
    for (HWND window : windows) DestroyWindow(window);
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    }
  }
  struct Saved {
    const char* name;
    std::optional<std::string> value;
  };
  static void Restart() {
    ResetDisplay(DefaultScreenWidth, DefaultScreenHeight);  // white, whatever an earlier test left
    RestartVirtualClock();
    RestartInputScript();
  }
  void Set(const char* name, const char* value) {
    const char* old = std::getenv(name);
    saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  std::vector<Saved> saved_;
};

// Takes and dispatches what is waiting without waiting (at most `limit`).
inline void PumpWaiting(int limit = 1000) {
  MSG message;
  for (int i = 0; i < limit && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE); ++i) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

// The ordinary message loop, to WM_QUIT; its exit code.
inline int RunMessageLoop() {
  MSG message;
  BOOL result;
  while ((result = GetMessageW(&message, nullptr, 0, 0)) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return result == 0 ? static_cast<int>(message.wParam) : -1;
}

inline HWND CreateTopLevel(const char16_t* className, DWORD style = WS_VISIBLE, RECT rect = {0, 0, 240, 320},
                           LPVOID parameter = nullptr) {
  return CreateWindowExW(0, className, u"Test", style, rect.left, rect.top, rect.right - rect.left,
                         rect.bottom - rect.top, nullptr, nullptr, nullptr, parameter);
}

inline HWND CreateChild(const char16_t* className, HWND parent, int id, RECT rect, DWORD style = WS_VISIBLE,
                        const char16_t* text = u"") {
  return CreateWindowExW(0, className, text, WS_CHILD | style, rect.left, rect.top, rect.right - rect.left,
                         rect.bottom - rect.top, parent, reinterpret_cast<HMENU>(static_cast<uintptr_t>(id)), nullptr,
                         nullptr);
}

}  // namespace windows_test
