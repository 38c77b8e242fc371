// Display colours: what GetNearestColor answers for the display's depth.
//
// The layer paints into 24-bit images whatever the display, so a true-colour display
// shows every colour as it is. A display of fewer bits shows the nearest colour it has:
// on a 15- or 16-bit one the grid of 5 (or 6 for green) bits per primary, on a palette
// display the fixed colours Windows reserves in every palette: the 16 of the VGA, plus
// 4 more at 8 bits.
#include "gdi/display_colours.h"

#include <QGuiApplication>
#include <QScreen>
#include <cstdlib>
#include <iterator>

#include "base/qt_application.h"
#include "win/gdi.h"
#include "win/testing.h"

namespace {

int& PretendedDepth() {
    static int depth = 0;
    return depth;
}

constexpr COLORREF VgaColours[] = {
    RGB(0, 0, 0),       RGB(128, 0, 0),   RGB(0, 128, 0),   RGB(128, 128, 0),
    RGB(0, 0, 128),     RGB(128, 0, 128), RGB(0, 128, 128), RGB(192, 192, 192),
    RGB(128, 128, 128), RGB(255, 0, 0),   RGB(0, 255, 0),   RGB(255, 255, 0),
    RGB(0, 0, 255),     RGB(255, 0, 255), RGB(0, 255, 255), RGB(255, 255, 255),
};
// The four more that an 8-bit display keeps beside the VGA's.
constexpr COLORREF PaletteExtras[] = {
    RGB(192, 220, 192), RGB(166, 202, 240), RGB(255, 251, 240), RGB(160, 160, 164),
};

long Distance(COLORREF a, COLORREF b) {
    const long red = long(GetRValue(a)) - GetRValue(b);
    const long green = long(GetGValue(a)) - GetGValue(b);
    const long blue = long(GetBValue(a)) - GetBValue(b);
    return red * red + green * green + blue * blue;
}

// A primary on a grid of `bits` bits, as the display widens it again (the top bits
// repeated below), so that black and white stay black and white.
BYTE OnGrid(BYTE value, int bits) {
    const int levels = (1 << bits) - 1;
    const int level = (value * levels + 127) / 255;
    return static_cast<BYTE>((level << (8 - bits)) | (level >> (2 * bits - 8)));
}

} // namespace

int DisplayDepth() {
    if (PretendedDepth() > 0) {
        return PretendedDepth();
    }
    PlatformApplication();
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->depth() : 24;
}

COLORREF NearestDisplayColour(COLORREF colour, int depth) {
    colour &= 0x00FFFFFF;
    if (depth >= 24) {
        return colour;
    }
    if (depth > 8) {
        const int greenBits = depth == 15 ? 5 : 6;
        return RGB(OnGrid(GetRValue(colour), 5), OnGrid(GetGValue(colour), greenBits), OnGrid(GetBValue(colour), 5));
    }
    COLORREF best = VgaColours[0];
    auto consider = [&](COLORREF candidate) {
        if (Distance(colour, candidate) < Distance(colour, best)) {
            best = candidate;
        }
    };
    for (COLORREF candidate : VgaColours) {
        consider(candidate);
    }
    if (depth == 8) {
        for (COLORREF candidate : PaletteExtras) {
            consider(candidate);
        }
    }
    return best;
}

int DisplayColourCount(int depth) {
    if (depth > 8) {
        return -1;
    }
    return depth == 8 ? static_cast<int>(std::size(VgaColours) + std::size(PaletteExtras))
                      : static_cast<int>(std::size(VgaColours));
}

void TestSetDisplayDepth(int bitsPerPixel) {
    PretendedDepth() = bitsPerPixel > 0 ? bitsPerPixel : 0;
}
