// The host controls (BUTTON, EDIT, STATIC, LISTBOX, COMBOBOX): the window procedures of the
// system classes and what they share.
#pragma once

#include "platform/user/window_tree.h"

LRESULT WINAPI ButtonWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT WINAPI StaticWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT WINAPI EditWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT WINAPI ListBoxWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT WINAPI ComboBoxWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Windows that let the stylus through to what lies below them.
bool LetsStylusThrough(const Window& window);
// WM_COMMAND(MAKEWPARAM(id, code), control) to the control's parent.
void NotifyParent(HWND control, WORD code);
// The brush the parent answers to WM_CTLCOLOR* (which also sets the DC's
// colours), or the system one when it answers 0.
HBRUSH ControlBackground(HWND control, HDC dc, UINT message);
void InvalidateControl(HWND control);  // the whole client area, erased
