// Screen fitting: top-level windows placed so that their whole frame lies on the screen.
//
// A saved or default placement, a help window or a box may ask for more than the screen
// has (a placement saved at another scale factor, a smaller screen). The frame is fitted
// when the window is shown, before the desktop maps it, with the desktop's decorations as
// far as they are known then; when the desktop first tells the real frame, it is fitted
// once more. Everything here is in Qt's logical coordinates.
#include "user/windows/screen_fit.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>

#include "user/windows/window_store.h"
#include "user/windows/window_widgets.h"

namespace {

constexpr Qt::WindowStates DesktopOwnedStates = Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen;

// The margins the desktop last told for any window; its window manager draws the next
// window's frame alike.
QMargins& LastToldMargins() {
    static QMargins margins;
    return margins;
}

// The margins a window not yet told its frame is guessed to get: none for a window without
// decorations, which the window manager leaves bare whatever it drew around the last one.
QMargins GuessedMargins(const QWidget& topLevel) {
    return topLevel.windowFlags().testFlag(Qt::FramelessWindowHint) ? QMargins() : LastToldMargins();
}

// The frame the desktop told. The widget keeps a copy of it, taken when its Qt window is
// moved or resized, which stays out of date when the desktop tells the frame after the
// last such change (a frame drawn around a window where its client already was moves
// nothing). The Qt window's own is up to date once the window is on the screen; before,
// Qt may work it out from a size the desktop has yet to apply and keep that, so the
// widget's copy is taken until then.
//
// For a window no window manager has framed (yet), Qt works the frame out from the window's
// own size as the server has it and as Qt set it: while the two differ, that gives the
// difference as margins at the right and bottom, none at the left and top, negative where
// Qt's is the larger. A frame lies around its client, so such margins are no frame.
QMargins ToldMargins(const QWidget& topLevel) {
    QMargins margins;
    const QWindow* window = topLevel.windowHandle();
    if (window != nullptr && window->isExposed()) {
        margins = window->frameMargins();
    } else {
        const QRect frame = topLevel.frameGeometry();
        const QRect client = topLevel.geometry();
        margins = QMargins(client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
                           frame.bottom() - client.bottom());
    }
    const bool around = margins.left() >= 0 && margins.top() >= 0 && margins.right() >= 0 && margins.bottom() >= 0;
    const bool sizeDifference = margins.left() == 0 && margins.top() == 0;
    return around && !sizeDifference ? margins : QMargins();
}

bool FrameTold(const QWidget& topLevel) {
    return !ToldMargins(topLevel).isNull();
}

// The frame as it stands. While a widget is shown for the first time, Qt has yet to
// settle where a frame asked for by QWidget::move goes (even asking for the frame would
// disturb that): its geometry then holds that frame position, and the decorations are
// guessed.
QRect CurrentFrame(const QWidget& topLevel, bool firstShowing) {
    if (firstShowing) {
        const QRect asked = topLevel.geometry();
        return QRect(asked.topLeft(), asked.size().grownBy(GuessedMargins(topLevel)));
    }
    return FrameGeometryOf(topLevel);
}

// Watches one top-level widget for the moments it is placed; a child of it, so it goes
// with it.
class ScreenFitWatcher : public QObject {
public:
    static constexpr const char* Name = "lisket-screen-fit";

    ScreenFitWatcher(QWidget* topLevel, FramePlacement placement)
        : QObject(topLevel), widget_(topLevel), placement_(std::move(placement)) {
        setObjectName(Name);
        topLevel->installEventFilter(this);
    }

    void SetPlacement(FramePlacement placement) { placement_ = std::move(placement); }

    // Fits the frame; `showing` while the widget is being shown.
    void Place(bool showing) {
        if (widget_->windowState() & DesktopOwnedStates) {
            return;
        }
        const bool firstShowing = showing && !shownBefore_;
        const QRect frame = CurrentFrame(*widget_, firstShowing);
        const QRect wished = placement_ ? placement_(frame) : frame;
        const QRect fitted = FitInside(wished, AvailableAreaFor(wished));
        if (fitted == frame) {
            return;
        }
        const QMargins told = firstShowing ? QMargins() : ToldMargins(*widget_);
        const QMargins margins = told.isNull() ? GuessedMargins(*widget_) : told;
        const QSize clientSize = fitted.size().shrunkBy(margins).expandedTo(QSize(0, 0));
        // The size first: a layer frame that learns its frame while it moves sizes itself
        // to the outer size it asked for, which a later resize would undo.
        widget_->resize(clientSize);
        if (told.isNull()) {
            // The frame's place: where Qt knows no frame yet, a window is framed where it lies.
            widget_->move(fitted.topLeft());
            return;
        }
        // QWidget::move places the frame by the widget's own copy of it, which may be out
        // of date: the client goes inside the told frame, whatever that copy says.
        const QPoint client = fitted.topLeft() + QPoint(margins.left(), margins.top());
        const QPoint copiedOffset(widget_->geometry().x() - widget_->x(), widget_->geometry().y() - widget_->y());
        widget_->move(client - copiedOffset);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
        case QEvent::Show:
            // A spontaneous show is the desktop restoring the window: it stays where it was.
            if (!event->spontaneous()) {
                Place(true);
                shownBefore_ = true;
                awaitingFrame_ = true;
                // A desktop that knows the frame at once (or none) has told it by the
                // next turn of the event loop.
                QTimer::singleShot(0, this, [this] { TakeFrame(); });
            }
            break;
        case QEvent::Hide:
            awaitingFrame_ = false;
            break;
        // The desktop says nothing when it has drawn the frame; by the window's first
        // paint or activation it has (X11 window managers set the frame's extents before
        // they map the window).
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Paint:
        case QEvent::WindowActivate:
        case QEvent::WindowDeactivate:
            if (awaitingFrame_ && widget_->isVisible() && FrameTold(*widget_)) {
                // After the widget itself has taken the news (a layer frame applies the
                // outer size it asked for), so the fit sees the frame as it ends up.
                QTimer::singleShot(0, this, [this] { TakeFrame(); });
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    // Fits once more when the desktop has told the frame since the widget was shown.
    void TakeFrame() {
        if (!awaitingFrame_ || !widget_->isVisible() || !FrameTold(*widget_)) {
            return;
        }
        awaitingFrame_ = false;
        LastToldMargins() = ToldMargins(*widget_);
        Place(false);
    }

    QWidget* widget_;
    FramePlacement placement_;
    bool shownBefore_ = false;   // Qt has settled where its frame goes
    bool awaitingFrame_ = false; // shown, the desktop has not told the frame yet
};

ScreenFitWatcher* WatcherOf(QWidget* topLevel) {
    // Without a meta-object of its own the watcher is found by its name.
    return dynamic_cast<ScreenFitWatcher*>(
        topLevel->findChild<QObject*>(ScreenFitWatcher::Name, Qt::FindDirectChildrenOnly));
}

} // namespace

QRect FitInside(const QRect& frame, const QRect& area) {
    if (area.isEmpty()) {
        return frame;
    }
    QRect fitted(frame.topLeft(), frame.size().boundedTo(area.size()));
    fitted.moveLeft(std::clamp(fitted.left(), area.left(), area.left() + area.width() - fitted.width()));
    fitted.moveTop(std::clamp(fitted.top(), area.top(), area.top() + area.height() - fitted.height()));
    return fitted;
}

QRect AvailableAreaFor(const QRect& frame) {
    if (const QScreen* screen = QGuiApplication::screenAt(frame.center())) {
        return screen->availableGeometry();
    }
    const QScreen* best = QGuiApplication::primaryScreen();
    long bestOverlap = 0;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect overlap = screen->geometry().intersected(frame);
        const long area = overlap.isEmpty() ? 0 : long{overlap.width()} * overlap.height();
        if (area > bestOverlap) {
            bestOverlap = area;
            best = screen;
        }
    }
    return best ? best->availableGeometry() : QRect();
}

QRect FrameGeometryOf(const QWidget& topLevel) {
    return topLevel.geometry().marginsAdded(ToldMargins(topLevel));
}

QMargins FrameMarginsOf(const QWidget& topLevel) {
    const QMargins told = ToldMargins(topLevel);
    return told.isNull() ? GuessedMargins(topLevel) : told;
}

void KeepOnScreen(QWidget* topLevel, FramePlacement placement) {
    if (topLevel == nullptr) {
        return;
    }
    if (ScreenFitWatcher* watcher = WatcherOf(topLevel)) {
        watcher->SetPlacement(std::move(placement));
        return;
    }
    new ScreenFitWatcher(topLevel, std::move(placement));
}

void PlaceOnScreenNow(QWidget* topLevel) {
    if (ScreenFitWatcher* watcher = topLevel ? WatcherOf(topLevel) : nullptr) {
        watcher->Place(true);
    }
}

void KeepFrameOnScreen(HWND window) {
    const WindowRecord* record = FindWindowRecord(window);
    if (record == nullptr || !record->frame || !record->frame->isWindow()) {
        return;
    }
    KeepOnScreen(record->frame, [window](const QRect& frame) {
        WindowRecord* found = FindWindowRecord(window);
        if (found == nullptr || found->pendingOuterSize.isEmpty()) {
            return frame;
        }
        // The widget stands in for the whole window until the desktop tells the frame;
        // the outer size it asked for is fitted as well, for when the frame is known.
        const QRect wished(frame.topLeft(), found->pendingOuterSize);
        found->pendingOuterSize = FitInside(wished, AvailableAreaFor(wished)).size();
        return wished;
    });
}
