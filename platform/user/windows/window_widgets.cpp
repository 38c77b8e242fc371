// The Qt widgets behind windows: frames, client areas and window scroll bars.
#include "user/windows/window_widgets.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionSlider>
#include <QWheelEvent>

#include "base/device_pixels.h"
#include "gdi/deferred_writes.h"
#include "gdi/gdi_objects.h"
#include "user/input/focus.h"
#include "user/input/input.h"
#include "user/messages/message_queue.h"
#include "user/windows/client_image_view.h"
#include "user/windows/presentation_hold.h"
#include "user/windows/scroll_bars.h"
#include "user/windows/window_geometry.h"
#include "user/windows/window_store.h"

FrameWidget* FrameOf(HWND window) {
    const WindowRecord* record = FindWindowRecord(window);
    return record ? record->frame.data() : nullptr;
}

// --- Frame ------------------------------------------------------------------------------

namespace {

// What QWidget does with a window's activation or deactivation besides repainting the
// widget itself: the widgets inside the window are told, each to repaint as its palette
// asks.
void TellActivationToChildren(const QWidget& widget, QEvent* event) {
    for (QObject* child : widget.children()) {
        auto* childWidget = qobject_cast<QWidget*>(child);
        if (childWidget != nullptr && childWidget->isVisible() && !childWidget->isWindow()) {
            QCoreApplication::sendEvent(childWidget, event);
        }
    }
}

} // namespace

FrameWidget::FrameWidget(HWND window, QWidget* parentWidget)
    : QWidget(parentWidget), window_(window) {
    setAttribute(Qt::WA_DeleteOnClose, false);
    setAttribute(Qt::WA_QuitOnClose, false);
    // paintEvent fills every pixel: Qt need not paint what lies below (the parent's client
    // area, whose image is then neither drawn nor read for it).
    setAttribute(Qt::WA_OpaquePaintEvent);
    client_ = new ClientWidget(window, this);
    vertical_ = new WindowScrollBar(window, Qt::Vertical, this);
    horizontal_ = new WindowScrollBar(window, Qt::Horizontal, this);
    vertical_->hide();
    horizontal_->hide();
    ConnectScrollBar(vertical_);
    ConnectScrollBar(horizontal_);
    // A window is top-level or a child for its whole life: only a top-level's picture waits.
    if (parentWidget == nullptr) {
        pictureHold_ = new PresentationHold(*this, window);
    }
}

void FrameWidget::SetMenuBar(QWidget* menuBar) {
    if (menuBar_ != nullptr && menuBar_ != menuBar) {
        menuBar_->hide();
    }
    menuBar_ = menuBar;
    if (menuBar_ != nullptr) {
        menuBar_->setParent(this);
        menuBar_->show();
    }
    QtCallbackScope scope;
    LayOutFrame(window_);
}

bool FrameWidget::event(QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride) {
        event->accept();
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            keyPressEvent(key);
            return true;
        }
    }
    if (event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate) {
        if (isWindow()) {
            QtCallbackScope scope;
            ActivationFromQt(window_, event->type() == QEvent::WindowActivate);
        }
        // What the frame paints itself takes no colour from Qt's palette, so Qt's repaint
        // of the whole window is left out; the widgets inside are told, and those whose
        // palette shows the change (scroll bars, controls) repaint themselves.
        TellActivationToChildren(*this, event);
        return true;
    }
    return QWidget::event(event);
}

void FrameWidget::resizeEvent(QResizeEvent*) {
    QtCallbackScope scope;
    LayOutFrame(window_);
}

void FrameWidget::moveEvent(QMoveEvent*) {
    QtCallbackScope scope;
    LayOutFrame(window_);
}

void FrameWidget::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) {
        QtCallbackScope scope;
        LayOutFrame(window_);
    }
    // The desktop's palette changed (light to dark, say): the system colours follow.
    if (event->type() == QEvent::ApplicationPaletteChange && isWindow()) {
        QtCallbackScope scope;
        SendMessage(window_, WM_SYSCOLORCHANGE, 0, 0);
        InvalidateRect(window_, nullptr, TRUE);
    }
}

// The desktop's close (button, menu, its own Alt+F4) is the system menu's Close: the
// window procedure decides; Qt never closes the window by itself.
void FrameWidget::closeEvent(QCloseEvent* event) {
    event->ignore();
    QtCallbackScope scope;
    if (FindWindowRecord(window_) != nullptr) {
        SendMessage(window_, WM_SYSCOMMAND, SC_CLOSE, 0);
    }
}

void FrameWidget::keyPressEvent(QKeyEvent* event) {
    QtCallbackScope scope;
    KeyFromQt(window_, *event, true);
}

void FrameWidget::keyReleaseEvent(QKeyEvent* event) {
    QtCallbackScope scope;
    KeyFromQt(window_, *event, false);
}

// What the frame shows itself: the square between two scroll bars and a child's border.
void FrameWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), ToQColor(GetSysColor(COLOR_BTNFACE)));
    const WindowRecord* record = FindWindowRecord(window_);
    if (record != nullptr && (record->style & WS_CHILD) && (record->style & WS_BORDER)) {
        painter.setPen(ToQColor(GetSysColor(COLOR_WINDOWFRAME)));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

// --- Client area ------------------------------------------------------------------------

namespace {

// One picture per frame of a 60 Hz display at most while drawing goes on.
constexpr qint64 FrameMilliseconds = 16;
// While input waits in the queue the program is about to draw again, so its picture may
// wait too, by whole frames, but never longer than this: a held key still shows movement.
constexpr qint64 MostLagMilliseconds = 100;
// How long a window's image stays in rows of its own after a scroll: longer than the gap
// between two keys of a held key's repeat (33 ms at 30 a second) or of a wheel turn, so
// that scrolling never copies the image back and forth.
constexpr int SettleMilliseconds = 300;

} // namespace

ClientWidget::ClientWidget(HWND window, QWidget* parentWidget) : QWidget(parentWidget), window_(window) {
    presentationTimer_.setSingleShot(true);
    QObject::connect(&presentationTimer_, &QTimer::timeout, this, [this] { PresentPending(); });
    settleTimer_.setSingleShot(true);
    settleTimer_.setInterval(SettleMilliseconds);
    QObject::connect(&settleTimer_, &QTimer::timeout, this, [this] { update(); });
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_KeyCompression, false);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    KeepExactMousePositions();
}

bool ClientWidget::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // Every key goes to the window procedure, as on Windows; nothing is a Qt shortcut.
        event->accept();
        return true;
    case QEvent::KeyPress: {
        // Tab and Backtab would move Qt's focus; here they are keys like the others.
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            keyPressEvent(key);
            return true;
        }
        break;
    }
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate:
        // The window's image takes no colour from Qt's palette either.
        TellActivationToChildren(*this, event);
        return true;
    default: break;
    }
    return QWidget::event(event);
}

// The window's image does not change when the window is enabled or disabled (WM_ENABLE
// tells the window, which repaints itself if it shows the change), so Qt's repaint of the
// whole client area, which would present the same pixels again, is left out.
void ClientWidget::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange) {
        return;
    }
    QWidget::changeEvent(event);
}

void ClientWidget::Present(const QRect& area) {
    if (pendingPresentation_.isEmpty()) {
        sinceFirstPending_.start();
    }
    pendingPresentation_ |= area;
    if (presentationTimer_.isActive()) {
        return;
    }
    const qint64 elapsed = sincePresentation_.isValid() ? sincePresentation_.elapsed() : FrameMilliseconds;
    if (elapsed >= FrameMilliseconds) {
        PresentPending();
    } else {
        presentationTimer_.start(int(FrameMilliseconds - elapsed));
    }
}

void ClientWidget::NoteImageScrolled(bool wasInBackingStore) {
    if (wasInBackingStore || settleTimer_.isActive()) {
        settleTimer_.start();
    }
}

void ClientWidget::SettleScrolledImage() {
    if (settleTimer_.isActive()) {
        settleTimer_.stop();
        update();
    }
}

void ClientWidget::PresentPending() {
    if (InputWaiting() && sinceFirstPending_.isValid() && sinceFirstPending_.elapsed() < MostLagMilliseconds) {
        presentationTimer_.start(int(FrameMilliseconds));
        return;
    }
    update(LogicalCovering(pendingPresentation_));
    pendingPresentation_ = QRegion();
}

// The image is in device pixels: the painter's own scaling to the screen is undone, so
// each pixel of the image lands on one pixel of the screen, never resampled. Known
// limitation: on a second screen whose scale differs from the primary screen's, Qt
// resamples the picture to that screen's scale. An image that lies in the backing store
// (client_image_view.h) is already where the painter would copy it.
void ClientWidget::paintEvent(QPaintEvent* event) {
    ++picturesPainted_;
    sincePresentation_.restart();
    QPainter painter(this);
    WindowRecord* record = FindWindowRecord(window_);
    if (record == nullptr || record->image.isNull()) {
        painter.fillRect(event->rect(), ToQColor(GetSysColor(COLOR_WINDOW)));
        return;
    }
    const bool inPlace = ImageLiesUnderPainter(*record, *this, painter, !settleTimer_.isActive());
    FlushDeferredWrites(&record->image);
    const double scale = DeviceScale();
    if (scale != 1.0) {
        painter.scale(1.0 / scale, 1.0 / scale);
    }
    const QRect wanted = DeviceCovering(event->rect());
    if (!inPlace) {
        const QRect area = wanted & record->image.rect();
        painter.drawImage(area.topLeft(), record->image, area);
    }
    // Where Qt's widget is a device pixel larger than the client area (see window_geometry.h).
    const QRegion beyond = QRegion(wanted) - QRegion(record->image.rect());
    for (const QRect& strip : beyond) {
        painter.fillRect(strip, ToQColor(GetSysColor(COLOR_WINDOW)));
    }
}

void ClientWidget::mousePressEvent(QMouseEvent* event) {
    QtCallbackScope scope;
    MouseFromQt(window_, *event, MouseEventKind::Press);
}

void ClientWidget::mouseReleaseEvent(QMouseEvent* event) {
    QtCallbackScope scope;
    MouseFromQt(window_, *event, MouseEventKind::Release);
}

void ClientWidget::mouseMoveEvent(QMouseEvent* event) {
    QtCallbackScope scope;
    MouseFromQt(window_, *event, MouseEventKind::Move);
}

void ClientWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    QtCallbackScope scope;
    MouseFromQt(window_, *event, MouseEventKind::DoubleClick);
}

void ClientWidget::wheelEvent(QWheelEvent* event) {
    QtCallbackScope scope;
    WheelFromQt(window_, *event, -1);
}

void ClientWidget::keyPressEvent(QKeyEvent* event) {
    QtCallbackScope scope;
    KeyFromQt(window_, *event, true);
}

void ClientWidget::keyReleaseEvent(QKeyEvent* event) {
    QtCallbackScope scope;
    KeyFromQt(window_, *event, false);
}

// --- Scroll bars ------------------------------------------------------------------------

WindowScrollBar::WindowScrollBar(HWND window, Qt::Orientation orientation, QWidget* parentWidget)
    : QScrollBar(orientation, parentWidget), window_(window) {
    waitingTimer_.setSingleShot(true);
    QObject::connect(&waitingTimer_, &QTimer::timeout, this, [this] { ApplyUnlessInputWaits(); });
    setFocusPolicy(Qt::NoFocus);
    // The view follows the thumb only on release (SB_THUMBPOSITION), never while dragged.
    setTracking(false);
    setSingleStep(1);
    setPageStep(1);
}

void WindowScrollBar::ShowApplicationState(int minimum, int maximum, int position) {
    waitingMinimum_ = minimum;
    waitingMaximum_ = maximum;
    waitingPosition_ = position;
    if (!stateWaiting_) {
        sinceFirstWaiting_.start();
    }
    stateWaiting_ = true;
    if (waitingTimer_.isActive()) {
        return;
    }
    const qint64 elapsed = sincePicture_.isValid() ? sincePicture_.elapsed() : FrameMilliseconds;
    if (elapsed >= FrameMilliseconds) {
        ApplyUnlessInputWaits();
    } else {
        waitingTimer_.start(int(FrameMilliseconds - elapsed));
    }
}

void WindowScrollBar::ApplyUnlessInputWaits() {
    if (InputWaiting() && sinceFirstWaiting_.elapsed() < MostLagMilliseconds) {
        waitingTimer_.start(int(FrameMilliseconds));
        return;
    }
    ApplyWaitingState();
}

void WindowScrollBar::ApplyWaitingState() {
    waitingTimer_.stop();
    if (!stateWaiting_) {
        return;
    }
    stateWaiting_ = false;
    const QSignalBlocker blocker(this);
    setRange(waitingMinimum_, waitingMaximum_);
    setValue(waitingPosition_);
    setSliderPosition(waitingPosition_);
}

void WindowScrollBar::paintEvent(QPaintEvent* event) {
    sincePicture_.restart();
    QScrollBar::paintEvent(event);
}

QRect WindowScrollBar::PartRect(QStyle::SubControl part) {
    ApplyWaitingState();
    QStyleOptionSlider option;
    initStyleOption(&option);
    return style()->subControlRect(QStyle::CC_ScrollBar, &option, part, this);
}

void WindowScrollBar::mousePressEvent(QMouseEvent* event) {
    QtCallbackScope scope;
    // A scroll bar control takes the focus when clicked, as a window's bar never does.
    if (isControl && GetFocus() != window_ && IsWindowEnabled(window_)) {
        SetFocus(window_);
    }
    mousePressed = true;
    scrolledDuringPress = false;
    ApplyWaitingState(); // the press acts on the bar the application set
    QScrollBar::mousePressEvent(event);
}

void WindowScrollBar::mouseReleaseEvent(QMouseEvent* event) {
    QtCallbackScope scope;
    QScrollBar::mouseReleaseEvent(event);
    mousePressed = false;
    if (scrolledDuringPress) {
        scrolledDuringPress = false;
        SendScrollCode(window_, isControl ? SB_CTL : orientation() == Qt::Vertical ? SB_VERT : SB_HORZ,
                       SB_ENDSCROLL, 0);
    }
}

void WindowScrollBar::wheelEvent(QWheelEvent* event) {
    QtCallbackScope scope;
    ApplyWaitingState();
    WheelFromQt(window_, *event, isControl ? SB_CTL : orientation() == Qt::Vertical ? SB_VERT : SB_HORZ);
}
