// The writes held back, per window image, in the order they were asked for; they are done
// in that order, so each pixel ends as the last write over it left it. A write that a later
// one covers whole is dropped at once.
#include "gdi/deferred_writes.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "gdi/cell_copy.h"

namespace {

// Past this many writes held back on one image, they are done: a program that draws many
// small runs without ever reading keeps neither memory nor the cost of the overlap tests
// growing.
constexpr size_t MostHeldWrites = 2048;

struct HeldWrite {
    QRegion region; // the pixels it writes
    QRect bounds;   // of the region
    bool fill = false;
    QRgb colour = 0;                     // of a fill
    QRect run;                           // of a cell copy
    int width = 0;                       // of one cell
    std::vector<const QRgb*> cells;      // of the run, by cell
    std::shared_ptr<const void> keep;    // the cells stay while the copy waits
};

struct HeldWrites {
    QImage* surface = nullptr;
    std::vector<HeldWrite> writes;
};

struct State {
    std::unordered_map<const QImage*, HeldWrites> held;
    std::unordered_set<const QImage*> untouched;
    QImage* deferringFillsOn = nullptr;
};

State& Held() {
    static State state;
    return state;
}

void Fill(QImage& image, const QRegion& region, QRgb colour) {
    uchar* const bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    for (const QRect& rect : region) {
        for (int row = rect.top(); row <= rect.bottom(); ++row) {
            QRgb* first = reinterpret_cast<QRgb*>(bits + row * stride) + rect.left();
            std::fill(first, first + rect.width(), colour);
        }
    }
}

// The writes that a write of the region covers whole are dropped: the next page's erase
// covers all of the last page, a line's run the same line's last run. Only a region of one
// rectangle is compared, which is cheap; other writes stay and are done in order.
void DropCovered(HeldWrites& writes, const QRegion& region) {
    if (region.rectCount() != 1) {
        return;
    }
    const QRect covering = region.boundingRect();
    std::erase_if(writes.writes, [&](const HeldWrite& write) { return covering.contains(write.bounds); });
}

// A window's own image, drawn on from its own origin: the writes that can wait.
bool DrawsOnWindowImage(const DeviceContext& context) {
    return !DrawingThroughPainterOnly() && context.window != 0 && !context.memory && context.surfaceWindow == 0 &&
           context.origin.isNull() && context.surface != nullptr && context.surface->format() == QImage::Format_RGB32;
}

void Hold(QImage* surface, HeldWrite write) {
    write.region &= surface->rect();
    if (write.region.isEmpty()) {
        return;
    }
    write.bounds = write.region.boundingRect();
    HeldWrites& writes = Held().held[surface];
    writes.surface = surface;
    DropCovered(writes, write.region);
    writes.writes.push_back(std::move(write));
    if (writes.writes.size() > MostHeldWrites) {
        FlushDeferredWrites(surface);
    }
}

} // namespace

void DeferFillsOn(QImage* surface) {
    Held().deferringFillsOn = surface;
}

void StopDeferringFills() {
    Held().deferringFillsOn = nullptr;
}

bool DeferFill(const DeviceContext& context, const QRect& area, QRgb colour) {
    if (context.surface != Held().deferringFillsOn || !DrawsOnWindowImage(context) || qAlpha(colour) != 255) {
        return false;
    }
    const QRect bounds = context.surface->rect();
    HeldWrite write;
    write.region = (context.clip ? *context.clip & bounds : QRegion(bounds)) & area;
    write.fill = true;
    write.colour = colour;
    Hold(context.surface, std::move(write));
    return true;
}

bool DeferCellCopy(const DeviceContext& context, const QRegion& region, const QRect& run, int width,
                   std::vector<const QRgb*>& cells, std::shared_ptr<const void> keep) {
    if (!DrawsOnWindowImage(context)) {
        return false;
    }
    HeldWrite write;
    write.region = region & run;
    write.run = run;
    write.width = width;
    write.cells = std::move(cells);
    write.keep = std::move(keep);
    Hold(context.surface, std::move(write));
    return true;
}

void HoldBackground(QImage* surface, QRgb colour) {
    const QRect bounds = surface->rect();
    HeldWrites& writes = Held().held[surface];
    writes.surface = surface;
    std::vector<HeldWrite> kept;
    kept.reserve(writes.writes.size() + 1);
    HeldWrite fill;
    fill.region = QRegion(bounds);
    fill.bounds = bounds;
    fill.fill = true;
    fill.colour = colour;
    kept.push_back(std::move(fill));
    for (HeldWrite& write : writes.writes) {
        write.region &= bounds;
        if (!write.region.isEmpty()) {
            write.bounds = write.region.boundingRect();
            kept.push_back(std::move(write));
        }
    }
    if (bounds.isEmpty()) {
        kept.clear();
    }
    writes.writes = std::move(kept);
    Held().untouched.insert(surface);
}

bool IsUntouched(const QImage* surface) {
    return Held().untouched.contains(surface);
}

void FlushDeferredWrites(const QImage* surface) {
    State& state = Held();
    state.untouched.erase(surface);
    auto found = state.held.find(surface);
    if (found == state.held.end()) {
        return;
    }
    HeldWrites writes = std::move(found->second);
    state.held.erase(found);
    for (size_t i = 0; i < writes.writes.size(); ++i) {
        const HeldWrite& write = writes.writes[i];
        if (write.fill) {
            // The pixels that later writes set (the text over an erase) are not filled first.
            QRegion region = write.region;
            for (size_t later = i + 1; later < writes.writes.size() && !region.isEmpty(); ++later) {
                if (writes.writes[later].bounds.intersects(region.boundingRect())) {
                    region -= writes.writes[later].region;
                }
            }
            Fill(*writes.surface, region, write.colour);
        } else {
            CopyCellRows(*writes.surface, write.region, write.run, write.width, write.cells.data());
        }
    }
}

void FlushAllDeferredWrites() {
    std::vector<const QImage*> copying;
    for (const auto& [surface, writes] : Held().held) {
        if (std::any_of(writes.writes.begin(), writes.writes.end(), [](const HeldWrite& write) { return !write.fill; })) {
            copying.push_back(surface);
        }
    }
    for (const QImage* surface : copying) {
        FlushDeferredWrites(surface);
    }
}

void ForgetDeferredWrites(const QImage* surface) {
    Held().held.erase(surface);
    Held().untouched.erase(surface);
    if (Held().deferringFillsOn == surface) {
        Held().deferringFillsOn = nullptr;
    }
}
