// Bitmap objects: device bitmaps from DIBs, the memory context's default bitmap, and
// selecting a bitmap into a memory context.
//
// A device bitmap is true colour here, like every surface of the layer: its pixels are a
// QImage that a memory context draws into while the bitmap is selected into it.
#include <memory>

#include "gdi/bitmaps.h"
#include "gdi/device_context.h"
#include "gdi/gdi_objects.h"

HBITMAP CreateBitmapFromDib(std::span<const BYTE> dib) {
    QImage image;
    if (!DecodeDib(dib, &image)) {
        return 0;
    }
    GdiObject bitmap;
    bitmap.kind = GdiKind::Bitmap;
    bitmap.bitmap = std::make_shared<QImage>(std::move(image));
    return AddGdiObject(bitmap);
}

HBITMAP DefaultMemoryBitmap() {
    static HBITMAP stock = 0;
    if (FindGdiObject(stock) == nullptr) {
        GdiObject bitmap;
        bitmap.kind = GdiKind::Bitmap;
        bitmap.stock = true;
        bitmap.bitsPerPixel = 1;
        bitmap.bitmap = std::make_shared<QImage>(1, 1, QImage::Format_RGB32);
        bitmap.bitmap->fill(Qt::black);
        stock = AddGdiObject(bitmap);
    }
    return stock;
}

// The stock bitmap may sit in any number of memory contexts; any other bitmap in one.
HBITMAP SelectBitmap(DeviceContext& context, HBITMAP bitmap) {
    GdiObject* chosen = FindGdiObject(bitmap);
    if (!context.memory || chosen == nullptr || chosen->kind != GdiKind::Bitmap) {
        return 0;
    }
    const HBITMAP previous = context.bitmap;
    if (bitmap == previous) {
        return previous;
    }
    if (!chosen->stock && chosen->selections > 0) {
        return 0;
    }
    if (GdiObject* old = FindGdiObject(previous)) {
        --old->selections;
    }
    ++chosen->selections;
    context.bitmap = bitmap;
    context.surface = chosen->bitmap.get();
    return previous;
}
