// Test hooks of dialogs: reading a control as the user sees it, typing into an edit
// control and clicking a button through their widgets.
#include <QAbstractButton>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

#include "gdi/ansi_codepage.h"
#include "user/dialogs/dialogs.h"
#include "user/windows/window_store.h"
#include "user/windows/window_widgets.h"
#include "win/testing.h"

namespace {

// Both sides must agree: the layer's window record and Qt's own visibility. A control without a
// record counts as not shown.
bool ShownToUser(HWND control, const QWidget& widget) {
    const WindowRecord* record = FindWindowRecord(control);
    return record != nullptr && IsShownOnScreen(*record) && widget.isVisible();
}

void SendMouse(QWidget* widget, QEvent::Type type, Qt::MouseButtons buttons) {
    const QPointF at = QRectF(widget->rect()).center();
    // The button argument names the one that changed, left for press and release alike, while
    // buttons is the state after the event: LeftButton for a press, NoButton for a release.
    QMouseEvent event(type, at, at, QPointF(widget->mapToGlobal(at.toPoint())), Qt::LeftButton,
                      buttons, Qt::NoModifier);
    // Delivered synchronously, so the widget's handlers have run when this returns.
    QCoreApplication::sendEvent(widget, &event);
}

} // namespace

// Fills the item from the window record first, then lets the widget's live state replace what it
// knows better. An id with no control gives a zeroed item with exists false.
TestDialogItem TestGetDialogItem(HWND dialog, int id) {
    TestDialogItem item{};
    const HWND control = GetDlgItem(dialog, id);
    QWidget* widget = ControlWidget(control);
    const WindowRecord* record = FindWindowRecord(control);
    if (record == nullptr) {
        return item;
    }
    item.exists = true;
    item.text = record->text;
    item.focused = GetFocus() == control;
    item.enabled = widget != nullptr ? widget->isEnabled() : IsWindowEnabled(control) != FALSE;
    item.visible =
        widget != nullptr ? ShownToUser(control, *widget) : IsWindowVisible(control) != FALSE;
    // qobject_cast gives null for a null widget, so a control without one keeps the record's text,
    // as does a label whose format is not plain text.
    if (auto* line = qobject_cast<QLineEdit*>(widget)) {
        item.text = QStringToAnsi(line->text());
        item.maxLength = line->maxLength();
    } else if (auto* label = qobject_cast<QLabel*>(widget);
               label != nullptr && label->textFormat() == Qt::PlainText) {
        item.text = QStringToAnsi(label->text());
    } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
        item.text = QStringToAnsi(group->title());
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        item.text = QStringToAnsi(button->text());
        item.checked = button->isChecked();
        if (auto* push = qobject_cast<QPushButton*>(button)) {
            item.defaultButton = push->isDefault();
        }
    }
    return item;
}

bool TestSetDialogItemText(HWND dialog, int id, const std::string& text) {
    const HWND control = GetDlgItem(dialog, id);
    auto* line = qobject_cast<QLineEdit*>(ControlWidget(control));
    if (line == nullptr) {
        return false;
    }
    QtCallbackScope scope;
    // With everything selected, the insert replaces the old text instead of adding to it. It keeps
    // to the field's maxLength, so longer text is cut and the result is still true.
    line->selectAll();
    line->insert(AnsiToQString(text.c_str(), static_cast<int>(text.size())));
    return true;
}

// True means that the press and release were sent, not that the program reacted to them. A
// disabled or hidden button gets neither.
bool TestClickDialogItem(HWND dialog, int id) {
    const HWND control = GetDlgItem(dialog, id);
    auto* button = qobject_cast<QAbstractButton*>(ControlWidget(control));
    if (button == nullptr || !button->isEnabled() || !ShownToUser(control, *button)) {
        return false;
    }
    QtCallbackScope scope;
    // A click from the desktop gives the focus first; Qt does that only for real input.
    if (button->focusPolicy() & Qt::ClickFocus) {
        button->setFocus(Qt::MouseFocusReason);
    }
    SendMouse(button, QEvent::MouseButtonPress, Qt::LeftButton);
    SendMouse(button, QEvent::MouseButtonRelease, Qt::NoButton);
    return true;
}

unsigned TestPumpMessagesWithDialog(HWND dialog) {
    unsigned handled = 0;
    MSG msg{};
    // As many as TestPumpMessages takes at most, so a window that never validates cannot
    // keep the pump busy for ever.
    constexpr unsigned Limit = 100000;
    // The limit is tested before PeekMessage, so no message is taken off the queue and then
    // dropped.
    while (handled < Limit && PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            // Posted again for the outer loop, and not counted as handled.
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        // IsDialogMessage dispatches what it takes, so only messages it refuses are dispatched
        // here; otherwise they would arrive twice.
        if (!IsDialogMessage(dialog, &msg)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
        ++handled;
    }
    return handled;
}
