// LoadBitmap over any bytes as a module's bitmap resource: headers of any size and
// field, colour tables, uncompressed rows and run-length data (BI_RLE4, BI_RLE8) cut
// anywhere. A bitmap that loads is described, selected into a memory context, copied
// onto itself, read back and deleted.
#include <cstdint>
#include <span>

#include <windows.h>

#include "fuzz_support.h"

namespace {

constexpr HINSTANCE FuzzModule = 11;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const BitmapResource bitmaps[] = {{"Fuzz", std::span<const BYTE>(data, size)}};
    const ModuleResources module = {{}, {}, {}, {}, bitmaps, {}};
    FUZZ_CHECK(RegisterModuleResources(FuzzModule, &module));
    const HBITMAP bitmap = LoadBitmap(FuzzModule, "Fuzz");
    if (bitmap != 0) {
        BITMAP description{};
        FUZZ_CHECK(GetObject(bitmap, sizeof description, &description) ==
                   static_cast<int>(sizeof description));
        FUZZ_CHECK(description.bmWidth >= 1 && description.bmHeight >= 1);
        FUZZ_CHECK(static_cast<long>(description.bmWidth) * description.bmHeight <=
                   16L * 1024 * 1024);
        const HDC memory = CreateCompatibleDC(0);
        const HGDIOBJ initial = SelectObject(memory, bitmap);
        FUZZ_CHECK(initial != 0);
        const int width = description.bmWidth;
        const int height = description.bmHeight;
        FUZZ_CHECK(GetPixel(memory, width - 1, height - 1) != static_cast<COLORREF>(-1));
        FUZZ_CHECK(GetPixel(memory, width, 0) == static_cast<COLORREF>(-1));
        // A copy onto itself, shifted: the source is read whole before it is written.
        // (Only for small pictures: a short run-length input can name 16 Mi pixels, whose
        // copy would take longer than an input may.)
        const COLORREF corner = GetPixel(memory, 0, 0);
        if (static_cast<long>(width) * height <= 256 * 256) {
            FUZZ_CHECK(BitBlt(memory, 1, 1, width, height, memory, 0, 0, SRCCOPY));
            FUZZ_CHECK(width < 2 || height < 2 || GetPixel(memory, 1, 1) == corner);
        }
        FUZZ_CHECK(!DeleteObject(bitmap));
        SelectObject(memory, initial);
        FUZZ_CHECK(DeleteDC(memory));
        FUZZ_CHECK(DeleteObject(bitmap));
    }
    RegisterModuleResources(FuzzModule, nullptr);
    return 0;
}
