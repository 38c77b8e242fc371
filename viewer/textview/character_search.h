// The search under the UTF-8 code page: the text to find and a line are compared
// character by character, as the code page decodes them (a byte outside a valid sequence
// is its Windows-1252 character), with case ignored through FoldAnsiCharacter when asked.
// FindNext (search.cpp) uses it for every line; under 1252 the byte comparisons stay.
#pragma once

#include <cstdint>
#include <optional>

#include "textview/byte_search.h"
#include "textview/search.h"

// Where the find text matches a line: the byte index of its first character and the
// bytes it takes there (which can differ from the find text's own bytes: é as the single
// byte E9 matches é written as C3 A9).
struct CharacterHit {
    int32_t position = -1; // -1: no hit
    uint16_t length = 0;
};

// Walks the code page's case folding (see CharacterMatcher) now rather than in the first
// search: the Find dialog calls it as it opens, so the first Return in it costs what every
// later one does. A later search under the same code page reuses the walk.
void PrepareCharacterSearch();

class CharacterMatcher {
public:
    // The find text as the Find dialog gave it; case ignored unless matchCase; a hit must
    // stand between whitespace or the line's ends when wholeWord.
    CharacterMatcher(const char* findWhat, bool matchCase, bool wholeWord);

    // The number of characters of the find text: a line of fewer bytes holds no hit.
    int32_t CharacterCount() const { return count_; }
    // The first hit on the n bytes of text whose position is a character start at or after
    // from.
    CharacterHit FindForward(const char* text, int32_t n, int32_t from) const;
    // The last hit whose position is a character start at or before highest.
    CharacterHit FindBackward(const char* text, int32_t n, int32_t highest) const;

private:
    // The bytes of text from position p that match the find text; 0 when they do not.
    uint16_t MatchAt(const char* text, int32_t n, int32_t p) const;
    CharacterHit HitAt(const char* text, int32_t n, int32_t p) const;
    void UseTheByteSearchForAnAsciiText();
    bool IsCandidate(uint8_t byte) const { return (candidate_[byte >> 5] >> (byte & 31)) & 1u; }

    char32_t codes_[MaxFindLength] = {}; // the find text's characters, folded when case is ignored
    int32_t count_ = 0;
    char32_t asciiFolded_[0x80] = {}; // FoldAnsiCharacter of each ASCII code
    // The find text's character i is an ASCII one that no character beyond ASCII equals or
    // folds to: a byte beyond ASCII in the line cannot match it.
    bool asciiOnly_[MaxFindLength] = {};
    bool fold_ = false;
    bool wholeWord_ = false;
    // The bytes that can begin a character equal to the first one of the find text: the
    // first byte of each such character's sequence and each single byte that reads as one.
    uint32_t candidate_[8] = {};
    uint8_t candidateBytes_[256] = {};
    int candidateCount_ = 0;
    // A find text of ASCII characters that no character beyond ASCII equals or folds to
    // matches only ASCII bytes, one a character, and an ASCII byte always starts one: its
    // hits are those of the byte search over the ASCII bytes folded alike, m bytes long.
    std::optional<ByteMatcher> asciiText_;
};
