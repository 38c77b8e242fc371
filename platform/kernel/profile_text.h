// Profile text: the lines of one INI file and the edits the profile calls make to them.
//
// The file is kept as its lines with their own line endings, so an edit touches only the
// lines it must and every other byte of the file comes back as it was read: comments,
// blank lines, lines the format does not know, other sections and their order.
// Section and key names compare without regard to the case of A to Z. (SimpleIni is not
// used: on saving it drops lines it does not parse and comments after the last entry,
// merges sections of one name and rewrites the blank lines.)
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class ProfileText {
  public:
    explicit ProfileText(std::string_view content);

    // The file's bytes after the edits.
    std::string Content() const;
    // The number of bytes Content() gives.
    size_t Size() const;

    // The value of the key in the first section of that name: blanks around it removed,
    // and one pair of matching quotes around the whole value removed. Nothing when the
    // section or the key is missing.
    std::optional<std::string> Value(std::string_view section, std::string_view key) const;
    // The key names of the first section of that name in file order, a key that appears
    // twice named twice. Nothing when the section is missing.
    std::optional<std::vector<std::string>> Keys(std::string_view section) const;
    // The names of the section headers in file order, a name that appears twice named
    // twice.
    std::vector<std::string> Sections() const;

    // Replaces the value of the key's first line in the section (keeping the key's
    // spelling in the file), or adds "key=value" after the section's last entry, or adds
    // the section at the end of the file, after a blank line only when the file already
    // puts blank lines before its sections. The value is written as given, so blanks at
    // its ends and quotes around it are lost on reading, as on Windows. The caller has
    // checked the names and the value with the Is...Acceptable tests.
    void SetValue(std::string_view section, std::string_view key, std::string_view value);
    // Removes every line of the key in the first section of that name.
    void DeleteKey(std::string_view section, std::string_view key);
    // Removes every section of that name with all its lines.
    void DeleteSection(std::string_view section);

    // Whether a name or value can be written without changing the file's structure:
    // true when it fits on one line and cannot be read as another kind of line.
    static bool IsSectionAcceptable(std::string_view section);
    static bool IsKeyAcceptable(std::string_view key);
    static bool IsValueAcceptable(std::string_view value);

  private:
    struct Line {
        std::string text; // without its line ending
        // "\n", "\r\n", "\r", or "" for a last line without one (always one of these
        // literals, so a line costs little more than its text)
        std::string_view ending;
    };

    // Index range of a section's lines after its header: [begin, end).
    struct Body {
        size_t header;
        size_t begin;
        size_t end;
    };

    std::optional<Body> FindSection(std::string_view section, size_t from = 0) const;
    std::optional<size_t> FindKey(const Body& body, std::string_view key) const;
    void InsertLine(size_t index, std::string text);
    // True when some section header of the file follows a blank line.
    bool SeparatesSectionsByBlankLines() const;

    std::vector<Line> lines_;
    // The ending of a new line with no line before it: the first one the file uses, and
    // CR LF, as Windows writes, in a file that has none.
    std::string_view newline_ = "\r\n";
};
