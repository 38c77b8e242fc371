// LoadBitmap: a module's bitmap resource as a new GDI bitmap.
#include "gdi/bitmaps.h"
#include "win/resources.h"
#include "win/user.h"

// LoadBitmap (USER)
// Every call makes a new bitmap from the resource's DIB, which the caller deletes with
// DeleteObject. 0 when the module has no such bitmap, its DIB is malformed, or for
// instance 0: the system's bitmaps (OBM_*) are not offered.
HBITMAP WINAPI LoadBitmap(HINSTANCE instance, LPCSTR name) {
    if (instance == 0) {
        return 0;
    }
    const BitmapResource* resource = FindBitmapResource(instance, name);
    return resource != nullptr ? CreateBitmapFromDib(resource->dib) : 0;
}
