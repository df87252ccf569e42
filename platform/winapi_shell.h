// The multimedia timers and the shell calls of the platform: timer events on
// the virtual clock, the special folders of the guest's file system, and a
// ShellExecute that refuses to start anything. A part of platform/winapi.h:
// include that header, not this one.
#pragma once

using MMRESULT = UINT;
using HRESULT = LONG;
using DWORD_PTR = uint32_t;

// ---- Multimedia timers ------------------------------------------------------

constexpr MMRESULT TIMERR_NOERROR = 0;
constexpr MMRESULT TIMERR_NOCANDO = 97;

constexpr UINT TIME_ONESHOT = 0x0000;
constexpr UINT TIME_PERIODIC = 0x0001;
constexpr UINT TIME_CALLBACK_FUNCTION = 0x0000;
constexpr UINT TIME_CALLBACK_EVENT_SET = 0x0010;
constexpr UINT TIME_CALLBACK_EVENT_PULSE = 0x0020;
constexpr UINT TIME_KILL_SYNCHRONOUS = 0x0100;

// The shortest and longest delay a timer event takes, in milliseconds.
constexpr UINT TimeEventShortestDelay = 1;
constexpr UINT TimeEventLongestDelay = 1000000;

using LPTIMECALLBACK = void(WINAPI*)(UINT timerId, UINT message, DWORD_PTR user, DWORD_PTR reserved1,
                                     DWORD_PTR reserved2);

// There is one thread: an event's callback runs when the program waits
// (Sleep, an idle GetMessageW) or looks for messages at or after its due
// time on the virtual clock, never on a thread of its own. A delay outside
// TimeEventShortestDelay..TimeEventLongestDelay, a null callback, or an event
// to signal (there are no event objects) gives 0.
MMRESULT timeSetEvent(UINT delay, UINT resolution, LPTIMECALLBACK callback, DWORD_PTR user, UINT flags);
MMRESULT timeKillEvent(UINT timerId);  // TIMERR_NOCANDO for an id that is not live

// ---- Shell ------------------------------------------------------------------

constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005);
constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057);

constexpr int CSIDL_FLAG_CREATE = 0x8000;
constexpr int CSIDL_FLAG_DONT_VERIFY = 0x4000;
constexpr int CSIDL_FOLDER_MASK = 0x00FF;

// The guest path of a special folder (below \Windows, the one folder the
// guest's file system keeps for the system). S_OK when the folder exists or
// CSIDL_FLAG_CREATE made it (or CSIDL_FLAG_DONT_VERIFY asks no check);
// E_FAIL, with the path written all the same, when it does not exist;
// E_INVALIDARG, with an empty path, for a folder it does not know.
HRESULT SHGetFolderPathW(HWND owner, int folder, HANDLE token, DWORD flags, LPWSTR path);

constexpr UINT SE_ERR_ACCESSDENIED = 5;

// Starts nothing: running host commands is not a guest's business. Writes
// one line naming the verb, the file and the parameters on standard error
// and gives SE_ERR_ACCESSDENIED, last error ERROR_ACCESS_DENIED.
HINSTANCE ShellExecuteW(HWND owner, LPCWSTR verb, LPCWSTR file, LPCWSTR parameters, LPCWSTR directory, int show);
