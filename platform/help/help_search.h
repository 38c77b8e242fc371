// Search in a help file: which topics a typed word leads to, best first.
#pragma once

#include <vector>

#include <QString>
#include <QStringList>

// What the search looks at in one topic: its title, its keywords and its text as shown.
struct HelpSearchEntry {
    QString title;
    QStringList keywords;
    QString plainText;
};

// The topics (indexes into entries) for the typed text, case ignored: first those with a
// title or keyword that begins with it, then those with one that contains it, then those
// whose text contains it; within each group in the file's order. Blank text gives every
// topic in the file's order.
std::vector<size_t> SearchHelpTopics(const std::vector<HelpSearchEntry>& entries,
                                     const QString& typed);

// The topics that have a keyword equal to the text, case ignored, in the file's order.
std::vector<size_t> TopicsWithKeyword(const std::vector<HelpSearchEntry>& entries,
                                      const QString& keyword);
