// Dialog windows: the dialog class, DefDlgProc, creation from templates, modal dialogs.
//
// A dialog is a window of the class "#32770" whose procedure is DefDlgProc; the program's
// dialog procedure sees each message first. Its controls are child windows created from
// the template's items, in order, sized in dialog units of the dialog's font.
#include <QApplication>
#include <QFontMetrics>
#include <map>
#include <memory>
#include <strings.h>

#include "base/device_pixels.h"
#include "gdi/ansi_codepage.h"
#include "user/dialogs/dialogs.h"
#include "user/input/focus.h"
#include "user/messages/message_queue.h"
#include "base/qt_application.h"
#include "user/windows/window_store.h"
#include "user/windows/window_widgets.h"
#include "win/testing.h"

namespace {

std::map<HWND, std::unique_ptr<DialogRecord>>& Dialogs() {
    static std::map<HWND, std::unique_ptr<DialogRecord>> dialogs;
    return dialogs;
}

// The record of the dialog being created, until its WM_NCCREATE files it under its handle.
std::unique_ptr<DialogRecord>& PendingDialog() {
    static std::unique_ptr<DialogRecord> pending;
    return pending;
}

std::function<void(HWND)>& CreatedHandler() {
    static std::function<void(HWND)> handler;
    return handler;
}

// Windows' rounding multiply-divide, for dialog units.
int RoundedMulDiv(int value, int numerator, int denominator) {
    const long long product = static_cast<long long>(value) * numerator;
    return static_cast<int>((product >= 0 ? product + denominator / 2 : product - denominator / 2) /
                            denominator);
}

// Base units of a font as Windows measures them: the average width of the 52 letters,
// rounded, and the character height.
// Measured on the font at the device resolution, so that dialog units are device pixels
// of a dialog whose controls Qt shows in that font.
void MeasureBaseUnits(const QFont& font, int* x, int* y) {
    const QFontMetrics metrics(DevicePixelFont(font));
    const int letters = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    *x = std::max(1, (letters / 26 + 1) / 2);
    *y = std::max(1, metrics.height());
}

// Messages whose dialog procedure result is the message's result itself, not DWL_MSGRESULT.
bool ReturnsProcedureResult(UINT message) {
    switch (message) {
    case WM_INITDIALOG:
    case WM_CTLCOLOR:
    case 0x0037: // WM_QUERYDRAGICON
    case 0x0039: // WM_COMPAREITEM
    case 0x002E: // WM_VKEYTOITEM
    case 0x002F: // WM_CHARTOITEM
        return true;
    default:
        return false;
    }
}

HWND FirstTabItem(HWND dialog) {
    return GetNextDlgTabItem(dialog, 0, FALSE);
}

void RestoreFocus(HWND dialog) {
    DialogRecord* record = FindDialogRecord(dialog);
    if (record == nullptr) {
        return;
    }
    HWND target = record->savedFocus;
    if (!IsChild(dialog, target) || !IsUsableControl(target)) {
        target = FirstTabItem(dialog);
    }
    if (target != 0) {
        MoveDialogFocus(dialog, target);
    }
}

// The active dialog going away (hidden or destroyed) hands the activation to its owner,
// as Windows activates the owner of the window it takes down.
void ActivateOwnerOf(HWND dialog) {
    const WindowRecord* owner = FindWindowRecord(GetParent(dialog));
    if (owner != nullptr && owner->parent == 0 && !owner->destroying &&
        IsWindowVisible(owner->handle)) {
        SetActiveWindow(owner->handle);
    }
}

// A control of the template as a child window; 0 when it could not be made.
HWND CreateItem(HWND dialog, HINSTANCE instance, const DialogRecord& record,
                const DialogItemTemplate& item) {
    const QRect area = DialogUnitsToPixels(record, item.x, item.y, item.cx, item.cy);
    const DWORD style = (item.style | WS_CHILD) & ~WS_POPUP;
    return CreateWindowEx(0, item.className, item.text ? item.text : "", style, area.x(), area.y(),
                          area.width(), area.height(), dialog,
                          static_cast<HMENU>(static_cast<WORD>(item.id)), instance, nullptr);
}

// Where the dialog goes on the screen: the template's position is relative to the
// owner's client area (to the screen with DS_ABSALIGN or without an owner).
QPoint DialogOrigin(HWND owner, const DialogResource& dialogTemplate, const QRect& area) {
    POINT origin{0, 0};
    if (owner != 0 && (dialogTemplate.style & DS_ABSALIGN) == 0) {
        ClientToScreen(owner, &origin);
    }
    return QPoint(origin.x + area.x(), origin.y + area.y());
}

HWND CreateDialogWindow(HINSTANCE instance, const DialogResource& dialogTemplate, HWND owner,
                        DLGPROC procedure, LPARAM initParam, bool modal) {
    PlatformApplication();
    if (owner != 0 && !IsWindow(owner)) {
        return 0;
    }
    auto record = std::make_unique<DialogRecord>();
    record->procedure = procedure;
    record->modal = modal;
    record->font = QApplication::font();
    if (dialogTemplate.fontFace != nullptr && dialogTemplate.fontFace[0] != '\0') {
        record->font = QFont(AnsiToQString(dialogTemplate.fontFace),
                             std::max<int>(1, dialogTemplate.fontPointSize));
    }
    MeasureBaseUnits(record->font, &record->baseUnitX, &record->baseUnitY);
    for (const DialogItemTemplate& item : dialogTemplate.items) {
        if (IS_INTRESOURCE(item.className) || strcasecmp(item.className, "button") != 0) {
            continue;
        }
        if ((item.style & 0x0F) == BS_DEFPUSHBUTTON) {
            record->defaultId = static_cast<WORD>(item.id);
            break;
        }
    }
    const QRect area = DialogUnitsToPixels(*record, dialogTemplate.x, dialogTemplate.y,
                                           dialogTemplate.cx, dialogTemplate.cy);
    const bool child = (dialogTemplate.style & WS_CHILD) != 0;
    const QPoint origin = child ? area.topLeft() : DialogOrigin(owner, dialogTemplate, area);
    const DWORD style = dialogTemplate.style & ~WS_VISIBLE;
    const DWORD exStyle = (dialogTemplate.style & DS_MODALFRAME) ? WS_EX_DLGMODALFRAME : 0;

    PendingDialog() = std::move(record);
    const HWND dialog = CreateWindowEx(
        exStyle, DIALOG_CLASS_NAME, dialogTemplate.caption ? dialogTemplate.caption : "", style,
        origin.x(), origin.y(), area.width(), area.height(), owner, 0, instance, nullptr);
    PendingDialog().reset();
    WindowRecord* window = FindWindowRecord(dialog);
    DialogRecord* made = FindDialogRecord(dialog);
    if (window == nullptr || made == nullptr) {
        return 0;
    }
    if (!child) {
        // The template gives the client area's size; the desktop's frame goes around it.
        window->pendingOuterSize = QSize();
    }
    for (const DialogItemTemplate& item : dialogTemplate.items) {
        if (CreateItem(dialog, instance, *made, item) == 0) {
            DestroyWindow(dialog);
            return 0;
        }
    }
    ShowDefaultButton(dialog, 0);
    const HWND first = FirstTabItem(dialog);
    const LRESULT setFocus = SendMessage(dialog, WM_INITDIALOG, first, initParam);
    made = FindDialogRecord(dialog);
    if (made == nullptr) {
        return 0;
    }
    if (setFocus && first != 0) {
        made->savedFocus = first;
    }
    if ((dialogTemplate.style & WS_VISIBLE) || modal) {
        ShowWindow(dialog, SW_SHOWNORMAL);
        if (setFocus && first != 0 && IsWindow(first)) {
            MoveDialogFocus(dialog, first);
        }
    }
    if (!IsWindow(dialog)) {
        return 0;
    }
    NotifyDialogCreated(dialog);
    return IsWindow(dialog) ? dialog : 0;
}

// Runs the modal dialog's loop until EndDialog (or a quit, or the dialog going), then
// destroys it; the result of EndDialog, 0 after a quit, -1 when the dialog went otherwise.
int RunModalDialog(HWND dialog) {
    int result = -1;
    MSG msg{};
    for (;;) {
        const DialogRecord* record = FindDialogRecord(dialog);
        if (record == nullptr) {
            break;
        }
        if (record->ended) {
            result = record->result;
            break;
        }
        if (!GetMessage(&msg, 0, 0, 0)) {
            // The program is ending: the quit goes on to the outer loop.
            PostQuitMessage(static_cast<int>(msg.wParam));
            result = 0;
            break;
        }
        if (!IsDialogMessage(dialog, &msg)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
    return result;
}

} // namespace

DialogRecord* FindDialogRecord(HWND dialog) {
    const auto found = Dialogs().find(dialog);
    return found != Dialogs().end() && FindWindowRecord(dialog) != nullptr ? found->second.get()
                                                                           : nullptr;
}

QRect DialogUnitsToPixels(const DialogRecord& record, int x, int y, int cx, int cy) {
    return QRect(RoundedMulDiv(x, record.baseUnitX, 4), RoundedMulDiv(y, record.baseUnitY, 8),
                 RoundedMulDiv(cx, record.baseUnitX, 4), RoundedMulDiv(cy, record.baseUnitY, 8));
}

void NotifyDialogCreated(HWND dialog) {
    if (CreatedHandler()) {
        CreatedHandler()(dialog);
    }
}

void TestSetDialogCreatedHandler(std::function<void(HWND dialog)> handler) {
    CreatedHandler() = std::move(handler);
}

// DefDlgProc (USER)
// Offers the message to the dialog procedure; when it returns TRUE the result is
// DWL_MSGRESULT (or the procedure's own result for WM_INITDIALOG and the like). Otherwise
// the default of a dialog: WM_CLOSE presses Cancel, activation keeps the focus on the
// control that had it, DM_GETDEFID / DM_SETDEFID, WM_NEXTDLGCTL.
LRESULT WINAPI DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE && PendingDialog() && FindDialogRecord(dialog) == nullptr) {
        Dialogs()[dialog] = std::move(PendingDialog());
    }
    if (DialogRecord* record = FindDialogRecord(dialog);
        record != nullptr && record->procedure != nullptr) {
        const BOOL handled = record->procedure(dialog, message, wParam, lParam);
        if (handled && message != WM_NCDESTROY) {
            return ReturnsProcedureResult(message) ? handled : GetWindowLong(dialog, DWL_MSGRESULT);
        }
    }
    DialogRecord* record = FindDialogRecord(dialog);
    switch (message) {
    case WM_CLOSE: {
        const HWND cancel = GetDlgItem(dialog, IDCANCEL);
        if (cancel != 0 && !IsWindowEnabled(cancel)) {
            MessageBeep(0);
            return 0;
        }
        SendMessage(dialog, WM_COMMAND, IDCANCEL, MAKELPARAM(cancel, BN_CLICKED));
        return 0;
    }
    case WM_ACTIVATE:
        if (record == nullptr) {
            break;
        }
        record->active = LOWORD(wParam) != WA_INACTIVE;
        if (LOWORD(wParam) == WA_INACTIVE) {
            const HWND focus = GetFocus();
            if (IsChild(dialog, focus)) {
                record->savedFocus = focus;
            }
            // Hidden (or being destroyed) while active, with no window taking over.
            const WindowRecord* window = FindWindowRecord(dialog);
            if (LOWORD(lParam) == 0 && window != nullptr && window->frame &&
                window->frame->isHidden()) {
                ActivateOwnerOf(dialog);
            }
        } else if (HIWORD(lParam) == 0) {
            RestoreFocus(dialog);
        }
        return 0;
    case WM_SETFOCUS:
        if (record == nullptr) {
            break;
        }
        RestoreFocus(dialog);
        return 0;
    case DM_GETDEFID:
        return record != nullptr && record->defaultId != 0
                   ? MAKELRESULT(record->defaultId, DC_HASDEFID)
                   : 0;
    case DM_SETDEFID:
        if (record == nullptr) {
            break;
        }
        record->defaultId = wParam;
        ShowDefaultButton(dialog, GetFocus());
        return TRUE;
    case WM_NEXTDLGCTL: {
        const HWND target = LOWORD(lParam) ? static_cast<HWND>(wParam)
                                           : GetNextDlgTabItem(dialog, GetFocus(), wParam != 0);
        if (IsChild(dialog, target)) {
            MoveDialogFocus(dialog, target);
        }
        return 0;
    }
    case WM_DESTROY:
        // Destroyed while active, and no deactivation came from the desktop yet.
        if (record != nullptr && record->active && GetActiveWindow() == 0) {
            ActivateOwnerOf(dialog);
        }
        break;
    case WM_NCDESTROY: {
        const LRESULT result = DefWindowProc(dialog, message, wParam, lParam);
        Dialogs().erase(dialog);
        return result;
    }
    default:
        break;
    }
    return DefWindowProc(dialog, message, wParam, lParam);
}

// CreateDialog (USER)
HWND WINAPI CreateDialog(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC procedure) {
    return CreateDialogParam(instance, templateName, owner, procedure, 0);
}

// CreateDialogParam (USER)
// A modeless dialog from the module's template (WM_INITDIALOG carries initParam). It
// shows when the template has WS_VISIBLE; the owner's loop must pass its messages
// through IsDialogMessage. 0 when the template is missing or the dialog cannot be made.
HWND WINAPI CreateDialogParam(HINSTANCE instance, LPCSTR templateName, HWND owner,
                              DLGPROC procedure, LPARAM initParam) {
    const DialogResource* dialogTemplate = FindDialogResource(instance, templateName);
    if (dialogTemplate == nullptr) {
        return 0;
    }
    return CreateDialogWindow(instance, *dialogTemplate, owner, procedure, initParam, false);
}

// CreateDialogIndirectParam (USER)
// The same from a template record the caller holds. Differs from Windows: the template is
// this layer's DialogResource record, not the binary template form.
HWND WINAPI CreateDialogIndirectParam(HINSTANCE instance, const DialogResource* dialogTemplate,
                                      HWND owner, DLGPROC procedure, LPARAM initParam) {
    if (dialogTemplate == nullptr) {
        return 0;
    }
    return CreateDialogWindow(instance, *dialogTemplate, owner, procedure, initParam, false);
}

// DialogBox (USER)
int WINAPI DialogBox(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC procedure) {
    return DialogBoxParam(instance, templateName, owner, procedure, 0);
}

// DialogBoxParam (USER)
// Shows the dialog, disables the owner and runs the layer's message loop (with
// IsDialogMessage, so timers and painting go on) until EndDialog; then the owner is
// enabled and active again with the focus where it was. Returns the result, -1
// when the dialog could not be made, 0 when a WM_QUIT ended the loop (the quit is posted
// again for the outer loop).
int WINAPI DialogBoxParam(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC procedure,
                          LPARAM initParam) {
    return DialogBoxIndirectParam(instance, FindDialogResource(instance, templateName), owner,
                                  procedure, initParam);
}

// DialogBoxIndirectParam (USER)
// The same from a template record the caller holds. Differs from Windows: the template is
// this layer's DialogResource record, not the binary template form.
int WINAPI DialogBoxIndirectParam(HINSTANCE instance, const DialogResource* dialogTemplate,
                                  HWND owner, DLGPROC procedure, LPARAM initParam) {
    if (dialogTemplate == nullptr) {
        return -1;
    }
    // The owner takes no input from before the dialog shows until it is gone.
    const HWND ownerTop = owner != 0 ? TopLevelOf(owner) : 0;
    const HWND focusBefore = GetFocus();
    const bool ownerWasEnabled = ownerTop != 0 && IsWindowEnabled(ownerTop);
    if (ownerWasEnabled) {
        EnableWindow(ownerTop, FALSE);
    }
    const HWND dialog =
        CreateDialogWindow(instance, *dialogTemplate, owner, procedure, initParam, true);
    const int result = dialog != 0 ? RunModalDialog(dialog) : -1;
    // The owner comes back before the dialog goes, so the desktop activates it again; the
    // focus returns to the window that had it.
    if (ownerWasEnabled && IsWindow(ownerTop)) {
        EnableWindow(ownerTop, TRUE);
        ReturnFocusAfterModal(ownerTop, focusBefore);
    }
    DestroyWindow(dialog);
    return result;
}

// EndDialog (USER)
// Ends a modal dialog with the result: its loop ends and destroys it. A modeless dialog
// is only hidden.
void WINAPI EndDialog(HWND dialog, int result) {
    DialogRecord* record = FindDialogRecord(dialog);
    if (record == nullptr) {
        return;
    }
    record->ended = true;
    record->result = result;
    if (record->modal) {
        PostWakeUpMessage();
    } else {
        ShowWindow(dialog, SW_HIDE);
    }
}

// GetDialogBaseUnits (USER)
// The base units of the system font (the desktop's font here).
LONG WINAPI GetDialogBaseUnits(void) {
    PlatformApplication();
    int x = 0;
    int y = 0;
    MeasureBaseUnits(QApplication::font(), &x, &y);
    return MAKELONG(x, y);
}

// MapDialogRect (USER)
// Dialog units to pixels by the dialog's font (the system font for other windows).
void WINAPI MapDialogRect(HWND dialog, RECT* rect) {
    if (rect == nullptr) {
        return;
    }
    int unitX = 0;
    int unitY = 0;
    if (const DialogRecord* record = FindDialogRecord(dialog)) {
        unitX = record->baseUnitX;
        unitY = record->baseUnitY;
    } else {
        const LONG base = GetDialogBaseUnits();
        unitX = LOWORD(base);
        unitY = HIWORD(base);
    }
    // Each coordinate on its own, as Windows rounds them.
    rect->left = static_cast<int16_t>(RoundedMulDiv(rect->left, unitX, 4));
    rect->right = static_cast<int16_t>(RoundedMulDiv(rect->right, unitX, 4));
    rect->top = static_cast<int16_t>(RoundedMulDiv(rect->top, unitY, 8));
    rect->bottom = static_cast<int16_t>(RoundedMulDiv(rect->bottom, unitY, 8));
}
