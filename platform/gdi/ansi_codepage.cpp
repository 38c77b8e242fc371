// ANSI text to Unicode and back, under Windows-1252 or UTF-8.
#include "gdi/ansi_codepage.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "base/code_page.h"

namespace {

void AppendCharacter(QString* text, char32_t code) {
    if (code < 0x10000) {
        text->append(QChar(static_cast<char16_t>(code)));
    } else {
        // UTF-16 needs two units here: U+1F600 becomes D83D DE00.
        const char16_t pair[2] = {QChar::highSurrogate(code), QChar::lowSurrogate(code)};
        text->append(QStringView(pair, 2));
    }
}

// The lead byte tells the length and each further byte carries six bits: U+20AC becomes E2 82 AC.
// Surrogates must be dealt with by the caller, as QStringToAnsi does.
void AppendUtf8(std::string* bytes, char32_t code) {
    if (code < 0x80) {
        bytes->push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        bytes->push_back(static_cast<char>(0xC0 | (code >> 6)));
        bytes->push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        bytes->push_back(static_cast<char>(0xE0 | (code >> 12)));
        bytes->push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        bytes->push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        bytes->push_back(static_cast<char>(0xF0 | (code >> 18)));
        bytes->push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
        bytes->push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        bytes->push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

} // namespace

QChar AnsiToUnicode(BYTE byte) {
    return QChar(Windows1252ToUnicode(byte));
}

QString AnsiToQString(const char* text, int count) {
    if (text == nullptr) {
        return QString();
    }
    // A count that is not negative is taken as it stands, so zero bytes inside the text are
    // converted too.
    const size_t length = count < 0 ? std::strlen(text) : static_cast<size_t>(count);
    if (!AnsiIsUtf8()) {
        QString result(static_cast<qsizetype>(length), Qt::Uninitialized);
        for (size_t i = 0; i < length; ++i) {
            result[static_cast<qsizetype>(i)] = AnsiToUnicode(static_cast<BYTE>(text[i]));
        }
        return result;
    }
    QString result;
    result.reserve(static_cast<qsizetype>(length));
    for (size_t i = 0; i < length;) {
        // Passing only what remains keeps a sequence cut off at the end from being read past the
        // buffer.
        const AnsiCharacter character = NextAnsiCharacter(text + i, length - i);
        AppendCharacter(&result, character.code);
        i += character.length;
    }
    return result;
}

bool UnicodeToAnsi(QChar character, BYTE* byte) {
    const char16_t code = character.unicode();
    // In these two ranges the byte and the Unicode number are equal; only 0x80 to 0x9F needs the
    // search below, where U+20AC is found at 0x80.
    if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) {
        *byte = static_cast<BYTE>(code);
        return true;
    }
    for (BYTE candidate = 0x80; candidate <= 0x9F; ++candidate) {
        if (Windows1252ToUnicode(candidate) == code) {
            *byte = candidate;
            return true;
        }
    }
    return false;
}

std::string QStringToAnsi(const QString& text) {
    std::string result;
    result.reserve(static_cast<size_t>(text.size()));
    if (!AnsiIsUtf8()) {
        for (const QChar character : text) {
            BYTE byte = 0;
            // Units are converted one at a time, so a character stored as a surrogate pair becomes
            // two question marks.
            result.push_back(UnicodeToAnsi(character, &byte) ? static_cast<char>(byte) : '?');
        }
        return result;
    }
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar character = text[i];
        if (character.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            AppendUtf8(&result, QChar::surrogateToUcs4(character, text[i + 1]));
            ++i;
        } else if (character.isSurrogate()) {
            result.push_back('?');
        } else {
            AppendUtf8(&result, character.unicode());
        }
    }
    return result;
}

// Keeps the bytes together with their text, because BytesOf matches one against the other. It must
// therefore run under the same code page as this call. Before any call both are empty, and BytesOf
// simply encodes the whole text.
QString AnsiTextMemory::Show(const std::string& bytes) {
    bytes_ = bytes;
    shown_ = AnsiToQString(bytes.data(), static_cast<int>(bytes.size()));
    return shown_;
}

// The part of the shown text that is still there unchanged, at its start and at its end,
// keeps the bytes it was shown for; only the middle is written anew. Both parts end at
// whole characters of the shown text.
std::string AnsiTextMemory::BytesOf(const QString& now) const {
    // boundary[k]: the byte offset where the k-th UTF-16 unit of shown_ begins a
    // character, or -1 inside one.
    std::vector<long> boundary(static_cast<size_t>(shown_.size()) + 1, -1);
    // Repeats the decoding done by Show to line up units with bytes. A character above U+FFFF
    // takes two units, and its second keeps -1.
    qsizetype unit = 0;
    size_t offset = 0;
    while (offset < bytes_.size()) {
        boundary[static_cast<size_t>(unit)] = static_cast<long>(offset);
        const AnsiCharacter character = NextAnsiCharacter(bytes_.data() + offset, bytes_.size() - offset);
        unit += character.code < 0x10000 ? 1 : 2;
        offset += character.length;
    }
    // The end counts as a boundary too; it is looked up when the suffix is empty or the whole text
    // is unchanged.
    boundary[static_cast<size_t>(unit)] = static_cast<long>(offset);

    const qsizetype most = std::min(shown_.size(), now.size());
    qsizetype prefix = 0;
    while (prefix < most && shown_[prefix] == now[prefix]) {
        ++prefix;
    }
    // U+1F600 changed to U+1F601 shares its first unit, so the prefix would end inside the pair.
    // Stepping back ends at the latest at entry 0, which is always set.
    while (boundary[static_cast<size_t>(prefix)] < 0) {
        --prefix;
    }
    qsizetype suffix = 0;
    // The limit keeps prefix and suffix from claiming the same unit: for "aa" cut to "a" the
    // prefix takes the one left and the suffix stays 0.
    while (prefix + suffix < most && shown_[shown_.size() - 1 - suffix] == now[now.size() - 1 - suffix]) {
        ++suffix;
    }
    // Shrinking the suffix moves its start towards the end of the text, whose entry is set, so
    // this loop ends as well.
    while (boundary[static_cast<size_t>(shown_.size() - suffix)] < 0) {
        --suffix;
    }
    const size_t head = static_cast<size_t>(boundary[static_cast<size_t>(prefix)]);
    const size_t tail = static_cast<size_t>(boundary[static_cast<size_t>(shown_.size() - suffix)]);
    // With "caf\xE9" shown under UTF-8 and an s typed at the end, prefix is 4 and suffix 0: the
    // four old bytes stay and only the s is encoded.
    std::string bytes = bytes_.substr(0, head) + QStringToAnsi(now.mid(prefix, now.size() - prefix - suffix)) +
                        bytes_.substr(tail);
    // Two bytes read alone by the fallback may form a sequence once what stood between
    // them is gone; then the text is written anew, as it is shown.
    if (AnsiToQString(bytes.data(), static_cast<int>(bytes.size())) != now) {
        // For example, bytes C3 78 A9 show three characters; with the x deleted, C3 A9 would read
        // as one. Encoding anew gives C3 83 C2 A9, which reads as the two that are shown.
        bytes = QStringToAnsi(now);
    }
    return bytes;
}
