// The characters of ANSI text: decoding under either code page, display columns and the
// case folding of comparisons.
//
// Under UTF-8 a byte that does not start a valid, shortest-form sequence of the bytes at
// hand is one character: its Windows-1252 one. Latin-1 files, mixed files and binaries so
// read as they do under 1252, and every byte of a text stays one character of the text.
#include <QChar>

#include <algorithm>
#include <array>
#include <iterator>

#include "base/code_page.h"

namespace {

// 0x80..0x9F are the only bytes where 1252 differs from Latin-1.
constexpr char16_t UpperControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

struct Range {
    char32_t first;
    char32_t last;
};

// The East Asian wide and fullwidth characters (Unicode's EastAsianWidth W and F), emoji
// presented as such among them: two columns each. Sorted, for a binary search.
constexpr Range WideRanges[] = {
    {0x1100, 0x115F},   {0x231A, 0x231B},   {0x2329, 0x232A},   {0x23E9, 0x23EC},
    {0x23F0, 0x23F0},   {0x23F3, 0x23F3},   {0x25FD, 0x25FE},   {0x2614, 0x2615},
    {0x2648, 0x2653},   {0x267F, 0x267F},   {0x2693, 0x2693},   {0x26A1, 0x26A1},
    {0x26AA, 0x26AB},   {0x26BD, 0x26BE},   {0x26C4, 0x26C5},   {0x26CE, 0x26CE},
    {0x26D4, 0x26D4},   {0x26EA, 0x26EA},   {0x26F2, 0x26F3},   {0x26F5, 0x26F5},
    {0x26FA, 0x26FA},   {0x26FD, 0x26FD},   {0x2705, 0x2705},   {0x270A, 0x270B},
    {0x2728, 0x2728},   {0x274C, 0x274C},   {0x274E, 0x274E},   {0x2753, 0x2755},
    {0x2757, 0x2757},   {0x2795, 0x2797},   {0x27B0, 0x27B0},   {0x27BF, 0x27BF},
    {0x2B1B, 0x2B1C},   {0x2B50, 0x2B50},   {0x2B55, 0x2B55},   {0x2E80, 0x303E},
    {0x3041, 0x33FF},   {0x3400, 0x4DBF},   {0x4E00, 0x9FFF},   {0xA000, 0xA4CF},
    {0xA960, 0xA97F},   {0xAC00, 0xD7A3},   {0xF900, 0xFAFF},   {0xFE10, 0xFE19},
    {0xFE30, 0xFE6F},   {0xFF00, 0xFF60},   {0xFFE0, 0xFFE6},   {0x16FE0, 0x16FE4},
    {0x17000, 0x18CFF}, {0x1AFF0, 0x1B2FF}, {0x1F004, 0x1F004}, {0x1F0CF, 0x1F0CF},
    {0x1F18E, 0x1F18E}, {0x1F191, 0x1F19A}, {0x1F200, 0x1F202}, {0x1F210, 0x1F23B},
    {0x1F240, 0x1F248}, {0x1F250, 0x1F251}, {0x1F260, 0x1F265}, {0x1F300, 0x1F320},
    {0x1F32D, 0x1F335}, {0x1F337, 0x1F37C}, {0x1F37E, 0x1F393}, {0x1F3A0, 0x1F3CA},
    {0x1F3CF, 0x1F3D3}, {0x1F3E0, 0x1F3F0}, {0x1F3F4, 0x1F3F4}, {0x1F3F8, 0x1F43E},
    {0x1F440, 0x1F440}, {0x1F442, 0x1F4FC}, {0x1F4FF, 0x1F53D}, {0x1F54B, 0x1F54E},
    {0x1F550, 0x1F567}, {0x1F57A, 0x1F57A}, {0x1F595, 0x1F596}, {0x1F5A4, 0x1F5A4},
    {0x1F5FB, 0x1F64F}, {0x1F680, 0x1F6C5}, {0x1F6CC, 0x1F6CC}, {0x1F6D0, 0x1F6D2},
    {0x1F6D5, 0x1F6D7}, {0x1F6DC, 0x1F6DF}, {0x1F6EB, 0x1F6EC}, {0x1F6F4, 0x1F6FC},
    {0x1F7E0, 0x1F7EB}, {0x1F7F0, 0x1F7F0}, {0x1F90C, 0x1F93A}, {0x1F93C, 0x1F945},
    {0x1F947, 0x1F9FF}, {0x1FA70, 0x1FAFF}, {0x20000, 0x2FFFD}, {0x30000, 0x3FFFD},
};

bool IsWide(char32_t code) {
    const Range* range = std::upper_bound(std::begin(WideRanges), std::end(WideRanges), code,
                                          [](char32_t c, const Range& r) { return c < r.first; });
    return range != std::begin(WideRanges) && code <= (range - 1)->last;
}

// Combining marks, format characters (zero-width space and joiners, the byte order mark)
// and the vowels and final consonants of Hangul Jamo, which join the syllable before them.
// The soft hyphen is a format character that fixed-pitch text shows, so it keeps its cell.
bool IsZeroWidth(char32_t code) {
    if (code == 0x00AD) {
        return false;
    }
    if (code >= 0x1160 && code <= 0x11FF) {
        return true;
    }
    switch (QChar::category(code)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_Enclosing:
    case QChar::Other_Format:
        return true;
    default:
        return false;
    }
}

uint8_t ColumnsByRule(char32_t code) {
    // Below the combining diacritical marks nothing is wide or of zero width.
    if (code < 0x300) {
        return 1;
    }
    return IsWide(code) ? 2 : (IsZeroWidth(code) ? 0 : 1);
}

// The characters of two bytes in UTF-8 (Latin, Greek, Cyrillic and more, most of the
// non-ASCII text there is) have their columns looked up, not worked out each time.
constexpr char32_t TabledCharacters = 0x800;

uint8_t ColumnsOf(char32_t code) {
    static const std::array<uint8_t, TabledCharacters> table = [] {
        std::array<uint8_t, TabledCharacters> columns{};
        for (char32_t c = 0; c < TabledCharacters; ++c) {
            columns[c] = ColumnsByRule(c);
        }
        return columns;
    }();
    return code < TabledCharacters ? table[code] : ColumnsByRule(code);
}

bool IsContinuation(unsigned char byte) {
    return byte >= 0x80 && byte <= 0xBF;
}

// The length of the valid sequence at text (2 to 4), 0 when there is none. The second
// byte's range excludes overlong forms (E0, F0), surrogates (ED) and values above
// U+10FFFF (F4); a byte is read only while every byte before it belonged to the sequence.
unsigned SequenceLength(const unsigned char* text, size_t available) {
    const unsigned char lead = text[0];
    unsigned length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (available < length || text[1] < low || text[1] > high) {
        return 0;
    }
    for (unsigned i = 2; i < length; ++i) {
        if (!IsContinuation(text[i])) {
            return 0;
        }
    }
    return length;
}

// The folded character is looked up only in these blocks: Latin (Basic Latin to Latin
// Extended-B, Latin Extended Additional, -C and -D, the fullwidth Latin letters), Greek
// (and Greek Extended) and Cyrillic (and its supplement and extensions).
constexpr Range FoldedBlocks[] = {
    {0x0000, 0x024F}, {0x0370, 0x03FF}, {0x0400, 0x052F}, {0x1C80, 0x1C8F},
    {0x1E00, 0x1EFF}, {0x1F00, 0x1FFF}, {0x2C60, 0x2C7F}, {0x2DE0, 0x2DFF},
    {0xA640, 0xA69F}, {0xA720, 0xA7FF}, {0xFF21, 0xFF5A},
};

} // namespace

char16_t Windows1252ToUnicode(BYTE byte) {
    return byte >= 0x80 && byte <= 0x9F ? UpperControls[byte - 0x80] : static_cast<char16_t>(byte);
}

AnsiCharacter WINAPI NextAnsiCharacter(const char* text, size_t available) {
    if (available == 0) {
        return {0, 0, 0};
    }
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    if (bytes[0] < 0x80) {
        return {bytes[0], 1, 1};
    }
    if (!AnsiIsUtf8()) {
        return {Windows1252ToUnicode(bytes[0]), 1, 1};
    }
    const unsigned length = SequenceLength(bytes, available);
    if (length == 0) {
        return {Windows1252ToUnicode(bytes[0]), 1, 1};
    }
    char32_t code = bytes[0] & (0x7F >> length);
    for (unsigned i = 1; i < length; ++i) {
        code = (code << 6) | (bytes[i] & 0x3F);
    }
    return {code, static_cast<uint8_t>(length), ColumnsOf(code)};
}

char32_t WINAPI FoldAnsiCharacter(char32_t code) {
    if (code < 0x80 || !AnsiIsUtf8()) {
        return code >= 'A' && code <= 'Z' ? code - 'A' + 'a' : code;
    }
    for (const Range& block : FoldedBlocks) {
        if (code >= block.first && code <= block.last) {
            return QChar::toCaseFolded(code);
        }
    }
    return code;
}
