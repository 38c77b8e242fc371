// Windows-1252 to Unicode and back.
#include "gdi/ansi_codepage.h"

#include <cstring>

namespace {

// 0x80..0x9F are the only bytes where 1252 differs from Latin-1.
constexpr char16_t UpperControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

} // namespace

QChar AnsiToUnicode(BYTE byte) {
    if (byte >= 0x80 && byte <= 0x9F) {
        return QChar(UpperControls[byte - 0x80]);
    }
    return QChar(static_cast<char16_t>(byte));
}

QString AnsiToQString(const char* text, int count) {
    if (text == nullptr) {
        return QString();
    }
    const size_t length = count < 0 ? std::strlen(text) : static_cast<size_t>(count);
    QString result(static_cast<qsizetype>(length), Qt::Uninitialized);
    for (size_t i = 0; i < length; ++i) {
        result[static_cast<qsizetype>(i)] = AnsiToUnicode(static_cast<BYTE>(text[i]));
    }
    return result;
}

bool UnicodeToAnsi(QChar character, BYTE* byte) {
    const char16_t code = character.unicode();
    if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) {
        *byte = static_cast<BYTE>(code);
        return true;
    }
    for (int i = 0; i < 32; ++i) {
        if (UpperControls[i] == code) {
            *byte = static_cast<BYTE>(0x80 + i);
            return true;
        }
    }
    return false;
}

std::string QStringToAnsi(const QString& text) {
    std::string result;
    result.reserve(static_cast<size_t>(text.size()));
    for (const QChar character : text) {
        BYTE byte = 0;
        result.push_back(UnicodeToAnsi(character, &byte) ? static_cast<char>(byte) : '?');
    }
    return result;
}
