// Copying cached character cells, a cell row at a time.
#include "gdi/cell_copy.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// Copies count whole cells of one pixel row. With the width known when compiled, each
// cell's row is a few vector moves rather than a call to memcpy.
template <int Width>
void CopyWholeCells(QRgb* target, const QRgb* const* cells, size_t cellRow, int count) {
    for (int k = 0; k < count; ++k) {
        std::memcpy(target, cells[k] + cellRow, Width * sizeof(QRgb));
        target += Width;
    }
}

template <int... Widths>
void CopyWholeCellsOfWidth(std::integer_sequence<int, Widths...>, int width, QRgb* target, const QRgb* const* cells,
                           size_t cellRow, int count) {
    const bool done = ((width == Widths && (CopyWholeCells<Widths>(target, cells, cellRow, count), true)) || ...);
    if (!done) {
        for (int k = 0; k < count; ++k) {
            std::memcpy(target, cells[k] + cellRow, size_t(width) * sizeof(QRgb));
            target += width;
        }
    }
}

// The cell widths of the usual sizes of fixed-pitch faces, up to 20 pixels.
using CommonWidths = std::integer_sequence<int, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20>;

} // namespace

// Row by row: each row of a part is the rest of the cell it begins in, whole cells, and the
// start of the cell it ends in.
void CopyCellRows(QImage& surface, const QRegion& region, const QRect& run, int width, const QRgb* const* cells) {
    uchar* const bits = surface.bits();
    const qsizetype stride = surface.bytesPerLine();
    for (const QRect& part : region) {
        const int firstCell = (part.left() - run.left()) / width;
        const int firstInto = (part.left() - run.left()) % width;
        const int head = firstInto > 0 ? std::min(width - firstInto, part.width()) : 0;
        const int wholeCells = (part.width() - head) / width;
        const int tail = part.width() - head - wholeCells * width;
        const int wholeFrom = firstCell + (head > 0 ? 1 : 0);
        for (int row = part.top(); row <= part.bottom(); ++row) {
            QRgb* target = reinterpret_cast<QRgb*>(bits + row * stride) + part.left();
            const size_t cellRow = size_t(row - run.top()) * size_t(width);
            if (head > 0) {
                std::memcpy(target, cells[firstCell] + cellRow + size_t(firstInto), size_t(head) * sizeof(QRgb));
                target += head;
            }
            CopyWholeCellsOfWidth(CommonWidths{}, width, target, cells + wholeFrom, cellRow, wholeCells);
            if (tail > 0) {
                target += wholeCells * width;
                std::memcpy(target, cells[wholeFrom + wholeCells] + cellRow, size_t(tail) * sizeof(QRgb));
            }
        }
    }
}

