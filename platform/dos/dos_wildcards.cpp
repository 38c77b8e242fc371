// DOS wildcard matching of host names.
#include "dos/dos_wildcards.h"

namespace {

char FoldCase(char c) {
    // Only A to Z change, whatever the locale, so bytes above 0x7F must match exactly.
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c;
}

} // namespace

void SplitAtLastDot(std::string_view name, std::string_view& base, std::string_view& extension) {
    const size_t dot = name.rfind('.');
    // Without the test for the two directory entries, ".." would split into "." and an empty
    // extension. ".profile" does split, into an empty name part and "profile".
    if (name == "." || name == ".." || dot == std::string_view::npos) {
        base = name;
        extension = {};
        return;
    }
    base = name.substr(0, dot);
    extension = name.substr(dot + 1);
}

bool MatchPart(std::string_view pattern, std::string_view text) {
    for (size_t i = 0; i < pattern.size(); ++i) {
        const char p = pattern[i];
        if (p == '*') {
            return true;
        }
        if (i >= text.size()) {
            return pattern.find_first_not_of("?*", i) == std::string_view::npos;
        }
        if (p != '?' && FoldCase(p) != FoldCase(text[i])) {
            return false;
        }
    }
    // Reached only without a '*', so "ab" refuses "abc" and an empty pattern matches only empty
    // text.
    return pattern.size() == text.size();
}

bool MatchesDosPattern(std::string_view pattern, std::string_view name) {
    std::string_view patternBase;
    std::string_view patternExtension;
    SplitAtLastDot(pattern, patternBase, patternExtension);
    std::string_view base;
    std::string_view extension;
    SplitAtLastDot(name, base, extension);
    // "*.*" also finds "readme", since a '*' accepts the empty extension.
    return MatchPart(patternBase, base) && MatchPart(patternExtension, extension);
}
