// Device-independent bitmaps: reading a packed DIB, uncompressed or run-length encoded.
//
// A bitmap resource holds a BITMAPINFOHEADER, its colour table and the pixel rows, the
// bottom row first, as Windows stores it. Run-length encoded rows (BI_RLE4 at 4 bits per
// pixel, BI_RLE8 at 8) are pairs of a count and the colours to repeat, or an escape: 0 0
// ends a row, 0 1 ends the bitmap, 0 2 dx dy moves ahead, 0 n copies n pixels given in
// full (padded to a 16-bit boundary). Pixels the data skips keep the table's first colour.
// The data comes from a module's file, so every read is bounded by its length.
#include "gdi/bitmaps.h"

#include <vector>

namespace {

// Large enough for any picture a module carries, small enough that a corrupt header
// cannot make the layer allocate gigabytes.
constexpr long MaxSide = 32767;
constexpr long MaxPixels = 16L * 1024 * 1024;
constexpr DWORD InfoHeaderSize = 40;

DWORD ReadDword(std::span<const BYTE> data, size_t at) {
    return static_cast<DWORD>(data[at]) | static_cast<DWORD>(data[at + 1]) << 8 |
           static_cast<DWORD>(data[at + 2]) << 16 | static_cast<DWORD>(data[at + 3]) << 24;
}

WORD ReadWord(std::span<const BYTE> data, size_t at) {
    return static_cast<WORD>(data[at] | data[at + 1] << 8);
}

struct DibLayout {
    long width = 0;
    long height = 0; // rows; negative in the header for a top-down DIB
    bool topDown = false;
    WORD bitCount = 0;
    DWORD compression = BI_RGB;
    std::vector<QRgb> colours;
    std::span<const BYTE> bits;
};

bool ReadLayout(std::span<const BYTE> dib, DibLayout* layout) {
    if (dib.size() < InfoHeaderSize) {
        return false;
    }
    const DWORD headerSize = ReadDword(dib, 0);
    const long width = static_cast<LONG>(ReadDword(dib, 4));
    const long height = static_cast<LONG>(ReadDword(dib, 8));
    const WORD planes = ReadWord(dib, 12);
    layout->bitCount = ReadWord(dib, 14);
    layout->compression = ReadDword(dib, 16);
    const DWORD imageSize = ReadDword(dib, 20);
    const DWORD coloursUsed = ReadDword(dib, 32);
    if (headerSize < InfoHeaderSize || headerSize > dib.size() || planes != 1 || width <= 0 ||
        width > MaxSide || height == 0 || height < -MaxSide || height > MaxSide) {
        return false;
    }
    layout->width = width;
    layout->topDown = height < 0;
    layout->height = height < 0 ? -height : height;
    if (layout->width * layout->height > MaxPixels) {
        return false;
    }
    const WORD bits = layout->bitCount;
    switch (layout->compression) {
    case BI_RGB:
        if (bits != 1 && bits != 4 && bits != 8 && bits != 24) {
            return false;
        }
        break;
    case BI_RLE4:
    case BI_RLE8:
        // Run-length data is always stored bottom row first.
        if (bits != (layout->compression == BI_RLE4 ? 4 : 8) || layout->topDown) {
            return false;
        }
        break;
    default:
        return false;
    }
    const DWORD tableMax = bits <= 8 ? (1u << bits) : 0;
    const DWORD tableSize = coloursUsed != 0 && bits <= 8 ? coloursUsed : tableMax;
    if (tableSize > tableMax && bits <= 8) {
        return false;
    }
    const size_t bitsOffset = headerSize + static_cast<size_t>(tableSize) * 4;
    if (bitsOffset > dib.size()) {
        return false;
    }
    layout->colours.clear();
    for (DWORD i = 0; i < tableSize; ++i) {
        const size_t at = headerSize + static_cast<size_t>(i) * 4;
        layout->colours.push_back(qRgb(dib[at + 2], dib[at + 1], dib[at])); // blue, green, red
    }
    layout->bits = dib.subspan(bitsOffset);
    if (layout->compression != BI_RGB && imageSize != 0 && imageSize < layout->bits.size()) {
        layout->bits = layout->bits.first(imageSize);
    }
    return true;
}

// The colour of a table index; black for an index past the table.
QRgb ColourOf(const DibLayout& layout, unsigned index) {
    return index < layout.colours.size() ? layout.colours[index] : qRgb(0, 0, 0);
}

bool DecodeUncompressed(const DibLayout& layout, QImage& image) {
    const size_t stride = ((static_cast<size_t>(layout.width) * layout.bitCount + 31) / 32) * 4;
    if (layout.bits.size() < stride * static_cast<size_t>(layout.height)) {
        return false;
    }
    for (long row = 0; row < layout.height; ++row) {
        const BYTE* data = layout.bits.data() + stride * static_cast<size_t>(row);
        const int y = static_cast<int>(layout.topDown ? row : layout.height - 1 - row);
        for (long x = 0; x < layout.width; ++x) {
            QRgb colour = 0;
            switch (layout.bitCount) {
            case 1: colour = ColourOf(layout, (data[x / 8] >> (7 - x % 8)) & 1); break;
            case 4: colour = ColourOf(layout, (data[x / 2] >> (x % 2 == 0 ? 4 : 0)) & 0x0F); break;
            case 8: colour = ColourOf(layout, data[x]); break;
            default: colour = qRgb(data[x * 3 + 2], data[x * 3 + 1], data[x * 3]); break;
            }
            image.setPixel(static_cast<int>(x), y, colour);
        }
    }
    return true;
}

// Walks run-length data; pixels past the right edge are dropped, as Windows clips them.
class RunLengthDecoder {
public:
    RunLengthDecoder(const DibLayout& layout, QImage& image) : layout_(layout), image_(image) {}

    bool Decode() {
        const std::span<const BYTE> data = layout_.bits;
        size_t at = 0;
        while (at + 2 <= data.size()) {
            const BYTE count = data[at];
            const BYTE value = data[at + 1];
            at += 2;
            if (count != 0) {
                for (unsigned i = 0; i < count; ++i) {
                    Put(Nibbles() ? (i % 2 == 0 ? value >> 4 : value & 0x0F) : value);
                }
                continue;
            }
            switch (value) {
            case 0: // end of row
                x_ = 0;
                ++row_;
                break;
            case 1: // end of bitmap
                return true;
            case 2: // move right and up
                if (at + 2 > data.size()) {
                    return false;
                }
                x_ += data[at];
                row_ += data[at + 1];
                at += 2;
                break;
            default: { // absolute run of `value` pixels
                const size_t bytes = Nibbles() ? (value + 1u) / 2 : value;
                if (at + bytes > data.size()) {
                    return false;
                }
                for (unsigned i = 0; i < value; ++i) {
                    const BYTE packed = data[at + (Nibbles() ? i / 2 : i)];
                    Put(Nibbles() ? (i % 2 == 0 ? packed >> 4 : packed & 0x0F) : packed);
                }
                at += bytes + (bytes % 2);
                break;
            }
            }
        }
        return false; // the data ended without its end-of-bitmap escape
    }

private:
    bool Nibbles() const { return layout_.compression == BI_RLE4; }

    void Put(unsigned index) {
        if (x_ < layout_.width && row_ < layout_.height) {
            image_.setPixel(static_cast<int>(x_), static_cast<int>(layout_.height - 1 - row_),
                            ColourOf(layout_, index));
        }
        ++x_;
    }

    const DibLayout& layout_;
    QImage& image_;
    long x_ = 0;
    long row_ = 0;
};

} // namespace

bool DecodeDib(std::span<const BYTE> dib, QImage* image) {
    DibLayout layout;
    if (!ReadLayout(dib, &layout)) {
        return false;
    }
    QImage decoded(static_cast<int>(layout.width), static_cast<int>(layout.height), QImage::Format_RGB32);
    if (decoded.isNull()) {
        return false;
    }
    decoded.fill(ColourOf(layout, 0));
    const bool read = layout.compression == BI_RGB ? DecodeUncompressed(layout, decoded)
                                                   : RunLengthDecoder(layout, decoded).Decode();
    if (!read) {
        return false;
    }
    *image = std::move(decoded);
    return true;
}
