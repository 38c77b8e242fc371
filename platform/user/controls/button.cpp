// The "button" control class: push buttons, check boxes, radio buttons and group boxes.
//
// Each shows as the matching Qt button. The check state belongs to the control record, not
// to the widget: after Qt has toggled a widget on a click, the state Windows gives that
// button style is put back on it, so a plain BS_CHECKBOX stays as the program set it.
#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

#include "gdi/ansi_codepage.h"
#include "user/controls/system_classes.h"
#include "user/dialogs/dialogs.h"
#include "user/windows/window_store.h"

namespace {

bool IsCheckType(DWORD type) {
    return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE ||
           type == BS_AUTO3STATE;
}

bool IsRadioType(DWORD type) {
    return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
}

bool IsThreeState(DWORD type) {
    return type == BS_3STATE || type == BS_AUTO3STATE;
}

// Shows the record's check state on the widget.
void ShowCheck(HWND button) {
    const ControlRecord* record = FindControlRecord(button);
    if (record == nullptr || !record->widget) {
        return;
    }
    if (auto* check = qobject_cast<QCheckBox*>(record->widget.data())) {
        check->setCheckState(record->check == 2   ? Qt::PartiallyChecked
                             : record->check == 1 ? Qt::Checked
                                                  : Qt::Unchecked);
    } else if (auto* radio = qobject_cast<QRadioButton*>(record->widget.data())) {
        radio->setChecked(record->check != 0);
    }
}

void SetCheck(HWND button, UINT check) {
    ControlRecord* record = FindControlRecord(button);
    if (record == nullptr) {
        return;
    }
    const DWORD type = ButtonType(button);
    if (!IsCheckType(type) && !IsRadioType(type)) {
        return;
    }
    record->check = check >= 2 ? (IsThreeState(type) ? 2u : 1u) : check;
    ShowCheck(button);
}

void SetPushed(HWND button, bool pushed) {
    ControlRecord* record = FindControlRecord(button);
    if (record == nullptr) {
        return;
    }
    record->pushed = pushed;
    if (auto* widget = qobject_cast<QAbstractButton*>(record->widget.data())) {
        widget->setDown(pushed);
    }
}

QString LabelOf(HWND button) {
    const WindowRecord* record = FindWindowRecord(button);
    return record != nullptr ? AnsiToQString(record->text.c_str()) : QString();
}

// A check box or radio button takes a click anywhere in its window, as on Windows; Qt's
// own take one only on the box and the text, which leaves the rest of a wide button dead.
template <typename Button>
class WholeWindowButton : public Button {
public:
    using Button::Button;

protected:
    bool hitButton(const QPoint& at) const override { return this->rect().contains(at); }
};

QWidget* MakeWidget(HWND button, DWORD type) {
    const QString label = LabelOf(button);
    if (type == BS_GROUPBOX) {
        auto* group = new QGroupBox(label);
        group->setFocusPolicy(Qt::NoFocus);
        return group;
    }
    QAbstractButton* widget = nullptr;
    if (IsCheckType(type)) {
        auto* check = new WholeWindowButton<QCheckBox>(label);
        check->setTristate(IsThreeState(type));
        widget = check;
    } else if (IsRadioType(type)) {
        auto* radio = new WholeWindowButton<QRadioButton>(label);
        radio->setAutoExclusive(false); // groups are the dialog's, by WS_GROUP
        widget = radio;
    } else {
        // Known limitation: BS_OWNERDRAW and BS_USERBUTTON show as plain push buttons.
        auto* push = new QPushButton(label);
        push->setAutoDefault(false);
        push->setDefault(type == BS_DEFPUSHBUTTON);
        widget = push;
    }
    widget->setFocusPolicy(Qt::StrongFocus);
    QObject::connect(widget, &QAbstractButton::clicked, widget, [button] {
        QtCallbackScope scope;
        ShowCheck(button); // undo Qt's own toggle; ClickButton sets the state Windows gives
        ClickButton(button);
    });
    return widget;
}

void ShowLabel(HWND button) {
    QWidget* widget = ControlWidget(button);
    if (auto* group = qobject_cast<QGroupBox*>(widget)) {
        group->setTitle(LabelOf(button));
    } else if (auto* push = qobject_cast<QAbstractButton*>(widget)) {
        push->setText(LabelOf(button));
    }
}

LRESULT DialogCode(DWORD type) {
    if (type == BS_GROUPBOX) {
        return DLGC_STATIC;
    }
    if (IsRadioType(type)) {
        return DLGC_BUTTON | DLGC_RADIOBUTTON;
    }
    if (type == BS_DEFPUSHBUTTON) {
        return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
    }
    if (type == BS_PUSHBUTTON) {
        return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    }
    return DLGC_BUTTON;
}

void SetStyle(HWND button, DWORD type) {
    WindowRecord* record = FindWindowRecord(button);
    if (record == nullptr) {
        return;
    }
    record->style = (record->style & ~0x0FUL) | (type & 0x0F);
    if (auto* push = qobject_cast<QPushButton*>(ControlWidget(button))) {
        push->setDefault(type == BS_DEFPUSHBUTTON);
    }
}

} // namespace

LRESULT CALLBACK ButtonProcedure(HWND button, UINT message, WPARAM wParam, LPARAM lParam) {
    const DWORD type = ButtonType(button);
    switch (message) {
    case WM_CREATE:
        AttachControlWidget(button, MakeWidget(button, type));
        return 0;
    case WM_SETTEXT: {
        const LRESULT result = DefWindowProc(button, message, wParam, lParam);
        ShowLabel(button);
        return result;
    }
    case WM_GETDLGCODE:
        return DialogCode(type);
    case BM_GETCHECK: {
        const ControlRecord* record = FindControlRecord(button);
        return record != nullptr ? record->check : 0;
    }
    case BM_SETCHECK:
        SetCheck(button, wParam);
        return 0;
    case BM_GETSTATE: {
        const ControlRecord* record = FindControlRecord(button);
        if (record == nullptr) {
            return 0;
        }
        return static_cast<LRESULT>(record->check | (record->pushed ? 0x0004 : 0) |
                                    (GetFocus() == button ? 0x0008 : 0));
    }
    case BM_SETSTATE:
        SetPushed(button, wParam != 0);
        return 0;
    case BM_SETSTYLE:
        SetStyle(button, wParam);
        return 0;
    case WM_KEYDOWN:
        if (wParam == VK_SPACE && type != BS_GROUPBOX) {
            SetPushed(button, true);
        }
        return 0;
    case WM_KEYUP:
        if (wParam == VK_SPACE) {
            const ControlRecord* record = FindControlRecord(button);
            if (record != nullptr && record->pushed) {
                SetPushed(button, false);
                ClickButton(button);
            }
        }
        return 0;
    case WM_KILLFOCUS:
        SetPushed(button, false); // a press that loses the focus is no click
        return ControlDefaultProcedure(button, message, wParam, lParam);
    default:
        return ControlDefaultProcedure(button, message, wParam, lParam);
    }
}

void ClickButton(HWND button) {
    if (!IsWindowEnabled(button) || KindOfControl(button) == ControlKind::GroupBox) {
        return;
    }
    const ControlRecord* record = FindControlRecord(button);
    if (record == nullptr) {
        return;
    }
    const HWND parent = GetParent(button);
    switch (ButtonType(button)) {
    case BS_AUTOCHECKBOX:
        SetCheck(button, record->check ? 0 : 1);
        break;
    case BS_AUTO3STATE:
        SetCheck(button, (record->check + 1) % 3);
        break;
    case BS_AUTORADIOBUTTON:
        for (HWND other : GroupOf(parent, button)) {
            if (other != button && ButtonType(other) == BS_AUTORADIOBUTTON &&
                KindOfControl(other) == ControlKind::RadioButton) {
                SetCheck(other, 0);
            }
        }
        SetCheck(button, 1);
        break;
    default:
        break;
    }
    SendMessage(parent, WM_COMMAND, static_cast<WPARAM>(GetDlgCtrlID(button)),
                MAKELPARAM(button, BN_CLICKED));
}
