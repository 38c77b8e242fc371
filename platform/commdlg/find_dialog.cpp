// The Find dialog: FindText.
//
// A modeless dialog owned by the record's owner. It edits the text of lpstrFindWhat (at
// most wFindWhatLen - 1 characters) and the direction, case and whole-word options, and
// tells its owner through the registered message FINDMSGSTRING, lParam pointing at the
// record: FR_FINDNEXT when Find Next is pressed, FR_DIALOGTERM when it closes (Cancel,
// Escape, the desktop's close), after which the dialog destroys itself. Before each
// notification the text goes into lpstrFindWhat and the options into Flags.
#include <map>
#include <string>

#include "commdlg/extended_error.h"
#include "user/dialogs/dialogs.h"

namespace {

struct FindDialogState {
    FINDREPLACE* record = nullptr;
    HWND owner = 0;
    UINT notifyMessage = 0;
};

std::map<HWND, FindDialogState>& FindDialogs() {
    static std::map<HWND, FindDialogState> dialogs;
    return dialogs;
}

// The dialog's layout, in dialog units.
constexpr DWORD CheckStyle = WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX | WS_TABSTOP;
constexpr DWORD PushStyle = WS_CHILD | WS_VISIBLE | WS_GROUP | WS_TABSTOP;
constexpr DialogItemTemplate FindItems[] = {
    {"static", "Fi&nd what:", FIND_LABEL_ID, WS_CHILD | WS_VISIBLE | SS_LEFT, 4, 8, 42, 8},
    {"edit", "", FIND_EDIT_ID,
     WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL | WS_GROUP | WS_TABSTOP, 47, 6, 128, 12},
    {"button", "Match &whole word only", FIND_WHOLEWORD_ID, CheckStyle | WS_GROUP, 4, 26, 100, 12},
    {"button", "Match &case", FIND_MATCHCASE_ID, CheckStyle, 4, 42, 64, 12},
    {"button", "Direction", FIND_DIRECTION_ID, WS_CHILD | WS_VISIBLE | BS_GROUPBOX | WS_GROUP, 107,
     24, 68, 32},
    {"button", "&Up", FIND_UP_ID,
     WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 111, 38, 27, 12},
    {"button", "&Down", FIND_DOWN_ID, WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON, 140, 38, 33, 12},
    {"button", "&Find Next", IDOK, PushStyle | BS_DEFPUSHBUTTON, 182, 5, 50, 14},
    {"button", "Cancel", IDCANCEL, PushStyle | BS_PUSHBUTTON, 182, 23, 50, 14},
    {"button", "&Help", FIND_HELP_ID, PushStyle | BS_PUSHBUTTON, 182, 41, 50, 14},
};
constexpr DialogResource FindTemplate{
    nullptr, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_VISIBLE,
    30,      73,
    236,     62,
    "Find",  nullptr,
    0,       FindItems,
};

// The options the dialog owns in Flags.
constexpr DWORD OwnFlags = FR_FINDNEXT | FR_REPLACE | FR_REPLACEALL | FR_DIALOGTERM | FR_DOWN |
                           FR_MATCHCASE | FR_WHOLEWORD;

FindDialogState* StateOf(HWND dialog) {
    const auto found = FindDialogs().find(dialog);
    return found != FindDialogs().end() ? &found->second : nullptr;
}

// At most wFindWhatLen - 1 bytes of the initial text, never reading past the buffer.
std::string InitialText(const FINDREPLACE& record) {
    std::string text;
    for (UINT i = 0; i + 1 < record.wFindWhatLen && record.lpstrFindWhat[i] != '\0'; ++i) {
        text.push_back(record.lpstrFindWhat[i]);
    }
    return text;
}

void ApplyOption(HWND dialog, int id, DWORD flags, DWORD disable, DWORD hide) {
    if (flags & hide) {
        ShowWindow(GetDlgItem(dialog, id), SW_HIDE);
    } else if (flags & disable) {
        EnableWindow(GetDlgItem(dialog, id), FALSE);
    }
}

void Initialize(HWND dialog, const FINDREPLACE& record) {
    const std::string text = InitialText(record);
    SendDlgItemMessage(dialog, FIND_EDIT_ID, EM_LIMITTEXT,
                       static_cast<WPARAM>(record.wFindWhatLen - 1), 0);
    SetDlgItemText(dialog, FIND_EDIT_ID, text.c_str());
    CheckDlgButton(dialog, FIND_WHOLEWORD_ID, (record.Flags & FR_WHOLEWORD) ? 1 : 0);
    CheckDlgButton(dialog, FIND_MATCHCASE_ID, (record.Flags & FR_MATCHCASE) ? 1 : 0);
    CheckRadioButton(dialog, FIND_UP_ID, FIND_DOWN_ID,
                     (record.Flags & FR_DOWN) ? FIND_DOWN_ID : FIND_UP_ID);
    const DWORD flags = record.Flags;
    ApplyOption(dialog, FIND_WHOLEWORD_ID, flags, FR_NOWHOLEWORD, FR_HIDEWHOLEWORD);
    ApplyOption(dialog, FIND_MATCHCASE_ID, flags, FR_NOMATCHCASE, FR_HIDEMATCHCASE);
    for (int id : {FIND_DIRECTION_ID, FIND_UP_ID, FIND_DOWN_ID}) {
        ApplyOption(dialog, id, flags, FR_NOUPDOWN, FR_HIDEUPDOWN);
    }
    if ((flags & FR_SHOWHELP) == 0) {
        ShowWindow(GetDlgItem(dialog, FIND_HELP_ID), SW_HIDE);
    }
    EnableWindow(GetDlgItem(dialog, IDOK), text.empty() ? FALSE : TRUE);
}

// Writes the text and the options into the record and sends it to the owner.
void Notify(HWND dialog, DWORD what) {
    const FindDialogState* state = StateOf(dialog);
    if (state == nullptr) {
        return;
    }
    FINDREPLACE* record = state->record;
    GetDlgItemText(dialog, FIND_EDIT_ID, record->lpstrFindWhat, record->wFindWhatLen);
    DWORD flags = (record->Flags & ~OwnFlags) | what;
    if (IsDlgButtonChecked(dialog, FIND_DOWN_ID)) {
        flags |= FR_DOWN;
    }
    if (IsDlgButtonChecked(dialog, FIND_MATCHCASE_ID)) {
        flags |= FR_MATCHCASE;
    }
    if (IsDlgButtonChecked(dialog, FIND_WHOLEWORD_ID)) {
        flags |= FR_WHOLEWORD;
    }
    record->Flags = flags;
    SendMessage(state->owner, state->notifyMessage, 0, reinterpret_cast<LPARAM>(record));
}

BOOL Command(HWND dialog, WPARAM id, LPARAM lParam) {
    const FindDialogState* state = StateOf(dialog);
    if (state == nullptr) {
        return FALSE;
    }
    switch (id) {
    case FIND_EDIT_ID:
        if (HIWORD(lParam) == EN_CHANGE) {
            EnableWindow(GetDlgItem(dialog, IDOK),
                         GetWindowTextLength(GetDlgItem(dialog, FIND_EDIT_ID)) > 0);
        }
        return TRUE;
    case IDOK:
        if (GetWindowTextLength(GetDlgItem(dialog, FIND_EDIT_ID)) > 0) {
            Notify(dialog, FR_FINDNEXT);
        }
        return TRUE;
    case IDCANCEL:
        Notify(dialog, FR_DIALOGTERM);
        DestroyWindow(dialog);
        return TRUE;
    case FIND_HELP_ID:
        SendMessage(state->owner, RegisterWindowMessage(HELPMSGSTRING), dialog,
                    reinterpret_cast<LPARAM>(state->record));
        return TRUE;
    default:
        return FALSE;
    }
}

BOOL CALLBACK FindDialogProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        auto* record = reinterpret_cast<FINDREPLACE*>(lParam);
        FindDialogs()[dialog] =
            FindDialogState{record, record->hwndOwner, RegisterWindowMessage(FINDMSGSTRING)};
        Initialize(dialog, *record);
        if (record->Flags & FR_ENABLEHOOK) {
            return static_cast<BOOL>(record->lpfnHook(dialog, message, wParam, lParam));
        }
        return TRUE;
    }
    const FindDialogState* state = StateOf(dialog);
    if (state == nullptr) {
        return FALSE;
    }
    if ((state->record->Flags & FR_ENABLEHOOK) && state->record->lpfnHook != nullptr &&
        state->record->lpfnHook(dialog, message, wParam, lParam)) {
        return TRUE;
    }
    switch (message) {
    case WM_COMMAND:
        return Command(dialog, wParam, lParam);
    case WM_NCDESTROY:
        FindDialogs().erase(dialog);
        return FALSE;
    default:
        return FALSE;
    }
}

// The template the dialog is made from: ours, or the program's with FR_ENABLETEMPLATE;
// null (with the error set) when that cannot be had.
const DialogResource* TemplateOf(const FINDREPLACE& record) {
    if (record.Flags & FR_ENABLETEMPLATEHANDLE) {
        // Known limitation: templates in memory handles are not offered.
        SetCommDlgError(CDERR_NOTEMPLATE);
        return nullptr;
    }
    if ((record.Flags & FR_ENABLETEMPLATE) == 0) {
        return &FindTemplate;
    }
    if (record.hInstance == 0) {
        SetCommDlgError(CDERR_NOHINSTANCE);
        return nullptr;
    }
    const DialogResource* custom = FindDialogResource(record.hInstance, record.lpTemplateName);
    if (custom == nullptr) {
        SetCommDlgError(CDERR_FINDRESFAILURE);
    }
    return custom;
}

} // namespace

// FindText (COMMDLG)
// Opens the modeless Find dialog and returns its window; 0 on failure, with
// CommDlgExtendedError telling why. lStructSize may be the Win16 size (36) or this host's
// sizeof(FINDREPLACE). Differs from Windows: a buffer of fewer than 2 bytes (no room for a
// character) is refused with FRERR_BUFFERLENGTHZERO.
HWND WINAPI FindText(FINDREPLACE* record) {
    SetCommDlgError(0);
    if (record == nullptr) {
        SetCommDlgError(CDERR_INITIALIZATION);
        return 0;
    }
    if (record->lStructSize != FINDREPLACE_WIN16_SIZE &&
        record->lStructSize != sizeof(FINDREPLACE)) {
        SetCommDlgError(CDERR_STRUCTSIZE);
        return 0;
    }
    if (!IsWindow(record->hwndOwner)) {
        SetCommDlgError(CDERR_DIALOGFAILURE);
        return 0;
    }
    if (record->lpstrFindWhat == nullptr || record->wFindWhatLen < 2) {
        SetCommDlgError(FRERR_BUFFERLENGTHZERO);
        return 0;
    }
    if ((record->Flags & FR_ENABLEHOOK) && record->lpfnHook == nullptr) {
        SetCommDlgError(CDERR_NOHOOK);
        return 0;
    }
    const DialogResource* dialogTemplate = TemplateOf(*record);
    if (dialogTemplate == nullptr) {
        return 0;
    }
    const HINSTANCE instance = (record->Flags & FR_ENABLETEMPLATE) ? record->hInstance : 0;
    const HWND dialog =
        CreateDialogIndirectParam(instance, dialogTemplate, record->hwndOwner, FindDialogProcedure,
                                  reinterpret_cast<LPARAM>(record));
    if (dialog == 0) {
        SetCommDlgError(CDERR_DIALOGFAILURE);
    }
    return dialog;
}
