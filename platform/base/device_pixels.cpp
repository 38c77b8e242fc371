// Device pixels and Qt's logical coordinates (see device_pixels.h).
#include "base/device_pixels.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cmath>

namespace {

// A position exactly on a pixel's edge after multiplying lies in that pixel, whatever the
// last bit of the floating-point product says.
constexpr double EdgeTolerance = 1e-6;

// Null until a QGuiApplication exists, and a plain QCoreApplication counts as none, so callers
// must handle a missing screen.
const QScreen* PrimaryScreen() {
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr
               ? QGuiApplication::primaryScreen()
               : nullptr;
}

// The exact comparison holds because a ratio of 1 is stored as exactly 1.0.
bool Unscaled() {
    return DeviceScale() == 1.0;
}

// Halves go away from zero: 2.5 gives 3 and -2.5 gives -3.
int Round(double value) {
    return static_cast<int>(std::lround(value));
}

} // namespace

// Taken from the first screen the program sees and kept, so that every coordinate of one
// run is in the same pixels.
double DeviceScale() {
    static double scale = 0.0;
    if (scale == 0.0) {
        const QScreen* screen = PrimaryScreen();
        // The fallback is returned without being stored, so a call made before the application
        // exists does not fix the scale at 1 for the whole run.
        if (screen == nullptr) {
            return 1.0;
        }
        scale = screen->devicePixelRatio() > 0.0 ? screen->devicePixelRatio() : 1.0;
    }
    return scale;
}

int ToDevice(int logical) {
    return Unscaled() ? logical : Round(logical * DeviceScale());
}

QPoint ToDevice(QPoint logical) {
    return QPoint(ToDevice(logical.x()), ToDevice(logical.y()));
}

QSize ToDevice(QSize logical) {
    return QSize(ToDevice(logical.width()), ToDevice(logical.height()));
}

// Equal sizes stay equal at any position, but neighbours may overlap: at 1.5, x 1 with width 1
// becomes x 2 with width 2, while x 2 becomes 3.
QRect ToDevice(const QRect& logical) {
    return QRect(ToDevice(logical.topLeft()), ToDevice(logical.size()));
}

QRect DeviceCovering(const QRect& logical) {
    if (Unscaled() || logical.isEmpty()) {
        return logical;
    }
    const double scale = DeviceScale();
    const int left = static_cast<int>(std::floor(logical.left() * scale));
    const int top = static_cast<int>(std::floor(logical.top() * scale));
    // The far edge is left + width, since QRect::right() is one less. At 1.5, x 1 with width 1
    // spans 1.5 to 3, giving left 1 and width 2.
    const int right = static_cast<int>(std::ceil((logical.left() + logical.width()) * scale));
    const int bottom = static_cast<int>(std::ceil((logical.top() + logical.height()) * scale));
    return QRect(left, top, right - left, bottom - top);
}

QPoint DevicePixelAt(QPointF logical) {
    const double scale = DeviceScale();
    // Floor, unlike a cast alone, puts -0.5 in pixel -1 instead of 0.
    return QPoint(static_cast<int>(std::floor(logical.x() * scale + EdgeTolerance)),
                  static_cast<int>(std::floor(logical.y() * scale + EdgeTolerance)));
}

// Not an exact inverse of ToDevice: at 1.5, device 1 becomes logical 1, which goes back to 2.
int ToLogical(int device) {
    return Unscaled() ? device : Round(device / DeviceScale());
}

QPoint ToLogical(QPoint device) {
    return QPoint(ToLogical(device.x()), ToLogical(device.y()));
}

QSize ToLogical(QSize device) {
    return QSize(ToLogical(device.width()), ToLogical(device.height()));
}

QRect ToLogical(const QRect& device) {
    return QRect(ToLogical(device.topLeft()), ToLogical(device.size()));
}

QRect LogicalCovering(const QRect& device) {
    if (Unscaled() || device.isEmpty()) {
        return device;
    }
    const double scale = DeviceScale();
    const int left = static_cast<int>(std::floor(device.left() / scale));
    const int top = static_cast<int>(std::floor(device.top() / scale));
    const int right = static_cast<int>(std::ceil((device.left() + device.width()) / scale));
    const int bottom = static_cast<int>(std::ceil((device.top() + device.height()) / scale));
    return QRect(left, top, right - left, bottom - top);
}

QRegion LogicalCovering(const QRegion& device) {
    if (Unscaled()) {
        return device;
    }
    QRegion logical;
    // Each rectangle is widened on its own, so the region's larger gaps are not repainted as its
    // bounding box would be.
    for (const QRect& rect : device) {
        logical |= LogicalCovering(rect);
    }
    return logical;
}

QPointF LogicalCentreOf(QPoint device) {
    if (Unscaled()) {
        return QPointF(device);
    }
    const double scale = DeviceScale();
    // The half pixel keeps the position off the edges: at 1.5, pixel 1 gives 1.0, which scales
    // back to 1.5 and floors to 1.
    return QPointF((device.x() + 0.5) / scale, (device.y() + 0.5) / scale);
}

double DeviceDotsPerInchX() {
    const QScreen* screen = PrimaryScreen();
    return (screen ? screen->logicalDotsPerInchX() : 96.0) * DeviceScale();
}

double DeviceDotsPerInchY() {
    const QScreen* screen = PrimaryScreen();
    return (screen ? screen->logicalDotsPerInchY() : 96.0) * DeviceScale();
}

QFont DevicePixelFont(const QFont& font) {
    if (Unscaled()) {
        return font;
    }
    QFont scaled = font;
    if (font.pixelSize() > 0) {
        scaled.setPixelSize(std::max(1, ToDevice(font.pixelSize())));
    } else {
        // pixelSize() is -1 for a font set in points. With 96 dots per inch and a scale of 1.5, 9
        // points become 9 * 144 / 72 = 18 pixels; the minimum of 1 is there because Qt rejects a
        // pixel size of 0.
        scaled.setPixelSize(std::max(1, Round(font.pointSizeF() * DeviceDotsPerInchY() / 72.0)));
    }
    return scaled;
}

QFont WidgetFont(const QFont& font) {
    if (Unscaled() || font.pixelSize() <= 0) {
        return font;
    }
    QFont logical = font;
    logical.setPixelSize(std::max(1, ToLogical(font.pixelSize())));
    return logical;
}
