// Memory device contexts: CreateCompatibleDC and DeleteDC.
#include "gdi/bitmaps.h"
#include "gdi/device_context.h"

// CreateCompatibleDC (GDI)
// Every device of the layer is true colour, so one memory context suits them all; it
// starts with the default state and the stock 1 by 1 monochrome bitmap. 0 for an
// unknown dc (0 means the screen) or when no handle is free.
HDC WINAPI CreateCompatibleDC(HDC dc) {
    if (dc != 0 && FindDeviceContext(dc) == nullptr) {
        return 0;
    }
    const HBITMAP initial = DefaultMemoryBitmap();
    const HDC memory = CreateDeviceContext(0, nullptr, {});
    DeviceContext* context = FindDeviceContext(memory);
    if (context == nullptr || initial == 0) {
        DestroyDeviceContext(memory);
        return 0;
    }
    context->memory = true;
    SelectBitmap(*context, initial);
    return memory;
}

// DeleteDC (GDI)
// Frees a memory context; the objects selected into it (its bitmap too) stay and may
// be deleted now. FALSE for an unknown context and for one of GetDC or BeginPaint.
BOOL WINAPI DeleteDC(HDC dc) {
    const DeviceContext* context = FindDeviceContext(dc);
    if (context == nullptr || !context->memory) {
        return FALSE;
    }
    DestroyDeviceContext(dc);
    return TRUE;
}
