// The search of a find text whose every character is one byte: each byte of the text
// stands for a class of line bytes (itself; both cases of a to z when case is folded;
// under UTF-8 the ASCII bytes that fold alike), and a hit is a run of line bytes that fall
// in the classes in order. Sixteen positions at a time are sifted by their first and last
// bytes, and only the few that pass are compared. FindNext (search.cpp) uses it for every
// line under 1252, and character_search.cpp under UTF-8 for a text of ASCII characters
// that nothing beyond ASCII equals or folds to.
#pragma once

#include <cstdint>

#include "textview/search.h"

class ByteMatcher {
public:
    // classes: the class of every byte value; pattern: the classes of the m bytes to find
    // (1 to MaxFindLength); a hit must stand between whitespace or the line's ends when
    // wholeWord.
    ByteMatcher(const uint16_t (&classes)[256], const uint16_t* pattern, int32_t m, bool wholeWord);

    // The find text under 1252: CompareCounted's bytes when matchCase, else
    // CompareCountedFolded's (a to z equal to A to Z, nothing else folded).
    static ByteMatcher ForAnsiText(const char* findWhat, bool matchCase, bool wholeWord);

    // The lowest hit at or after from on the n bytes of text; -1 when there is none (and
    // always for an empty find text).
    int32_t FindForward(const char* text, int32_t n, int32_t from) const;
    // The highest hit at or before highest; -1 when there is none.
    int32_t FindBackward(const char* text, int32_t n, int32_t highest) const;

private:
    // The first and the last byte of the text as a byte compare of 16 lanes at once can
    // test them: a line byte x falls in the class when (x | mask) == value.
    struct LaneTest {
        bool usable = false; // false: the class is not one byte or the two cases of a letter
        uint8_t mask = 0;
        uint8_t value = 0;
    };
    LaneTest LaneTestFor(uint16_t patternClass) const;
    class Sieve; // the two lane tests over 16 positions at once (byte_search.cpp)
    bool MatchesAt(const char* text, int32_t n, int32_t p) const;

    uint16_t classes_[256] = {};
    uint16_t pattern_[MaxFindLength] = {};
    int32_t m_ = 0;
    bool wholeWord_ = false;
    // How far the window may move when it ends (forward) or begins (backward) on a byte:
    // to the next place where that byte falls in the class the text has there, or past it
    // when it falls in none.
    uint8_t forwardShift_[256] = {};
    uint8_t backwardShift_[256] = {};
    LaneTest first_;
    LaneTest last_;
};
