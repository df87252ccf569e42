// Files and folders by name, searches, the current and temporary folders,
// guest reservations of virtual memory and the wait for queued input.
// Included by platform/winapi.h.
#pragma once

#include "platform/winapi.h"

constexpr DWORD ERROR_NO_MORE_FILES = 18;
constexpr DWORD ERROR_NOT_LOCKED = 158;
constexpr DWORD ERROR_DIR_NOT_EMPTY = 145;
constexpr DWORD ERROR_DIRECTORY = 267;
constexpr DWORD ERROR_CURRENT_DIRECTORY = 16;
constexpr DWORD ERROR_NOT_SAME_DEVICE = 17;

// ---- Guest reservations ---------------------------------------------------------

// A reservation's base is a multiple of this, as on Windows; commits and
// protections work on pages.
constexpr uintptr_t AllocationGranularity = 0x10000;

// VirtualAlloc as a guest program sees it: a new reservation starts on a
// multiple of AllocationGranularity (a given address is rounded down to
// one), MEM_COMMIT without an address reserves and commits at once, and a
// commit inside a reservation keeps what committed pages hold. The
// platform's own VirtualAlloc places small regions at page granularity.
LPVOID GuestVirtualAlloc(LPVOID address, SIZE_T size, DWORD allocationType, DWORD protect);

// ---- Files and folders by name ---------------------------------------------------

constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x00000001;
constexpr DWORD FILE_ATTRIBUTE_HIDDEN = 0x00000002;
constexpr DWORD FILE_ATTRIBUTE_SYSTEM = 0x00000004;
constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x00000010;
constexpr DWORD FILE_ATTRIBUTE_ARCHIVE = 0x00000020;
constexpr DWORD FILE_ATTRIBUTE_TEMPORARY = 0x00000100;
constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFF;

struct WIN32_FILE_ATTRIBUTE_DATA {
  DWORD dwFileAttributes;
  FILETIME ftCreationTime;
  FILETIME ftLastAccessTime;
  FILETIME ftLastWriteTime;
  DWORD nFileSizeHigh;
  DWORD nFileSizeLow;
};
static_assert(sizeof(WIN32_FILE_ATTRIBUTE_DATA) == 36);

struct WIN32_FIND_DATAW {
  DWORD dwFileAttributes;
  FILETIME ftCreationTime;
  FILETIME ftLastAccessTime;
  FILETIME ftLastWriteTime;
  DWORD nFileSizeHigh;
  DWORD nFileSizeLow;
  DWORD dwReserved0;
  DWORD dwReserved1;
  WCHAR cFileName[MAX_PATH];
  WCHAR cAlternateFileName[14];
};
static_assert(sizeof(WIN32_FIND_DATAW) == 592);

constexpr DWORD GetFileExInfoStandard = 0;

// A regular file is ARCHIVE, a folder DIRECTORY, and a file whose owner may
// not write it READONLY. HIDDEN, SYSTEM and TEMPORARY have no place on the
// host's disk: SetFileAttributesW keeps them for the process's lifetime.
DWORD GetFileAttributesW(LPCWSTR fileName);
BOOL GetFileAttributesExW(LPCWSTR fileName, DWORD infoLevel, LPVOID info);
BOOL SetFileAttributesW(LPCWSTR fileName, DWORD attributes);

BOOL CreateDirectoryW(LPCWSTR pathName, LPVOID securityAttributes);
BOOL RemoveDirectoryW(LPCWSTR pathName);  // only an empty folder

constexpr DWORD MOVEFILE_REPLACE_EXISTING = 0x1;
constexpr DWORD MOVEFILE_COPY_ALLOWED = 0x2;
constexpr DWORD MOVEFILE_DELAY_UNTIL_REBOOT = 0x4;
constexpr DWORD MOVEFILE_WRITE_THROUGH = 0x8;

// MOVEFILE_REPLACE_EXISTING replaces a file, never a folder; there is no
// reboot to delay a move to.
BOOL MoveFileExW(LPCWSTR existingName, LPCWSTR newName, DWORD flags);
// The copy keeps the source's last-write time and read-only attribute.
BOOL CopyFileW(LPCWSTR existingName, LPCWSTR newName, BOOL failIfExists);

BOOL SetEndOfFile(HANDLE file);  // at the file pointer
BOOL FlushFileBuffers(HANDLE file);

// ---- Searches ------------------------------------------------------------------------

// `*` matches any run of characters and `?` any one, without regard to
// letter case; "*.*" matches every name, with a dot or without.
bool MatchesFileWildcard(const char* name, const char* pattern);

// The entries of one folder that match the last component of `fileName`,
// "." and ".." first (except in the root), then by name without regard to
// case. ERROR_FILE_NOT_FOUND when none matches, ERROR_PATH_NOT_FOUND when
// the folder is missing; FindNextFileW ends with ERROR_NO_MORE_FILES.
HANDLE FindFirstFileW(LPCWSTR fileName, WIN32_FIND_DATAW* data);
BOOL FindNextFileW(HANDLE search, WIN32_FIND_DATAW* data);
BOOL FindClose(HANDLE search);

// ---- The current and temporary folders ------------------------------------------------

// Folder paths as the guest sees them: '\' separated, rooted at '\', as
// MapCePath reads them back. The lengths follow Windows: without the
// terminator when the text fits, the size needed with it when it does not.
DWORD GetCurrentDirectoryW(DWORD bufferLength, LPWSTR buffer);
BOOL SetCurrentDirectoryW(LPCWSTR pathName);
// "." and ".." components are resolved; ".." stops at the root.
DWORD GetFullPathNameW(LPCWSTR fileName, DWORD bufferLength, LPWSTR buffer, LPWSTR* filePart);
// $TMP, $TEMP or $TMPDIR (the first set) or /tmp, with a trailing '\'.
DWORD GetTempPathW(DWORD bufferLength, LPWSTR buffer);

// ---- Waiting for input ---------------------------------------------------------------

constexpr DWORD QS_KEY = 0x0001;
constexpr DWORD QS_MOUSEMOVE = 0x0002;
constexpr DWORD QS_MOUSEBUTTON = 0x0004;
constexpr DWORD QS_POSTMESSAGE = 0x0008;
constexpr DWORD QS_TIMER = 0x0010;
constexpr DWORD QS_PAINT = 0x0020;
constexpr DWORD QS_SENDMESSAGE = 0x0040;
constexpr DWORD QS_HOTKEY = 0x0080;
constexpr DWORD QS_ALLPOSTMESSAGE = 0x0100;
constexpr DWORD QS_RAWINPUT = 0x0400;
constexpr DWORD QS_INPUT = QS_MOUSEMOVE | QS_MOUSEBUTTON | QS_KEY | QS_RAWINPUT;
constexpr DWORD QS_ALLINPUT = QS_INPUT | QS_POSTMESSAGE | QS_TIMER | QS_PAINT | QS_HOTKEY | QS_SENDMESSAGE;

// Waits on the virtual clock until input of a kind in `wakeMask` (QS_*) is
// queued, or `milliseconds` (INFINITE: 0xFFFFFFFF) have passed: TRUE for
// input, FALSE for the timeout. Nothing is taken from the queue. As for
// GetMessageW, a headless run whose script is done is ended meanwhile.
BOOL WaitForQueuedInput(DWORD wakeMask, DWORD milliseconds);
