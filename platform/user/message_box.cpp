// Message boxes: a Qt message box with the caption, icon and buttons of the style, run in
// our own modal loop so painting and timers go on while it waits, modal to its owner the
// way Windows makes it: by disabling the owner. The widget itself is message_box_widget.h.
#include <QCoreApplication>
#include <QIcon>
#include <QPushButton>
#include <QStyle>
#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "base/device_pixels.h"
#include "gdi/ansi_codepage.h"
#include "user/message_box_widget.h"
#include "user/standard_icons.h"
#include "user/input/focus.h"
#include "user/messages/message_queue.h"
#include "base/qt_application.h"
#include "user/windows/window_store.h"
#include "user/windows/window_widgets.h"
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

// The box on screen now (boxes nest when a timer shows one while another waits).
struct OpenBox {
    LayerMessageBox* box = nullptr;
    const std::vector<ButtonOfStyle>* buttons = nullptr;
};

std::vector<OpenBox>& OpenBoxes() {
    static std::vector<OpenBox> boxes;
    return boxes;
}

std::vector<ButtonOfStyle> ButtonsOfStyle(UINT style) {
    switch (style & MB_TYPEMASK) {
    case MB_OKCANCEL: return {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}};
    case MB_ABORTRETRYIGNORE:
        return {{QMessageBox::Abort, IDABORT}, {QMessageBox::Retry, IDRETRY}, {QMessageBox::Ignore, IDIGNORE}};
    case MB_YESNOCANCEL: return {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}};
    case MB_YESNO: return {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}};
    case MB_RETRYCANCEL: return {{QMessageBox::Retry, IDRETRY}, {QMessageBox::Cancel, IDCANCEL}};
    default: return {{QMessageBox::Ok, IDOK}};
    }
}

QMessageBox::StandardButtons StandardButtonsOf(const std::vector<ButtonOfStyle>& buttons) {
    QMessageBox::StandardButtons standard;
    for (const auto& b : buttons) {
        standard |= b.button;
    }
    return standard;
}

std::vector<uint32_t> PixelsOf(const QPixmap& pixmap) {
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    std::vector<uint32_t> pixels;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(image.constScanLine(y));
        pixels.insert(pixels.end(), row, row + image.width());
    }
    return pixels;
}

size_t DefaultButtonIndex(UINT style) {
    switch (style & 0x0F00) {
    case MB_DEFBUTTON2: return 1;
    case MB_DEFBUTTON3: return 2;
    default: return 0;
    }
}

std::string& EchoReason() {
    static std::string reason;
    return reason;
}

// Every box's text also goes to standard error as "program: text", in UTF-8, so a
// message seen by nobody on the screen (or gone with the box) stays in a terminal or a
// log; the reason set for this box, if any, ends the line.
void EchoToStandardError(LPCSTR text) {
    std::string line = program_invocation_short_name;
    line += ": ";
    line += AnsiToQString(text).toUtf8().toStdString();
    if (!EchoReason().empty()) {
        line += ": " + EchoReason();
        EchoReason().clear();
    }
    line += '\n';
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
}

} // namespace

void SetMessageBoxEchoReason(LPCSTR reason) {
    EchoReason() = reason != nullptr ? reason : "";
}

void TestSetMessageBoxHandler(MessageBoxHandler handler) {
    Handler() = std::move(handler);
}

bool TestAnswerMessageBox(int buttonId) {
    if (OpenBoxes().empty()) {
        return false;
    }
    const OpenBox& open = OpenBoxes().back();
    for (const ButtonOfStyle& b : *open.buttons) {
        if (b.id == buttonId) {
            if (QAbstractButton* button = open.box->button(b.button)) {
                button->click();
                return true;
            }
        }
    }
    return false;
}

std::string TestOpenMessageBoxText() {
    return OpenBoxes().empty() ? std::string() : QStringToAnsi(OpenBoxes().back().box->text());
}

TestMessageBoxPlacement TestOpenMessageBoxPlacement() {
    if (OpenBoxes().empty()) {
        return TestMessageBoxPlacement{};
    }
    const LayerMessageBox& box = *OpenBoxes().back().box;
    // In device pixels, as the layer's other rectangles are.
    const QRect frame = ToDevice(box.frameGeometry());
    return TestMessageBoxPlacement{RECT{static_cast<int16_t>(frame.left()), static_cast<int16_t>(frame.top()),
                                        static_cast<int16_t>(frame.left() + frame.width()),
                                        static_cast<int16_t>(frame.top() + frame.height())},
                                   ToDevice(box.CaptionWidthNeeded())};
}

void TestSetIconTheme(const std::vector<std::string>& searchPaths, const std::string& themeName) {
    PlatformApplication();
    static const QStringList qtPaths = QIcon::themeSearchPaths();
    static const QString qtTheme = QIcon::themeName();
    QStringList paths;
    for (const std::string& path : searchPaths) {
        paths << QString::fromStdString(path);
    }
    QIcon::setThemeSearchPaths(searchPaths.empty() ? qtPaths : paths);
    QIcon::setThemeName(themeName.empty() ? qtTheme : QString::fromStdString(themeName));
    ForgetStandardIconSearch();
}

TestMessageBoxIcons TestMakeMessageBoxIcons(UINT style, bool searchAlways) {
    PlatformApplication();
    QMessageBox box;
    QPixmap icon;
    const auto makeIcons = [&] {
        icon = StandardIconPixmap(IconOfStyle(style), box);
        box.setStandardButtons(StandardButtonsOf(ButtonsOfStyle(style)));
    };
    bool leftOut = false;
    if (searchAlways) {
        makeIcons();
    } else {
        leftOut = MakeStandardIcons(makeIcons);
    }
    const int buttonIconSize = box.style()->pixelMetric(QStyle::PM_ButtonIconSize, nullptr, &box);
    const QPixmap buttonIcon =
        box.buttons().front()->icon().pixmap(QSize(buttonIconSize, buttonIconSize), box.devicePixelRatioF());
    return TestMessageBoxIcons{leftOut, icon.width(), PixelsOf(icon), buttonIcon.width(), PixelsOf(buttonIcon)};
}

// MessageBox (USER)
// Shows a box owned by the window's top-level window, centred on it and on the screen,
// and runs the layer's message loop until a button is pressed; returns that button's id. The owner is disabled meanwhile
// (WM_ENABLE tells it); the windows it owns are not. When the box ends the owner is
// enabled and activated again and the focus returns to the window that had it, also on a
// desktop without a window manager, where the keyboard would otherwise be left with the
// root window. Closing the box counts as its Cancel (or only) button. A WM_QUIT arriving
// meanwhile ends the box with 0 and is posted again. Text and caption are ANSI text.
// The text is echoed to standard error first (see SetMessageBoxEchoReason).
int WINAPI MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT style) {
    EchoToStandardError(text ? text : "");
    if (Handler()) {
        return Handler()(MessageBoxCall{owner, text ? text : "", caption ? caption : "Error", style});
    }
    PlatformApplication();
    const HWND ownerWindow = TopLevelOf(owner);
    const HWND focusBefore = GetFocus();
    // The box stays above its owner without being a Qt child of the owner's frame, which
    // disabling the owner would disable too. Without an owner it blocks the whole program.
    const std::vector<ButtonOfStyle> buttons = ButtonsOfStyle(style);
    LayerMessageBox* box = nullptr;
    MakeStandardIcons([&] { // the box's icon and its buttons' icons
        box = new LayerMessageBox(IconOfStyle(style), AnsiToQString(caption ? caption : "Error"),
                                  AnsiToQString(text ? text : ""), ownerWindow);
        box->setStandardButtons(StandardButtonsOf(buttons));
    });
    box->setWindowModality(ownerWindow != 0 ? Qt::NonModal : Qt::ApplicationModal);
    KeepAboveOwner(box, ownerWindow);
    const size_t defaultIndex = DefaultButtonIndex(style);
    if (defaultIndex < buttons.size()) {
        box->setDefaultButton(buttons[defaultIndex].button);
    }
    bool finished = false;
    QObject::connect(box, &QMessageBox::finished, box, [&finished] {
        finished = true;
        PostWakeUpMessage();
    });
    const bool ownerWasEnabled = ownerWindow != 0 && IsWindowEnabled(ownerWindow);
    if (ownerWasEnabled) {
        EnableWindow(ownerWindow, FALSE);
    }
    OpenBoxes().push_back(OpenBox{box, &buttons});
    // A new button answers the polish request Qt posts it by asking its box to lay itself
    // out again; delivered only after the box is on the screen, that request would have
    // the box laid out and painted a second time, the same. Delivered now, the box is laid
    // out once, when it is shown.
    for (QWidget* child : box->findChildren<QWidget*>()) {
        QCoreApplication::sendPostedEvents(child, QEvent::PolishRequest);
    }
    box->show(); // open() would make it modal to the owner's windows, owned ones included
    const bool answered = RunModalLoop([&finished] { return finished; });
    OpenBoxes().pop_back();
    int result = 0;
    if (answered) {
        QAbstractButton* clicked = box->clickedButton();
        const auto pressed = clicked ? box->standardButton(clicked) : QMessageBox::NoButton;
        result = buttons.size() == 1 ? buttons[0].id : IDCANCEL;
        for (const auto& b : buttons) {
            if (pressed == b.button) {
                result = b.id;
            }
        }
    }
    // As on Windows the owner takes input again and is the active window, with the focus
    // where it was; the desktop alone would leave it elsewhere when it has no window manager.
    if (ownerWasEnabled && IsWindow(ownerWindow)) {
        EnableWindow(ownerWindow, TRUE);
        ReturnFocusAfterModal(ownerWindow, focusBefore);
    }
    box->hide(); // still shown when a quit ended the loop
    delete box;
    return result;
}
