// The held-back erase: at most one image has a fill waiting, the one being painted.
#include "gdi/deferred_fill.h"

#include <algorithm>

namespace {

// Keeps one pending fill, a region and its colour, shared by the functions here through Waiting().
// DeferFillsOn picks the image, DeferFill adds to the region, CoverDeferredFill takes pixels out
// and FlushDeferredFill writes the rest. StopDeferringFills ends only the recording, so the region
// outlives it.
struct WaitingFill {
    QImage* surface = nullptr; // the image whose fills are recorded now, or whose fill waits
    bool deferring = false;
    QRegion region;
    QRgb colour = 0;
};

WaitingFill& Waiting() {
    static WaitingFill waiting;
    return waiting;
}

// Writes the colour into the region's pixels, as a painter's solid opaque fill does.
void Fill(QImage& image, const QRegion& region, QRgb colour) {
    uchar* const bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    for (const QRect& rect : region & image.rect()) {
        for (int row = rect.top(); row <= rect.bottom(); ++row) {
            QRgb* first = reinterpret_cast<QRgb*>(bits + row * stride) + rect.left();
            std::fill(first, first + rect.width(), colour);
        }
    }
}

} // namespace

void DeferFillsOn(QImage* surface) {
    WaitingFill& waiting = Waiting();
    if (waiting.surface != surface) {
        // Must come before the pointer changes, or the old image's region would be filled on the
        // new one.
        FlushDeferredFill(waiting.surface);
    }
    waiting.surface = surface;
    waiting.deferring = !DrawingThroughPainterOnly() && surface != nullptr &&
                        surface->format() == QImage::Format_RGB32;
}

void StopDeferringFills() {
    Waiting().deferring = false;
}

bool DeferFill(const DeviceContext& context, const QRect& area, QRgb colour) {
    WaitingFill& waiting = Waiting();
    // Area and clip are used below as surface coordinates without translation, which holds only at
    // a null origin.
    if (!waiting.deferring || context.surface != waiting.surface || !context.origin.isNull() ||
        qAlpha(colour) != 255) {
        return false;
    }
    // The region has one colour: with red waiting and blue arriving, red is written first and only
    // blue is held.
    if (!waiting.region.isEmpty() && waiting.colour != colour) {
        FlushDeferredFill(waiting.surface);
    }
    const QRect bounds = context.surface->rect();
    const QRegion drawable = context.clip ? *context.clip & bounds : QRegion(bounds);
    waiting.region |= drawable & area;
    waiting.colour = colour;
    return true;
}

void CoverDeferredFill(const QImage* surface, const QRegion& written) {
    WaitingFill& waiting = Waiting();
    if (surface == waiting.surface && !waiting.region.isEmpty()) {
        waiting.region -= written;
    }
}

void FlushDeferredFill(const QImage* surface) {
    WaitingFill& waiting = Waiting();
    if (surface == nullptr || surface != waiting.surface || waiting.region.isEmpty()) {
        return;
    }
    const QRegion region = waiting.region;
    // Emptied so that a second flush cannot paint over what was drawn since.
    waiting.region = QRegion();
    Fill(*waiting.surface, region, waiting.colour);
}

void ForgetDeferredFill(const QImage* surface) {
    WaitingFill& waiting = Waiting();
    if (surface != nullptr && surface == waiting.surface) {
        // Clears the pointer too, so a new image at the same address does not match the old
        // record.
        waiting = WaitingFill{};
    }
}
