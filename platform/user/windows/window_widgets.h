// The Qt widgets behind a window: a frame (the whole window: border, scroll bars and,
// for a top-level window, the desktop's decorations and a menu bar) around a client
// widget that presents the window's image and forwards input.
#pragma once

#include <QScrollBar>
#include <QStyle>
#include <QWidget>

#include <windows.h>

class ClientWidget;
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
};

class ClientWidget : public QWidget {
public:
    ClientWidget(HWND window, QWidget* parentWidget);
    HWND Window() const { return window_; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    HWND window_;
};

// A window scroll bar: its range and position belong to the application; what the user
// does becomes WM_VSCROLL / WM_HSCROLL codes (see scroll_bars.cpp).
class WindowScrollBar : public QScrollBar {
public:
    WindowScrollBar(HWND window, Qt::Orientation orientation, QWidget* parentWidget);
    HWND Window() const { return window_; }
    // Sets what the application chose, without telling the application.
    void ShowApplicationState(int minimum, int maximum, int position);
    // Where a part of the bar lies (arrows, track, thumb), in the bar's coordinates.
    QRect PartRect(QStyle::SubControl part) const;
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

private:
    HWND window_;
};

// The frame of a window (null when it has none or it is gone).
FrameWidget* FrameOf(HWND window);
