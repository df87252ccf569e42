/*
 * Checks when windows get WM_PAINT, which rectangle they are given, and what ends up on the
 * screen. Invalid areas build up until the queue is pumped or UpdateWindow is called; the window
 * then paints between BeginPaint and EndPaint, which clears the area. Some tests follow this
 * through NotingPainter, which adds a PaintSeen to the list in Paints() for each WM_PAINT. Others
 * read the resulting colours back with ScreenPixel. The list is shared by the tests, so NotePaints
 * has to empty it before a test counts paints.
 */
#include <vector>

#include <gtest/gtest.h>

#include "platform/winapi.h"
#include "tests/platform/user/test_windows_fixture.h"

namespace {

using namespace windows_test;

// One WM_PAINT as the window saw it. fErase is what BeginPaint reported, while erased tells
// whether WM_ERASEBKGND arrived after the entry was made.
struct PaintSeen {
  HWND window;
  RECT paint;
  BOOL fErase;
  bool erased;
};

// Paints through BeginPaint and notes what it was given.
std::vector<PaintSeen>& Paints() {
  static std::vector<PaintSeen> paints;
  return paints;
}

// Returns 0 for WM_PAINT, as it does the painting itself, and nullopt for everything else,
// including the WM_ERASEBKGND it has only noted.
std::optional<LRESULT> NotingPainter(HWND window, UINT message, WPARAM, LPARAM) {
  if (message == WM_ERASEBKGND && !Paints().empty()) Paints().back().erased = true;
  if (message != WM_PAINT) return std::nullopt;
  PAINTSTRUCT paint;
  // The entry must exist before BeginPaint, because BeginPaint sends WM_ERASEBKGND to this same
  // handler, which marks the last entry. Added afterwards, the mark would go to an earlier paint
  // or be lost.
  Paints().push_back(PaintSeen{window, {}, FALSE, false});
  BeginPaint(window, &paint);
  Paints().back().paint = paint.rcPaint;
  Paints().back().fErase = paint.fErase;
  EndPaint(window, &paint);
  return 0;
}

// Call this after creating the windows and before pumping, so that their first paint is already
// noted.
void NotePaints() {
  Paints().clear();
  CurrentHandler() = NotingPainter;
}

// Looks without removing, so a test can ask and still pump the same paint afterwards. A null
// window asks about all windows.
bool HasPaintWaiting(HWND window = nullptr) {
  MSG message;
  return PeekMessageW(&message, window, WM_PAINT, WM_PAINT, PM_NOREMOVE) != FALSE;
}

// Reads from the DC of the whole screen, so the coordinates are screen ones and the result shows
// which window is on top at that point.
COLORREF ScreenPixel(int x, int y) {
  HDC screen = GetDC(nullptr);
  const COLORREF color = GetPixel(screen, x, y);
  ReleaseDC(nullptr, screen);
  return color;
}

TEST(Painting, InvalidateRectGivesWmPaintWithThatRectangle) {
  RunEnvironment env;
  RegisterRecordingClass(u"Paint");
  const HWND window = CreateTopLevel(u"Paint", WS_VISIBLE, RECT{0, 0, 100, 100});
  NotePaints();
  // The window's first paint has to be over before the cases begin, or its full area would be
  // joined with their rectangles.
  PumpWaiting();
  ASSERT_EQ(Paints().size(), 1u) << "a window shown paints once";
  EXPECT_FALSE(HasPaintWaiting());

  struct Case {
    std::vector<RECT> invalid;
    BOOL erase;
    RECT expected;
    const char* why;
  };
  // clang-format off
  const Case cases[] = {
      {{{10, 10, 20, 30}}, TRUE, {10, 10, 20, 30}, "one rectangle"},
      {{{10, 10, 20, 20}, {50, 60, 70, 80}}, FALSE, {10, 10, 70, 80}, "two make their bounding box"},
      {{{-20, 90, 30, 200}}, FALSE, {0, 90, 30, 100}, "clipped to the client area"},
  };
  // clang-format on
  for (const Case& c : cases) {
    Paints().clear();
    // Nothing is pumped between the calls, so the rectangles join into a single paint:
    // {10,10,20,20} and {50,60,70,80} become {10,10,70,80}. For {-20,90,30,200} the client area of
    // 100 by 100 cuts the left to 0 and the bottom to 100.
    for (const RECT& rect : c.invalid) ASSERT_TRUE(InvalidateRect(window, &rect, c.erase));
    ASSERT_TRUE(HasPaintWaiting(window)) << c.why;
    PumpWaiting();
    ASSERT_EQ(Paints().size(), 1u) << c.why;
    const RECT& got = Paints()[0].paint;
    EXPECT_TRUE(got.left == c.expected.left && got.top == c.expected.top && got.right == c.expected.right &&
                got.bottom == c.expected.bottom)
        << c.why << ": " << got.left << "," << got.top << "," << got.right << "," << got.bottom;
    // The erase flag given to InvalidateRect decides whether BeginPaint sends WM_ERASEBKGND.
    EXPECT_EQ(Paints()[0].erased, c.erase != FALSE) << c.why;
    EXPECT_FALSE(HasPaintWaiting()) << "EndPaint validated: " << c.why;
  }
}

TEST(Painting, ErasingFillsWithTheClassBrush) {
  RunEnvironment env;
  // A class brush may be a system colour index plus one instead of a handle; the added one keeps
  // colour 0 apart from a null brush.
  RegisterRecordingClass(u"Brushed", 0, reinterpret_cast<HBRUSH>(COLOR_HIGHLIGHT + 1));
  RegisterRecordingClass(u"Bare");
  const HWND brushed = CreateTopLevel(u"Brushed", WS_VISIBLE, RECT{0, 0, 50, 50});
  const HWND bare = CreateTopLevel(u"Bare", WS_VISIBLE, RECT{60, 0, 110, 50});
  PumpWaiting();
  EXPECT_EQ(ScreenPixel(25, 25), GetSysColor(COLOR_HIGHLIGHT));
  EXPECT_EQ(ScreenPixel(80, 25), RGB(255, 255, 255)) << "no brush, no erasing";
  HDC dc = GetDC(brushed);
  // The answer to WM_ERASEBKGND tells whether the background was filled: 1 with a class brush, 0
  // without one.
  EXPECT_EQ(SendMessageW(brushed, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0), 1);
  EXPECT_EQ(SendMessageW(bare, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0), 0);
  EXPECT_EQ(ReleaseDC(brushed, dc), 1);
  EXPECT_EQ(ReleaseDC(brushed, dc), 0) << "a DC is released once";
}

TEST(Painting, FramesAreDrawnWithTheSystemColours) {
  RunEnvironment env;
  RegisterRecordingClass(u"Framed", 0, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
  CreateTopLevel(u"Framed", WS_VISIBLE | WS_CAPTION, RECT{0, 0, 120, 100});
  PumpWaiting();
  EXPECT_EQ(ScreenPixel(0, 50), GetSysColor(COLOR_WINDOWFRAME));
  // Right and bottom are exclusive, so (119, 99) is the last pixel of a window 120 by 100.
  EXPECT_EQ(ScreenPixel(119, 99), GetSysColor(COLOR_WINDOWFRAME));
  EXPECT_EQ(ScreenPixel(100, 3), GetSysColor(COLOR_ACTIVECAPTION)) << "the active window's caption";
  EXPECT_EQ(ScreenPixel(60, 60), GetSysColor(COLOR_WINDOW));
}

TEST(Painting, UpdateWindowPaintsAtOnceOnlyWhenNeeded) {
  RunEnvironment env;
  RegisterRecordingClass(u"Update");
  const HWND window = CreateTopLevel(u"Update", WS_VISIBLE, RECT{0, 0, 40, 40});
  NotePaints();
  // Paints without any pumping, since UpdateWindow calls the procedure directly. The second call
  // finds no invalid area and still returns TRUE.
  ASSERT_TRUE(UpdateWindow(window));
  ASSERT_EQ(Paints().size(), 1u) << "a window just shown needs painting";
  ASSERT_TRUE(UpdateWindow(window));
  EXPECT_EQ(Paints().size(), 1u) << "now it does not";
  EXPECT_FALSE(HasPaintWaiting());
  EXPECT_FALSE(UpdateWindow(reinterpret_cast<HWND>(0x50)));
}

TEST(Painting, HandlerWithoutBeginPaintIsNotPaintedForever) {
  RunEnvironment env;
  RegisterRecordingClass(u"Lazy");
  const HWND window = CreateTopLevel(u"Lazy", WS_VISIBLE, RECT{0, 0, 40, 40});
  CurrentHandler() = [](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    // Claims the message as handled without validating anything. The pump must still come to an
    // end after a single WM_PAINT.
    if (message == WM_PAINT) return 0;
    return std::nullopt;
  };
  PumpWaiting();
  EXPECT_EQ(Messages(WM_PAINT, window).size(), 1u);
  EXPECT_FALSE(HasPaintWaiting());
}

TEST(Painting, HiddenWindowsKeepNoUpdateArea) {
  RunEnvironment env;
  RegisterRecordingClass(u"Hidden");
  const HWND window = CreateTopLevel(u"Hidden", 0, RECT{0, 0, 40, 40});
  NotePaints();
  // The call succeeds on a hidden window but leaves nothing to paint; the whole area becomes
  // invalid only when the window is shown.
  ASSERT_TRUE(InvalidateRect(window, nullptr, TRUE));
  EXPECT_FALSE(HasPaintWaiting(window));
  ShowWindow(window, SW_SHOW);
  PumpWaiting();
  ASSERT_EQ(Paints().size(), 1u);
  EXPECT_EQ(Paints()[0].paint.right, 40) << "shown, it paints whole";
}

TEST(Painting, WhatAParentPaintsOverItsChildrenPaintAgain) {
  RunEnvironment env;
  RegisterRecordingClass(u"Parent");
  const HWND parent = CreateTopLevel(u"Parent", WS_VISIBLE, RECT{0, 0, 100, 100});
  const HWND inside = CreateChild(u"Parent", parent, 1, RECT{10, 10, 30, 30});
  const HWND beside = CreateChild(u"Parent", parent, 2, RECT{60, 60, 90, 90});
  NotePaints();
  PumpWaiting();
  Paints().clear();
  // The corner overlaps the child at {10,10,30,30} but not the one starting at (60, 60), so two
  // paints are expected and not three.
  const RECT corner{0, 0, 40, 40};
  InvalidateRect(parent, &corner, FALSE);
  PumpWaiting();
  ASSERT_EQ(Paints().size(), 2u);
  EXPECT_EQ(Paints()[0].window, parent) << "the parent first";
  EXPECT_EQ(Paints()[1].window, inside) << "then the child it painted over";
  // The child is erased although the parent was invalidated with FALSE, since the parent has drawn
  // over its background.
  EXPECT_TRUE(Paints()[1].erased);
  (void)beside;

  // A child painting alone does not make its parent paint.
  Paints().clear();
  InvalidateRect(inside, nullptr, FALSE);
  PumpWaiting();
  ASSERT_EQ(Paints().size(), 1u);
  EXPECT_EQ(Paints()[0].window, inside);
}

TEST(Painting, MovingAWindowRepaintsWhatItUncovered) {
  RunEnvironment env;
  RegisterRecordingClass(u"Below", 0, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
  RegisterRecordingClass(u"Above", 0, reinterpret_cast<HBRUSH>(COLOR_HIGHLIGHT + 1));
  const HWND below = CreateTopLevel(u"Below", WS_VISIBLE, RECT{0, 0, 200, 200});
  const HWND above = CreateTopLevel(u"Above", WS_VISIBLE, RECT{10, 10, 50, 50});
  PumpWaiting();
  EXPECT_EQ(ScreenPixel(20, 20), GetSysColor(COLOR_HIGHLIGHT));
  // The window goes from {10,10,50,50} to {100,100,140,140}. That uncovers (20, 20) and covers
  // (120, 120), the two points read below.
  MoveWindow(above, 100, 100, 40, 40, TRUE);
  PumpWaiting();
  EXPECT_EQ(ScreenPixel(20, 20), GetSysColor(COLOR_WINDOW)) << "the window below shows again";
  EXPECT_EQ(ScreenPixel(120, 120), GetSysColor(COLOR_HIGHLIGHT)) << "and the moved one stays on top";
  DestroyWindow(above);
  PumpWaiting();
  EXPECT_EQ(ScreenPixel(120, 120), GetSysColor(COLOR_WINDOW));
  DestroyWindow(below);
  PumpWaiting();
  EXPECT_EQ(ScreenPixel(120, 120), RGB(255, 255, 255)) << "the empty screen is white";
}

}  // namespace
