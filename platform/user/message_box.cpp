// Message boxes: a modal Qt message box with the caption, icon and buttons of the style.
#include <QMessageBox>
#include <QPushButton>

#include "user/qt_application.h"
#include "win/testing.h"
#include "win/user.h"

namespace {

MessageBoxHandler& Handler() {
    static MessageBoxHandler handler;
    return handler;
}

QMessageBox::Icon IconOfStyle(UINT style) {
    switch (style & MB_ICONMASK) {
    case MB_ICONHAND: return QMessageBox::Critical;
    case MB_ICONQUESTION: return QMessageBox::Question;
    case MB_ICONEXCLAMATION: return QMessageBox::Warning;
    case MB_ICONASTERISK: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

struct ButtonOfStyle {
    QMessageBox::StandardButton button;
    int id;
};

} // namespace

void TestSetMessageBoxHandler(MessageBoxHandler handler) {
    Handler() = std::move(handler);
}

// MessageBox (USER)
// Shows a modal box owned by the given window and returns the id of the button pressed,
// or 0 when no box could be shown. Text and caption are Windows-1252 bytes.
int WINAPI MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT style) {
    if (Handler()) {
        return Handler()(MessageBoxCall{owner, text ? text : "", caption ? caption : "Error", style});
    }
    PlatformApplication();
    QMessageBox box(IconOfStyle(style), QString::fromLatin1(caption ? caption : "Error"),
                    QString::fromLatin1(text ? text : ""));
    std::vector<ButtonOfStyle> buttons;
    switch (style & MB_TYPEMASK) {
    case MB_OKCANCEL: buttons = {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}}; break;
    case MB_ABORTRETRYIGNORE:
        buttons = {{QMessageBox::Abort, IDABORT}, {QMessageBox::Retry, IDRETRY}, {QMessageBox::Ignore, IDIGNORE}};
        break;
    case MB_YESNOCANCEL:
        buttons = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}};
        break;
    case MB_YESNO: buttons = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}}; break;
    case MB_RETRYCANCEL: buttons = {{QMessageBox::Retry, IDRETRY}, {QMessageBox::Cancel, IDCANCEL}}; break;
    default: buttons = {{QMessageBox::Ok, IDOK}}; break;
    }
    QMessageBox::StandardButtons standard;
    for (const auto& b : buttons) {
        standard |= b.button;
    }
    box.setStandardButtons(standard);
    const int pressed = box.exec();
    for (const auto& b : buttons) {
        if (pressed == b.button) {
            return b.id;
        }
    }
    return buttons.size() == 1 ? buttons[0].id : IDCANCEL;
}
