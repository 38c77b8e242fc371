// Menu item texts: Windows-1252 to Qt and back, and the 0x08 marks of menu templates.
#include "user/menu_text.h"

namespace {

// 0x08 before a shortcut text (in a popup item) or before a title (right end of the bar).
constexpr char RightAlignMark = '\x08';

// Windows-1252 0x80-0x9F; 0 where the code page defines no character (those bytes stay
// the C1 control of the same number, as Windows maps them).
constexpr char16_t Ansi80To9F[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

QChar AnsiChar(unsigned char byte) {
    if (byte >= 0x80 && byte <= 0x9F && Ansi80To9F[byte - 0x80] != 0) {
        return QChar(Ansi80To9F[byte - 0x80]);
    }
    return QChar(static_cast<char16_t>(byte));
}

char AnsiByte(QChar character) {
    const char16_t code = character.unicode();
    for (int i = 0; i < 32; ++i) {
        if (Ansi80To9F[i] != 0 && Ansi80To9F[i] == code) {
            return static_cast<char>(0x80 + i);
        }
    }
    if (code <= 0xFF && !(code >= 0x80 && code <= 0x9F && Ansi80To9F[code - 0x80] != 0)) {
        return static_cast<char>(code);
    }
    return '?';
}

} // namespace

QString MenuItemQtText(const std::string& text) {
    QString result;
    result.reserve(static_cast<qsizetype>(text.size()));
    for (size_t i = 0; i < text.size(); ++i) {
        const char byte = text[i];
        if (byte == RightAlignMark) {
            if (i > 0) {
                result += QLatin1Char('\t');
            }
            continue;
        }
        result += AnsiChar(static_cast<unsigned char>(byte));
    }
    return result;
}

std::string MenuItemAnsiText(const QString& text) {
    std::string result;
    result.reserve(static_cast<size_t>(text.size()));
    for (const QChar character : text) {
        result += AnsiByte(character);
    }
    return result;
}

bool MenuTitleIsRightAligned(const std::string& text) {
    return !text.empty() && text[0] == RightAlignMark;
}
