// The colour chooser: a modal dialog ("GetColorDlg") in which the user edits one colour
// with three scroll bars, red, green and blue from 0 to 255, while a preview shows the
// colour twice, as the nearest solid colour of the display and as a brush of the exact
// colour paints. The Options dialog calls it for each of its four colour buttons.
#pragma once

#include <windows.h>

// The chooser's program-wide values; only one chooser is open at a time, being modal.
struct ColorChooserRecord {
    // The colour being edited: set by GetColor before the dialog opens, replaced by OK.
    COLORREF EditedColor = 0;
    // The values of the red, green and blue scroll bars while the dialog is open, each 0
    // to 255.
    int16_t ChooserRGB[3] = {};
    // The preview control (id 106) of the open dialog.
    HWND PreviewControl = 0;
};

extern ColorChooserRecord ColorChooser;

// Puts the record back to its value at start (used by tests).
void ResetColorChooser();

// Runs the chooser on `colour`, owned by `owner`. Returns the dialog's result: 1 after OK,
// with `colour` replaced by the chosen one (high byte 0); 0 after Cancel and -1 when the
// dialog could not be made, with `colour` unchanged.
int16_t GetColor(HWND owner, COLORREF& colour);

// Draws the preview into the control: the left half filled with the nearest solid colour
// the display can show, the right half with a brush of the exact colour, both outlined by
// the context's pen and sharing the middle column.
void PaintPreview(HWND control, COLORREF colour);

// The chooser's dialog procedure: TRUE for WM_INITDIALOG, for the scroll codes it handles
// and for OK and Cancel; FALSE for everything else, WM_PAINT included, so that the dialog
// manager paints the dialog itself.
BOOL CALLBACK GETCOLORDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
