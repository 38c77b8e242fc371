// The search under the UTF-8 code page: character comparisons of the find text with a line.
//
// A hit begins and ends at character starts. Positions are tried only where the byte can
// begin a character equal to the find text's first one (memchr skips to the next such
// byte), and only when that byte starts a character: a byte from 80 to BF may be the
// continuation of a sequence, every other byte always begins a character. Whitespace for
// whole words is the same ASCII set as under 1252 (tab to carriage return, and space);
// those bytes are characters of their own, so the byte before a hit and the byte after it
// tell the characters there. U+00A0 is not whitespace, as A0 is not under 1252.
#include "textview/character_search.h"

#include <cstring>
#include <utility>
#include <vector>

#include <windows.h>

namespace {

// The first byte of the UTF-8 sequence of a code point.
uint8_t LeadByte(char32_t code) {
    if (code < 0x80) {
        return uint8_t(code);
    }
    if (code < 0x800) {
        return uint8_t(0xC0 | (code >> 6));
    }
    if (code < 0x10000) {
        return uint8_t(0xE0 | (code >> 12));
    }
    return uint8_t(0xF0 | (code >> 18));
}

// A byte that can be the continuation of a sequence.
bool MayContinue(uint8_t byte) {
    return byte >= 0x80 && byte <= 0xBF;
}

// The characters that case folding changes, with what they fold to. Folding acts within
// the Latin, Greek and Cyrillic alphabets, all of them in the Basic Multilingual Plane, so
// the plane is walked once for each code page (Search Again and every later search reuse
// the walk).
struct FoldedCharacters {
    UINT codePage = 0;
    std::vector<std::pair<char32_t, char32_t>> changed; // (character, its folded form)
    bool asciiTarget[0x80] = {}; // some character beyond ASCII folds to this ASCII one
};

const FoldedCharacters& CharactersThatFold() {
    static FoldedCharacters table;
    const UINT codePage = GetACP();
    if (table.codePage == codePage) {
        return table;
    }
    table = FoldedCharacters{};
    for (char32_t code = 0; code < 0x10000; ++code) {
        if (code >= 0xD800 && code <= 0xDFFF) {
            continue;
        }
        const char32_t folded = FoldAnsiCharacter(code);
        if (folded != code) {
            table.changed.emplace_back(code, folded);
            if (code >= 0x80 && folded < 0x80) {
                table.asciiTarget[folded] = true;
            }
        }
    }
    table.codePage = codePage;
    return table;
}

void AddByte(uint32_t (&set)[8], uint8_t byte) {
    set[byte >> 5] |= 1u << (byte & 31);
}

} // namespace

void PrepareCharacterSearch() {
    CharactersThatFold();
}

CharacterMatcher::CharacterMatcher(const char* findWhat, bool matchCase, bool wholeWord)
    : fold_(!matchCase), wholeWord_(wholeWord) {
    for (char32_t code = 0; code < 0x80; ++code) {
        asciiFolded_[code] = FoldAnsiCharacter(code);
    }
    const int32_t length = lstrlen(findWhat);
    for (int32_t i = 0; i < length && count_ < int32_t(MaxFindLength);) {
        const AnsiCharacter character = NextAnsiCharacter(findWhat + i, size_t(length - i));
        codes_[count_++] = fold_ ? FoldAnsiCharacter(character.code) : character.code;
        i += character.length;
    }
    if (count_ == 0) {
        return;
    }
    const char32_t first = codes_[0];
    // The first character written as UTF-8, every other character that folds to it, and
    // each byte that, standing alone, reads as one of them.
    AddByte(candidate_, LeadByte(first));
    if (fold_) {
        const FoldedCharacters& folding = CharactersThatFold();
        for (const auto& [code, folded] : folding.changed) {
            if (folded == first) {
                AddByte(candidate_, LeadByte(code));
            }
        }
        for (int32_t i = 0; i < count_; ++i) {
            asciiOnly_[i] = codes_[i] < 0x80 && !folding.asciiTarget[codes_[i]];
        }
    } else {
        for (int32_t i = 0; i < count_; ++i) {
            asciiOnly_[i] = codes_[i] < 0x80;
        }
    }
    for (int byte = 0x80; byte <= 0xFF; ++byte) {
        const char alone = char(byte);
        const char32_t code = NextAnsiCharacter(&alone, 1).code;
        if ((fold_ ? FoldAnsiCharacter(code) : code) == first) {
            AddByte(candidate_, uint8_t(byte));
        }
    }
    for (int byte = 0; byte <= 0xFF; ++byte) {
        if (IsCandidate(uint8_t(byte))) {
            candidateBytes_[candidateCount_++] = uint8_t(byte);
        }
    }
    UseTheByteSearchForAnAsciiText();
}

void CharacterMatcher::UseTheByteSearchForAnAsciiText() {
    for (int32_t i = 0; i < count_; ++i) {
        if (!asciiOnly_[i]) {
            return;
        }
    }
    // A byte beyond ASCII falls in a class of its own that no character of the text has.
    constexpr uint16_t BeyondAscii = 0x100;
    uint16_t classes[256];
    for (int byte = 0; byte < 256; ++byte) {
        const char32_t code = byte < 0x80 ? (fold_ ? asciiFolded_[byte] : char32_t(byte)) : BeyondAscii;
        if (code > BeyondAscii) {
            return; // the layer folds an ASCII letter beyond ASCII: characters are compared
        }
        classes[byte] = uint16_t(code);
    }
    uint16_t pattern[MaxFindLength];
    for (int32_t i = 0; i < count_; ++i) {
        pattern[i] = uint16_t(codes_[i]);
    }
    asciiText_.emplace(classes, pattern, count_, wholeWord_);
}

uint16_t CharacterMatcher::MatchAt(const char* text, int32_t n, int32_t p) const {
    int32_t q = p;
    for (int32_t i = 0; i < count_; ++i) {
        if (q >= n) {
            return 0;
        }
        // An ASCII byte is always a character of its own, its code the byte; its folded
        // code is the layer's, asked once for each.
        const uint8_t byte = uint8_t(text[q]);
        if (byte < 0x80) {
            if ((fold_ ? asciiFolded_[byte] : char32_t(byte)) != codes_[i]) {
                return 0;
            }
            ++q;
            continue;
        }
        // A byte beyond ASCII begins a character beyond ASCII, whether it forms a sequence
        // or reads as its 1252 character.
        if (asciiOnly_[i]) {
            return 0;
        }
        const AnsiCharacter character = NextAnsiCharacter(text + q, size_t(n - q));
        const char32_t code = fold_ ? FoldAnsiCharacter(character.code) : character.code;
        if (code != codes_[i]) {
            return 0;
        }
        q += character.length;
    }
    return uint16_t(q - p);
}

CharacterHit CharacterMatcher::HitAt(const char* text, int32_t n, int32_t p) const {
    // A byte that may continue a sequence begins a character unless one of the three bytes
    // before it begins a sequence that covers it.
    if (MayContinue(uint8_t(text[p]))) {
        for (int32_t k = 1; k <= 3 && p - k >= 0; ++k) {
            if (NextAnsiCharacter(text + p - k, size_t(n - (p - k))).length > k) {
                return {};
            }
        }
    }
    const uint16_t length = MatchAt(text, n, p);
    if (length == 0) {
        return {};
    }
    if (wholeWord_) {
        const bool before = p == 0 || IsWhitespace(text[p - 1]);
        const bool after = p + length == n || IsWhitespace(text[p + length]);
        if (!before || !after) {
            return {};
        }
    }
    return {p, length};
}

// Each candidate byte's next place is remembered and looked for again only once the walk
// has passed it, so a line costs one pass per candidate byte.
CharacterHit CharacterMatcher::FindForward(const char* text, int32_t n, int32_t from) const {
    if (asciiText_) {
        const int32_t p = asciiText_->FindForward(text, n, from);
        return p >= 0 ? CharacterHit{p, uint16_t(count_)} : CharacterHit{};
    }
    int32_t next[256];
    for (int k = 0; k < candidateCount_; ++k) {
        next[k] = -1;
    }
    for (int32_t p = from; p < n; ++p) {
        int32_t nearest = n;
        for (int k = 0; k < candidateCount_; ++k) {
            if (next[k] < p) {
                const auto* found = static_cast<const char*>(std::memchr(text + p, candidateBytes_[k], size_t(n - p)));
                next[k] = found != nullptr ? int32_t(found - text) : n;
            }
            nearest = next[k] < nearest ? next[k] : nearest;
        }
        if (nearest >= n) {
            return {};
        }
        p = nearest;
        const CharacterHit hit = HitAt(text, n, p);
        if (hit.position >= 0) {
            return hit;
        }
    }
    return {};
}

CharacterHit CharacterMatcher::FindBackward(const char* text, int32_t n, int32_t highest) const {
    if (asciiText_) {
        const int32_t p = asciiText_->FindBackward(text, n, highest);
        return p >= 0 ? CharacterHit{p, uint16_t(count_)} : CharacterHit{};
    }
    int32_t previous[256];
    for (int k = 0; k < candidateCount_; ++k) {
        previous[k] = n;
    }
    for (int32_t p = highest < n ? highest : n - 1; p >= 0; --p) {
        int32_t nearest = -1;
        for (int k = 0; k < candidateCount_; ++k) {
            if (previous[k] > p) {
                const auto* found = static_cast<const char*>(memrchr(text, candidateBytes_[k], size_t(p + 1)));
                previous[k] = found != nullptr ? int32_t(found - text) : -1;
            }
            nearest = previous[k] > nearest ? previous[k] : nearest;
        }
        if (nearest < 0) {
            return {};
        }
        p = nearest;
        const CharacterHit hit = HitAt(text, n, p);
        if (hit.position >= 0) {
            return hit;
        }
    }
    return {};
}
