// GetObject: the description of a bitmap, pen, brush or font.
#include <algorithm>
#include <cstring>

#include "gdi/gdi_objects.h"

// GetObject (GDI)
// Copies at most size bytes of the BITMAP, LOGPEN, LOGBRUSH or LOGFONT and returns how
// many; with no buffer, the size of the whole record. A bitmap's bmBits is null and its
// rows are counted in 16-bit words, as for a Windows device bitmap.
int WINAPI GetObject(HGDIOBJ handle, int size, LPVOID buffer) {
    const GdiObject* object = FindGdiObject(handle);
    if (object == nullptr || size < 0) {
        return 0;
    }
    BITMAP bitmap{};
    LOGPEN pen{};
    LOGBRUSH brush{};
    LOGFONT font{};
    const void* record = nullptr;
    int recordSize = 0;
    switch (object->kind) {
    case GdiKind::Bitmap:
        bitmap.bmWidth = static_cast<int16_t>(object->bitmap->width());
        bitmap.bmHeight = static_cast<int16_t>(object->bitmap->height());
        bitmap.bmWidthBytes = static_cast<int16_t>((bitmap.bmWidth * object->bitsPerPixel + 15) / 16 * 2);
        bitmap.bmPlanes = 1;
        bitmap.bmBitsPixel = static_cast<BYTE>(object->bitsPerPixel);
        record = &bitmap;
        recordSize = sizeof bitmap;
        break;
    case GdiKind::Pen:
        pen.lopnStyle = static_cast<UINT>(object->penStyle);
        pen.lopnWidth = POINT{static_cast<int16_t>(object->penWidth), 0};
        pen.lopnColor = object->colour;
        record = &pen;
        recordSize = sizeof pen;
        break;
    case GdiKind::Brush:
        brush.lbStyle = object->hollow ? BS_NULL : BS_SOLID;
        brush.lbColor = object->hollow ? 0 : object->colour;
        record = &brush;
        recordSize = sizeof brush;
        break;
    case GdiKind::Font:
        font = object->font->logFont;
        record = &font;
        recordSize = sizeof font;
        break;
    }
    if (buffer == nullptr) {
        return recordSize;
    }
    const int copied = std::min(size, recordSize);
    std::memcpy(buffer, record, static_cast<size_t>(copied));
    return copied;
}
