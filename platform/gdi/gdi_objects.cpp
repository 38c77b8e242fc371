// GDI object table: pens, brushes and fonts, stock objects, selection and deletion.
#include "gdi/gdi_objects.h"

#include <unordered_map>

#include "base/handles.h"
#include "base/qt_application.h"

namespace {

struct GdiObjectTable {
    std::unordered_map<HGDIOBJ, GdiObject> objects;
    std::unordered_map<int, HGDIOBJ> stock;
};

GdiObjectTable& Table() {
    static GdiObjectTable table;
    return table;
}

GdiObject MakeStockObject(int index) {
    GdiObject object;
    object.stock = true;
    switch (index) {
    case WHITE_BRUSH: object.colour = RGB(255, 255, 255); break;
    case LTGRAY_BRUSH: object.colour = RGB(192, 192, 192); break;
    case GRAY_BRUSH: object.colour = RGB(128, 128, 128); break;
    case DKGRAY_BRUSH: object.colour = RGB(64, 64, 64); break;
    case BLACK_BRUSH: object.colour = RGB(0, 0, 0); break;
    case NULL_BRUSH: object.hollow = true; break;
    case WHITE_PEN: object.kind = GdiKind::Pen; object.colour = RGB(255, 255, 255); break;
    case BLACK_PEN: object.kind = GdiKind::Pen; object.colour = RGB(0, 0, 0); break;
    case NULL_PEN: object.kind = GdiKind::Pen; object.penStyle = PS_NULL; break;
    default:
        object.kind = GdiKind::Font;
        object.font = RealizeStockFont(index);
        break;
    }
    return object;
}

bool IsStockIndex(int index) {
    return (index >= WHITE_BRUSH && index <= NULL_PEN) ||
           (index >= OEM_FIXED_FONT && index <= DEVICE_DEFAULT_FONT) || index == SYSTEM_FIXED_FONT;
}

} // namespace

GdiObject* FindGdiObject(HGDIOBJ object) {
    if (KindOfHandle(object) != HandleKind::GdiObject) {
        return nullptr;
    }
    auto found = Table().objects.find(object);
    return found == Table().objects.end() ? nullptr : &found->second;
}

HGDIOBJ AddGdiObject(const GdiObject& object) {
    const HGDIOBJ handle = AllocateHandle(HandleKind::GdiObject);
    if (handle != 0) {
        Table().objects.emplace(handle, object);
    }
    return handle;
}

const RealizedFont& FontOfHandle(HFONT font) {
    const GdiObject* object = FindGdiObject(font);
    if (object == nullptr || object->kind != GdiKind::Font) {
        object = FindGdiObject(GetStockObject(SYSTEM_FONT));
    }
    return *object->font;
}

bool ColourOfBrush(HBRUSH brush, COLORREF* colour) {
    const GdiObject* object = FindGdiObject(brush);
    if (object == nullptr || object->kind != GdiKind::Brush || object->hollow) {
        return false;
    }
    *colour = object->colour;
    return true;
}

QColor ToQColor(COLORREF colour) {
    return QColor(GetRValue(colour), GetGValue(colour), GetBValue(colour));
}

COLORREF FromQColor(const QColor& colour) {
    return RGB(colour.red(), colour.green(), colour.blue());
}

// CreatePen (GDI)
// A cosmetic pen of the style, width (0 counts as 1) and colour; styles other than the
// five dash styles and PS_NULL draw solid.
HPEN WINAPI CreatePen(int style, int width, COLORREF colour) {
    GdiObject pen;
    pen.kind = GdiKind::Pen;
    pen.penStyle = style;
    pen.penWidth = width < 1 ? 1 : width;
    pen.colour = colour & 0x00FFFFFF;
    return AddGdiObject(pen);
}

// CreateSolidBrush (GDI)
// A brush of one solid colour; this display shows every colour without dithering.
HBRUSH WINAPI CreateSolidBrush(COLORREF colour) {
    GdiObject brush;
    brush.colour = colour & 0x00FFFFFF;
    return AddGdiObject(brush);
}

// GetStockObject (GDI)
// The stock pens, brushes and fonts, made on first use and never deleted; 0 for an index
// that names none (DEFAULT_PALETTE is not offered).
HGDIOBJ WINAPI GetStockObject(int index) {
    if (!IsStockIndex(index)) {
        return 0;
    }
    PlatformApplication();
    auto found = Table().stock.find(index);
    if (found != Table().stock.end()) {
        return found->second;
    }
    const HGDIOBJ handle = AddGdiObject(MakeStockObject(index));
    Table().stock.emplace(index, handle);
    return handle;
}

void RealizeStockFontsAgain() {
    ForgetRealizedFonts();
    for (const auto& [index, handle] : Table().stock) {
        GdiObject* object = FindGdiObject(handle);
        if (object != nullptr && object->kind == GdiKind::Font) {
            object->font = RealizeStockFont(index);
        }
    }
}

// DeleteObject (GDI)
// Frees a pen, brush or font. Refuses (FALSE) a stock object and an object still
// selected into a device context, where Windows 3.1 would leave the context dangling.
BOOL WINAPI DeleteObject(HGDIOBJ handle) {
    GdiObject* object = FindGdiObject(handle);
    if (object == nullptr || object->stock || object->selections > 0) {
        return FALSE;
    }
    Table().objects.erase(handle);
    ReleaseHandle(handle);
    return TRUE;
}
