/*
 * Exercises the message calls on real windows: posting, peeking, getting, sending, dispatching and
 * translating. Posted messages go into a queue and come out through PeekMessageW or GetMessageW,
 * while SendMessageW and DispatchMessageW reach the window procedure within the call. What the
 * procedures receive is read back from the shared log through Messages() and Log(), and a test
 * that needs its own replies puts a lambda in CurrentHandler(). Every test builds its
 * RunEnvironment before it touches a window or the queue.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/user/window_tree.h"
#include "platform/winapi.h"
#include "tests/platform/user/test_windows_fixture.h"

namespace {

using namespace windows_test;

// Five messages go in, and the five table rows each take one out, so the rows depend on their
// order. By the time the filter on a is used, only WM_USER + 1 for a and WM_USER + 4 for its child
// are left.
TEST(PostedMessages, ComeInOrderAndByFilter) {
  RunEnvironment env;
  RegisterRecordingClass(u"Posted");
  const HWND a = CreateTopLevel(u"Posted", 0);
  const HWND b = CreateTopLevel(u"Posted", 0);
  const HWND aChild = CreateChild(u"Posted", a, 1, RECT{0, 0, 1, 1});
  ASSERT_TRUE(PostMessageW(a, WM_USER + 1, 1, 10));
  ASSERT_TRUE(PostMessageW(b, WM_USER + 2, 2, 20));
  ASSERT_TRUE(PostMessageW(nullptr, WM_USER + 3, 3, 30));
  ASSERT_TRUE(PostMessageW(aChild, WM_USER + 4, 4, 40));
  ASSERT_TRUE(PostMessageW(a, WM_APP, 5, 50));
  MSG message;
  // Looking without removing leaves the first in place.
  ASSERT_TRUE(PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(message.message, WM_USER + 1);
  ASSERT_TRUE(PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(message.message, WM_USER + 1);
  struct Case {
    HWND filter;
    UINT first;
    UINT last;
    UINT expected;
    const char* why;
  };
  // clang-format off
  const Case cases[] = {
      {b, 0, 0, WM_USER + 2, "only b's"},
      {reinterpret_cast<HWND>(-1), 0, 0, WM_USER + 3, "only those without a window"},
      {nullptr, WM_APP, WM_APP, WM_APP, "a range of one"},
      {a, 0, 0, WM_USER + 1, "a's own, in order"},
      {a, 0, 0, WM_USER + 4, "a filter takes the children too"},
  };
  // clang-format on
  for (const Case& c : cases) {
    ASSERT_TRUE(PeekMessageW(&message, c.filter, c.first, c.last, PM_REMOVE)) << c.why;
    EXPECT_EQ(message.message, c.expected) << c.why;
  }
  // The range covers everything posted above, so FALSE here shows that the queue is empty and no
  // message was delivered twice.
  EXPECT_FALSE(PeekMessageW(&message, nullptr, WM_USER, WM_APP, PM_REMOVE));
  EXPECT_FALSE(PostMessageW(reinterpret_cast<HWND>(0x10), WM_USER, 0, 0));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
}

TEST(PostedMessages, TheQueueHasALimit) {
  RunEnvironment env;
  // The bound of 20000 ends the loop even if no limit is enforced; the test then fails instead of
  // running on.
  int posted = 0;
  while (posted < 20000 && PostMessageW(nullptr, WM_USER, 0, 0)) ++posted;
  EXPECT_EQ(posted, 10000);
  EXPECT_EQ(GetLastError(), ERROR_NOT_ENOUGH_QUOTA);
}

// WM_QUIT is requested first but must come out last: the first GetMessageW returns WM_USER, and
// only with the queue empty does the second return FALSE.
TEST(PostedMessages, QuitComesAfterPostedMessagesAndEndsGetMessage) {
  RunEnvironment env;
  PostQuitMessage(5);
  PostMessageW(nullptr, WM_USER, 0, 0);
  MSG message;
  EXPECT_EQ(GetMessageW(&message, nullptr, 0, 0), TRUE);
  EXPECT_EQ(message.message, WM_USER);
  EXPECT_EQ(GetMessageW(&message, nullptr, 0, 0), FALSE);
  EXPECT_EQ(message.message, WM_QUIT);
  EXPECT_EQ(message.wParam, 5u);
  // GetMessageW has three results. A null message pointer or a bad window gives -1, which a loop
  // testing only for nonzero would take for a message.
  EXPECT_EQ(GetMessageW(nullptr, nullptr, 0, 0), -1);
  EXPECT_EQ(GetMessageW(&message, reinterpret_cast<HWND>(0x10), 0, 0), -1);
}

TEST(SendMessage, CallsNestAsDeepAsTheProceduresGo) {
  RunEnvironment env;
  RegisterRecordingClass(u"Nested");
  const HWND a = CreateTopLevel(u"Nested", 0);
  const HWND b = CreateTopLevel(u"Nested", 0);
  int depth = 0;
  std::vector<std::string> trace;
  // Depth goes up before the nested send and down after it, so the number after "@" in the trace
  // is the count of procedures active at that moment.
  CurrentHandler() = [&](HWND window, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
    if (message != WM_USER) return std::nullopt;
    ++depth;
    trace.push_back((window == a ? "a" : "b") + std::to_string(wParam) + "@" + std::to_string(depth));
    LRESULT result = static_cast<LRESULT>(wParam);
    // The nested call must return before this one can finish. The values on the way out are 30
    // from b3, (2 + 30) * 10 = 320 from a2, 3210 from b1 and 32100 from a0.
    if (wParam < 3) result += SendMessageW(window == a ? b : a, WM_USER, wParam + 1, 0);
    --depth;
    return result * 10;
  };
  // a0 sends to b1, which sends to a2, which sends to b3: 10 * (0 + 10 * (1 + 10 * (2 + 10 * 3))).
  EXPECT_EQ(SendMessageW(a, WM_USER, 0, 0), 32100);
  const std::vector<std::string> expected = {"a0@1", "b1@2", "a2@3", "b3@4"};
  EXPECT_EQ(trace, expected);
  EXPECT_EQ(SendMessageW(reinterpret_cast<HWND>(0x30), WM_USER, 0, 0), 0);
}

TEST(SendMessage, BroadcastReachesEveryTopLevelWindow) {
  RunEnvironment env;
  RegisterRecordingClass(u"Broadcast");
  const HWND a = CreateTopLevel(u"Broadcast", 0);
  const HWND b = CreateTopLevel(u"Broadcast", 0);
  CreateChild(u"Broadcast", a, 1, RECT{0, 0, 1, 1});
  Log().clear();
  SendMessageW(HWND_BROADCAST, WM_USER, 0, 0);
  // Three windows exist, one of them a child, so a count of two shows that the broadcast passes
  // child windows by.
  EXPECT_EQ(Messages(WM_USER).size(), 2u);
  EXPECT_EQ(Messages(WM_USER, a).size(), 1u);
  EXPECT_EQ(Messages(WM_USER, b).size(), 1u);
}

TEST(DispatchMessage, CallsOnlyTheProcedureOfALiveTimer) {
  RunEnvironment env;
  RegisterRecordingClass(u"Forged");
  const HWND window = CreateTopLevel(u"Forged", 0);
  // A WM_TIMER naming an address that no timer has is not a call.
  MSG forged{window, WM_TIMER, 1, 0x00001234, 0, {0, 0}};
  Log().clear();
  EXPECT_EQ(DispatchMessageW(&forged), 0);
  EXPECT_TRUE(Log().empty());
  MSG plain{window, WM_USER, 0, 0, 0, {0, 0}};
  // The counterpart to the forged timer: an ordinary message to the same window does reach its
  // procedure, so the empty log above was not caused by the window.
  DispatchMessageW(&plain);
  EXPECT_EQ(Messages(WM_USER, window).size(), 1u);
  MSG nowhere{reinterpret_cast<HWND>(0x40), WM_USER, 0, 0, 0, {0, 0}};
  EXPECT_EQ(DispatchMessageW(&nowhere), 0);
}

TEST(TranslateMessage, CharactersOfKeysOnTheUsLayout) {
  RunEnvironment env;
  RegisterRecordingClass(u"Keys");
  const HWND window = CreateTopLevel(u"Keys", 0);
  struct Case {
    int key;
    bool shift;
    char16_t expected;  // 0: no WM_CHAR
  };
  // clang-format off
  const Case cases[] = {
      {'A', false, u'a'}, {'A', true, u'A'}, {'7', false, u'7'}, {'7', true, u'&'},
      {VK_SPACE, false, u' '}, {VK_RETURN, false, u'\r'}, {VK_BACK, false, u'\b'}, {VK_OEM_COMMA, true, u'<'},
      {VK_NUMPAD0 + 3, false, u'3'}, {VK_LEFT, false, 0}, {VK_F1, false, 0}, {VK_SHIFT, false, 0},
  };
  // clang-format on
  for (const Case& c : cases) {
    // Takes out what the previous round left behind, such as the release of the shift key, so that
    // each case starts with an empty queue.
    PumpWaiting();
    // The shift key has to be delivered and its message pumped before the translation, because the
    // character depends on the shift state: '7' gives '7' without it and '&' with it.
    if (c.shift) DeliverKey(VK_SHIFT, true);
    PumpWaiting();
    const MSG key{window, WM_KEYDOWN, static_cast<WPARAM>(c.key), 1, 0, {0, 0}};
    // TRUE only says that this was a key message. Arrows, F1 and shift return it too, so the peek
    // for WM_CHAR decides whether a character came.
    EXPECT_TRUE(TranslateMessage(&key));
    MSG message;
    const bool typed = PeekMessageW(&message, window, WM_CHAR, WM_CHAR, PM_REMOVE);
    EXPECT_EQ(typed, c.expected != 0) << "key " << c.key;
    if (typed) {
      EXPECT_EQ(message.wParam, static_cast<WPARAM>(c.expected)) << "key " << c.key;
    }
    if (c.shift) DeliverKey(VK_SHIFT, false);
  }
  const MSG notKey{window, WM_USER, 'A', 0, 0, {0, 0}};
  EXPECT_FALSE(TranslateMessage(&notKey));
  const MSG up{window, WM_KEYUP, 'A', 0, 0, {0, 0}};
  EXPECT_TRUE(TranslateMessage(&up));
  MSG message;
  EXPECT_FALSE(PeekMessageW(&message, window, WM_CHAR, WM_CHAR, PM_REMOVE)) << "a key going up types nothing";
}

}  // namespace
