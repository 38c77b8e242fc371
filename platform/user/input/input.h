// Translation of Qt input into queued Win16 input messages.
#pragma once

#include <windows.h>

class QKeyEvent;
class QMouseEvent;
class QWheelEvent;

enum class MouseEventKind { Press, Release, Move, DoubleClick };

void KeyFromQt(HWND window, const QKeyEvent& event, bool press);
// A key taken by one of the layer's own Qt widgets instead of a window (an open menu, the
// menu bar while the keyboard is in it): no message is posted, but both key state tables
// change at once, as a menu's own loop retrieves its key messages at once on Windows.
// True for the release of an Alt pressed with no other key (what a window would get as
// WM_SYSKEYUP VK_MENU).
bool KeyStateFromQt(const QKeyEvent& event, bool press);
void MouseFromQt(HWND window, const QMouseEvent& event, MouseEventKind kind);
// On a scaled screen, keeps the exact position of each mouse event as its window gets it:
// Qt rounds the position to a whole logical pixel on its way to the widget, which would
// lose the device pixel in between. Called for every client area; does nothing unscaled.
void KeepExactMousePositions();
// A wheel turn over a window with a vertical (or, with Shift, horizontal) scroll bar
// becomes line scrolls; bar is SB_VERT, SB_HORZ or -1 to choose from the window's bars.
void WheelFromQt(HWND window, const QWheelEvent& event, int bar);
// Called when the message is retrieved: the state GetKeyState reports follows the queue.
void ApplyQueuedKeyState(int virtualKey, bool down);
// The text a retrieved key-down carried, for TranslateMessage.
void RememberKeyText(const MSG& msg, const QString& text);
// A key message that did not come from the keyboard was retrieved: it has no Qt text.
void ForgetKeyText();
void ResetKeyboardState();
// Forgets the last click (for double clicks) and wheel turns not yet a whole notch.
void ResetMouseState();
