// Test hooks of device pixels: the scale, a window's logical size, what is presented and
// how often, where the image is held, and the holds of top-level pictures.
#include <QBackingStore>
#include <QPixmap>

#include "base/device_pixels.h"
#include "gdi/gdi_objects.h"
#include "user/windows/client_image_view.h"
#include "user/windows/presentation_hold.h"
#include "user/windows/window_store.h"
#include "user/windows/window_widgets.h"
#include "win/testing.h"

double TestDeviceScale() {
    return DeviceScale();
}

// The size is in Qt's logical units, not the device pixels of the window's image. On false the
// outputs are left as they were.
bool TestLogicalClientSize(HWND window, int* width, int* height) {
    const WindowRecord* record = FindWindowRecord(window);
    if (record == nullptr || !record->client || width == nullptr || height == nullptr) {
        return false;
    }
    *width = record->client->width();
    *height = record->client->height();
    return true;
}

// The widget is rendered into a pixmap of the device pixel ratio the layer uses, through
// the same paint event that shows it on the screen.
bool TestPresentedPixels(HWND window, std::vector<COLORREF>* pixels, int* width, int* height) {
    const WindowRecord* record = FindWindowRecord(window);
    if (record == nullptr || !record->client || pixels == nullptr || width == nullptr || height == nullptr) {
        return false;
    }
    const double scale = DeviceScale();
    // The pixmap is sized in device pixels; the ratio set on it next makes the widget's logical
    // coordinates cover it at the layer's scale.
    QPixmap target(ToDevice(record->client->size()));
    target.setDevicePixelRatio(scale);
    // This painter does not draw on the backing store, so ImageLiesUnderPainter returns false and
    // the paint has to draw the image, wherever its pixels are held.
    record->client->render(&target);
    const QImage image = target.toImage();
    *width = image.width();
    *height = image.height();
    pixels->clear();
    pixels->reserve(static_cast<size_t>(image.width()) * static_cast<size_t>(image.height()));
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Rows follow one another from the top without padding, so pixel (x, y) is at index y
            // * width + x.
            pixels->push_back(FromQColor(QColor(image.pixel(x, y))));
        }
    }
    return true;
}

// Goes further than ImageInBackingStore, which compares the image only with the address noted when
// the view was taken: here its whole span must lie inside the memory the backing store has now.
bool TestImageHeldOnce(HWND window) {
    const WindowRecord* record = FindWindowRecord(window);
    if (record == nullptr || !record->client || record->image.isNull() || !ImageInBackingStore(*record)) {
        return false;
    }
    QBackingStore* store = record->client->backingStore();
    QPaintDevice* device = store ? store->paintDevice() : nullptr;
    if (device == nullptr || device->devType() != QInternal::Image) {
        return false;
    }
    const auto* shown = static_cast<const QImage*>(device);
    const uchar* first = record->image.constBits();
    // One past the last pixel of the last row, hence the <= below. A row of 100 pixels ends 400
    // bytes after its start; the rest of the stride belongs to the backing store's wider row.
    const uchar* last = record->image.constScanLine(record->image.height() - 1) + record->image.width() * 4;
    return first >= shown->constBits() && last <= shown->constBits() + shown->sizeInBytes();
}

// Turning views off does not end those already taken: the switch is read only when a new view
// would be taken.
void TestAllowImagesInBackingStore(bool allowed) {
    AllowImageViews(allowed);
}

void TestSettleScrolledImages() {
    for (HWND window : AllWindows()) {
        const WindowRecord* record = FindWindowRecord(window);
        if (record != nullptr && record->client) {
            record->client->SettleScrolledImage();
        }
    }
}

unsigned TestPicturesPainted(HWND window) {
    const WindowRecord* record = FindWindowRecord(window);
    // Zero is also the answer for an unknown window or one without a client widget.
    return record != nullptr && record->client ? record->client->PicturesPainted() : 0;
}

void TestEndPictureHolds() {
    for (HWND window : AllWindows()) {
        // The frame and its hold are looked up for each window in turn, and either may be null.
        if (FrameWidget* frame = FrameOf(window); frame != nullptr && frame->PictureHold() != nullptr) {
            frame->PictureHold()->Release();
        }
    }
}
