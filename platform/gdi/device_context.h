// Device contexts: the drawing state (objects, colours, mode, position, clip) and the
// image each one draws into.
#pragma once

#include <QImage>
#include <QPainter>
#include <QRegion>
#include <functional>
#include <optional>

#include "win/gdi.h"
#include "win/kernel.h"

struct DeviceContext {
    HDC handle = 0;
    // The window whose client image this context draws into; 0 for the screen context.
    HWND window = 0;
    // The image drawn into (owned by the window record); null draws nothing.
    QImage* surface = nullptr;
    // Clip in surface coordinates; none means the whole surface.
    std::optional<QRegion> clip;
    HFONT font = 0;
    HPEN pen = 0;
    HBRUSH brush = 0;
    COLORREF textColour = RGB(0, 0, 0);
    COLORREF backgroundColour = RGB(255, 255, 255);
    int backgroundMode = OPAQUE;
    QPoint position;
    // Told the bounding rectangle of every drawing, so the window shows it.
    std::function<void(const QRect&)> drawn;
    // Where logical (0, 0) lies on the surface: not (0, 0) for a child that draws on its
    // parent's image (CS_PARENTDC). The clip is in the context's own coordinates.
    QPoint origin;
    // The window that owns the surface, when it is not `window` (CS_PARENTDC).
    HWND surfaceWindow = 0;
    // A memory context (CreateCompatibleDC) draws into the bitmap selected into it.
    bool memory = false;
    HBITMAP bitmap = 0;
    int mapMode = MM_TEXT;
    // Device pixels per logical unit on each axis (negative where y grows upwards).
    double deviceUnitsX = 1.0;
    double deviceUnitsY = 1.0;
};

DeviceContext* FindDeviceContext(HDC dc);
// A context with the default state: black text on white, OPAQUE, the system font, the
// black pen and the white brush, position (0, 0), no clip. 0 when no handle was free.
HDC CreateDeviceContext(HWND window, QImage* surface, std::function<void(const QRect&)> drawn);
// Deselects its objects and frees the handle.
void DestroyDeviceContext(HDC dc);
// A window is going away: its contexts that the program still holds draw nothing more.
void DetachDeviceContexts(HWND window);
// Puts a context back to the default state (objects, colours, modes, position, clip).
void ResetDeviceContext(DeviceContext& context);
// Selects a bitmap into a memory context (memory_dc.cpp); the previous bitmap, or 0 when
// the context is no memory context or the bitmap is selected elsewhere.
HBITMAP SelectBitmap(DeviceContext& context, HBITMAP bitmap);

// Drawing on the context's surface with its clip applied, for one drawing call. The
// QPainter is opened only when a drawing asks for it: cached text cells write the pixels
// themselves, which is much cheaper than opening a painter for every call.
// Every area painted goes through Painted() so the window is told once at the end.
// True while a test has every drawing go through the painter (TestDrawThroughPainter).
bool DrawingThroughPainterOnly();

class SurfacePainter {
public:
    explicit SurfacePainter(DeviceContext& context);
    ~SurfacePainter();
    SurfacePainter(const SurfacePainter&) = delete;
    SurfacePainter& operator=(const SurfacePainter&) = delete;

    // False when the context has no surface: nothing is drawn.
    bool Active() const { return active_; }
    // The painter, opened with the clip on first use.
    QPainter& Painter();
    // Closes the painter if it is open, so that the pixels can be written directly again.
    void ClosePainter();
    DeviceContext& Context() { return context_; }
    void Painted(const QRect& area) { painted_ |= area; }
    // Fills a rectangle (logical: right and bottom excluded) in one colour.
    void Fill(const QRect& area, COLORREF colour);
    // The part of the surface that drawing may change: its clip (or the whole surface)
    // within the surface's bounds.
    QRegion Drawable() const;

private:
    DeviceContext& context_;
    bool active_ = false;
    QPainter painter_;
    QRect painted_;
};
