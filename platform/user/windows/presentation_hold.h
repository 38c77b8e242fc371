// The desktop's picture of a top-level window waits for the painting pending in it.
//
// Qt shows a top-level window's picture when the desktop exposes the window. For a window
// just shown, that comes while windows inside may still hold update regions, which the
// message loop turns into WM_PAINT just after: the desktop would show their old pixels
// first and the painted ones a flush later, two whole pictures where the first is already
// out of date. A top-level exposed for the first time since it was shown, while a window
// inside it waits to be painted, keeps Qt's updates off until nothing inside waits any
// more, or for 100 ms at most (a window the program never paints); Qt then paints and
// shows the whole window once. Nothing the program sees changes: its messages come in the
// same order and every image is exact at every moment. Only the desktop's first picture
// waits until it is complete.
#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWindow>

#include <windows.h>

class QWidget;

class PresentationHold : public QObject {
public:
    // Watches the exposures of the frame of a top-level window (made its child).
    PresentationHold(QWidget& frame, HWND window);
    // A window inside has been validated: the picture is shown once nothing waits.
    void ReleaseWhenPainted();
    // Shows a held picture now (the bound's end, for tests).
    void Release();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Hold();

    QWidget& frame_;
    HWND window_;
    QPointer<QWindow> watchedWindow_; // the frame's Qt window, made when it is first shown
    QTimer bound_;
    bool firstExposure_ = false; // shown, not yet exposed
    bool holding_ = false;
};

// Called when a window's update region has shrunk: its top-level's held picture is shown
// if nothing in it waits to be painted now.
void ShowHeldPictureWhenPainted(HWND window);
