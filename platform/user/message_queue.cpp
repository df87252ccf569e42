// Posting and sending messages.
#include "platform/user/message_queue.h"

#include "platform/user/window_tree.h"

namespace {

// Windows' limit per queue: a program that posts in a loop without taking
// its messages fails instead of eating memory.
constexpr size_t QueueLimit = 10000;

}  // namespace

MessageQueue& TheMessageQueue() {
  static MessageQueue queue;
  return queue;
}

bool IsThreadOnlyFilter(HWND filter) { return filter == reinterpret_cast<HWND>(-1); }

bool InMessageRange(UINT message, UINT first, UINT last) {
  if (first == 0 && last == 0) return true;
  if (first <= last) return message >= first && message <= last;
  return message >= first || message <= last;
}

bool MatchesFilter(const MSG& message, HWND filter, UINT first, UINT last) {
  if (!InMessageRange(message.message, first, last)) return false;
  if (filter == nullptr) return true;
  if (IsThreadOnlyFilter(filter)) return message.hwnd == nullptr;
  return message.hwnd == filter || IsChild(filter, message.hwnd);
}

bool PostToQueue(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  MessageQueue& queue = TheMessageQueue();
  if (queue.posted.size() >= QueueLimit) {
    SetLastError(ERROR_NOT_ENOUGH_QUOTA);
    return false;
  }
  MSG posted{window, message, wParam, lParam, GetTickCount(), POINT{0, 0}};
  GetCursorPos(&posted.pt);
  queue.posted.push_back(posted);
  return true;
}

void RemovePostedMessagesFor(HWND window) {
  std::deque<MSG>& posted = TheMessageQueue().posted;
  for (auto it = posted.begin(); it != posted.end();) {
    it = it->hwnd == window ? posted.erase(it) : it + 1;
  }
}

BOOL PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (window == HWND_BROADCAST) {
    for (HWND topLevel : TheWindowSystem().topLevels) {
      if (!PostToQueue(topLevel, message, wParam, lParam)) return FALSE;
    }
    return TRUE;
  }
  if (window != nullptr && LookUpWindowOrFail(window) == nullptr) return FALSE;
  return PostToQueue(window, message, wParam, lParam) ? TRUE : FALSE;
}

void PostQuitMessage(int exitCode) {
  MessageQueue& queue = TheMessageQueue();
  queue.quitPosted = true;
  queue.quitCode = exitCode;
}

LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (window == HWND_BROADCAST) {
    const std::vector<HWND> topLevels = TheWindowSystem().topLevels;
    for (HWND topLevel : topLevels) {
      if (const Window* record = LookUpWindow(topLevel)) record->proc(topLevel, message, wParam, lParam);
    }
    return TRUE;
  }
  const Window* record = LookUpWindowOrFail(window);
  if (record == nullptr) return 0;
  // The procedure is read before the call: the record may be gone after it.
  const WNDPROC proc = record->proc;
  return proc(window, message, wParam, lParam);
}
