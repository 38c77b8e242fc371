// Search in a help file: titles and keywords first, then the topics' text.
#include "help/help_search.h"

namespace {

enum class Match { BeginsWith, Contains, InText, None };

// A name that begins with the text settles the rank at once, while a mere containment is only
// remembered, as a later keyword may still rank higher: for "print", the title "How to print"
// gives Contains, then the keyword "Printing" gives BeginsWith.
Match MatchOf(const HelpSearchEntry& entry, const QString& text) {
    QStringList names = entry.keywords;
    names.prepend(entry.title);
    Match best = Match::None;
    for (const QString& name : names) {
        if (name.startsWith(text, Qt::CaseInsensitive)) {
            return Match::BeginsWith;
        }
        if (name.contains(text, Qt::CaseInsensitive)) {
            best = Match::Contains;
        }
    }
    if (best == Match::None && entry.plainText.contains(text, Qt::CaseInsensitive)) {
        best = Match::InText;
    }
    return best;
}

} // namespace

std::vector<size_t> SearchHelpTopics(const std::vector<HelpSearchEntry>& entries,
                                     const QString& typed) {
    // Trims the ends and makes each inner run of whitespace one space, so input of spaces alone
    // counts as empty below.
    const QString text = typed.simplified();
    std::vector<size_t> found;
    if (text.isEmpty()) {
        for (size_t i = 0; i < entries.size(); ++i) {
            found.push_back(i);
        }
        return found;
    }
    // One pass per rank keeps the file's order within each group. An entry has a single rank, so
    // it is listed at most once, and None is dropped.
    for (const Match group : {Match::BeginsWith, Match::Contains, Match::InText}) {
        for (size_t i = 0; i < entries.size(); ++i) {
            if (MatchOf(entries[i], text) == group) {
                found.push_back(i);
            }
        }
    }
    return found;
}

std::vector<size_t> TopicsWithKeyword(const std::vector<HelpSearchEntry>& entries,
                                      const QString& keyword) {
    const QString text = keyword.simplified();
    std::vector<size_t> found;
    for (size_t i = 0; i < entries.size(); ++i) {
        for (const QString& name : entries[i].keywords) {
            if (name.compare(text, Qt::CaseInsensitive) == 0) {
                found.push_back(i);
                // Stops at the first equal keyword, so a topic that repeats it in another case is
                // listed once.
                break;
            }
        }
    }
    return found;
}
