// Menu item texts: Windows-1252 to Qt and back, and the 0x08 marks of menu templates.
#include "user/menus/menu_text.h"

#include "gdi/ansi_codepage.h"

namespace {

// 0x08 before a shortcut text (in a popup item) or before a title (right end of the bar).
constexpr char RightAlignMark = '\x08';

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
        result += AnsiToUnicode(static_cast<BYTE>(byte));
    }
    return result;
}

std::string MenuItemAnsiText(const QString& text) {
    return QStringToAnsi(text);
}

bool MenuTitleIsRightAligned(const std::string& text) {
    return !text.empty() && text[0] == RightAlignMark;
}
