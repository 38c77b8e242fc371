// Lines, rectangles and pixels.
//
// One-pixel pens are drawn pixel by pixel (Bresenham) so the pixels match Windows: a line
// includes its start and excludes its end point, and the dash styles alternate pen and
// gap pixels, gaps in the background colour in OPAQUE mode.
#include <QPen>
#include <cstdlib>
#include <vector>

#include "gdi/brush_fill.h"
#include "gdi/deferred_writes.h"
#include "gdi/gdi_objects.h"

namespace {

// Lengths of alternating "on" and "off" runs, in pixels, of the cosmetic dash styles.
std::vector<int> DashPattern(int style) {
    switch (style) {
    case PS_DASH: return {18, 6};
    case PS_DOT: return {3, 3};
    case PS_DASHDOT: return {9, 6, 3, 6};
    case PS_DASHDOTDOT: return {9, 3, 3, 3, 3, 3};
    default: return {};
    }
}

class PenWalker {
public:
    PenWalker(DeviceContext& context, SurfacePainter& painter, const GdiObject& pen)
        : context_(context), painter_(painter), pen_(pen), pattern_(DashPattern(pen.penStyle)) {
        for (int length : pattern_) {
            period_ += length;
        }
    }

    void Line(QPoint from, QPoint to) {
        if (pen_.penWidth > 1) {
            WideLine(from, to);
            return;
        }
        const int dx = std::abs(to.x() - from.x());
        const int dy = -std::abs(to.y() - from.y());
        const int stepX = from.x() < to.x() ? 1 : -1;
        const int stepY = from.y() < to.y() ? 1 : -1;
        int error = dx + dy;
        QPoint at = from;
        while (at != to) {
            Plot(at);
            const int twice = 2 * error;
            if (twice >= dy) {
                error += dy;
                at.rx() += stepX;
            }
            if (twice <= dx) {
                error += dx;
                at.ry() += stepY;
            }
        }
    }

private:
    void Plot(QPoint at) {
        const bool on = period_ == 0 || PatternOn(index_ % period_);
        ++index_;
        if (on) {
            painter_.Fill(QRect(at, QSize(1, 1)), pen_.colour);
        } else if (context_.backgroundMode == OPAQUE) {
            painter_.Fill(QRect(at, QSize(1, 1)), context_.backgroundColour);
        }
    }

    bool PatternOn(int offset) const {
        bool on = true;
        for (int length : pattern_) {
            if (offset < length) {
                return on;
            }
            offset -= length;
            on = !on;
        }
        return on;
    }

    // Known limitation: pens wider than one pixel are drawn by Qt with round ends, solid,
    // and include the end point.
    void WideLine(QPoint from, QPoint to) {
        QPen pen(ToQColor(pen_.colour), pen_.penWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        painter_.Painter().setPen(pen);
        painter_.Painter().drawLine(from, to);
        const int half = pen_.penWidth / 2 + 1;
        painter_.Painted(QRect(from, to).normalized().adjusted(-half, -half, half, half));
    }

    DeviceContext& context_;
    SurfacePainter& painter_;
    const GdiObject& pen_;
    std::vector<int> pattern_;
    int period_ = 0;
    int index_ = 0;
};

const GdiObject* SelectedPen(const DeviceContext& context) {
    const GdiObject* pen = FindGdiObject(context.pen);
    if (pen == nullptr || pen->kind != GdiKind::Pen || pen->penStyle == PS_NULL) {
        return nullptr;
    }
    return pen;
}

} // namespace

bool FillWithBrush(DeviceContext& context, const QRect& area, HBRUSH brush) {
    COLORREF colour = 0;
    if (!ColourOfBrush(brush, &colour)) {
        return false;
    }
    FillWithColour(context, area, colour);
    return true;
}

void FillWithColour(DeviceContext& context, const QRect& area, COLORREF colour) {
    SurfacePainter painter(context);
    if (painter.Active()) {
        painter.Fill(area, colour);
    }
}

// MoveTo (GDI)
// Sets the current position; returns the previous one (x low word, y high word).
DWORD WINAPI MoveTo(HDC dc, int x, int y) {
    DeviceContext* context = FindDeviceContext(dc);
    if (context == nullptr) {
        return 0;
    }
    const QPoint previous = context->position;
    context->position = QPoint(x, y);
    return static_cast<DWORD>(MAKELONG(previous.x(), previous.y()));
}

// LineTo (GDI)
// Draws with the selected pen from the current position up to, not including, (x, y),
// which becomes the current position.
BOOL WINAPI LineTo(HDC dc, int x, int y) {
    DeviceContext* context = FindDeviceContext(dc);
    if (context == nullptr) {
        return FALSE;
    }
    const QPoint from = context->position;
    context->position = QPoint(x, y);
    if (const GdiObject* pen = SelectedPen(*context)) {
        SurfacePainter painter(*context);
        if (painter.Active()) {
            PenWalker(*context, painter, *pen).Line(from, QPoint(x, y));
        }
    }
    return TRUE;
}

// Rectangle (GDI)
// The outline in the pen over the rectangle's edge pixels (right and bottom excluded),
// the inside in the brush; with PS_NULL the fill covers one pixel less each way.
BOOL WINAPI Rectangle(HDC dc, int left, int top, int right, int bottom) {
    DeviceContext* context = FindDeviceContext(dc);
    if (context == nullptr) {
        return FALSE;
    }
    if (right < left) {
        std::swap(left, right);
    }
    if (bottom < top) {
        std::swap(top, bottom);
    }
    const GdiObject* pen = SelectedPen(*context);
    if (pen == nullptr) {
        FillWithBrush(*context, QRect(QPoint(left, top), QPoint(right - 2, bottom - 2)), context->brush);
        return TRUE;
    }
    FillWithBrush(*context, QRect(QPoint(left + 1, top + 1), QPoint(right - 2, bottom - 2)), context->brush);
    SurfacePainter painter(*context);
    if (painter.Active() && right - left >= 1 && bottom - top >= 1) {
        PenWalker walker(*context, painter, *pen);
        const QPoint corners[4] = {{left, top}, {right - 1, top}, {right - 1, bottom - 1}, {left, bottom - 1}};
        if (corners[0] == corners[2]) {
            painter.Fill(QRect(corners[0], QSize(1, 1)), pen->colour);
        }
        for (int i = 0; i < 4; ++i) {
            walker.Line(corners[i], corners[(i + 1) % 4]);
        }
    }
    return TRUE;
}

// SetPixel (GDI)
// Returns the colour set, or (COLORREF)-1 when the point lies outside the surface or clip.
COLORREF WINAPI SetPixel(HDC dc, int x, int y, COLORREF colour) {
    DeviceContext* context = FindDeviceContext(dc);
    if (context == nullptr || context->surface == nullptr ||
        !context->surface->rect().contains(QPoint(x, y) + context->origin) ||
        (context->clip && !context->clip->contains(QPoint(x, y)))) {
        return static_cast<COLORREF>(-1);
    }
    SurfacePainter painter(*context);
    painter.Fill(QRect(x, y, 1, 1), colour);
    return colour & 0x00FFFFFF;
}

// GetPixel (GDI)
// The colour at the point, or (COLORREF)-1 outside the surface or clip.
COLORREF WINAPI GetPixel(HDC dc, int x, int y) {
    const DeviceContext* context = FindDeviceContext(dc);
    if (context == nullptr || context->surface == nullptr ||
        !context->surface->rect().contains(QPoint(x, y) + context->origin) ||
        (context->clip && !context->clip->contains(QPoint(x, y)))) {
        return static_cast<COLORREF>(-1);
    }
    FlushDeferredWrites(context->surface);
    return FromQColor(QColor(context->surface->pixel(QPoint(x, y) + context->origin)));
}
