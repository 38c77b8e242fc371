// The byte search. Where the first and the last byte of the find text can be tested as
// bytes (one byte, or the two cases of a letter) and the machine has SSE2, 16 positions at
// a time are sifted by comparing the 16 bytes that would begin a hit and the 16 that would
// end one, lane by lane; a position that passes both is compared whole. The positions
// left at the end of a line, and texts whose end bytes cannot be tested so, take
// Horspool's skip over the classes: a window of m line bytes is tried, then moves by as
// many positions as its last byte (forward) or first byte (backward) allows, the distance
// to the nearest byte of the text whose class holds it. Neither way passes over a position that could match, so the
// hits, and the first or last of them, are those of trying every position in turn.
#include "textview/byte_search.h"

#include <algorithm>
#include <bit>

#if defined(__SSE2__)
#include <emmintrin.h>

constexpr bool HaveLanes = true;

// The lane tests of the first and last byte, spread over 16 lanes once per line.
class ByteMatcher::Sieve {
public:
    Sieve(LaneTest first, LaneTest last, int32_t m)
        : firstMask_(_mm_set1_epi8(char(first.mask))), firstValue_(_mm_set1_epi8(char(first.value))),
          lastMask_(_mm_set1_epi8(char(last.mask))), lastValue_(_mm_set1_epi8(char(last.value))), m_(m) {}

    // Bit k set: position p + k holds the first and the last byte of a hit, as far as the
    // lane tests tell; the 16 positions from p need p + 15 + m - 1 within the text.
    uint32_t Candidates(const char* text, int32_t p) const {
        const __m128i begins = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + p));
        const __m128i ends = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + p + m_ - 1));
        const __m128i both = _mm_and_si128(_mm_cmpeq_epi8(_mm_or_si128(begins, firstMask_), firstValue_),
                                           _mm_cmpeq_epi8(_mm_or_si128(ends, lastMask_), lastValue_));
        return uint32_t(_mm_movemask_epi8(both));
    }

private:
    __m128i firstMask_, firstValue_, lastMask_, lastValue_;
    int32_t m_;
};
#else
// Without SSE2 no lane test is usable, and the sieve is never asked.
constexpr bool HaveLanes = false;

class ByteMatcher::Sieve {
public:
    Sieve(LaneTest, LaneTest, int32_t) {}
    uint32_t Candidates(const char*, int32_t) const { return 0; }
};
#endif

ByteMatcher::ByteMatcher(const uint16_t (&classes)[256], const uint16_t* pattern, int32_t m, bool wholeWord)
    : m_(std::min<int32_t>(m, MaxFindLength)), wholeWord_(wholeWord) {
    std::copy(std::begin(classes), std::end(classes), classes_);
    std::copy(pattern, pattern + m_, pattern_);
    for (int byte = 0; byte < 256; ++byte) {
        // The nearest text byte before the last (forward) or after the first (backward)
        // whose class holds this byte; the whole length when none does.
        int32_t forward = m_;
        int32_t backward = m_;
        for (int32_t i = 0; i < m_ - 1; ++i) {
            if (classes_[byte] == pattern_[i]) {
                forward = m_ - 1 - i;
            }
        }
        for (int32_t i = m_ - 1; i >= 1; --i) {
            if (classes_[byte] == pattern_[i]) {
                backward = i;
            }
        }
        forwardShift_[byte] = uint8_t(forward);
        backwardShift_[byte] = uint8_t(backward);
    }
    if (m_ > 0) {
        first_ = LaneTestFor(pattern_[0]);
        last_ = LaneTestFor(pattern_[m_ - 1]);
    }
}

ByteMatcher::LaneTest ByteMatcher::LaneTestFor(uint16_t patternClass) const {
    if (!HaveLanes) {
        return {}; // Horspool's skip does the whole line
    }
    int count = 0;
    uint8_t members[2] = {};
    for (int byte = 0; byte < 256; ++byte) {
        if (classes_[byte] == patternClass) {
            if (count == 2) {
                return {};
            }
            members[count++] = uint8_t(byte);
        }
    }
    if (count == 1) {
        return {true, 0, members[0]};
    }
    // Two bytes 32 apart: x | 0x20 gives the one with bit 5 set for both of them only.
    if (count == 2 && (members[0] ^ members[1]) == 0x20) {
        return {true, 0x20, uint8_t(members[0] | 0x20)};
    }
    return {};
}

ByteMatcher ByteMatcher::ForAnsiText(const char* findWhat, bool matchCase, bool wholeWord) {
    uint16_t classes[256];
    for (int byte = 0; byte < 256; ++byte) {
        classes[byte] = uint16_t(!matchCase && byte >= 'a' && byte <= 'z' ? byte - 32 : byte);
    }
    uint16_t pattern[MaxFindLength];
    int32_t m = 0;
    for (; m < int32_t(MaxFindLength) && findWhat[m] != '\0'; ++m) {
        pattern[m] = classes[uint8_t(findWhat[m])];
    }
    return ByteMatcher(classes, pattern, m, wholeWord);
}

bool ByteMatcher::MatchesAt(const char* text, int32_t n, int32_t p) const {
    for (int32_t i = 0; i < m_; ++i) {
        if (classes_[uint8_t(text[p + i])] != pattern_[i]) {
            return false;
        }
    }
    if (!wholeWord_) {
        return true;
    }
    const bool before = p == 0 || IsWhitespace(text[p - 1]);
    const bool after = p + m_ == n || IsWhitespace(text[p + m_]);
    return before && after;
}

int32_t ByteMatcher::FindForward(const char* text, int32_t n, int32_t from) const {
    if (m_ == 0) {
        return -1;
    }
    const int32_t last = n - m_;
    int32_t p = from < 0 ? 0 : from;
    if (first_.usable && last_.usable) {
        const Sieve sieve(first_, last_, m_);
        for (; p + 15 <= last; p += 16) {
            for (uint32_t bits = sieve.Candidates(text, p); bits != 0; bits &= bits - 1) {
                const int32_t q = p + std::countr_zero(bits);
                if (MatchesAt(text, n, q)) {
                    return q;
                }
            }
        }
    }
    while (p <= last) {
        const uint8_t end = uint8_t(text[p + m_ - 1]);
        if (classes_[end] == pattern_[m_ - 1] && MatchesAt(text, n, p)) {
            return p;
        }
        p += forwardShift_[end];
    }
    return -1;
}

int32_t ByteMatcher::FindBackward(const char* text, int32_t n, int32_t highest) const {
    if (m_ == 0) {
        return -1;
    }
    int32_t p = std::min(highest, n - m_);
    if (first_.usable && last_.usable) {
        const Sieve sieve(first_, last_, m_);
        for (; p - 15 >= 0; p -= 16) {
            for (uint32_t bits = sieve.Candidates(text, p - 15); bits != 0;) {
                const int lane = std::bit_width(bits) - 1; // the highest candidate first
                bits &= ~(1u << lane);
                const int32_t q = p - 15 + lane;
                if (MatchesAt(text, n, q)) {
                    return q;
                }
            }
        }
    }
    while (p >= 0) {
        const uint8_t begin = uint8_t(text[p]);
        if (classes_[begin] == pattern_[0] && MatchesAt(text, n, p)) {
            return p;
        }
        p -= backwardShift_[begin];
    }
    return -1;
}
