// Focus, activation and capture, as the rest of the layer changes them.
#pragma once

#include <windows.h>

// The desktop activated or deactivated one of our top-level windows.
void ActivationFromQt(HWND topLevel, bool active);
// A window is going away: focus, activation and capture leave it and its children.
void LeaveDestroyedWindow(HWND window);
void ResetFocusAndCapture();
