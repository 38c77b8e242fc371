// Client image views: taking the view in the paint event, the events that end it, and the
// copies between the backing store and rows of the window's own.
#include "user/windows/client_image_view.h"

#include <QBackingStore>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPaintEngine>
#include <QPainter>
#include <QPointer>
#include <QTransform>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "base/device_pixels.h"
#include "gdi/deferred_writes.h"
#include "user/windows/window_store.h"

namespace {

struct View {
    WindowRecord* record;    // records outlive their widgets (see CollectRetiredWindows)
    QWidget* client;
    const uchar* bits;       // where the image starts in the backing store
};

// Sees, for every widget, the events after which a view may no longer hold (see the
// header), and ends those views before Qt acts on the event.
class ViewWatcher : public QObject {
public:
    explicit ViewWatcher(QObject* parent) : QObject(parent) {}
    std::vector<View> views;

protected:
    bool eventFilter(QObject* object, QEvent* event) override;
};

QPointer<ViewWatcher>& WatcherPointer() {
    static QPointer<ViewWatcher> watcher;
    return watcher;
}

ViewWatcher* Watcher() {
    QPointer<ViewWatcher>& watcher = WatcherPointer();
    if (!watcher && QCoreApplication::instance() != nullptr) {
        watcher = new ViewWatcher(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(watcher);
    }
    return watcher.data();
}

bool& ViewsAllowed() {
    static bool allowed = true;
    return allowed;
}

// X's backing store (and the offscreen one of tests) is one image per top-level that only
// a resize reallocates. Other desktops may swap between images from frame to frame and free
// one without an event (Wayland's does): there, images stay in rows of their own.
bool DesktopKeepsOneImage() {
    static const bool keeps = QGuiApplication::platformName() == QLatin1String("xcb") ||
                              QGuiApplication::platformName() == QLatin1String("offscreen");
    return keeps;
}

View* FindView(const WindowRecord& record) {
    ViewWatcher* watcher = WatcherPointer().data();
    if (watcher == nullptr) {
        return nullptr;
    }
    auto found = std::find_if(watcher->views.begin(), watcher->views.end(),
                              [&](const View& view) { return view.record == &record; });
    return found == watcher->views.end() ? nullptr : &*found;
}

void ForgetView(const WindowRecord& record) {
    if (ViewWatcher* watcher = WatcherPointer().data()) {
        std::erase_if(watcher->views, [&](const View& view) { return view.record == &record; });
    }
}

// The widget's rectangle in its top-level's logical coordinates.
QRect RectInTopLevel(const QWidget& widget) {
    return QRect(widget.mapTo(widget.window(), QPoint(0, 0)), widget.size());
}

bool EndsView(const View& view, QWidget& widget, QEvent::Type type) {
    QWidget* top = view.client->window();
    if (widget.window() != top) {
        return false;
    }
    if (&widget == top) {
        // Its move on the desktop keeps the backing store; the other events reallocate it.
        return type != QEvent::Move && type != QEvent::Show && type != QEvent::ZOrderChange;
    }
    if (&widget == view.client || widget.isAncestorOf(view.client)) {
        return true;
    }
    // Another widget that may now paint over the client area: a child of it, or a widget
    // beside it or beside a widget above it.
    if (type == QEvent::Hide || type == QEvent::ParentAboutToChange) {
        return false;
    }
    return widget.isVisible() && RectInTopLevel(widget).intersects(RectInTopLevel(*view.client));
}

bool ViewWatcher::eventFilter(QObject* object, QEvent* event) {
    if (views.empty() || !object->isWidgetType()) {
        return false;
    }
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::ParentAboutToChange:
    case QEvent::ZOrderChange:
    case QEvent::ScreenChangeInternal: break;
    default: return false;
    }
    auto& widget = static_cast<QWidget&>(*object);
    std::vector<View> ending;
    for (const View& view : views) {
        if (EndsView(view, widget, event->type())) {
            ending.push_back(view);
        }
    }
    // Qt may move a widget's pixels within the backing store without painting it: the
    // repaint asked for here takes the view again where the client now lies.
    for (const View& view : ending) {
        TakeImageOutOfBackingStore(*view.record);
        view.client->update();
    }
    return false;
}

// No widget but the client's ancestors paints where the client lies: no visible child
// widget of its own, and at every level up to the top-level no visible sibling stacked
// above (later among its parent's children) that overlaps it.
bool NothingPaintsOver(const QWidget& client) {
    for (const QObject* child : client.children()) {
        const auto* widget = qobject_cast<const QWidget*>(child);
        if (widget != nullptr && !widget->isWindow() && widget->isVisible()) {
            return false;
        }
    }
    const QRect area = RectInTopLevel(client);
    for (const QWidget* at = &client; !at->isWindow(); at = at->parentWidget()) {
        if (at->testAttribute(Qt::WA_NativeWindow)) {
            return false;
        }
        const QObjectList& siblings = at->parentWidget()->children();
        for (qsizetype i = siblings.indexOf(at) + 1; i < siblings.size(); ++i) {
            const auto* sibling = qobject_cast<const QWidget*>(siblings[i]);
            if (sibling != nullptr && !sibling->isWindow() && sibling->isVisible() &&
                RectInTopLevel(*sibling).intersects(area)) {
                return false;
            }
        }
    }
    return true;
}

// Where the image would start in the backing store under this painter: null unless the
// painter draws on the top-level's backing store, a 32-bit image of opaque pixels at the
// layer's scale, from a whole device pixel with the image's rectangle inside it. X's
// backing store of an opaque window is premultiplied ARGB32 (Qt blends faster into it):
// an opaque pixel is the same four bytes there as in RGB32, and every pixel of a window's
// image is opaque, so the image stays RGB32 over those bytes.
uchar* BitsUnderPainter(const QImage& image, QWidget& client, const QPainter& painter) {
    QPaintEngine* engine = painter.paintEngine();
    QPaintDevice* device = engine ? engine->paintDevice() : nullptr;
    QBackingStore* store = client.backingStore();
    if (device == nullptr || device->devType() != QInternal::Image || store == nullptr ||
        store->paintDevice() != device) {
        return nullptr;
    }
    const auto* target = static_cast<const QImage*>(device);
    const double scale = DeviceScale();
    const QTransform transform = painter.deviceTransform();
    const bool opaque32 =
        target->format() == QImage::Format_RGB32 || target->format() == QImage::Format_ARGB32_Premultiplied;
    if (!opaque32 || target->devicePixelRatio() != scale ||
        transform.type() > QTransform::TxScale || transform.m11() != scale || transform.m22() != scale) {
        return nullptr;
    }
    const double x = transform.dx();
    const double y = transform.dy();
    if (x != std::floor(x) || y != std::floor(y)) {
        return nullptr;
    }
    const QRect area(QPoint(int(x), int(y)), image.size());
    if (!target->rect().contains(area)) {
        return nullptr;
    }
    // constBits: the backing store's image is never detached from its memory here.
    return const_cast<uchar*>(target->constBits()) + qsizetype(area.top()) * target->bytesPerLine() +
           qsizetype(area.left()) * 4;
}

void CopyRows(const QImage& from, QImage& to) {
    const size_t bytes = size_t(from.width()) * 4;
    for (int row = 0; row < from.height(); ++row) {
        std::memcpy(to.scanLine(row), from.constScanLine(row), bytes);
    }
}

} // namespace

bool ImageLiesUnderPainter(WindowRecord& record, QWidget& client, const QPainter& painter, bool mayTake) {
    if (record.image.isNull() || record.image.format() != QImage::Format_RGB32) {
        return false;
    }
    uchar* const bits = BitsUnderPainter(record.image, client, painter);
    if (bits == nullptr) {
        return false; // a paint elsewhere (render) reads the image, wherever it is
    }
    const qsizetype stride = static_cast<const QImage*>(painter.paintEngine()->paintDevice())->bytesPerLine();
    if (const View* view = FindView(record)) {
        if (bits == view->bits && record.image.constBits() == bits && record.image.bytesPerLine() == stride) {
            return true;
        }
        TakeImageOutOfBackingStore(record);
    }
    ViewWatcher* watcher = Watcher();
    if (!mayTake || !ViewsAllowed() || !DesktopKeepsOneImage() || watcher == nullptr || !NothingPaintsOver(client)) {
        return false;
    }
    QImage view(bits, record.image.width(), record.image.height(), stride, QImage::Format_RGB32);
    if (!IsUntouched(&record.image)) {
        CopyRows(record.image, view);
    }
    record.image = std::move(view);
    record.imageRows = ClientImageRows();
    watcher->views.push_back(View{&record, &client, bits});
    return true;
}

void TakeImageOutOfBackingStore(WindowRecord& record) {
    const View* view = FindView(record);
    if (view == nullptr) {
        return;
    }
    const bool stillThere = record.image.constBits() == view->bits;
    ForgetView(record);
    if (!stillThere) {
        return; // the image was copied away from the backing store; that copy is the image
    }
    ClientImageRows rows;
    QImage image = rows.Allocate(record.image.size());
    if (!image.isNull() && !IsUntouched(&record.image)) {
        CopyRows(record.image, image);
    }
    record.image = std::move(image);
    record.imageRows = std::move(rows);
}

bool ImageInBackingStore(const WindowRecord& record) {
    const View* view = FindView(record);
    return view != nullptr && record.image.constBits() == view->bits;
}

void AllowImageViews(bool allowed) {
    ViewsAllowed() = allowed;
}

void DropImageView(WindowRecord& record) {
    if (FindView(record) != nullptr) {
        ForgetView(record);
        record.image = QImage();
    }
}
