// Dialogs inside the layer: the dialog records, the control classes and the pieces the
// dialog files share. Common dialogs (platform/commdlg) build on CreateDialogIndirectParam.
#pragma once

#include <QFont>
#include <QPointer>
#include <functional>
#include <vector>

#include <windows.h>

class QWidget;

// The class name of dialog windows, as Windows names its dialog class.
#define DIALOG_CLASS_NAME "#32770"

// What the layer keeps for a dialog window beside its window record.
struct DialogRecord {
    DLGPROC procedure = nullptr;
    QFont font;        // the dialog's font, given to every control
    int baseUnitX = 0; // dialog base units of that font
    int baseUnitY = 0;
    HWND savedFocus = 0; // the control that had the focus when the dialog was deactivated
    WORD defaultId = IDOK;
    bool active = false; // the dialog is the active window (WM_ACTIVATE)
    bool modal = false;
    bool ended = false; // EndDialog was called
    int result = 0;
};

// The dialog record of a dialog window; null for other windows.
DialogRecord* FindDialogRecord(HWND dialog);

// The kinds of the predefined controls, as the dialog keyboard interface tells them apart.
enum class ControlKind { None, PushButton, CheckBox, RadioButton, GroupBox, Edit, Static };
ControlKind KindOfControl(HWND control);
// BS_* in the low four bits of a button's style.
DWORD ButtonType(HWND button);

// What the layer keeps for a control window: the Qt widget that shows it and the state
// of a button.
struct ControlRecord {
    QPointer<QWidget> widget;
    HFONT font = 0;      // set by WM_SETFONT; 0 is the dialog's font
    UINT check = 0;      // buttons: 0 unchecked, 1 checked, 2 indeterminate
    bool pushed = false; // buttons: shown pressed (Space held, BM_SETSTATE)
};

// The control record of a control window; null for other windows.
ControlRecord* FindControlRecord(HWND control);
// The Qt widget that shows a control; null for a window that is not one of our controls.
QWidget* ControlWidget(HWND control);
// Makes `widget` the face of the control window: it fills the client area, takes the
// dialog's font, and its keys and focus changes become the control's messages.
void AttachControlWidget(HWND control, QWidget* widget);
// What every control class does with the messages it leaves: size and font of the
// widget, the default button following the focus, the record's end; then DefWindowProc.
LRESULT ControlDefaultProcedure(HWND control, UINT message, WPARAM wParam, LPARAM lParam);
// The window's class is this predefined control class (names compare without case).
bool IsControlOfClass(HWND window, const char* className);

// The dialog's controls in order (creation order, which is the tab order), and the
// group (WS_GROUP up to the next WS_GROUP) that holds the control.
std::vector<HWND> DialogControls(HWND dialog);
std::vector<HWND> GroupOf(HWND dialog, HWND control);
// WS_VISIBLE set and WS_DISABLED clear on the control itself (its dialog may be hidden).
bool IsUsableControl(HWND control);

// The user chose the button (mouse, Space, mnemonic, arrow keys in a radio group): the
// state of an automatic check box or radio button changes, then BN_CLICKED goes to the
// parent. Nothing happens for a disabled button.
void ClickButton(HWND button);

// Gives the focus to a control of the dialog as the keyboard interface does: an edit
// control's text is selected, and the default push button follows the focus.
void MoveDialogFocus(HWND dialog, HWND control);
// Shows as default the push button with the focus, or else the dialog's default button.
void ShowDefaultButton(HWND dialog, HWND focus);

// Converts dialog units of the dialog's font to pixels.
QRect DialogUnitsToPixels(const DialogRecord& record, int x, int y, int cx, int cy);

// Called for each dialog once WM_INITDIALOG is answered (the tests' handler).
void NotifyDialogCreated(HWND dialog);
