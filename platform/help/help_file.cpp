// A help file's topics: the "## " headings, their names, keywords and context numbers.
#include "help/help_file.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <optional>
#include <sstream>

namespace {

std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) {
        return std::string();
    }
    const size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

bool StartsWith(const std::string& text, const char* prefix) {
    return text.rfind(prefix, 0) == 0;
}

// A fence of three or more backticks or tildes opens or closes fenced code, in which a
// "## " line is code, not a topic.
bool IsFence(const std::string& line) {
    const std::string text = Trimmed(line);
    return StartsWith(text, "```") || StartsWith(text, "~~~");
}

// "Title {#name}" gives the title and the name; without the braces the name comes from
// the title.
void ReadHeading(const std::string& heading, HelpTopic* topic) {
    std::string text = Trimmed(heading);
    const size_t open = text.rfind("{#");
    if (open != std::string::npos && !text.empty() && text.back() == '}') {
        topic->name = Trimmed(text.substr(open + 2, text.size() - open - 3));
        text = Trimmed(text.substr(0, open));
    }
    topic->title = text;
    if (topic->name.empty()) {
        topic->name = TopicNameOf(topic->title);
    }
}

std::vector<std::string> SplitKeywords(const std::string& list) {
    std::vector<std::string> keywords;
    std::istringstream stream(list);
    std::string keyword;
    while (std::getline(stream, keyword, ';')) {
        keyword = Trimmed(keyword);
        if (!keyword.empty()) {
            keywords.push_back(keyword);
        }
    }
    return keywords;
}

// A number as strtoul reads it in base 0 (decimal, or 0x hexadecimal); nothing when the
// text is not all one such number or does not fit 32 bits.
std::optional<uint32_t> ReadNumber(const std::string& text) {
    const std::string number = Trimmed(text);
    if (number.empty() || !std::isdigit(static_cast<unsigned char>(number[0]))) {
        return std::nullopt;
    }
    char* end = nullptr;
    const unsigned long long value = std::strtoull(number.c_str(), &end, 0);
    if (*end != '\0' || value > UINT32_MAX) {
        return std::nullopt;
    }
    return static_cast<uint32_t>(value);
}

// Takes the "Keywords:" and "Context:" lines that follow a heading; false at the first
// line that is neither.
bool ReadTopicLine(const std::string& line, HelpTopic* topic) {
    if (StartsWith(line, "Keywords:")) {
        for (std::string& keyword : SplitKeywords(line.substr(9))) {
            topic->keywords.push_back(std::move(keyword));
        }
        return true;
    }
    if (StartsWith(line, "Context:")) {
        // Taken only when every entry is a number, so a sentence is never half read.
        std::vector<uint32_t> numbers;
        std::istringstream stream(line.substr(8));
        std::string entry;
        while (std::getline(stream, entry, ',')) {
            const std::optional<uint32_t> number = ReadNumber(entry);
            if (!number) {
                return false;
            }
            numbers.push_back(*number);
        }
        topic->contexts.insert(topic->contexts.end(), numbers.begin(), numbers.end());
        return !numbers.empty();
    }
    return false;
}

} // namespace

std::string TopicNameOf(const std::string& title) {
    std::string name;
    bool gap = false;
    for (const char c : title) {
        const auto byte = static_cast<unsigned char>(c);
        // Bytes of UTF-8 sequences count as letters, so titles in any script keep a name.
        if (std::isalnum(byte) || byte >= 0x80) {
            if (gap && !name.empty()) {
                name.push_back('-');
            }
            name.push_back(static_cast<char>(std::tolower(byte)));
            gap = false;
        } else {
            gap = true;
        }
    }
    return name;
}

HelpFile ParseHelpFile(const std::string& text, const std::string& fallbackTitle) {
    HelpFile file;
    std::istringstream lines(text);
    std::string line;
    std::string preamble; // what comes before the first topic
    HelpTopic* topic = nullptr;
    bool inFence = false;
    bool inTopicLines = false;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (!inFence && StartsWith(line, "# ") && file.title.empty() && topic == nullptr) {
            file.title = Trimmed(line.substr(2));
            continue;
        }
        if (!inFence && StartsWith(line, "## ")) {
            topic = &file.topics.emplace_back();
            ReadHeading(line.substr(3), topic);
            inTopicLines = true;
            continue;
        }
        if (inTopicLines && ReadTopicLine(line, topic)) {
            continue;
        }
        inTopicLines = false;
        if (IsFence(line)) {
            inFence = !inFence;
        }
        std::string& body = topic != nullptr ? topic->body : preamble;
        body += line;
        body += '\n';
    }
    if (file.title.empty()) {
        file.title = fallbackTitle;
    }
    if (file.topics.empty()) {
        HelpTopic whole;
        whole.title = file.title;
        whole.name = TopicNameOf(whole.title);
        whole.body = preamble;
        file.topics.push_back(std::move(whole));
    }
    return file;
}

const HelpTopic* FindHelpTopic(const HelpFile& file, const std::string& name) {
    for (const HelpTopic& topic : file.topics) {
        if (topic.name == name) {
            return &topic;
        }
    }
    return nullptr;
}

const HelpTopic* FindHelpTopic(const HelpFile& file, uint32_t context) {
    for (const HelpTopic& topic : file.topics) {
        if (std::find(topic.contexts.begin(), topic.contexts.end(), context) !=
            topic.contexts.end()) {
            return &topic;
        }
    }
    return nullptr;
}
