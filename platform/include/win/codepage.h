// The ANSI code page of a run and the characters of ANSI text under it.
//
// The layer has two ANSI code pages: Windows-1252 (one byte, one character, one column)
// and UTF-8, where a valid sequence is one character and every other byte reads as its
// Windows-1252 character, so that no byte of any file is ever lost or refused. Every
// conversion of the layer between program text and desktop text, and every column count,
// goes through the calls below.
#pragma once

#include <cstddef>
#include <cstdint>

#include "win/types.h"

constexpr UINT CP_UTF8 = 65001;

// GetACP (KERNEL)
// The ANSI code page of this run: 1252 or CP_UTF8. Decided once, at the first call:
// LISKET_CODEPAGE=1252 or =utf-8 (also UTF-8, utf8, 65001, in any case) wins; otherwise
// UTF-8 when the locale's character set is UTF-8 (the first of LC_ALL, LC_CTYPE, LANG that
// is set and not empty, as setlocale takes them), 1252 otherwise. Another value of
// LISKET_CODEPAGE is ignored, as if it were not set.
UINT WINAPI GetACP();

// One character of ANSI text.
//   code     its Unicode value;
//   length   the bytes it takes (1 to 4; always 1 under 1252);
//   columns  the display columns it takes: 0 for combining marks and other zero-width
//            characters, 2 for East Asian wide and fullwidth characters (emoji among
//            them), 1 otherwise. Always 1 under 1252. A tab gets 1: tab stops are the
//            caller's business.
struct AnsiCharacter {
    char32_t code;
    uint8_t length;
    uint8_t columns;
};

// NextAnsiCharacter (layer)
// The character that starts at text[0], of at most `available` bytes; the text may also
// end earlier at a NUL byte, which is never part of a sequence (a NUL at text[0] is the
// character U+0000 of one byte). Under UTF-8 a valid, shortest-form sequence decodes; any
// other byte (a lone continuation byte, a cut, overlong or surrogate sequence, a byte
// above F4) is one character of one byte: its Windows-1252 character, 1 column.
// With available 0 nothing is read and the result is {0, 0, 0}.
AnsiCharacter WINAPI NextAnsiCharacter(const char* text, size_t available);

// FoldAnsiCharacter (layer)
// The character a case-insensitive comparison uses for code. Under 1252: A to Z become a
// to z and nothing else changes. Under UTF-8 also the other letters of the Latin, Greek
// and Cyrillic blocks fold, by Unicode's simple one-to-one case folding (ß stays ß; a
// letter of another script stays as it is).
char32_t WINAPI FoldAnsiCharacter(char32_t code);
