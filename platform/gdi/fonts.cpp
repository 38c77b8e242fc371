// Fonts: LOGFONT descriptions realised through the desktop's font matching, and metrics.
#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <string>

#include "gdi/ansi_codepage.h"
#include "gdi/device_context.h"
#include "gdi/gdi_objects.h"
#include "base/desktop_fonts.h"
#include "base/device_pixels.h"
#include "base/qt_application.h"

// Whether every glyph has the same advance, measured (fontconfig does not mark every
// monospaced face as such).
bool MeasuresFixedPitch(const QFont& font) {
    const QFontMetricsF metrics(font);
    const qreal narrow = metrics.horizontalAdvance(QChar('i'));
    return narrow > 0 && narrow == metrics.horizontalAdvance(QChar('W')) &&
           narrow == metrics.horizontalAdvance(QChar('.'));
}

namespace {

// The metric twin of "Courier New", used where the desktop has no such face.
constexpr const char* CourierNewTwin = "Liberation Mono";

QString FaceName(const LOGFONT& description) {
    size_t length = 0;
    while (length < LF_FACESIZE && description.lfFaceName[length] != '\0') {
        ++length;
    }
    return AnsiToQString(description.lfFaceName, static_cast<int>(length));
}

bool AsksForFixedPitch(const LOGFONT& description) {
    return (description.lfPitchAndFamily & 0x03) == FIXED_PITCH || (description.lfPitchAndFamily & 0xF0) == FF_MODERN;
}

// The face named first; a fixed-pitch request (or "Courier New" by name) goes on to
// "Courier New" and its metric twin, where the desktop has no such face.
QStringList FamiliesFor(const LOGFONT& description) {
    QStringList families;
    const QString face = FaceName(description);
    if (!face.isEmpty()) {
        families << face;
    }
    if (AsksForFixedPitch(description) || face.compare("Courier New", Qt::CaseInsensitive) == 0) {
        if (face.compare("Courier New", Qt::CaseInsensitive) != 0) {
            families << "Courier New";
        }
        families << CourierNewTwin;
    }
    return families;
}

QFont::StyleHint HintFor(const LOGFONT& description) {
    if ((description.lfPitchAndFamily & 0x03) == FIXED_PITCH) {
        return QFont::TypeWriter;
    }
    switch (description.lfPitchAndFamily & 0xF0) {
    case FF_ROMAN: return QFont::Serif;
    case FF_SWISS: return QFont::SansSerif;
    case FF_MODERN: return QFont::TypeWriter;
    case FF_SCRIPT: return QFont::Cursive;
    case FF_DECORATIVE: return QFont::Decorative;
    default: return QFont::AnyStyle;
    }
}

// The system font's pixel size at the device resolution.
int DefaultPixelSize() {
    return std::max(1, QFontInfo(DevicePixelFont(QApplication::font())).pixelSize());
}

// The average width the way this layer counts it: the integer cell of a fixed-pitch face
// (what TabbedTextOut advances per byte), the face's own average otherwise.
int AverageWidthOf(const QFont& font, bool fixedPitch) {
    if (fixedPitch) {
        return std::max(1, static_cast<int>(std::lround(QFontMetricsF(font).horizontalAdvance(QChar('x')))));
    }
    return std::max(1, QFontMetrics(font).averageCharWidth());
}

// Cell height (positive lfHeight): the largest pixel size whose cell fits.
int PixelSizeForCellHeight(QFont font, int cellHeight) {
    int size = std::max(1, cellHeight);
    for (; size > 1; --size) {
        font.setPixelSize(size);
        if (QFontMetrics(font).height() <= cellHeight) {
            break;
        }
    }
    return size;
}

// Average character width (lfWidth): the stretch that reaches the width exactly, or the
// nearest the face can do.
void StretchToWidth(QFont& font, int width, bool fixedPitch) {
    const int natural = AverageWidthOf(font, fixedPitch);
    const double naturalF = fixedPitch ? QFontMetricsF(font).horizontalAdvance(QChar('x'))
                                       : static_cast<double>(natural);
    int stretch = std::clamp(static_cast<int>(std::lround(100.0 * width / naturalF)), 1, 4000);
    font.setStretch(stretch);
    for (int step = 0; step < 40; ++step) {
        const int reached = AverageWidthOf(font, fixedPitch);
        if (reached == width) {
            return;
        }
        const int next = reached < width ? stretch + 1 : stretch - 1;
        if (next < 1 || next > 4000) {
            return;
        }
        stretch = next;
        font.setStretch(stretch);
    }
}

TEXTMETRIC MeasureFont(const QFont& font, const LOGFONT& description, bool fixedPitch,
                       int averageWidth) {
    const QFontMetrics metrics(font);
    const QFontInfo info(font);
    TEXTMETRIC tm{};
    tm.tmHeight = static_cast<int16_t>(metrics.height());
    tm.tmAscent = static_cast<int16_t>(metrics.ascent());
    tm.tmDescent = static_cast<int16_t>(metrics.descent());
    tm.tmInternalLeading = static_cast<int16_t>(std::max(0, metrics.height() - info.pixelSize()));
    tm.tmExternalLeading = static_cast<int16_t>(std::max(0, metrics.leading()));
    tm.tmAveCharWidth = static_cast<int16_t>(averageWidth);
    tm.tmMaxCharWidth = static_cast<int16_t>(fixedPitch ? averageWidth : metrics.maxWidth());
    tm.tmWeight = static_cast<int16_t>(info.weight());
    tm.tmItalic = info.italic() ? 1 : 0;
    tm.tmUnderlined = description.lfUnderline ? 1 : 0;
    tm.tmStruckOut = description.lfStrikeOut ? 1 : 0;
    tm.tmFirstChar = 0x20;
    tm.tmLastChar = 0xFF;
    tm.tmDefaultChar = '?';
    tm.tmBreakChar = ' ';
    const BYTE family = fixedPitch ? FF_MODERN : static_cast<BYTE>(description.lfPitchAndFamily & 0xF0);
    // The "fixed pitch" bit is set for a variable-pitch font; 0x06 marks a scalable
    // TrueType-like face, which every desktop face is.
    tm.tmPitchAndFamily = static_cast<BYTE>((fixedPitch ? 0 : TMPF_FIXED_PITCH) | 0x06 | family);
    tm.tmCharSet = description.lfCharSet;
    tm.tmOverhang = 0;
    const QScreen* screen = QGuiApplication::primaryScreen();
    tm.tmDigitizedAspectX = static_cast<int16_t>(screen ? std::lround(screen->logicalDotsPerInchX()) : 96);
    tm.tmDigitizedAspectY = static_cast<int16_t>(screen ? std::lround(screen->logicalDotsPerInchY()) : 96);
    return tm;
}

std::shared_ptr<const RealizedFont> Realize(QFont font, const LOGFONT& description) {
    auto realized = std::make_shared<RealizedFont>();
    realized->logFont = description;
    const bool fixedPitch = MeasuresFixedPitch(font);
    if (description.lfWidth != 0) {
        StretchToWidth(font, std::abs(static_cast<int>(description.lfWidth)), fixedPitch);
    }
    const int averageWidth = AverageWidthOf(font, fixedPitch);
    realized->font = font;
    realized->fixedPitch = fixedPitch;
    realized->cellAdvance = static_cast<int16_t>(averageWidth);
    realized->metrics = MeasureFont(font, description, fixedPitch, averageWidth);
    return realized;
}

using FontKey = std::string;

FontKey KeyOf(const LOGFONT& description) {
    return FontKey(reinterpret_cast<const char*>(&description), sizeof description);
}

std::map<FontKey, std::shared_ptr<const RealizedFont>>& FontCache() {
    static std::map<FontKey, std::shared_ptr<const RealizedFont>> cache;
    return cache;
}

} // namespace

std::shared_ptr<const RealizedFont> RealizeFont(const LOGFONT& given) {
    PlatformApplication();
    LOGFONT description = given;
    // Bytes after the face name's end do not make a different font.
    const size_t faceLength = strnlen(description.lfFaceName, LF_FACESIZE);
    std::memset(description.lfFaceName + faceLength, 0, LF_FACESIZE - faceLength);
    auto& cache = FontCache();
    const FontKey key = KeyOf(description);
    if (auto found = cache.find(key); found != cache.end()) {
        return found->second;
    }
    QFont font;
    const QStringList families = FamiliesFor(description);
    if (!families.isEmpty()) {
        font.setFamilies(families);
    }
    font.setStyleHint(HintFor(description));
    if ((description.lfPitchAndFamily & 0x03) == FIXED_PITCH) {
        font.setFixedPitch(true);
    }
    if (description.lfWeight != 0) {
        font.setWeight(static_cast<QFont::Weight>(std::clamp<int>(description.lfWeight, 1, 1000)));
    }
    font.setItalic(description.lfItalic != 0);
    font.setUnderline(description.lfUnderline != 0);
    font.setStrikeOut(description.lfStrikeOut != 0);
    if (description.lfHeight < 0) {
        font.setPixelSize(-static_cast<int>(description.lfHeight));
    } else if (description.lfHeight > 0) {
        font.setPixelSize(PixelSizeForCellHeight(font, description.lfHeight));
    } else {
        font.setPixelSize(DefaultPixelSize());
    }
    auto realized = Realize(font, description);
    cache.emplace(key, realized);
    return realized;
}

std::shared_ptr<const RealizedFont> RealizeStockFont(int stockObject) {
    PlatformApplication();
    const bool fixed = stockObject == OEM_FIXED_FONT || stockObject == ANSI_FIXED_FONT ||
                       stockObject == SYSTEM_FIXED_FONT;
    QFont font = DevicePixelFont(fixed ? DesktopFixedFont() : QApplication::font());
    font.setPixelSize(std::max(1, QFontInfo(font).pixelSize()));
    LOGFONT description{};
    description.lfHeight = static_cast<int16_t>(QFontMetrics(font).height());
    description.lfWeight = static_cast<int16_t>(QFontInfo(font).weight());
    description.lfCharSet = stockObject == OEM_FIXED_FONT ? OEM_CHARSET : ANSI_CHARSET;
    description.lfPitchAndFamily = fixed ? (FIXED_PITCH | FF_MODERN) : (VARIABLE_PITCH | FF_SWISS);
    const std::string family = QStringToAnsi(QFontInfo(font).family());
    std::strncpy(description.lfFaceName, family.c_str(), LF_FACESIZE - 1);
    return Realize(font, description);
}

void ForgetRealizedFonts() {
    FontCache().clear();
}

const QRawFont& RawFontOf(const RealizedFont& font) {
    if (!font.rawFontMade) {
        font.rawFont = QRawFont::fromFont(font.font);
        font.rawFontMade = true;
    }
    return font.rawFont;
}

// CreateFontIndirect (GDI)
// Realises the description through the desktop's font matching at once (Windows waits
// for the first selection); the face named wins, FIXED_PITCH falls back to a fixed face.
HFONT WINAPI CreateFontIndirect(const LOGFONT* description) {
    if (description == nullptr) {
        return 0;
    }
    GdiObject font;
    font.kind = GdiKind::Font;
    font.font = RealizeFont(*description);
    return AddGdiObject(font);
}

// CreateFont (GDI)
// CreateFontIndirect with the fields given one by one.
// Known limitation: escapement and orientation are kept in the description, but text is
// always drawn horizontally.
HFONT WINAPI CreateFont(int height, int width, int escapement, int orientation, int weight,
                        BYTE italic, BYTE underline, BYTE strikeOut, BYTE charSet,
                        BYTE outPrecision, BYTE clipPrecision, BYTE quality,
                        BYTE pitchAndFamily, LPCSTR faceName) {
    LOGFONT description{};
    description.lfHeight = static_cast<int16_t>(height);
    description.lfWidth = static_cast<int16_t>(width);
    description.lfEscapement = static_cast<int16_t>(escapement);
    description.lfOrientation = static_cast<int16_t>(orientation);
    description.lfWeight = static_cast<int16_t>(weight);
    description.lfItalic = italic;
    description.lfUnderline = underline;
    description.lfStrikeOut = strikeOut;
    description.lfCharSet = charSet;
    description.lfOutPrecision = outPrecision;
    description.lfClipPrecision = clipPrecision;
    description.lfQuality = quality;
    description.lfPitchAndFamily = pitchAndFamily;
    if (faceName != nullptr) {
        std::strncpy(description.lfFaceName, faceName, LF_FACESIZE - 1);
    }
    return CreateFontIndirect(&description);
}

// GetTextMetrics (GDI)
// The metrics of the selected font: tmHeight is the cell height, tmAveCharWidth the
// integer cell of a fixed-pitch face (exactly what text output advances per byte).
BOOL WINAPI GetTextMetrics(HDC dc, TEXTMETRIC* metrics) {
    const DeviceContext* context = FindDeviceContext(dc);
    if (context == nullptr || metrics == nullptr) {
        return FALSE;
    }
    *metrics = FontOfHandle(context->font).metrics;
    return TRUE;
}

// GetTextFace (GDI)
// The face the desktop chose for the selected font (which may differ from the face asked
// for); returns the characters copied.
int WINAPI GetTextFace(HDC dc, int size, LPSTR faceName) {
    const DeviceContext* context = FindDeviceContext(dc);
    if (context == nullptr || faceName == nullptr || size <= 0) {
        return 0;
    }
    const std::string face = QStringToAnsi(QFontInfo(FontOfHandle(context->font).font).family());
    const size_t copied = std::min(face.size(), static_cast<size_t>(size - 1));
    std::memcpy(faceName, face.data(), copied);
    faceName[copied] = '\0';
    return static_cast<int>(copied);
}
