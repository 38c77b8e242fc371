// The Qt widgets behind a window: a frame (the whole window: border, scroll bars and,
// for a top-level window, the desktop's decorations and a menu bar) around a client
// widget that presents the window's image and forwards input.
#pragma once

#include <QElapsedTimer>
#include <QScrollBar>
#include <QTimer>
#include <QStyle>
#include <QWidget>

#include <windows.h>

class ClientWidget;
class PresentationHold;
class WindowScrollBar;

class FrameWidget : public QWidget {
public:
    FrameWidget(HWND window, QWidget* parentWidget);

    HWND Window() const { return window_; }
    ClientWidget* Client() const { return client_; }
    WindowScrollBar* VerticalBar() const { return vertical_; }
    WindowScrollBar* HorizontalBar() const { return horizontal_; }
    // A widget placed along the top, outside the client area (the menu bar); null removes.
    void SetMenuBar(QWidget* menuBar);
    QWidget* MenuBar() const { return menuBar_; }
    // Holds the desktop's picture of a top-level window while painting waits inside it;
    // null for a child window.
    PresentationHold* PictureHold() const { return pictureHold_; }

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    // Keys reach the frame of a top-level window when none of its windows has the focus.
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    HWND window_;
    ClientWidget* client_;
    WindowScrollBar* vertical_;
    WindowScrollBar* horizontal_;
    QWidget* menuBar_ = nullptr;
    PresentationHold* pictureHold_ = nullptr;
};

class ClientWidget : public QWidget {
public:
    ClientWidget(HWND window, QWidget* parentWidget);
    HWND Window() const { return window_; }
    // Shows a changed area of the window's image on the desktop: at once when the last
    // presentation is a frame or more ago, else together with everything else that changes
    // until that frame is over. While input keeps the program drawing, the desktop then
    // shows one picture per frame instead of one per key; the image itself is exact at
    // every moment, and the last picture is always shown. While key or mouse messages wait
    // in the queue, the picture waits by whole frames, up to 100 ms after the first change
    // not yet shown.
    void Present(const QRect& area);
    // The window's image scrolled as a whole (into rows of its own): an image that was in
    // the backing store (client_image_view.h) goes back there at the first paint once the
    // window has not scrolled for a while, so that a run of scrolls moves start rows
    // instead of pixels. An image that was not there is left where it is, unpainted.
    void NoteImageScrolled(bool wasInBackingStore);
    // Ends the wait after the last scroll now (for tests).
    void SettleScrolledImage();
    // How many paints Qt has asked of the widget (for tests).
    unsigned PicturesPainted() const { return picturesPainted_; }

protected:
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void PresentPending();

    HWND window_;
    QRegion pendingPresentation_;
    QElapsedTimer sincePresentation_;
    QElapsedTimer sinceFirstPending_;
    QTimer presentationTimer_;
    QTimer settleTimer_; // runs from the last whole-image scroll
    unsigned picturesPainted_ = 0;
};

// A window scroll bar: its range and position belong to the application; what the user
// does becomes WM_VSCROLL / WM_HSCROLL codes (see scroll_bars.cpp).
class WindowScrollBar : public QScrollBar {
public:
    WindowScrollBar(HWND window, Qt::Orientation orientation, QWidget* parentWidget);
    HWND Window() const { return window_; }
    // Sets what the application chose, without telling the application. Within a frame
    // of the bar's last picture the change waits for the end of that frame (the next
    // change replacing it), so a scroll per key repaints the bar once per frame, and while
    // key or mouse messages wait in the queue it waits by whole frames, up to 100 ms;
    // anything that reads or uses the bar takes the waiting change first.
    void ShowApplicationState(int minimum, int maximum, int position);
    // Sets a waiting state at once (before the bar is used or read).
    void ApplyWaitingState();
    // Where a part of the bar lies (arrows, track, thumb), in the bar's coordinates.
    QRect PartRect(QStyle::SubControl part);
    // The bar is a "scrollbar" control's face (SB_CTL) rather than a window's bar.
    bool isControl = false;
    // A mouse press on the bar lasts; something was scrolled during it (SB_ENDSCROLL
    // follows at the release).
    bool mousePressed = false;
    bool scrolledDuringPress = false;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // A waiting change falls due: applied, unless input waits and it may wait longer.
    void ApplyUnlessInputWaits();

    HWND window_;
    bool stateWaiting_ = false;
    int waitingMinimum_ = 0;
    int waitingMaximum_ = 0;
    int waitingPosition_ = 0;
    QElapsedTimer sincePicture_;
    QElapsedTimer sinceFirstWaiting_;
    QTimer waitingTimer_;
};

// The frame of a window (null when it has none or it is gone).
FrameWidget* FrameOf(HWND window);
