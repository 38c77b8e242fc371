// The per-user registry through which programs of the layer find each other's top-level
// windows (FindWindow) and post to them (PostMessage).
#pragma once

#include <windows.h>

// Tells the registry that this program's top-level windows, their classes or titles may
// have changed. The first window is published at once; later changes are written out by
// the next PublishTopLevelWindowsWhenIdle.
void NoteTopLevelWindowsChanged();
// Called by the message loop when it has nothing to do: other programs see this one's
// windows as they are from then on. Costs nothing when nothing changed.
void PublishTopLevelWindowsWhenIdle();

// Another program's window as FindWindow handed it out. IsRemoteWindow is true while that
// program runs and still has the window.
bool IsRemoteWindow(HWND window);
// Posts to another program's window; false when it is no such window, that program has
// ended or its queue is full. Nothing waits for the other program.
bool PostRemoteMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Searches the other programs' published windows; 0 when none matches.
HWND FindRemoteWindow(LPCSTR className, LPCSTR windowName);
