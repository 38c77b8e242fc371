// The desktop's faces for the font dialog, from Qt's font database.
//
// A face is offered once, by its family name without a foundry, when that name can be
// written back into a LOGFONT (Windows-1252 characters, fewer than LF_FACESIZE bytes) and
// the desktop resolves it to itself (no alias such as "Monospace"). Fixed pitch is
// measured as well as asked of the database, as the layer's font matching does.
#include <QFontDatabase>
#include <QFontInfo>
#include <algorithm>

#include "commdlg/font_faces.h"
#include "gdi/ansi_codepage.h"
#include "gdi/gdi_objects.h"
#include "base/qt_application.h"
#include "win/codepage.h"

namespace {

// The ANSI form of a name; false when it is too long, or under 1252 when a character has
// none.
bool AnsiName(const QString& name, std::string* ansi) {
    ansi->clear();
    if (GetACP() == CP_UTF8) {
        *ansi = QStringToAnsi(name);
        return !ansi->empty() && ansi->find('\0') == std::string::npos && ansi->size() < LF_FACESIZE;
    }
    for (const QChar character : name) {
        BYTE byte = 0;
        if (!UnicodeToAnsi(character, &byte) || byte == 0) {
            return false;
        }
        ansi->push_back(static_cast<char>(byte));
    }
    return !ansi->empty() && ansi->size() < LF_FACESIZE;
}

QFont FontOf(const QString& family) {
    QFont font(family);
    font.setPixelSize(16);
    return font;
}

// The family without the foundry Qt adds in brackets where two foundries have one name.
QString WithoutFoundry(const QString& family) {
    const qsizetype bracket = family.indexOf(QStringLiteral(" ["));
    return bracket > 0 && family.endsWith(u']') ? family.left(bracket) : family;
}

int16_t WindowsWeight(int qtWeight) {
    // Qt's weights are the CSS ones, 100 to 900, as FW_THIN to FW_HEAVY.
    return static_cast<int16_t>(qtWeight > 0 ? std::clamp(qtWeight, 100, 900) : FW_NORMAL);
}

// A name the desktop resolves to a face of that name: not an alias ("Monospace") that
// stands for another face.
bool IsRealFace(const QString& family) {
    return WithoutFoundry(QFontInfo(FontOf(family)).family()).compare(family, Qt::CaseInsensitive) == 0;
}

bool IsFixedPitchFamily(const QString& family) {
    return QFontDatabase::isFixedPitch(family) || MeasuresFixedPitch(FontOf(family));
}

} // namespace

std::vector<std::string> DesktopFaces(bool fixedPitchOnly) {
    PlatformApplication();
    std::vector<std::string> faces;
    for (const QString& listed : QFontDatabase::families()) {
        const QString family = WithoutFoundry(listed);
        std::string ansi;
        if (QFontDatabase::isPrivateFamily(listed) || !AnsiName(family, &ansi) ||
            std::find(faces.begin(), faces.end(), ansi) != faces.end() || !IsRealFace(family)) {
            continue;
        }
        if (fixedPitchOnly && !IsFixedPitchFamily(family)) {
            continue;
        }
        faces.push_back(ansi);
    }
    return faces;
}

std::vector<FontStyleChoice> FaceStyles(const std::string& face) {
    PlatformApplication();
    const QString family = AnsiToQString(face.c_str());
    std::vector<FontStyleChoice> styles;
    for (const QString& style : QFontDatabase::styles(family)) {
        std::string ansi;
        if (!AnsiName(style, &ansi)) {
            continue;
        }
        // An oblique style slants as an italic one does; QFontDatabase::italic says no.
        const bool slanted = QFontDatabase::font(family, style, 12).style() != QFont::StyleNormal;
        styles.push_back({ansi, WindowsWeight(QFontDatabase::weight(family, style)), slanted});
    }
    // Lightest first, each weight upright before italic, as a type specimen orders them.
    std::stable_sort(styles.begin(), styles.end(), [](const FontStyleChoice& a, const FontStyleChoice& b) {
        return a.weight != b.weight ? a.weight < b.weight : (!a.italic && b.italic);
    });
    return styles;
}

std::vector<int> FaceSizes(const std::string& face, const std::string& style) {
    PlatformApplication();
    const QString family = AnsiToQString(face.c_str());
    const QList<int> sizes = QFontDatabase::isSmoothlyScalable(family, AnsiToQString(style.c_str()))
                                 ? QFontDatabase::standardSizes()
                                 : QFontDatabase::pointSizes(family, AnsiToQString(style.c_str()));
    std::vector<int> points(sizes.begin(), sizes.end());
    if (points.empty()) {
        points.assign(QFontDatabase::standardSizes().begin(), QFontDatabase::standardSizes().end());
    }
    return points;
}

std::string RealizedFace(const LOGFONT& description) {
    return QStringToAnsi(QFontInfo(RealizeFont(description)->font).family());
}
