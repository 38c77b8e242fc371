// OEM and ANSI conversion: code page 437 to the ANSI code page and back.
//
// Bytes below 0x80 are the same in every set and stay. Under Windows-1252, one byte for
// one byte: above 0x7F a character that 1252 has maps to itself; box drawing, shades,
// Greek letters and mathematical signs, which 1252 lacks, map to the nearest look-alike
// (corners and junctions '+', lines '-', '|' and '=', blocks '#'). Under UTF-8 every 437
// character is itself, written as UTF-8 (two or three bytes for one above 0x7F).
#include <string>

#include "win/codepage.h"
#include "win/keyboard.h"

namespace {

// Index: the OEM byte - 0x80. Value: the ANSI byte.
constexpr unsigned char OemUpperHalf[128] = {
    // 0x80: Ç ü é â ä à å ç ê ë è ï î ì Ä Å
    0xC7, 0xFC, 0xE9, 0xE2, 0xE4, 0xE0, 0xE5, 0xE7, 0xEA, 0xEB, 0xE8, 0xEF, 0xEE, 0xEC, 0xC4, 0xC5,
    // 0x90: É æ Æ ô ö ò û ù ÿ Ö Ü ¢ £ ¥ ₧(P) ƒ
    0xC9, 0xE6, 0xC6, 0xF4, 0xF6, 0xF2, 0xFB, 0xF9, 0xFF, 0xD6, 0xDC, 0xA2, 0xA3, 0xA5, 'P', 0x83,
    // 0xA0: á í ó ú ñ Ñ ª º ¿ ⌐(¬) ¬ ½ ¼ ¡ « »
    0xE1, 0xED, 0xF3, 0xFA, 0xF1, 0xD1, 0xAA, 0xBA, 0xBF, 0xAC, 0xAC, 0xBD, 0xBC, 0xA1, 0xAB, 0xBB,
    // 0xB0: ░ ▒ ▓ │ ┤ ╡ ╢ ╖ ╕ ╣ ║ ╗ ╝ ╜ ╛ ┐
    '#', '#', '#', '|', '+', '+', '+', '+', '+', '+', '|', '+', '+', '+', '+', '+',
    // 0xC0: └ ┴ ┬ ├ ─ ┼ ╞ ╟ ╚ ╔ ╩ ╦ ╠ ═ ╬ ╧
    '+', '+', '+', '+', '-', '+', '+', '+', '+', '+', '+', '+', '+', '=', '+', '+',
    // 0xD0: ╨ ╤ ╥ ╙ ╘ ╒ ╓ ╫ ╪ ┘ ┌ █ ▄ ▌ ▐ ▀(¯)
    '+', '+', '+', '+', '+', '+', '+', '+', '+', '+', '+', '#', '_', '|', '|', 0xAF,
    // 0xE0: α ß Γ π Σ σ µ τ Φ Θ Ω δ ∞ φ(ø) ε ∩
    'a', 0xDF, 'G', 'p', 'S', 's', 0xB5, 't', 'F', 'T', 'O', 'd', '8', 0xF8, 'e', 'n',
    // 0xF0: ≡ ± ≥ ≤ ⌠ ⌡ ÷ ≈ ° ∙ · √ ⁿ ² ■ nbsp
    '=', 0xB1, '>', '<', '(', ')', 0xF7, '~', 0xB0, 0xB7, 0xB7, 'v', 'n', 0xB2, '#', 0xA0,
};

// Index: the OEM byte - 0x80. Value: its Unicode character.
constexpr char16_t OemUpperUnicode[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, // 0x80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, // 0x90
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA, // 0xA0
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, // 0xB0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, // 0xC0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, // 0xD0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, // 0xE0
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248, // 0xF0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// The UTF-8 of one OEM byte, at most three bytes; returns how many.
unsigned OemToUtf8(unsigned char oem, char* out) {
    if (oem < 0x80) {
        out[0] = static_cast<char>(oem);
        return 1;
    }
    const char16_t code = OemUpperUnicode[oem - 0x80];
    if (code < 0x800) {
        out[0] = static_cast<char>(0xC0 | (code >> 6));
        out[1] = static_cast<char>(0x80 | (code & 0x3F));
        return 2;
    }
    out[0] = static_cast<char>(0xE0 | (code >> 12));
    out[1] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (code & 0x3F));
    return 3;
}

// The UTF-8 of length OEM bytes (NUL bytes included), written to ansi with a NUL after
// it, through a copy of its own, so ansi may be the source itself.
void OemToUtf8Text(const unsigned char* from, size_t length, char* ansi) {
    std::string converted;
    converted.reserve(length * 3);
    char bytes[3];
    for (size_t i = 0; i < length; ++i) {
        converted.append(bytes, OemToUtf8(from[i], bytes));
    }
    converted.copy(ansi, converted.size());
    ansi[converted.size()] = '\0';
}

// The OEM byte of a Unicode character; '?' when 437 has none.
unsigned char OemOfUnicode(char32_t code) {
    if (code < 0x80) {
        return static_cast<unsigned char>(code);
    }
    for (int i = 0; i < 128; ++i) {
        if (OemUpperUnicode[i] == code) {
            return static_cast<unsigned char>(0x80 + i);
        }
    }
    return '?';
}

unsigned char Convert(unsigned char oem) {
    return oem < 0x80 ? oem : OemUpperHalf[oem - 0x80];
}

// The OEM byte for each ANSI byte: the first OEM byte that converts to it, so that
// OemToAnsi(AnsiToOem(text)) gives the text back wherever that can be; '?' otherwise.
struct AnsiToOemTable {
    unsigned char oem[256];
    AnsiToOemTable() {
        bool found[256] = {};
        for (int byte = 0; byte < 256; ++byte) {
            oem[byte] = '?';
        }
        for (int byte = 0; byte < 256; ++byte) {
            const unsigned char ansi = Convert(static_cast<unsigned char>(byte));
            if (!found[ansi]) {
                found[ansi] = true;
                oem[ansi] = static_cast<unsigned char>(byte);
            }
        }
    }
};

} // namespace

// AnsiToOem (KEYBOARD)
// Converts a NUL-terminated string; source and destination may be the same buffer. Windows
// gives a look-alike for a character the OEM set lacks ("A" for "Ã"); here it is '?', so a
// name that cannot cross unchanged is seen to be one. Under UTF-8 each character (a valid
// sequence, or a byte read as its 1252 character) becomes one OEM byte, so the OEM text is
// never longer than the ANSI text. Always returns TRUE.
BOOL WINAPI AnsiToOem(LPCSTR ansi, LPSTR oem) {
    static const AnsiToOemTable table;
    if (GetACP() == CP_UTF8) {
        size_t length = 0;
        while (ansi[length] != '\0') {
            ++length;
        }
        size_t written = 0;
        for (size_t i = 0; i < length;) {
            const AnsiCharacter character = NextAnsiCharacter(ansi + i, length - i);
            oem[written++] = static_cast<char>(OemOfUnicode(character.code));
            i += character.length;
        }
        oem[written] = '\0';
        return TRUE;
    }
    const auto* from = reinterpret_cast<const unsigned char*>(ansi);
    auto* to = reinterpret_cast<unsigned char*>(oem);
    for (; *from != 0; ++from, ++to) {
        *to = table.oem[*from];
    }
    *to = 0;
    return TRUE;
}

// OemToAnsi (KEYBOARD)
// Converts a NUL-terminated string; source and destination may be the same buffer. Under
// UTF-8 the text grows: the destination must hold 3 bytes for each source byte and the NUL.
// Always returns TRUE, as Windows does.
BOOL WINAPI OemToAnsi(LPCSTR oem, LPSTR ansi) {
    const auto* from = reinterpret_cast<const unsigned char*>(oem);
    if (GetACP() == CP_UTF8) {
        size_t length = 0;
        while (from[length] != 0) {
            ++length;
        }
        OemToUtf8Text(from, length, ansi);
        return TRUE;
    }
    auto* to = reinterpret_cast<unsigned char*>(ansi);
    for (; *from != 0; ++from, ++to) {
        *to = Convert(*from);
    }
    *to = 0;
    return TRUE;
}

// OemToAnsiBuff (KEYBOARD)
// Converts exactly length bytes, NUL bytes included; the buffers may be the same. Under
// UTF-8 the text grows: the destination must hold 3 bytes for each source byte and one
// more, for the NUL written after the converted bytes (Windows writes none: its ANSI sets
// never grow), so that a caller can find where the converted text ends.
void WINAPI OemToAnsiBuff(LPCSTR oem, LPSTR ansi, UINT length) {
    const auto* from = reinterpret_cast<const unsigned char*>(oem);
    if (GetACP() == CP_UTF8) {
        OemToUtf8Text(from, length, ansi);
        return;
    }
    auto* to = reinterpret_cast<unsigned char*>(ansi);
    for (UINT i = 0; i < length; ++i) {
        to[i] = Convert(from[i]);
    }
}
