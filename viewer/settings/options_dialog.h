// The Options dialog ("OptionsDlg", command 400) and the choice of the view font. The
// dialog works on the Settings: change checking and its period, the OEM-to-ANSI
// conversion, the font width and the colours are stored only by OK, which then restarts
// the change timer, reloads the document and rebuilds the view font and colours so that
// they show at once. The font dialog writes into the Settings straight away. Called by
// the main window's Configuration command.
#pragma once

#include <windows.h>

// Which colour of OptionsWorkColors: the order of the four colour buttons.
enum OptionsColor { WorkTextFg, WorkTextBg, WorkHighLightFg, WorkHighLightBg, WorkColorCount };

struct OptionsDialogRecord {
    // Working copies of TextFg, TextBg, HighLightFg and HighLightBg: copied in when the
    // dialog opens, changed by the colour buttons, copied back only by OK. They keep
    // their values after the dialog closes.
    COLORREF OptionsWorkColors[WorkColorCount] = {};
};

extern OptionsDialogRecord OptionsDialogState;

// Puts the record back to its value at start (used by tests).
void ResetOptionsDialog();

// Runs the Options dialog modally, owned by the window with the keyboard focus, and
// returns when it closes.
void OptionsDialog();

// Runs the platform's font dialog on `logfont` (the live ViewLogFont), listing fixed-pitch
// screen fonts only and refusing a face that does not exist. True when the user chose a
// font: the dialog has written it into `logfont`, and Points holds its size in whole
// points (10.5 becomes 10). False when the dialog was cancelled or failed, with `logfont`
// and Points untouched.
bool ChooseViewFont(HWND owner, LOGFONT& logfont);

// The Options dialog's procedure: TRUE for WM_INITDIALOG and for the commands it handles,
// FALSE for everything else, which the dialog manager then handles itself.
BOOL CALLBACK OPTIONSDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
