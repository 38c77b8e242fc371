// Text output in GDI: runs of ANSI bytes, TextOut and GetTextExtent.
//
// Under Windows-1252 each byte is one glyph: a fixed-pitch face puts byte k of a run at
// exactly x + k * tmAveCharWidth (glyphs placed one by one), so columns line up with the
// metrics GetTextMetrics reports. Under UTF-8 a fixed-pitch face puts each character into
// the cells of its columns (two for a wide one), combining marks over the cell of the
// character before; a character the face lacks is drawn by Qt's font fallback, centred in
// its cells and clipped to them, so it never disturbs the columns around it. Text of ASCII
// only is drawn the same way under both code pages.
#include <QFontMetrics>
#include <QGlyphRun>
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <vector>

#include "gdi/ansi_codepage.h"
#include "gdi/character_cells.h"
#include "gdi/glyph_cells.h"
#include "gdi/text_painting.h"
#include "win/codepage.h"

namespace {

bool LaysOutAsUtf8(const char* text, int count) {
    return GetACP() == CP_UTF8 && HasNonAsciiByte(text, count);
}

} // namespace

int AnsiRunWidth(const RealizedFont& font, const char* text, int count) {
    if (count <= 0) {
        return 0;
    }
    if (font.fixedPitch) {
        return AnsiColumns(text, count) * font.cellAdvance;
    }
    return QFontMetrics(font.font).horizontalAdvance(AnsiToQString(text, count));
}

void DrawFixedPitchGlyphs(QPainter& painter, const RealizedFont& font, int x, int baseline,
                          const QString& characters) {
    const QRawFont& raw = RawFontOf(font);
    QList<quint32> glyphs = raw.glyphIndexesForString(characters);
    QList<QPointF> positions;
    positions.reserve(glyphs.size());
    for (qsizetype k = 0; k < glyphs.size(); ++k) {
        positions.append(QPointF(x + k * font.cellAdvance, baseline));
    }
    QGlyphRun run;
    run.setRawFont(raw);
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    run.setUnderline(font.font.underline());
    run.setStrikeOut(font.font.strikeOut());
    painter.drawGlyphRun(QPointF(0, 0), run);
}

void DrawClusterInCells(QPainter& painter, const RealizedFont& font, const QRect& cells, const QString& characters) {
    const int advance = QFontMetrics(font.font).horizontalAdvance(characters);
    const int left = cells.left() + std::max(0, (cells.width() - advance) / 2);
    painter.save();
    painter.setClipRect(cells, Qt::IntersectClip);
    painter.setFont(font.font);
    painter.drawText(QPoint(left, cells.top() + font.metrics.tmAscent), characters);
    painter.restore();
}

namespace {

// Narrows [first, last) to the cells of a fixed-pitch run that meet the bounding box of the
// context's clip and its surface; an empty range when the run lies outside both.
void VisibleCells(const DeviceContext& context, const QRect& run, int cellAdvance, int* first, int* last) {
    QRect visible = context.surface->rect();
    if (context.clip) {
        visible &= context.clip->boundingRect();
    }
    visible &= run;
    if (visible.isEmpty() || cellAdvance <= 0) {
        *last = *first;
        return;
    }
    const int from = (visible.left() - run.left()) / cellAdvance;
    const int to = (visible.right() + 1 - run.left() + cellAdvance - 1) / cellAdvance;
    *first = from > *first ? from : *first;
    *last = to < *last ? to : *last;
}

// Draws the clusters of a UTF-8 run whose cells meet columns [first, last): the glyphs
// the face has in one glyph run, the others (and characters with combining marks) each by
// Qt's text drawing with its fallback fonts, clipped to their cells.
void DrawCellClusters(QPainter& qt, const RealizedFont& font, int x, int y, const char* text,
                      const std::vector<CellCluster>& clusters, int first, int last) {
    const QRawFont& raw = RawFontOf(font);
    const int cell = font.cellAdvance;
    const int baseline = y + font.metrics.tmAscent;
    QList<quint32> glyphs;
    QList<QPointF> positions;
    for (const CellCluster& cluster : clusters) {
        const int start = cluster.column;
        const int end = cluster.column + cluster.columns;
        if (end <= first || start >= last) {
            continue;
        }
        const QString characters = AnsiToQString(text + cluster.byteStart, cluster.byteEnd - cluster.byteStart);
        if (cluster.single && raw.supportsCharacter(cluster.code)) {
            const QList<quint32> indexes = raw.glyphIndexesForString(characters);
            for (const quint32 index : indexes) {
                glyphs.append(index);
                positions.append(QPointF(x + start * cell, baseline));
            }
            continue;
        }
        DrawClusterInCells(qt, font, QRect(x + start * cell, y, (end - start) * cell, font.metrics.tmHeight),
                           characters);
    }
    if (!glyphs.isEmpty()) {
        QGlyphRun run;
        run.setRawFont(raw);
        run.setGlyphIndexes(glyphs);
        run.setPositions(positions);
        run.setUnderline(font.font.underline());
        run.setStrikeOut(font.font.strikeOut());
        qt.drawGlyphRun(QPointF(0, 0), run);
    }
}

// A fixed-pitch run under UTF-8 with characters beyond ASCII; returns its width.
int DrawUtf8CellRun(DeviceContext& context, SurfacePainter& painter, const RealizedFont& font, int x, int y,
                    const char* text, int count) {
    // The columns that meet the clip, found before the run's own columns are known: a
    // character takes at most two.
    const int mostColumns = int(std::min<int64_t>(2 * int64_t(count), INT_MAX / 2 / std::max(1, int(font.cellAdvance))));
    int first = 0;
    int last = mostColumns;
    VisibleCells(context, QRect(x, y, mostColumns * font.cellAdvance, font.metrics.tmHeight), font.cellAdvance, &first,
                 &last);
    // An opaque run is copied from cached cells where it can be (the same pixels), laid
    // out and looked up in one pass.
    int columns = 0;
    if (context.backgroundMode == OPAQUE && first < last &&
        DrawCachedCharacters(painter, font, x, y, text, count, first, last, &columns)) {
        painter.Painted(QRect(x, y, columns * font.cellAdvance, font.metrics.tmHeight));
        return columns * font.cellAdvance;
    }
    const std::vector<CellCluster> clusters = CellClusters(text, count, &columns);
    last = std::min(last, columns);
    const QRect cell(x, y, columns * font.cellAdvance, font.metrics.tmHeight);
    if (first < last) {
        if (context.backgroundMode == OPAQUE) {
            painter.Fill(cell, context.backgroundColour);
        }
        QPainter& qt = painter.Painter();
        qt.setPen(ToQColor(context.textColour));
        DrawCellClusters(qt, font, x, y, text, clusters, first, last);
    }
    painter.Painted(cell);
    return cell.width();
}

} // namespace

int DrawAnsiRun(DeviceContext& context, SurfacePainter& painter, int x, int y,
                const char* text, int count) {
    const RealizedFont& font = FontOfHandle(context.font);
    if (painter.Active() && count > 0 && font.fixedPitch && LaysOutAsUtf8(text, count)) {
        return DrawUtf8CellRun(context, painter, font, x, y, text, count);
    }
    const int width = AnsiRunWidth(font, text, count);
    if (!painter.Active() || count <= 0) {
        return width;
    }
    const QRect cell(x, y, width, font.metrics.tmHeight);
    const int baseline = y + font.metrics.tmAscent;
    if (font.fixedPitch) {
        // Only the cells that meet the clip box are drawn: a line of 255 bytes in a view
        // of 80 columns costs 80 glyphs, not 255. The picture is the same.
        int first = 0;
        int last = count;
        VisibleCells(context, cell, font.cellAdvance, &first, &last);
        // An opaque run is copied from cached cells where it can be (the same pixels).
        if (context.backgroundMode == OPAQUE &&
            (first >= last || DrawCachedCells(painter, font, x, y, text, first, last))) {
            painter.Painted(cell);
            return width;
        }
        if (context.backgroundMode == OPAQUE) {
            painter.Fill(cell, context.backgroundColour);
        }
        if (first < last) {
            QPainter& qt = painter.Painter();
            qt.setPen(ToQColor(context.textColour));
            DrawFixedPitchGlyphs(qt, font, x + first * font.cellAdvance, baseline,
                                 AnsiToQString(text + first, last - first));
        }
    } else {
        if (context.backgroundMode == OPAQUE) {
            painter.Fill(cell, context.backgroundColour);
        }
        QPainter& qt = painter.Painter();
        qt.setPen(ToQColor(context.textColour));
        const QString characters = AnsiToQString(text, count);
        qt.setFont(font.font);
        qt.drawText(QPoint(x, baseline), characters);
    }
    painter.Painted(cell);
    return width;
}

// TextOut (GDI)
// Draws count bytes with the cell's top-left corner at (x, y), as with TA_TOP | TA_LEFT
// (the only alignment offered). The current position is not used or moved.
BOOL WINAPI TextOut(HDC dc, int x, int y, LPCSTR text, int count) {
    DeviceContext* context = FindDeviceContext(dc);
    if (context == nullptr || (text == nullptr && count > 0)) {
        return FALSE;
    }
    SurfacePainter painter(*context);
    DrawAnsiRun(*context, painter, x, y, text, count);
    return TRUE;
}

// GetTextExtent (GDI)
// Width and height of count bytes in the selected font (tabs count as ordinary glyphs).
DWORD WINAPI GetTextExtent(HDC dc, LPCSTR text, int count) {
    const DeviceContext* context = FindDeviceContext(dc);
    if (context == nullptr || (text == nullptr && count > 0)) {
        return 0;
    }
    const RealizedFont& font = FontOfHandle(context->font);
    return static_cast<DWORD>(MAKELONG(AnsiRunWidth(font, text, count), font.metrics.tmHeight));
}
