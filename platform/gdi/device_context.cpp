// Device contexts: creation, state, colours, modes and device capabilities.
#include "gdi/device_context.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>
#include <unordered_map>

#include "base/device_pixels.h"
#include "gdi/deferred_writes.h"
#include "gdi/display_colours.h"
#include "gdi/gdi_objects.h"
#include "base/handles.h"
#include "base/qt_application.h"

namespace {

std::unordered_map<HDC, DeviceContext>& Contexts() {
    static std::unordered_map<HDC, DeviceContext> contexts;
    return contexts;
}

void Select(HGDIOBJ& slot, HGDIOBJ object) {
    if (GdiObject* old = FindGdiObject(slot)) {
        --old->selections;
    }
    slot = object;
    if (GdiObject* now = FindGdiObject(slot)) {
        ++now->selections;
    }
}

bool throughPainterOnly = false;

} // namespace

bool DrawingThroughPainterOnly() {
    return throughPainterOnly;
}

// TestDrawThroughPainter (test hook)
void TestDrawThroughPainter(bool on) {
    throughPainterOnly = on;
}

DeviceContext* FindDeviceContext(HDC dc) {
    if (KindOfHandle(dc) != HandleKind::DeviceContext) {
        return nullptr;
    }
    auto found = Contexts().find(dc);
    return found == Contexts().end() ? nullptr : &found->second;
}

void ResetDeviceContext(DeviceContext& context) {
    Select(context.font, GetStockObject(SYSTEM_FONT));
    Select(context.pen, GetStockObject(BLACK_PEN));
    Select(context.brush, GetStockObject(WHITE_BRUSH));
    context.textColour = RGB(0, 0, 0);
    context.backgroundColour = RGB(255, 255, 255);
    context.backgroundMode = OPAQUE;
    context.position = QPoint();
    context.clip.reset();
    context.mapMode = MM_TEXT;
    context.deviceUnitsX = 1.0;
    context.deviceUnitsY = 1.0;
}

HDC CreateDeviceContext(HWND window, QImage* surface, std::function<void(const QRect&)> drawn) {
    PlatformApplication();
    const HDC handle = AllocateHandle(HandleKind::DeviceContext);
    if (handle == 0) {
        return 0;
    }
    DeviceContext& context = Contexts()[handle];
    context.handle = handle;
    context.window = window;
    context.surface = surface;
    context.drawn = std::move(drawn);
    ResetDeviceContext(context);
    return handle;
}

void DestroyDeviceContext(HDC dc) {
    DeviceContext* context = FindDeviceContext(dc);
    if (context == nullptr) {
        return;
    }
    Select(context->font, 0);
    Select(context->pen, 0);
    Select(context->brush, 0);
    Select(context->bitmap, 0);
    Contexts().erase(dc);
    ReleaseHandle(dc);
}

void DetachDeviceContexts(HWND window) {
    for (auto& [handle, context] : Contexts()) {
        if (context.window == window || context.surfaceWindow == window) {
            context.surface = nullptr;
            context.drawn = nullptr;
        }
    }
}

SurfacePainter::SurfacePainter(DeviceContext& context) : context_(context) {
    active_ = context.surface != nullptr && !context.surface->isNull();
}

QPainter& SurfacePainter::Painter() {
    if (active_ && !painter_.isActive()) {
        FlushDeferredWrites(context_.surface); // the painter draws over the fill, so it comes first
        painter_.begin(context_.surface);
        painter_.translate(context_.origin);
        if (context_.clip) {
            painter_.setClipRegion(*context_.clip);
        }
    }
    return painter_;
}

void SurfacePainter::ClosePainter() {
    if (painter_.isActive()) {
        painter_.end();
    }
}

SurfacePainter::~SurfacePainter() {
    if (!active_) {
        return;
    }
    if (painter_.isActive()) {
        painter_.end();
    }
    QRect shown = painted_;
    if (context_.clip) {
        shown &= context_.clip->boundingRect();
    }
    shown = shown.translated(context_.origin) & context_.surface->rect();
    if (!shown.isEmpty() && context_.drawn) {
        context_.drawn(shown);
    }
}

QRegion SurfacePainter::Drawable() const {
    const QRect bounds = context_.surface->rect();
    return context_.clip ? *context_.clip & bounds : QRegion(bounds);
}

void SurfacePainter::Fill(const QRect& area, COLORREF colour) {
    if (area.isEmpty() || !active_) {
        return;
    }
    if (!DeferFill(context_, area, ToQColor(colour).rgb())) {
        Painter().fillRect(area, ToQColor(colour));
    }
    Painted(area);
}

// SelectObject (GDI)
// Selects a pen, brush or font and returns the object it replaces; a bitmap goes into a
// memory context only, and into one context at a time. 0 for anything else (regions are
// not offered here).
HGDIOBJ WINAPI SelectObject(HDC dc, HGDIOBJ object) {
    DeviceContext* context = FindDeviceContext(dc);
    const GdiObject* selected = FindGdiObject(object);
    if (context == nullptr || selected == nullptr) {
        return 0;
    }
    if (selected->kind == GdiKind::Bitmap) {
        return SelectBitmap(*context, object);
    }
    HGDIOBJ* slot = selected->kind == GdiKind::Font  ? &context->font
                    : selected->kind == GdiKind::Pen ? &context->pen
                                                     : &context->brush;
    const HGDIOBJ previous = *slot;
    Select(*slot, object);
    return previous;
}

// SetTextColor (GDI)
// Returns the previous text colour; 0x80000000 (CLR_INVALID) for an unknown context.
COLORREF WINAPI SetTextColor(HDC dc, COLORREF colour) {
    DeviceContext* context = FindDeviceContext(dc);
    if (context == nullptr) {
        return 0x80000000;
    }
    const COLORREF previous = context->textColour;
    context->textColour = colour;
    return previous;
}

// GetTextColor (GDI)
COLORREF WINAPI GetTextColor(HDC dc) {
    const DeviceContext* context = FindDeviceContext(dc);
    return context ? context->textColour : 0x80000000;
}

// SetBkColor (GDI)
// The colour of text cells, tab gaps and line gaps in OPAQUE mode; returns the previous one.
COLORREF WINAPI SetBkColor(HDC dc, COLORREF colour) {
    DeviceContext* context = FindDeviceContext(dc);
    if (context == nullptr) {
        return 0x80000000;
    }
    const COLORREF previous = context->backgroundColour;
    context->backgroundColour = colour;
    return previous;
}

// GetBkColor (GDI)
COLORREF WINAPI GetBkColor(HDC dc) {
    const DeviceContext* context = FindDeviceContext(dc);
    return context ? context->backgroundColour : 0x80000000;
}

// SetBkMode (GDI)
// TRANSPARENT or OPAQUE; returns the previous mode, 0 for a bad context or mode.
int WINAPI SetBkMode(HDC dc, int mode) {
    DeviceContext* context = FindDeviceContext(dc);
    if (context == nullptr || (mode != TRANSPARENT && mode != OPAQUE)) {
        return 0;
    }
    const int previous = context->backgroundMode;
    context->backgroundMode = mode;
    return previous;
}

// GetBkMode (GDI)
int WINAPI GetBkMode(HDC dc) {
    const DeviceContext* context = FindDeviceContext(dc);
    return context ? context->backgroundMode : 0;
}

// GetNearestColor (GDI)
// The colour the display shows without dithering (see display_colours.cpp): on a
// true-colour display every colour is its own nearest one. The palette flags of the high
// byte are dropped.
COLORREF WINAPI GetNearestColor(HDC dc, COLORREF colour) {
    if (FindDeviceContext(dc) == nullptr) {
        return 0x80000000;
    }
    return NearestDisplayColour(colour, DisplayDepth());
}

// GetDeviceCaps (GDI)
// The capabilities of the display from the primary screen, in device pixels as a DPI-aware
// program sees them (the logical DPI times the screen's scale, the size, the depth); colour
// counts follow the depth (-1 for "more than a palette").
int WINAPI GetDeviceCaps(HDC dc, int index) {
    if (FindDeviceContext(dc) == nullptr) {
        return 0;
    }
    PlatformApplication();
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpiX = DeviceDotsPerInchX();
    const double dpiY = DeviceDotsPerInchY();
    const QSize size = screen ? ToDevice(screen->geometry().size()) : QSize(640, 480);
    const int depth = DisplayDepth();
    switch (index) {
    case DRIVERVERSION: return 0x030A;
    case TECHNOLOGY: return DT_RASDISPLAY;
    case HORZSIZE: return static_cast<int>(std::lround(size.width() * 25.4 / dpiX));
    case VERTSIZE: return static_cast<int>(std::lround(size.height() * 25.4 / dpiY));
    case HORZRES: return size.width();
    case VERTRES: return size.height();
    case BITSPIXEL: return depth;
    case PLANES: return 1;
    case NUMBRUSHES:
    case NUMPENS: return -1;
    case NUMCOLORS: return DisplayColourCount(depth);
    case NUMFONTS: return 0;
    case ASPECTX:
    case ASPECTY: return 36;
    case ASPECTXY: return 51;
    case LOGPIXELSX: return static_cast<int>(std::lround(dpiX));
    case LOGPIXELSY: return static_cast<int>(std::lround(dpiY));
    case SIZEPALETTE:
    case NUMRESERVED: return 0;
    case COLORRES: return 24;
    default: return 0;
    }
}
