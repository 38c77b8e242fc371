// BitBlt: copying pixels between device contexts through a raster operation.
//
// A raster operation's third byte is its truth table: bit (4p + 2s + d) is the result
// for pattern bit p, source bit s and destination bit d. Every colour here is 24-bit, so
// the table applies bit by bit to whole pixels, which covers all 256 operations at once.
#include <QPainter>
#include <algorithm>
#include <cstdlib>

#include "gdi/device_context.h"
#include "gdi/deferred_writes.h"
#include "gdi/gdi_objects.h"
#include "gdi/mapping.h"

namespace {

constexpr QRgb ColourBits = 0x00FFFFFF;

bool UsesSource(DWORD rop) {
    return (((rop >> 2) ^ rop) & 0x00330000) != 0;
}

QRgb Combine(BYTE table, QRgb pattern, QRgb source, QRgb destination) {
    QRgb result = 0;
    for (int term = 0; term < 8; ++term) {
        if ((table >> term) & 1) {
            result |= ((term & 4) ? pattern : ~pattern) & ((term & 2) ? source : ~source) &
                      ((term & 1) ? destination : ~destination);
        }
    }
    return (result & ColourBits) | 0xFF000000;
}

// The device rectangle of a logical rectangle, whichever way the mapping turns it.
QRect DeviceRect(const DeviceContext& context, int x, int y, int width, int height) {
    const QPoint corner = LogicalToDevice(context, x, y);
    const QPoint opposite = LogicalToDevice(context, x + width, y + height);
    return QRect(QPoint(std::min(corner.x(), opposite.x()), std::min(corner.y(), opposite.y())),
                 QSize(std::abs(opposite.x() - corner.x()), std::abs(opposite.y() - corner.y())));
}

// The brush as a pattern colour; a hollow or system-colour brush counts as black.
QRgb PatternOf(const DeviceContext& context) {
    COLORREF colour = 0;
    if (!ColourOfBrush(context.brush, &colour)) {
        colour = 0;
    }
    return ToQColor(colour).rgb();
}

} // namespace

// BitBlt (GDI)
// Width and height are logical units of both contexts; where their mappings make the
// source another size in pixels, it is stretched to the destination's. Source pixels
// outside the source's surface count as black. FALSE for an unknown destination, or a
// missing source where the operation uses one.
BOOL WINAPI BitBlt(HDC dst, int x, int y, int width, int height, HDC src, int xSrc, int ySrc,
                   DWORD rop) {
    DeviceContext* target = FindDeviceContext(dst);
    const DeviceContext* origin = FindDeviceContext(src);
    const bool usesSource = UsesSource(rop);
    if (target == nullptr || (usesSource && origin == nullptr)) {
        return FALSE;
    }
    const QRect area = DeviceRect(*target, x, y, width, height);
    if (area.isEmpty() || target->surface == nullptr || target->surface->isNull()) {
        return TRUE;
    }
    FlushDeferredWrites(target->surface);
    QImage source;
    if (usesSource) {
        FlushDeferredWrites(origin->surface);
        const QRect from = DeviceRect(*origin, xSrc, ySrc, width, height);
        source = origin->surface != nullptr ? origin->surface->copy(from.translated(origin->origin))
                                            : QImage(from.size(), QImage::Format_RGB32);
        if (origin->surface == nullptr) {
            source.fill(Qt::black);
        }
        if (source.size() != area.size()) {
            source = source.scaled(area.size());
        }
        source = source.convertToFormat(QImage::Format_RGB32);
    }
    const QImage destination = target->surface->copy(area.translated(target->origin))
                                   .convertToFormat(QImage::Format_RGB32);
    const BYTE table = static_cast<BYTE>(rop >> 16);
    const QRgb pattern = PatternOf(*target);
    QImage result(area.size(), QImage::Format_RGB32);
    for (int row = 0; row < area.height(); ++row) {
        const auto* d = reinterpret_cast<const QRgb*>(destination.constScanLine(row));
        const auto* s =
            usesSource ? reinterpret_cast<const QRgb*>(source.constScanLine(row)) : nullptr;
        auto* out = reinterpret_cast<QRgb*>(result.scanLine(row));
        for (int column = 0; column < area.width(); ++column) {
            out[column] = Combine(table, pattern, s ? s[column] : 0, d[column]);
        }
    }
    SurfacePainter painter(*target);
    if (painter.Active()) {
        painter.Painter().drawImage(area.topLeft(), result);
        painter.Painted(area);
    }
    return TRUE;
}
