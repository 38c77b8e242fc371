// The templates of the settings dialogs, "OptionsDlg" and "GetColorDlg", in dialog units,
// with the ids of the controls their procedures address. The program's resource table
// lists both; the Options dialog and the colour chooser run them.
//
// The tables are constant expressions, so the resource table that copies them into its
// list is filled before any code runs.
#pragma once

#include <windows.h>

// --- "OptionsDlg" -----------------------------------------------------------------------

constexpr int OptionsNeverId = 1000;         // change checking off
constexpr int OptionsEachId = 1001;          // change checking every ... seconds
constexpr int OptionsSecondsId = 1002;       // the period in seconds
constexpr int OptionsOemToAnsiId = 1010;     // the OEM-to-ANSI conversion
constexpr int OptionsChooseFontId = 1020;    // "Choose >>": the font dialog
constexpr int OptionsDefaultWidthId = 1021;  // the font's own width
constexpr int OptionsAdjustWidthId = 1022;   // a width in percent of the height
constexpr int OptionsWidthPercentId = 1023;  // that percentage
constexpr int OptionsSystemColorsId = 1030;  // "Windows De&fault"
constexpr int OptionsCustomColorsId = 1031;  // "Cu&stom"
constexpr int OptionsTextFgId = 1032;        // the four colour buttons, in the order of
constexpr int OptionsTextBgId = 1033;        // OptionsWorkColors
constexpr int OptionsHighLightFgId = 1034;
constexpr int OptionsHighLightBgId = 1035;

// --- "GetColorDlg" ----------------------------------------------------------------------

// Scroll bar FirstId + i, value label FirstValueId + i: red (0), green (1) and blue (2).
constexpr int ColorFirstScrollBarId = 100;
constexpr int ColorFirstValueId = 103;
constexpr int ColorPreviewId = 106;

namespace settings_dialogs_detail {

constexpr DWORD Child = WS_CHILD | WS_VISIBLE;
constexpr DWORD GroupBox = Child | BS_GROUPBOX | WS_GROUP;
constexpr DWORD Label = Child | SS_LEFT | WS_GROUP;
constexpr DWORD Radio = Child | BS_AUTORADIOBUTTON | WS_TABSTOP;
constexpr DWORD CheckBox = Child | BS_AUTOCHECKBOX | WS_TABSTOP;
constexpr DWORD Field = Child | WS_BORDER | ES_LEFT | WS_TABSTOP;
constexpr DWORD Push = Child | BS_PUSHBUTTON | WS_TABSTOP;
constexpr DWORD DefaultPush = Child | BS_DEFPUSHBUTTON | WS_TABSTOP;
constexpr DWORD HorizontalBar = Child | SBS_HORZ | WS_TABSTOP;
constexpr DWORD DialogStyle = WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;

// clang-format off
constexpr DialogItemTemplate OptionsItems[] = {
    {"button", "&File Change Checking", -1, GroupBox, 4, 4, 88, 40},
    {"button", "&Never", OptionsNeverId, Radio | WS_GROUP, 8, 16, 40, 12},
    {"button", "&Each", OptionsEachId, Radio, 8, 28, 28, 12},
    {"edit", "", OptionsSecondsId, Field, 36, 28, 20, 12},
    {"static", "sec.", -1, Label, 60, 30, 16, 8},
    {"button", "&Conversion", -1, GroupBox, 4, 44, 88, 28},
    {"button", "&OEM to ANSI", OptionsOemToAnsiId, CheckBox | WS_GROUP, 8, 56, 72, 12},
    {"button", "F&ont", -1, GroupBox, 96, 4, 88, 68},
    {"button", "Choose >>", OptionsChooseFontId, Push, 100, 16, 80, 12},
    {"button", "&Width", -1, GroupBox, 100, 28, 80, 40},
    {"button", "&Default for font", OptionsDefaultWidthId, Radio | WS_GROUP, 104, 40, 60, 12},
    {"button", "", OptionsAdjustWidthId, Radio, 104, 52, 8, 12},
    {"edit", "", OptionsWidthPercentId, Field, 114, 52, 20, 12},
    {"static", "% of height", -1, Label, 138, 54, 40, 8},
    {"button", "Co&lors", -1, GroupBox, 4, 72, 180, 64},
    {"button", "Windows De&fault", OptionsSystemColorsId, Radio | WS_GROUP, 8, 84, 80, 12},
    {"button", "Cu&stom", OptionsCustomColorsId, Radio, 8, 96, 76, 12},
    {"button", "Text Fg >>", OptionsTextFgId, Push | WS_GROUP, 96, 80, 84, 12},
    {"button", "Text Bg >>", OptionsTextBgId, Push, 96, 93, 84, 12},
    {"button", "Highlight Fg >>", OptionsHighLightFgId, Push, 96, 106, 84, 12},
    {"button", "Highlight Bg >>", OptionsHighLightBgId, Push, 96, 119, 84, 12},
    {"button", "OK", IDOK, DefaultPush, 188, 8, 44, 12},
    {"button", "Cancel", IDCANCEL, Push, 188, 24, 44, 12},
};

constexpr DialogItemTemplate ColorItems[] = {
    {"static", "&Red", -1, Label, 7, 8, 23, 8},
    {"scrollbar", "", ColorFirstScrollBarId, HorizontalBar, 38, 8, 100, 9},
    {"static", "0", ColorFirstValueId, Label, 146, 8, 16, 8},
    {"static", "&Green", -1, Label, 7, 28, 23, 8},
    {"scrollbar", "", ColorFirstScrollBarId + 1, HorizontalBar, 38, 28, 100, 9},
    {"static", "0", ColorFirstValueId + 1, Label, 146, 28, 16, 8},
    {"static", "&Blue", -1, Label, 7, 48, 23, 8},
    {"scrollbar", "", ColorFirstScrollBarId + 2, HorizontalBar, 38, 48, 100, 9},
    {"static", "0", ColorFirstValueId + 2, Label, 146, 48, 16, 8},
    {"static", "", ColorPreviewId, Label, 121, 68, 40, 14},
    {"button", "OK", IDOK, DefaultPush, 7, 68, 40, 14},
    {"button", "Cancel", IDCANCEL, Push, 64, 68, 40, 14},
};
// clang-format on

} // namespace settings_dialogs_detail

// The Options dialog: a popup with the system font.
constexpr DialogResource OptionsDlgTemplate{
    "OptionsDlg", WS_POPUP | settings_dialogs_detail::DialogStyle, 10, 22, 237, 141, "Options",
    nullptr, 0, settings_dialogs_detail::OptionsItems,
};

// The colour chooser: caption, system menu and modal frame only, with the system font.
constexpr DialogResource GetColorDlgTemplate{
    "GetColorDlg", settings_dialogs_detail::DialogStyle, 31, 36, 170, 90, "Choose Color",
    nullptr, 0, settings_dialogs_detail::ColorItems,
};
