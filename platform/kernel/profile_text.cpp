// Profile text: reading and editing the lines of an INI file.
//
// A line is a section header when its first non-blank character is '[' and a ']'
// follows; a comment when it is ';'; an entry when it holds an '=' with a key before it.
// Lines before the first header belong to no section. Any other line is kept and ignored.
#include "kernel/profile_text.h"

#include <algorithm>

namespace {

// Carriage return and line feed are not blanks here: the constructor has already split the text at
// them.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\f' || c == '\v';
}

// Gives a view into the caller's characters, not a copy, so it is good only as long as they are;
// text of nothing but blanks gives an empty view.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// Only the ASCII letters fold, whatever the locale, so the bytes of other characters must match
// exactly.
char FoldCase(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c;
}

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return FoldCase(x) == FoldCase(y);
           });
}

// The name of a section header line, or nothing for any other line.
std::optional<std::string_view> HeaderName(std::string_view text) {
    const std::string_view line = Trim(text);
    if (line.empty() || line.front() != '[') {
        return std::nullopt;
    }
    // The first ']' ends the name and the rest of the line is ignored: "[Main] x]" gives "Main".
    // "[]" is a header too, with an empty name.
    const size_t close = line.find(']');
    if (close == std::string_view::npos) {
        return std::nullopt;
    }
    return Trim(line.substr(1, close - 1));
}

// The key of an entry line, or nothing for any other line.
std::optional<std::string_view> EntryKey(std::string_view text) {
    const std::string_view line = Trim(text);
    // The header test comes before the search for '=', so "[a]=b" is a header; "[a=b", which has
    // no ']', is an entry with the key "[a".
    if (line.empty() || line.front() == ';' || HeaderName(line)) {
        return std::nullopt;
    }
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view key = Trim(line.substr(0, equals));
    if (key.empty()) {
        return std::nullopt;
    }
    return key;
}

bool IsQuotePair(std::string_view value) {
    // The size test keeps a value that is a single quote character from pairing with itself, which
    // would make size() - 2 wrap around in EntryValue.
    return value.size() >= 2 && value.front() == value.back() &&
           (value.front() == '"' || value.front() == '\'');
}

// Expects a line that EntryKey accepted. The first '=' splits it, so "a=b=c" gives "b=c"; blanks
// inside the quotes stay, as they are trimmed only before the quotes come off.
std::string_view EntryValue(std::string_view text) {
    std::string_view value = Trim(text.substr(text.find('=') + 1));
    if (IsQuotePair(value)) {
        value = value.substr(1, value.size() - 2);
    }
    return value;
}

} // namespace

// A line ends with a line feed, a carriage return and line feed, or a carriage return
// alone (as old Macintosh files have it).
ProfileText::ProfileText(std::string_view content) {
    // One allocation for the line table: a large profile is not held twice while it grows.
    lines_.reserve(static_cast<size_t>(std::count(content.begin(), content.end(), '\n')) + 1);
    size_t start = 0;
    // Content that ends with a line ending gets no extra empty line: "a\r\nb\n" becomes two lines
    // and "a\nb" also two, the last with an empty ending. Empty content gives no lines.
    while (start < content.size()) {
        const size_t end = content.find_first_of("\r\n", start);
        Line line;
        if (end == std::string_view::npos) {
            line.text = std::string(content.substr(start));
            start = content.size();
        } else {
            line.text = std::string(content.substr(start, end - start));
            const bool crLf =
                content[end] == '\r' && end + 1 < content.size() && content[end + 1] == '\n';
            // The ending views a literal, not the content, so it stays valid after the caller's
            // buffer is gone.
            line.ending = crLf ? "\r\n" : (content[end] == '\r' ? "\r" : "\n");
            start = end + line.ending.size();
        }
        lines_.push_back(std::move(line));
    }
    for (const Line& line : lines_) {
        if (!line.ending.empty()) {
            newline_ = line.ending;
            break;
        }
    }
}

std::string ProfileText::Content() const {
    std::string content;
    content.reserve(Size());
    for (const Line& line : lines_) {
        content += line.text;
        content += line.ending;
    }
    return content;
}

size_t ProfileText::Size() const {
    size_t size = 0;
    for (const Line& line : lines_) {
        size += line.text.size() + line.ending.size();
    }
    return size;
}

// The body runs to the next header of any name or to the end of the file, so comments and blank
// lines before that header belong to it. The indexes hold only until a line is inserted or erased.
std::optional<ProfileText::Body> ProfileText::FindSection(std::string_view section,
                                                          size_t from) const {
    const std::string_view wanted = Trim(section);
    for (size_t i = from; i < lines_.size(); ++i) {
        const auto name = HeaderName(lines_[i].text);
        if (!name || !EqualIgnoringCase(*name, wanted)) {
            continue;
        }
        size_t end = i + 1;
        while (end < lines_.size() && !HeaderName(lines_[end].text)) {
            ++end;
        }
        return Body{i, i + 1, end};
    }
    return std::nullopt;
}

std::optional<size_t> ProfileText::FindKey(const Body& body, std::string_view key) const {
    const std::string_view wanted = Trim(key);
    for (size_t i = body.begin; i < body.end; ++i) {
        const auto name = EntryKey(lines_[i].text);
        if (name && EqualIgnoringCase(*name, wanted)) {
            return i;
        }
    }
    return std::nullopt;
}

std::optional<std::string> ProfileText::Value(std::string_view section,
                                              std::string_view key) const {
    const auto body = FindSection(section);
    if (!body) {
        return std::nullopt;
    }
    const auto line = FindKey(*body, key);
    if (!line) {
        return std::nullopt;
    }
    return std::string(EntryValue(lines_[*line].text));
}

// A section without entries gives an empty list, which callers can tell from a missing section.
std::optional<std::vector<std::string>> ProfileText::Keys(std::string_view section) const {
    const auto body = FindSection(section);
    if (!body) {
        return std::nullopt;
    }
    std::vector<std::string> keys;
    for (size_t i = body->begin; i < body->end; ++i) {
        if (const auto name = EntryKey(lines_[i].text)) {
            keys.emplace_back(*name);
        }
    }
    return keys;
}

std::vector<std::string> ProfileText::Sections() const {
    std::vector<std::string> sections;
    for (const Line& line : lines_) {
        if (const auto name = HeaderName(line.text)) {
            sections.emplace_back(*name);
        }
    }
    return sections;
}

bool ProfileText::SeparatesSectionsByBlankLines() const {
    // Starts at the second line, since a header on the first has no line before it.
    for (size_t i = 1; i < lines_.size(); ++i) {
        if (HeaderName(lines_[i].text) && Trim(lines_[i - 1].text).empty()) {
            return true;
        }
    }
    return false;
}

// A new line ends as the line before it does, so a part of the file in CR LF stays so.
void ProfileText::InsertLine(size_t index, std::string text) {
    std::string_view ending = newline_;
    if (index > 0) {
        // A reference, so a last line without an ending is given one here; otherwise "a=1" and a
        // new "b=2" would run together as "a=1b=2".
        std::string_view& before = lines_[index - 1].ending;
        if (before.empty()) {
            before = newline_;
        }
        ending = before;
    }
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(index),
                  Line{std::move(text), ending});
}

void ProfileText::SetValue(std::string_view section, std::string_view key, std::string_view value) {
    const std::string written(value);
    const auto body = FindSection(section);
    if (!body) {
        // No blank line is added when the file already ends in one, or when it is empty.
        if (!lines_.empty() && !Trim(lines_.back().text).empty() &&
            SeparatesSectionsByBlankLines()) {
            InsertLine(lines_.size(), "");
        }
        InsertLine(lines_.size(), "[" + std::string(Trim(section)) + "]");
        InsertLine(lines_.size(), std::string(Trim(key)) + "=" + written);
        return;
    }
    if (const auto line = FindKey(*body, key)) {
        // Copied before the line is overwritten, because EntryKey gives a view into that same
        // text. Blanks around the key and the '=' go: "  Key = old" becomes "Key=new".
        const std::string spelling(*EntryKey(lines_[*line].text));
        lines_[*line].text = spelling + "=" + written;
        return;
    }
    // Starting from the header puts the first entry of an empty section right below it. With the
    // header at 0, entries at 1 and 3 and a blank line at 4, the new line goes in at 4, ahead of
    // the blank one.
    size_t after = body->header;
    for (size_t i = body->begin; i < body->end; ++i) {
        if (EntryKey(lines_[i].text)) {
            after = i;
        }
    }
    InsertLine(after + 1, std::string(Trim(key)) + "=" + written);
}

void ProfileText::DeleteKey(std::string_view section, std::string_view key) {
    const auto body = FindSection(section);
    if (!body) {
        return;
    }
    const std::string_view wanted = Trim(key);
    // Goes backwards so that an erase moves only lines already looked at, and the end taken
    // beforehand needs no correction.
    for (size_t i = body->end; i > body->begin; --i) {
        const auto name = EntryKey(lines_[i - 1].text);
        if (name && EqualIgnoringCase(*name, wanted)) {
            lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(i - 1));
        }
    }
}

void ProfileText::DeleteSection(std::string_view section) {
    // Searches anew after each erase because the old indexes no longer fit; it ends because each
    // pass removes at least a header.
    while (const auto body = FindSection(section)) {
        lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(body->header),
                     lines_.begin() + static_cast<std::ptrdiff_t>(body->end));
    }
}

// A ']' would cut the name short on reading: "a]b" would come back as "a". A '[' inside does no
// harm.
bool ProfileText::IsSectionAcceptable(std::string_view section) {
    return section.find_first_of("]\r\n") == std::string_view::npos;
}

// Tests the trimmed name, since that is what SetValue writes. With an '=' in it, "a=b" would be
// read back as the key "a".
bool ProfileText::IsKeyAcceptable(std::string_view key) {
    const std::string_view name = Trim(key);
    return !name.empty() && name.front() != '[' && name.front() != ';' &&
           name.find_first_of("=\r\n") == std::string_view::npos;
}

// An '=' or ';' is fine, as the value starts after the line's first '='. A line break is not:
// "1\n[X]" would start a new section when the file is next read.
bool ProfileText::IsValueAcceptable(std::string_view value) {
    return value.find_first_of("\r\n") == std::string_view::npos;
}
