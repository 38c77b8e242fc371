// The persisted options: one program-wide record, filled by LoadSettings and written by
// SaveSettings. A flag is on when it is non-zero.
#pragma once

#include <windows.h>

struct SettingsRecord {
    WORD SaveOnExit = 1;
    // Left, top, right, bottom of the main window's normal rectangle, frame included;
    // a top of -1 means no placement is known.
    int16_t WindowRect[4] = {-1, -1, -1, -1};
    WORD ShowState = 1; // 1 normal, 2 minimized, 3 maximized
    char LastDir[PATH_MAX] = {};
    WORD FileNameFilterIndex = 0;
    WORD FileChangeChecking = 0;
    WORD CheckFileChangeSec = 0;
    WORD CustomColors = 0;
    COLORREF TextFg = 0;
    COLORREF TextBg = 0;
    COLORREF HighLightFg = 0;
    COLORREF HighLightBg = 0;
    WORD ConvertOemToAnsi = 0;
    WORD Points = 0;
    WORD AdjustWidth = 0;
    WORD WidthPercent = 0;
    LOGFONT ViewLogFont = {};
};

extern SettingsRecord Settings;

// Puts every field back to its value before loading (used by tests).
void ResetSettings();
