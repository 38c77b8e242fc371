// Test hooks of dropped files: a drag delivered to a window's top-level Qt window as the
// desktop delivers one (enter, move, then the drop or a leave), so the drop takes the same
// way as a user's.
#include <QCoreApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>
#include <QWindow>

#include "base/device_pixels.h"
#include "user/windows/window_geometry.h"
#include "user/windows/window_store.h"
#include "user/windows/window_widgets.h"
#include "win/testing.h"

namespace {

void Deliver(QWidget* topLevel, QEvent* event) {
    if (QWindow* handle = topLevel->windowHandle()) {
        QCoreApplication::sendEvent(handle, event);
    } else {
        QCoreApplication::sendEvent(topLevel, event);
    }
}

Qt::DropActions OfferedActions(TestDropOffer offer) {
    switch (offer) {
    case TestDropOffer::CopyOrMove: return Qt::CopyAction | Qt::MoveAction;
    case TestDropOffer::MoveOnly: return Qt::MoveAction;
    case TestDropOffer::LinkOrMove: return Qt::LinkAction | Qt::MoveAction;
    }
    return Qt::IgnoreAction;
}

TestDropAnswer AnswerOf(const QDropEvent& drop) {
    if (!drop.isAccepted()) {
        return TestDropAnswer::Refused;
    }
    switch (drop.dropAction()) {
    case Qt::CopyAction: return TestDropAnswer::Copied;
    case Qt::LinkAction: return TestDropAnswer::Linked;
    case Qt::MoveAction: return TestDropAnswer::Moved;
    default: return TestDropAnswer::Refused;
    }
}

} // namespace

TestDropAnswer TestDropUrls(HWND window, int x, int y, const std::vector<std::string>& urls, TestDropOffer offer) {
    const WindowRecord* record = FindWindowRecord(window);
    if (record == nullptr) {
        return TestDropAnswer::Refused;
    }
    QMimeData data;
    QList<QUrl> list;
    for (const std::string& url : urls) {
        list.append(QUrl(QString::fromStdString(url)));
    }
    data.setUrls(list);
    const Qt::DropActions offered = OfferedActions(offer);
    QWidget* topLevel = record->client->window();
    // (x, y) is a device pixel of the client area, as a mouse message gives it: the drag is
    // at that pixel's centre.
    const QPointF exact = topLevel->mapFromGlobal(LogicalCentreOf(ClientOriginOnScreen(*record) + QPoint(x, y)));
    const QPoint point = exact.toPoint();
    QDragEnterEvent enter(point, offered, &data, Qt::LeftButton, Qt::NoModifier);
    Deliver(topLevel, &enter);
    QDragMoveEvent move(point, offered, &data, Qt::LeftButton, Qt::NoModifier);
    Deliver(topLevel, &move);
    if (!move.isAccepted()) {
        QDragLeaveEvent leave;
        Deliver(topLevel, &leave);
        return TestDropAnswer::Refused;
    }
    QDropEvent drop(exact, offered, &data, Qt::NoButton, Qt::NoModifier);
    Deliver(topLevel, &drop);
    return AnswerOf(drop);
}

bool TestDropFiles(HWND window, int x, int y, const std::vector<std::string>& paths) {
    std::vector<std::string> urls;
    for (const std::string& path : paths) {
        urls.push_back(QUrl::fromLocalFile(QString::fromStdString(path)).toString(QUrl::FullyEncoded).toStdString());
    }
    return TestDropUrls(window, x, y, urls, TestDropOffer::CopyOrMove) == TestDropAnswer::Copied;
}
