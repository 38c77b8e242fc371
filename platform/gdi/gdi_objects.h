// GDI objects (pens, brushes, fonts) as the layer keeps them behind their handles.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRawFont>
#include <memory>

#include "win/gdi.h"
#include "win/kernel.h"

// A font as the desktop's font matching realised it, with the metrics GetTextMetrics
// reports. One record serves every HFONT made from the same LOGFONT.
struct RealizedFont {
    LOGFONT logFont{};
    QFont font;
    TEXTMETRIC metrics{};
    // Pixels per character of a fixed-pitch font: every cell is exactly this wide.
    int16_t cellAdvance = 0;
    bool fixedPitch = false;
    // The glyph source for fixed-pitch drawing, made on first use.
    mutable QRawFont rawFont;
    mutable bool rawFontMade = false;
    // The font's painted character cells (glyph_cells.cpp), made on first use.
    mutable std::shared_ptr<struct GlyphCells> glyphCells;
};

enum class GdiKind : uint8_t { Pen, Brush, Font, Bitmap };

struct GdiObject {
    GdiKind kind = GdiKind::Brush;
    bool stock = false;
    // Device contexts that hold the object selected; it cannot be deleted meanwhile.
    int selections = 0;
    COLORREF colour = 0;      // pen and brush
    int penStyle = PS_SOLID;  // pen
    int penWidth = 1;         // pen
    bool hollow = false;      // brush: NULL_BRUSH paints nothing
    std::shared_ptr<const RealizedFont> font;
    // Bitmap: its pixels (the surface of the memory context it is selected into) and the
    // depth it reports: 1 for monochrome, else the 24 bits of the layer's true colour.
    std::shared_ptr<QImage> bitmap;
    int bitsPerPixel = 24;
};

GdiObject* FindGdiObject(HGDIOBJ object);
HGDIOBJ AddGdiObject(const GdiObject& object);
// The font record behind a font handle, or the system font's when the handle is no font.
const RealizedFont& FontOfHandle(HFONT font);

// The colour a brush paints. False for NULL_BRUSH and for handles that are no brush
// (a system colour index + 1 is USER's to resolve: see ColourOfUserBrush).
bool ColourOfBrush(HBRUSH brush, COLORREF* colour);

QColor ToQColor(COLORREF colour);
COLORREF FromQColor(const QColor& colour);

// Whether every glyph of the font has the same advance, measured: fontconfig does not mark
// every monospaced face as such.
bool MeasuresFixedPitch(const QFont& font);

// Realises a LOGFONT through the desktop's font matching (cached per description).
std::shared_ptr<const RealizedFont> RealizeFont(const LOGFONT& description);
// The font of a stock font object (SYSTEM_FONT, ANSI_VAR_FONT, ...).
std::shared_ptr<const RealizedFont> RealizeStockFont(int stockObject);
// After the desktop font changed (a test hook): the stock fonts keep their handles and
// take the new face, and descriptions realise afresh (a height of 0 means the desktop
// font's size). Fonts already created keep what they were realised as.
void ForgetRealizedFonts();
void RealizeStockFontsAgain();
// The raw font of a realised fixed-pitch font, for glyph-by-glyph placement.
const QRawFont& RawFontOf(const RealizedFont& font);
