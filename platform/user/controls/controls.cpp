// Controls as Qt widgets behind windows: what every control class shares.
//
// A control is a child window whose client area holds one Qt widget (a button, a line
// edit, a label). The widget shows the control and takes mouse clicks itself; its keys
// become the control's WM_KEYDOWN / WM_CHAR in the queue, so IsDialogMessage sees them
// first, and a focus change made by Qt (a click) becomes SetFocus.
// Known limitation: mouse input on a control goes to its widget; the control's window
// procedure sees no mouse messages, so subclassing a control for its clicks does not work.
// Known limitation: WM_CTLCOLOR is not sent; controls show the desktop's colours.
#include <QEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <map>
#include <strings.h>

#include "base/device_pixels.h"
#include "gdi/gdi_objects.h"
#include "user/dialogs/dialogs.h"
#include "user/input/input.h"
#include "user/windows/window_store.h"
#include "user/windows/window_widgets.h"

namespace {

std::map<HWND, ControlRecord>& Controls() {
    static std::map<HWND, ControlRecord> controls;
    return controls;
}

class ControlInputFilter : public QObject {
  public:
    ControlInputFilter(HWND control, QObject* parent) : QObject(parent), control_(control) {}

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
        case QEvent::ShortcutOverride:
            // Every key goes to the control's window procedure; nothing is a Qt shortcut.
            event->accept();
            return true;
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            QtCallbackScope scope;
            KeyFromQt(control_, *static_cast<QKeyEvent*>(event), event->type() == QEvent::KeyPress);
            return true;
        }
        case QEvent::FocusIn:
            if (GetFocus() != control_ && IsWindow(control_)) {
                QtCallbackScope scope;
                SetFocus(control_);
            }
            return false;
        default:
            return false;
        }
    }

  private:
    HWND control_;
};

// The font the control's widget shows: a GDI font is in device pixels, which the widget's
// own scaling would enlarge a second time, so it is given in logical pixels.
QFont FontOfControl(HWND control, const ControlRecord& record) {
    if (record.font != 0) {
        return WidgetFont(FontOfHandle(record.font).font);
    }
    if (const DialogRecord* dialog = FindDialogRecord(GetParent(control))) {
        return dialog->font;
    }
    return WidgetFont(FontOfHandle(0).font);
}

} // namespace

ControlRecord* FindControlRecord(HWND control) {
    const auto found = Controls().find(control);
    return found != Controls().end() && FindWindowRecord(control) != nullptr ? &found->second
                                                                             : nullptr;
}

QWidget* ControlWidget(HWND control) {
    const ControlRecord* record = FindControlRecord(control);
    return record != nullptr ? record->widget.data() : nullptr;
}

void AttachControlWidget(HWND control, QWidget* widget) {
    WindowRecord* window = FindWindowRecord(control);
    if (window == nullptr || widget == nullptr) {
        return;
    }
    ControlRecord& record = Controls()[control];
    record.widget = widget;
    widget->setParent(window->client);
    widget->setGeometry(window->client->rect());
    widget->setAttribute(Qt::WA_InputMethodEnabled, false);
    widget->setFont(FontOfControl(control, record));
    widget->installEventFilter(new ControlInputFilter(control, widget));
    if (widget->focusPolicy() != Qt::NoFocus) {
        window->client->setFocusProxy(widget);
    }
    widget->show();
}

bool IsControlOfClass(HWND window, const char* className) {
    const WindowRecord* record = FindWindowRecord(window);
    return record != nullptr && strcasecmp(record->windowClass->name.c_str(), className) == 0;
}

DWORD ButtonType(HWND button) {
    const WindowRecord* record = FindWindowRecord(button);
    return record != nullptr ? (record->style & 0x0F) : 0;
}

ControlKind KindOfControl(HWND control) {
    if (IsControlOfClass(control, "edit")) {
        return ControlKind::Edit;
    }
    if (IsControlOfClass(control, "static")) {
        return ControlKind::Static;
    }
    if (!IsControlOfClass(control, "button")) {
        return ControlKind::None;
    }
    switch (ButtonType(control)) {
    case BS_PUSHBUTTON:
    case BS_DEFPUSHBUTTON:
        return ControlKind::PushButton;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
        return ControlKind::RadioButton;
    case BS_GROUPBOX:
        return ControlKind::GroupBox;
    default:
        return ControlKind::CheckBox;
    }
}

void ShowDefaultButton(HWND dialog, HWND focus) {
    const bool focusIsPush =
        KindOfControl(focus) == ControlKind::PushButton && GetParent(focus) == dialog;
    const LRESULT defaultId = SendMessage(dialog, DM_GETDEFID, 0, 0);
    for (HWND control : DialogControls(dialog)) {
        if (KindOfControl(control) != ControlKind::PushButton) {
            continue;
        }
        const bool isDefault = focusIsPush ? control == focus
                                           : HIWORD(defaultId) == DC_HASDEFID &&
                                                 GetDlgCtrlID(control) == LOWORD(defaultId);
        const DWORD wanted = isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
        if (ButtonType(control) != wanted) {
            SendMessage(control, BM_SETSTYLE, static_cast<WPARAM>(wanted), TRUE);
        }
    }
}

void MoveDialogFocus(HWND dialog, HWND control) {
    if (control == 0 || !IsWindow(control)) {
        return;
    }
    SetFocus(control);
    if (SendMessage(control, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) {
        SendMessage(control, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
    }
    ShowDefaultButton(dialog, GetFocus());
}

LRESULT ControlDefaultProcedure(HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SIZE:
        if (QWidget* widget = ControlWidget(control)) {
            widget->setGeometry(QRect(QPoint(0, 0), ToLogical(QSize(LOWORD(lParam), HIWORD(lParam)))));
        }
        return 0;
    case WM_SETFONT:
        if (ControlRecord* record = FindControlRecord(control)) {
            record->font = static_cast<HFONT>(wParam);
            if (record->widget) {
                record->widget->setFont(FontOfControl(control, *record));
            }
        }
        return 0;
    case WM_GETFONT: {
        const ControlRecord* record = FindControlRecord(control);
        return record != nullptr ? record->font : 0;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
        const HWND parent = GetParent(control);
        if (FindDialogRecord(parent) != nullptr) {
            ShowDefaultButton(parent, message == WM_SETFOCUS ? control : static_cast<HWND>(wParam));
        }
        return 0;
    }
    case WM_NCDESTROY:
        Controls().erase(control);
        break;
    default:
        break;
    }
    return DefWindowProc(control, message, wParam, lParam);
}
