// The Qt box behind MessageBox: its icons made once per program, its width leaving the
// caption room on the desktop's title bar, opened centred on its owner and on the screen.
#pragma once

#include <QMessageBox>

#include <windows.h>

// The pixmap of a standard message box icon at `box`'s size and device pixel ratio, made
// anew, as QMessageBox makes it.
QPixmap StandardIconPixmap(QMessageBox::Icon icon, const QWidget& box);

class LayerMessageBox : public QMessageBox {
public:
    // The box for a window's top-level `owner` (0: none), with the icon of one of the
    // standard kinds (or none), the caption and the text; it has no buttons yet.
    LayerMessageBox(QMessageBox::Icon icon, const QString& caption, const QString& text, HWND owner);

    // The width the desktop's title bar needs to show the whole caption beside its buttons.
    int CaptionWidthNeeded() const;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QRect CentredOnOwner(const QRect& frame) const;

    HWND owner_;
};
