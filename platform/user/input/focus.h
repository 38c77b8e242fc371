// Focus, activation and capture, as the rest of the layer changes them.
#pragma once

#include <windows.h>

// The desktop activated or deactivated one of our top-level windows.
void ActivationFromQt(HWND topLevel, bool active);
// A window is going away: focus, activation and capture leave it and its children.
void LeaveDestroyedWindow(HWND window);
void ResetFocusAndCapture();
// A modal message box or dialog owned by the top-level window has ended (the owner is
// enabled again): the owner is activated, on the desktop too, and the focus returns to
// the window that had it when the box or dialog began, or stays with the owner when that
// window is gone or no longer lies in the owner.
void ReturnFocusAfterModal(HWND owner, HWND focusBefore);
