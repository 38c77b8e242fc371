// Menu item texts: ANSI to Qt and back, and the 0x08 marks of menu templates.
#include "user/menus/menu_text.h"

#include "gdi/ansi_codepage.h"

namespace {

// 0x08 before a shortcut text (in a popup item) or before a title (right end of the bar).
constexpr char RightAlignMark = '\x08';

} // namespace

QString MenuItemQtText(const std::string& text) {
    QString result;
    result.reserve(static_cast<qsizetype>(text.size()));
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != RightAlignMark) {
            continue;
        }
        result += AnsiToQString(text.data() + start, static_cast<int>(i - start));
        if (i > 0 && i < text.size()) {
            result += QLatin1Char('\t');
        }
        start = i + 1;
    }
    return result;
}

std::string MenuItemAnsiText(const QString& text) {
    return QStringToAnsi(text);
}

bool MenuTitleIsRightAligned(const std::string& text) {
    return !text.empty() && text[0] == RightAlignMark;
}
