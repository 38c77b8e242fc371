// The desktop fonts the layer asks for.
//
// Left to itself, Qt takes the face fontconfig ranks first for "Sans Serif", which varies
// with the fonts a machine happens to have (DejaVu Sans on one, Nimbus Sans with a taller
// cell on another). The layer names its faces, so that menus and dialogs look the same
// wherever the bootstrap has run; every metric that depends on them is measured from the
// font actually resolved, so another face still fits.
#include "base/desktop_fonts.h"

namespace {

constexpr const char* SystemFace = "DejaVu Sans";
constexpr const char* FixedFace = "DejaVu Sans Mono";
constexpr int PointSize = 9;

} // namespace

QFont DesktopFont() {
    QFont font(SystemFace, PointSize);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

QFont DesktopFixedFont() {
    QFont font(FixedFace, PointSize);
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    return font;
}
