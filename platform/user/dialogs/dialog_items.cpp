// Dialog items: finding controls by id, their text, numbers and checks, and the tab and
// group order the keyboard interface walks.
#include <cctype>
#include <cstdlib>
#include <string>

#include "user/dialogs/dialogs.h"
#include "user/windows/window_store.h"

namespace {

bool HasStyle(HWND window, DWORD bits) {
    const WindowRecord* record = FindWindowRecord(window);
    return record != nullptr && (record->style & bits) == bits;
}

// The position of the control among the dialog's controls; controls.size() when absent.
size_t IndexOf(const std::vector<HWND>& controls, HWND control) {
    for (size_t i = 0; i < controls.size(); ++i) {
        if (controls[i] == control) {
            return i;
        }
    }
    return controls.size();
}

// The first usable control after (or before) `from`, wrapping around, that passes the
// test; 0 when none does. With `from` absent, the walk starts at the first (or last).
template <typename Test>
HWND Walk(const std::vector<HWND>& controls, HWND from, bool previous, Test test) {
    const size_t count = controls.size();
    if (count == 0) {
        return 0;
    }
    size_t start = IndexOf(controls, from);
    if (start == count) {
        start = previous ? 0 : count - 1; // the next step lands on the first (or last)
    }
    for (size_t step = 1; step <= count; ++step) {
        const size_t i = previous ? (start + count - step) % count : (start + step) % count;
        if (IsUsableControl(controls[i]) && test(controls[i])) {
            return controls[i];
        }
    }
    return 0;
}

} // namespace

std::vector<HWND> DialogControls(HWND dialog) {
    const WindowRecord* record = FindWindowRecord(dialog);
    return record != nullptr ? record->children : std::vector<HWND>{};
}

std::vector<HWND> GroupOf(HWND dialog, HWND control) {
    const std::vector<HWND> controls = DialogControls(dialog);
    const size_t index = IndexOf(controls, control);
    if (index == controls.size()) {
        return {};
    }
    size_t first = index;
    while (first > 0 && !HasStyle(controls[first], WS_GROUP)) {
        --first;
    }
    size_t end = index + 1;
    while (end < controls.size() && !HasStyle(controls[end], WS_GROUP)) {
        ++end;
    }
    return std::vector<HWND>(controls.begin() + static_cast<std::ptrdiff_t>(first),
                             controls.begin() + static_cast<std::ptrdiff_t>(end));
}

bool IsUsableControl(HWND control) {
    const WindowRecord* record = FindWindowRecord(control);
    return record != nullptr && (record->style & WS_VISIBLE) && (record->style & WS_DISABLED) == 0;
}

// GetDlgItem (USER)
// The child of the dialog with that id (compared as 16 bits); 0 when there is none.
HWND WINAPI GetDlgItem(HWND dialog, int id) {
    for (HWND control : DialogControls(dialog)) {
        const WindowRecord* record = FindWindowRecord(control);
        if (record != nullptr && record->menu == static_cast<WORD>(id)) {
            return control;
        }
    }
    return 0;
}

// SendDlgItemMessage (USER)
LRESULT WINAPI SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
    const HWND control = GetDlgItem(dialog, id);
    return control != 0 ? SendMessage(control, message, wParam, lParam) : 0;
}

// SetDlgItemText (USER)
void WINAPI SetDlgItemText(HWND dialog, int id, LPCSTR text) {
    SendDlgItemMessage(dialog, id, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : ""));
}

// GetDlgItemText (USER)
// At most size - 1 characters and a zero; the count copied (0 and an empty text when
// there is no such control).
int WINAPI GetDlgItemText(HWND dialog, int id, LPSTR buffer, int size) {
    if (buffer == nullptr || size <= 0) {
        return 0;
    }
    const HWND control = GetDlgItem(dialog, id);
    if (control == 0) {
        buffer[0] = '\0';
        return 0;
    }
    return GetWindowText(control, buffer, size);
}

// SetDlgItemInt (USER)
void WINAPI SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
    const std::string text =
        isSigned ? std::to_string(static_cast<int16_t>(value)) : std::to_string(value);
    SetDlgItemText(dialog, id, text.c_str());
}

// GetDlgItemInt (USER)
// The control's text as a decimal number: leading and trailing spaces allowed, a minus
// sign when signed. Anything else, or a number outside -32768..32767 (signed) or 0..65535,
// gives 0 with *translated FALSE.
UINT WINAPI GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned) {
    char text[64];
    GetDlgItemText(dialog, id, text, sizeof text);
    const char* p = text;
    while (*p == ' ') {
        ++p;
    }
    const bool negative = isSigned && *p == '-';
    if (negative) {
        ++p;
    }
    long value = 0;
    bool digits = false;
    while (std::isdigit(static_cast<unsigned char>(*p))) {
        value = value * 10 + (*p - '0');
        digits = true;
        ++p;
        if (value > 65536) {
            break; // out of every range already
        }
    }
    while (*p == ' ') {
        ++p;
    }
    if (negative) {
        value = -value;
    }
    const bool inRange =
        isSigned ? (value >= -32768 && value <= 32767) : (value >= 0 && value <= 65535);
    const bool ok = digits && *p == '\0' && inRange;
    if (translated != nullptr) {
        *translated = ok ? TRUE : FALSE;
    }
    return ok ? static_cast<UINT>(value) : 0;
}

// CheckDlgButton (USER)
void WINAPI CheckDlgButton(HWND dialog, int id, UINT check) {
    SendDlgItemMessage(dialog, id, BM_SETCHECK, check, 0);
}

// IsDlgButtonChecked (USER)
// 0 unchecked, 1 checked, 2 indeterminate; 0 when there is no such button.
UINT WINAPI IsDlgButtonChecked(HWND dialog, int id) {
    return static_cast<UINT>(SendDlgItemMessage(dialog, id, BM_GETCHECK, 0, 0));
}

// CheckRadioButton (USER)
// Checks the button `check` and clears every button whose id lies from first to last.
void WINAPI CheckRadioButton(HWND dialog, int first, int last, int check) {
    for (int id = first; id <= last; ++id) {
        SendDlgItemMessage(dialog, id, BM_SETCHECK, id == check ? 1 : 0, 0);
    }
}

// GetNextDlgTabItem (USER)
// The next (or previous) control with WS_TABSTOP that is visible and enabled, wrapping
// around; from the first control when `control` is 0. The control itself when it is the
// only one; 0 when there is none.
HWND WINAPI GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
    return Walk(DialogControls(dialog), control, previous != FALSE,
                [](HWND candidate) { return HasStyle(candidate, WS_TABSTOP); });
}

// GetNextDlgGroupItem (USER)
// The next (or previous) visible, enabled control of the control's group, wrapping within
// the group; the control itself when no other qualifies.
HWND WINAPI GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
    const HWND next =
        Walk(GroupOf(dialog, control), control, previous != FALSE, [](HWND) { return true; });
    return next != 0 ? next : control;
}
