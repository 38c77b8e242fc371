// OEM and ANSI conversion: code page 437 to Windows-1252 and back, one byte for one byte.
//
// Bytes below 0x80 are the same in both sets and stay. Above, a character that 1252 has
// maps to itself; box drawing, shades, Greek letters and mathematical signs, which 1252
// lacks, map to the nearest look-alike (corners and junctions '+', lines '-', '|' and '=',
// blocks '#').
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
// name that cannot cross unchanged is seen to be one. Always returns TRUE.
BOOL WINAPI AnsiToOem(LPCSTR ansi, LPSTR oem) {
    static const AnsiToOemTable table;
    const auto* from = reinterpret_cast<const unsigned char*>(ansi);
    auto* to = reinterpret_cast<unsigned char*>(oem);
    for (; *from != 0; ++from, ++to) {
        *to = table.oem[*from];
    }
    *to = 0;
    return TRUE;
}

// OemToAnsi (KEYBOARD)
// Converts a NUL-terminated string; source and destination may be the same buffer.
// Always returns TRUE, as Windows does.
BOOL WINAPI OemToAnsi(LPCSTR oem, LPSTR ansi) {
    const auto* from = reinterpret_cast<const unsigned char*>(oem);
    auto* to = reinterpret_cast<unsigned char*>(ansi);
    for (; *from != 0; ++from, ++to) {
        *to = Convert(*from);
    }
    *to = 0;
    return TRUE;
}

// OemToAnsiBuff (KEYBOARD)
// Converts exactly length bytes, NUL bytes included; the buffers may be the same.
void WINAPI OemToAnsiBuff(LPCSTR oem, LPSTR ansi, UINT length) {
    const auto* from = reinterpret_cast<const unsigned char*>(oem);
    auto* to = reinterpret_cast<unsigned char*>(ansi);
    for (UINT i = 0; i < length; ++i) {
        to[i] = Convert(from[i]);
    }
}
