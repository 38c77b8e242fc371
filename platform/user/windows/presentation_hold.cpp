// The desktop's picture of a top-level window waits for the painting pending in it.
#include "user/windows/presentation_hold.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include "user/windows/painting.h"
#include "user/windows/window_store.h"
#include "user/windows/window_widgets.h"

namespace {

// As long as the picture of a window with waiting input may lag (window_widgets.cpp).
constexpr int MostHoldMilliseconds = 100;

} // namespace

PresentationHold::PresentationHold(QWidget& frame, HWND window) : QObject(&frame), frame_(frame), window_(window) {
    bound_.setSingleShot(true);
    bound_.setInterval(MostHoldMilliseconds);
    QObject::connect(&bound_, &QTimer::timeout, this, [this] { Release(); });
    frame_.installEventFilter(this);
}

void PresentationHold::ReleaseWhenPainted() {
    if (holding_ && FindWindowNeedingPaint(window_) == 0) {
        Release();
    }
}

// The frame's Qt window exists from its first show on (and is made anew when Qt must
// recreate it). Only the first exposure after a show waits: Qt paints the whole window
// then anyway, while a later one (a window above it gone) shows what the backing store
// already holds.
bool PresentationHold::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &frame_ && event->type() == QEvent::Show && !event->spontaneous()) {
        QWindow* window = frame_.windowHandle();
        if (window != nullptr && window != watchedWindow_) {
            window->installEventFilter(this);
            watchedWindow_ = window;
        }
        firstExposure_ = true;
    } else if (watched == watchedWindow_ && event->type() == QEvent::Expose && watchedWindow_->isExposed() &&
               firstExposure_) {
        firstExposure_ = false;
        Hold();
    }
    return false; // Qt handles the exposure as ever: with updates off it paints nothing yet
}

void PresentationHold::Hold() {
    if (holding_ || !frame_.updatesEnabled() || FindWindowNeedingPaint(window_) == 0) {
        return;
    }
    holding_ = true;
    frame_.setUpdatesEnabled(false);
    bound_.start();
}

// Turning updates on again marks the whole frame for repainting. An update request that
// Qt delivered while updates were off leaves it taking a request as still on its way, so
// that it would post none for this repaint: one is posted here.
void PresentationHold::Release() {
    bound_.stop();
    if (holding_) {
        holding_ = false;
        frame_.setUpdatesEnabled(true);
        QCoreApplication::postEvent(&frame_, new QEvent(QEvent::UpdateRequest), Qt::LowEventPriority);
    }
}

void ShowHeldPictureWhenPainted(HWND window) {
    if (FrameWidget* frame = FrameOf(TopLevelOf(window)); frame != nullptr && frame->PictureHold() != nullptr) {
        frame->PictureHold()->ReleaseWhenPainted();
    }
}
