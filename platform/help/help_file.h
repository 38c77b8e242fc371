// A help file's topics: the layer's own help-file form, read into titled topics.
//
// A help file is a Markdown text in UTF-8 (CommonMark with GitHub's tables). Its first
// "# " line is the file's title. Every "## " line starts a topic and gives its title; a
// trailing "{#name}" on that line names the topic, otherwise its name is made from the
// title (lower case, every run of other characters than letters and digits one '-').
// The lines right after a topic's heading may say "Keywords: word; other words" (the
// entries of the search index) and "Context: 101, 102" (the numbers HELP_CONTEXT asks
// for, decimal or 0x hexadecimal). Everything up to the next "## " line (outside fenced code)
// is the topic's Markdown body; a link "[text](#name)" leads to the topic of that name.
// The first topic is the contents; text between the title and it is not shown (a place
// for notes to whoever edits the file). A file without a "## " line is one topic, titled as
// the file, so a plain page of Markdown is a help file too.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct HelpTopic {
    std::string name;                  // what links to it say after '#'
    std::string title;
    std::vector<std::string> keywords; // as written, trimmed
    std::vector<uint32_t> contexts;
    std::string body;                  // Markdown, without the heading and the keyword lines
};

struct HelpFile {
    std::string title;
    std::vector<HelpTopic> topics; // never empty
};

// Reads the file's text. fallbackTitle names a file without a "# " line.
HelpFile ParseHelpFile(const std::string& text, const std::string& fallbackTitle);

// The topic of that name or context number, or null. Where two topics carry the same
// name or number, the first of them is meant.
const HelpTopic* FindHelpTopic(const HelpFile& file, const std::string& name);
const HelpTopic* FindHelpTopic(const HelpFile& file, uint32_t context);

// The name a topic without "{#name}" gets from its title.
std::string TopicNameOf(const std::string& title);
