// MessageBoxW on the live screen: a modal box drawn over whatever is there,
// its buttons answered by a tap, and the screen given back afterwards.
#include <algorithm>
#include <vector>

#include "platform/device/display.h"
#include "platform/device/live_window.h"
#include "platform/user/message_live.h"
#include "platform/user/message_queue.h"
#include "platform/user/window_tree.h"
#include "platform/winapi.h"

namespace {

constexpr int Margin = 8;
constexpr int CaptionHeight = 20;
constexpr int ButtonWidth = 64;
constexpr int ButtonHeight = 24;
constexpr int ButtonGap = 6;

struct ButtonLabel {
  int id;
  const char16_t* label;
};

// clang-format off
constexpr ButtonLabel ButtonLabels[] = {
    /* 1  */ {IDOK, u"OK"},         /* 2  */ {IDCANCEL, u"Cancel"},
    /* 3  */ {IDABORT, u"Abort"},   /* 4  */ {IDRETRY, u"Retry"},
    /* 5  */ {IDIGNORE, u"Ignore"}, /* 6  */ {IDYES, u"Yes"},
    /* 7  */ {IDNO, u"No"},         /* 10 */ {IdTryAgain, u"Try Again"},
    /* 11 */ {IdContinue, u"Continue"},
};
// clang-format on

const char16_t* LabelOf(int id) {
  for (const ButtonLabel& row : ButtonLabels)
    if (row.id == id) return row.label;
  return u"?";
}

void Fill(HDC dc, const RECT& rect, COLORREF colour) {
  HBRUSH brush = CreateSolidBrush(colour);
  FillRect(dc, &rect, brush);
  DeleteObject(brush);
}

// A one-pixel frame around `rect`, inside it.
void Frame(HDC dc, const RECT& rect, COLORREF colour) {
  Fill(dc, RECT{rect.left, rect.top, rect.right, rect.top + 1}, colour);
  Fill(dc, RECT{rect.left, rect.bottom - 1, rect.right, rect.bottom}, colour);
  Fill(dc, RECT{rect.left, rect.top, rect.left + 1, rect.bottom}, colour);
  Fill(dc, RECT{rect.right - 1, rect.top, rect.right, rect.bottom}, colour);
}

struct BoxLayout {
  RECT box;
  RECT caption;
  RECT text;
  RECT buttons[3];
};

BoxLayout Lay(HDC dc, const char16_t* text, int buttonCount) {
  BoxLayout layout{};
  const int screenWidth = ScreenWidth();
  const int width = std::min(screenWidth - 2 * Margin, std::max(200, buttonCount * (ButtonWidth + ButtonGap) + Margin));
  RECT measured{0, 0, width - 2 * Margin, 0};
  DrawTextW(dc, text, -1, &measured, DT_WORDBREAK | DT_CALCRECT);
  const int textHeight = std::min<int>(measured.bottom, ScreenHeight() / 2);
  const int height = CaptionHeight + Margin + textHeight + Margin + ButtonHeight + Margin;
  const int left = (screenWidth - width) / 2;
  const int top = std::max(0, (ScreenHeight() - height) / 2);
  layout.box = RECT{left, top, left + width, top + height};
  layout.caption = RECT{left, top, left + width, top + CaptionHeight};
  layout.text = RECT{left + Margin, top + CaptionHeight + Margin, left + width - Margin,
                     top + CaptionHeight + Margin + textHeight};
  const int row = buttonCount * ButtonWidth + (buttonCount - 1) * ButtonGap;
  int x = left + (width - row) / 2;
  const int y = layout.text.bottom + Margin;
  for (int i = 0; i < buttonCount; ++i, x += ButtonWidth + ButtonGap)
    layout.buttons[i] = RECT{x, y, x + ButtonWidth, y + ButtonHeight};
  return layout;
}

void DrawBox(HDC dc, const BoxLayout& layout, const char16_t* text, const char16_t* caption, const int* buttons,
             int buttonCount) {
  SetBkMode(dc, TRANSPARENT);
  Fill(dc, layout.box, RGB(255, 255, 255));
  Frame(dc, layout.box, RGB(0, 0, 0));
  Fill(dc, layout.caption, RGB(30, 50, 110));
  SetTextColor(dc, RGB(255, 255, 255));
  RECT captionText{layout.caption.left + Margin, layout.caption.top, layout.caption.right - Margin,
                   layout.caption.bottom};
  DrawTextW(dc, caption != nullptr ? caption : u"", -1, &captionText, DT_SINGLELINE | DT_VCENTER);
  SetTextColor(dc, RGB(0, 0, 0));
  RECT body = layout.text;
  DrawTextW(dc, text != nullptr ? text : u"", -1, &body, DT_WORDBREAK);
  for (int i = 0; i < buttonCount; ++i) {
    RECT button = layout.buttons[i];
    Fill(dc, button, RGB(220, 220, 220));
    Frame(dc, button, RGB(0, 0, 0));
    DrawTextW(dc, LabelOf(buttons[i]), -1, &button, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
  }
}

int ButtonAt(const BoxLayout& layout, int buttonCount, int x, int y) {
  for (int i = 0; i < buttonCount; ++i) {
    const RECT& r = layout.buttons[i];
    if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return i;
  }
  return -1;
}

}  // namespace

int LiveMessageBox(const char16_t* text, const char16_t* caption, const int* buttons, int buttonCount) {
  Framebuffer& screen = Display();
  const std::vector<uint32_t> under(
      screen.pixels, screen.pixels + static_cast<size_t>(screen.width) * static_cast<size_t>(screen.height));
  HDC dc = GetDC(nullptr);
  SelectObject(dc, GetStockObject(SYSTEM_FONT));
  const BoxLayout layout = Lay(dc, text, buttonCount);
  DrawBox(dc, layout, text, caption, buttons, buttonCount);
  ReleaseDC(nullptr, dc);
  int answer = 0;
  int pressed = -1;
  bool closed = false;
  while (answer == 0) {
    LiveEvent event{};
    if (!NextLiveEvent(event, -1)) continue;
    switch (event.kind) {
      case LiveEventKind::StylusDown: pressed = ButtonAt(layout, buttonCount, event.x, event.y); break;
      case LiveEventKind::StylusUp: {
        // A tap is a press and a release on the same button, as a click.
        const int released = ButtonAt(layout, buttonCount, event.x, event.y);
        if (released >= 0 && released == pressed) answer = buttons[released];
        pressed = -1;
        break;
      }
      case LiveEventKind::KeyDown:
        if (event.key == VK_RETURN) answer = buttons[0];
        if (event.key == VK_ESCAPE && std::find(buttons, buttons + buttonCount, IDCANCEL) != buttons + buttonCount)
          answer = IDCANCEL;
        break;
      case LiveEventKind::Close:
        // Closing the window answers the box as Escape would, or with its
        // one button, and then reaches the program.
        closed = true;
        answer = std::find(buttons, buttons + buttonCount, IDCANCEL) != buttons + buttonCount ? IDCANCEL : buttons[0];
        break;
      default: break;
    }
  }
  std::copy(under.begin(), under.end(), screen.pixels);
  PresentScreen();
  if (closed) {
    if (const HWND main = MainTopLevelWindow()) PostToQueue(main, WM_CLOSE, 0, 0);
  }
  return answer;
}
