// DOS wildcard matching on host names, shared by the directory search and the Open
// dialog: the name part and the extension part are matched separately, case ignored.
#pragma once

#include <string_view>

// Splits a name at its last dot into the name part and the extension part, the dot in
// neither; "." and ".." are names without an extension.
void SplitAtLastDot(std::string_view name, std::string_view& base, std::string_view& extension);

// One part against its pattern as DOS matches it: '?' is any one character, or nothing
// once the text has ended; '*' matches whatever is left of the part, and what follows it
// in the pattern is not looked at. ASCII letters match without regard to case.
bool MatchPart(std::string_view pattern, std::string_view text);

// A whole name against a whole pattern ("READ*.*", "*.TXT", "a?c"), each split at its
// last dot and matched part by part: "*" has no extension, so it finds only names
// without one, as on DOS.
bool MatchesDosPattern(std::string_view pattern, std::string_view name);
