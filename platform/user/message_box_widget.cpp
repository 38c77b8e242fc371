// The message box widget: a QMessageBox with cached icons, room for its caption and its
// place centred on its owner.
//
// QMessageBox looks its standard icon up in the desktop's icon theme for every box it
// makes; here the pixmap it would make is made once per kind and scale and handed to
// every later box, so every box looks the same and only the first pays for the lookup
// (which standard_icons.h spares where it can only fail).
#include "user/message_box_widget.h"

#include <QApplication>
#include <QFontMetrics>
#include <QShowEvent>
#include <QStyle>
#include <algorithm>
#include <map>
#include <utility>

#include "user/windows/screen_fit.h"
#include "user/windows/window_store.h"
#include "user/windows/window_widgets.h"

namespace {

QStyle::StandardPixmap PixmapOfIcon(QMessageBox::Icon icon) {
    switch (icon) {
    case QMessageBox::Critical: return QStyle::SP_MessageBoxCritical;
    case QMessageBox::Question: return QStyle::SP_MessageBoxQuestion;
    case QMessageBox::Warning: return QStyle::SP_MessageBoxWarning;
    default: return QStyle::SP_MessageBoxInformation;
    }
}

// StandardIconPixmap, made once per kind and device pixel ratio.
const QPixmap& IconPixmap(QMessageBox::Icon icon, const QWidget& box) {
    static std::map<std::pair<int, qreal>, QPixmap> made;
    QPixmap& pixmap = made[{static_cast<int>(icon), box.devicePixelRatioF()}];
    if (pixmap.isNull()) {
        pixmap = StandardIconPixmap(icon, box);
    }
    return pixmap;
}

// Known limitation: the window manager's title font and buttons are not known to the
// program. The caption is measured in the program's own font made bold, which on common
// desktops is at least as wide as the title font, and the title bar is given room for
// its icon and three buttons, each as wide as the bar is high, plus two more as margins.
constexpr int TitleBarButtonRoom = 6;

} // namespace

QPixmap StandardIconPixmap(QMessageBox::Icon icon, const QWidget& box) {
    QStyle* style = box.style();
    const int size = style->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &box);
    return style->standardIcon(PixmapOfIcon(icon), nullptr, &box).pixmap(QSize(size, size), box.devicePixelRatioF());
}

LayerMessageBox::LayerMessageBox(QMessageBox::Icon icon, const QString& caption, const QString& text, HWND owner)
    : QMessageBox(QMessageBox::NoIcon, caption, text, QMessageBox::NoButton), owner_(owner) {
    if (icon != QMessageBox::NoIcon) {
        setIconPixmap(IconPixmap(icon, *this));
    }
    KeepOnScreen(this, [this](const QRect& frame) { return CentredOnOwner(frame); });
}

int LayerMessageBox::CaptionWidthNeeded() const {
    QFont titleFont = font();
    titleFont.setBold(true);
    const QFontMetrics metrics(titleFont);
    const QMargins frame = FrameMarginsOf(*this);
    const int barHeight = std::max(frame.top(), metrics.height() + 8);
    return metrics.horizontalAdvance(windowTitle()) + TitleBarButtonRoom * barHeight - frame.left() -
           frame.right();
}

void LayerMessageBox::showEvent(QShowEvent* event) {
    QMessageBox::showEvent(event); // settles the box's size
    if (event->spontaneous()) {
        return;
    }
    if (width() < CaptionWidthNeeded()) {
        setFixedWidth(CaptionWidthNeeded());
    }
    PlaceOnScreenNow(this);
}

// QMessageBox sizes itself again when its layout is redone after it is shown, and the
// caption's need grows once the desktop tells its title bar: the caption keeps its room,
// and the box, at its new size, its place on its owner.
void LayerMessageBox::resizeEvent(QResizeEvent* event) {
    QMessageBox::resizeEvent(event);
    if (!isVisible()) {
        return;
    }
    if (width() < CaptionWidthNeeded()) {
        setFixedWidth(CaptionWidthNeeded()); // its own resize comes back here
        return;
    }
    PlaceOnScreenNow(this);
}

// Centred on the owner's frame while the owner is on the screen; else centred on the
// screen the box is on.
QRect LayerMessageBox::CentredOnOwner(const QRect& frame) const {
    QRect placed = frame;
    const FrameWidget* ownerFrame = FrameOf(owner_);
    if (ownerFrame != nullptr && ownerFrame->isVisible() && !ownerFrame->isMinimized()) {
        placed.moveCenter(FrameGeometryOf(*ownerFrame).center());
    } else {
        placed.moveCenter(AvailableAreaFor(frame).center());
    }
    return placed;
}
