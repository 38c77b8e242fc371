// The dialog keyboard interface: IsDialogMessage.
//
// Tab and Shift+Tab move between the controls with WS_TABSTOP, the arrow keys within a
// WS_GROUP group (choosing a radio button as they go), Enter presses the default button
// (the focused push button, else DM_GETDEFID's), Escape presses Cancel, and a mnemonic
// ('&' in a control's text), typed with Alt or where the focused control takes no
// characters, chooses its control. A control that asks for keys (WM_GETDLGCODE) gets them.
#include <algorithm>
#include <QChar>

#include "gdi/ansi_codepage.h"
#include "user/dialogs/dialogs.h"
#include "user/windows/window_store.h"

namespace {

// The mnemonic character of a control's text, folded to upper case; 0 when it has none.
QChar MnemonicOf(HWND control) {
    const WindowRecord* record = FindWindowRecord(control);
    if (record == nullptr) {
        return QChar();
    }
    const std::string& text = record->text;
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&') {
            continue;
        }
        if (text[i + 1] == '&') {
            ++i;
            continue;
        }
        return AnsiToUnicode(static_cast<BYTE>(text[i + 1])).toUpper();
    }
    return QChar();
}

bool TakesMnemonic(HWND control) {
    const ControlKind kind = KindOfControl(control);
    if (kind == ControlKind::Edit || kind == ControlKind::None) {
        return false;
    }
    const WindowRecord* record = FindWindowRecord(control);
    return !(kind == ControlKind::Static && record != nullptr && (record->style & SS_NOPREFIX));
}

// A radio button's group has a checked button: Tab and mnemonics land on that one.
HWND CheckedRadioOfGroup(HWND dialog, HWND control) {
    if (KindOfControl(control) != ControlKind::RadioButton) {
        return control;
    }
    for (HWND member : GroupOf(dialog, control)) {
        if (KindOfControl(member) == ControlKind::RadioButton && IsUsableControl(member) &&
            SendMessage(member, BM_GETCHECK, 0, 0) != 0) {
            return member;
        }
    }
    return control;
}

// Chooses the control the user's mnemonic names: a label or group box passes it to the
// next control that is neither; a button gets the focus and is clicked.
void ChooseByMnemonic(HWND dialog, HWND control) {
    const std::vector<HWND> controls = DialogControls(dialog);
    const ControlKind kind = KindOfControl(control);
    if (kind == ControlKind::Static || kind == ControlKind::GroupBox) {
        bool after = false;
        for (HWND candidate : controls) {
            if (after && IsUsableControl(candidate)) {
                const ControlKind candidateKind = KindOfControl(candidate);
                if (candidateKind != ControlKind::Static &&
                    candidateKind != ControlKind::GroupBox) {
                    MoveDialogFocus(dialog, CheckedRadioOfGroup(dialog, candidate));
                    return;
                }
            }
            after = after || candidate == control;
        }
        return;
    }
    MoveDialogFocus(dialog, control);
    ClickButton(control);
}

// Looks for the mnemonic from the control after the focus on, wrapping; TRUE when found.
bool HandleMnemonic(HWND dialog, WPARAM character) {
    const QChar wanted = AnsiToUnicode(static_cast<BYTE>(character)).toUpper();
    if (wanted.isNull() || wanted.isSpace()) {
        return false;
    }
    const std::vector<HWND> controls = DialogControls(dialog);
    size_t start = 0;
    for (size_t i = 0; i < controls.size(); ++i) {
        if (controls[i] == GetFocus()) {
            start = i + 1;
        }
    }
    for (size_t step = 0; step < controls.size(); ++step) {
        const HWND candidate = controls[(start + step) % controls.size()];
        if (IsUsableControl(candidate) && TakesMnemonic(candidate) &&
            MnemonicOf(candidate) == wanted) {
            ChooseByMnemonic(dialog, candidate);
            return true;
        }
    }
    return false;
}

// The button Enter presses: the focused push button, else the dialog's default.
void PressDefaultButton(HWND dialog, HWND focus) {
    WORD id = IDOK;
    HWND button = 0;
    if (KindOfControl(focus) == ControlKind::PushButton && GetParent(focus) == dialog) {
        button = focus;
        id = static_cast<WORD>(GetDlgCtrlID(focus));
    } else {
        const LRESULT defaultId = SendMessage(dialog, DM_GETDEFID, 0, 0);
        if (HIWORD(defaultId) == DC_HASDEFID) {
            id = LOWORD(defaultId);
        }
        button = GetDlgItem(dialog, id);
    }
    if (button != 0 && !IsWindowEnabled(button)) {
        MessageBeep(0);
        return;
    }
    SendMessage(dialog, WM_COMMAND, id, MAKELPARAM(button, BN_CLICKED));
}

void PressCancel(HWND dialog) {
    const HWND cancel = GetDlgItem(dialog, IDCANCEL);
    if (cancel != 0 && !IsWindowEnabled(cancel)) {
        MessageBeep(0);
        return;
    }
    SendMessage(dialog, WM_COMMAND, IDCANCEL, MAKELPARAM(cancel, BN_CLICKED));
}

void MoveInGroup(HWND dialog, HWND focus, bool previous) {
    const HWND next = GetNextDlgGroupItem(dialog, focus, previous ? TRUE : FALSE);
    if (next == 0 || next == focus) {
        return;
    }
    MoveDialogFocus(dialog, next);
    if (KindOfControl(next) == ControlKind::RadioButton) {
        ClickButton(next);
    }
}

bool IsRadioOfGroup(HWND dialog, HWND control, HWND radio) {
    if (KindOfControl(control) != ControlKind::RadioButton || KindOfControl(radio) != ControlKind::RadioButton) {
        return false;
    }
    const std::vector<HWND> group = GroupOf(dialog, radio);
    return std::find(group.begin(), group.end(), control) != group.end();
}

// Tab leaves a radio group for the next tab stop outside it, even where every button of
// the group is a tab stop; entering a group lands on its checked button.
void MoveByTab(HWND dialog, HWND focus, bool previous) {
    const HWND from = IsChild(dialog, focus) ? focus : 0;
    HWND next = GetNextDlgTabItem(dialog, from, previous ? TRUE : FALSE);
    for (size_t steps = DialogControls(dialog).size(); next != 0 && steps > 0 && next != from &&
                                                       IsRadioOfGroup(dialog, next, from);
         --steps) {
        next = GetNextDlgTabItem(dialog, next, previous ? TRUE : FALSE);
    }
    if (next != 0) {
        MoveDialogFocus(dialog, CheckedRadioOfGroup(dialog, next));
    }
}

// A key-down of the dialog: TRUE when the dialog took it itself.
bool HandleKeyDown(HWND dialog, const MSG& msg, LRESULT code) {
    const HWND focus = GetFocus();
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    switch (msg.wParam) {
    case VK_TAB:
        if (code & DLGC_WANTTAB) {
            return false;
        }
        MoveByTab(dialog, focus, shift);
        return true;
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
        if (code & DLGC_WANTARROWS) {
            return false;
        }
        MoveInGroup(dialog, focus, msg.wParam == VK_LEFT || msg.wParam == VK_UP);
        return true;
    case VK_RETURN:
        PressDefaultButton(dialog, focus);
        return true;
    case VK_ESCAPE:
        PressCancel(dialog);
        return true;
    default:
        return false;
    }
}

void Deliver(MSG* msg) {
    TranslateMessage(msg);
    DispatchMessage(msg);
}

} // namespace

// IsDialogMessage (USER)
// Takes every message for the dialog or one of its controls: carries out the dialog's
// keys, dispatches the rest (translating key-downs) and returns TRUE. FALSE, touching
// nothing, for messages of other windows and when the dialog is 0 or gone.
BOOL WINAPI IsDialogMessage(HWND dialog, MSG* msg) {
    if (msg == nullptr || !IsWindow(dialog) ||
        (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd))) {
        return FALSE;
    }
    const bool key =
        msg->message == WM_KEYDOWN || msg->message == WM_CHAR || msg->message == WM_SYSCHAR;
    const LRESULT code =
        key ? SendMessage(msg->hwnd, WM_GETDLGCODE, msg->wParam, reinterpret_cast<LPARAM>(msg)) : 0;
    if (code & DLGC_WANTMESSAGE) {
        Deliver(msg);
        return TRUE;
    }
    switch (msg->message) {
    case WM_KEYDOWN:
        if (!HandleKeyDown(dialog, *msg, code)) {
            Deliver(msg);
        }
        return TRUE;
    case WM_CHAR:
        // Characters of the keys handled above came from elsewhere: dropped, as on Windows.
        if (msg->wParam == '\t' || msg->wParam == '\r' || msg->wParam == 0x1B) {
            if ((code & DLGC_WANTCHARS) == 0) {
                return TRUE;
            }
        }
        if ((code & DLGC_WANTCHARS) == 0 && HandleMnemonic(dialog, msg->wParam)) {
            return TRUE;
        }
        Deliver(msg);
        return TRUE;
    case WM_SYSCHAR:
        if (!HandleMnemonic(dialog, msg->wParam)) {
            Deliver(msg);
        }
        return TRUE;
    default:
        Deliver(msg);
        return TRUE;
    }
}
