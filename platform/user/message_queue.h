// The thread's one queue of posted messages and its quit flag. Internal to
// platform/.
#pragma once

#include <cstdint>
#include <deque>

#include "platform/winapi.h"

struct MessageQueue {
  std::deque<MSG> posted;
  bool quitPosted = false;
  int quitCode = 0;
};

MessageQueue& TheMessageQueue();

// A window filter takes the window and its children; (HWND)-1 takes only
// messages without a window. A range of 0, 0 takes every message, and a
// range whose first is above its last takes everything outside it.
bool InMessageRange(UINT message, UINT first, UINT last);
bool MatchesFilter(const MSG& message, HWND filter, UINT first, UINT last);
bool IsThreadOnlyFilter(HWND filter);

// Appends with the time and stylus position of now; false (last error
// ERROR_NOT_ENOUGH_QUOTA) when the queue is full.
bool PostToQueue(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void RemovePostedMessagesFor(HWND window);

// The wait of a message loop that found nothing: the clock moves on to
// `next` (virtual elapsed ms; UINT64_MAX: nothing due), the script's next
// step or the run end's deadline, whichever comes first, and a live run
// sleeps until then or until input comes. When nothing can ever come, the
// run end acts at once.
void IdleUntil(uint64_t next);
// What every look at the queue does first: the due timer events' callbacks
// run, and the live window's input is taken in or the script's run end is
// checked.
void BeforeLooking();
