// _splitpath and _makepath: '/' separates, no drive part, parts never cut, no overrun.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <windows.h>

namespace {

struct Parts {
    int result;
    std::string dir;
    std::string name;
    std::string ext;
};

// Splits into buffers of exactly the documented sizes, so that an overrun is caught.
Parts Split(const std::string& path) {
    // The fill character keeps a buffer that was never written from passing as an empty part.
    std::vector<char> dir(_MAX_DIR, '#');
    std::vector<char> name(_MAX_FNAME, '#');
    std::vector<char> ext(_MAX_EXT, '#');
    const int result = _splitpath(path.c_str(), dir.data(), name.data(), ext.data());
    return Parts{result, dir.data(), name.data(), ext.data()};
}

// Joining dir, name and ext again gives the path in each row, as the separators and the dot stay
// with their parts.
struct SplitCase {
    const char* path;
    const char* dir;
    const char* name;
    const char* ext;
};

TEST(PathSplit, SplitsAtTheLastSlashAndTheLastDot) {
    // A last part of "." or ".." counts as directory, not as a name with an extension, while
    // ".bashrc" is all extension. Backslashes and "C:" are ordinary characters of the name.
    const SplitCase cases[] = {
        {"/home/user/readme.txt", "/home/user/", "readme", ".txt"},
        {"readme.txt", "", "readme", ".txt"},
        {"/readme", "/", "readme", ""},
        {"/", "/", "", ""},
        {"", "", "", ""},
        {"archive.tar.gz", "", "archive.tar", ".gz"},
        {"readme.", "", "readme", "."},
        {".bashrc", "", "", ".bashrc"},
        {"/a.b/c", "/a.b/", "c", ""},
        {"dir/sub/", "dir/sub/", "", ""},
        {"dir/..", "dir/..", "", ""},
        {".", ".", "", ""},
        {"..", "..", "", ""},
        {" leading space", "", " leading space", ""},
        {"C:\\WIN\\A.INI", "", "C:\\WIN\\A", ".INI"},
    };
    for (const SplitCase& c : cases) {
        const Parts parts = Split(c.path);
        EXPECT_EQ(parts.result, 0) << c.path;
        EXPECT_EQ(parts.dir, c.dir) << c.path;
        EXPECT_EQ(parts.name, c.name) << c.path;
        EXPECT_EQ(parts.ext, c.ext) << c.path;
    }
}

TEST(PathSplit, LongPartsAreWholeOrRefused) {
    // With ".txt" the last part is exactly NAME_MAX characters long: for a limit of 255 that is
    // 251 + 4.
    const std::string longest(NAME_MAX - 4, 'n');
    Parts parts = Split("/dir/" + longest + ".txt");
    EXPECT_EQ(parts.result, 0);
    EXPECT_EQ(parts.name, longest) << "a name at the host's limit is kept whole";
    EXPECT_EQ(parts.ext, ".txt");

    const std::string onlyExtension = "." + std::string(NAME_MAX - 1, 'e');
    parts = Split(onlyExtension);
    EXPECT_EQ(parts.result, 0);
    EXPECT_EQ(parts.ext, onlyExtension);

    parts = Split("/dir/" + std::string(NAME_MAX + 1, 'n'));
    EXPECT_EQ(parts.result, ERANGE);
    // The joined text is empty only if all three parts are, so one comparison covers them.
    EXPECT_EQ(parts.dir + parts.name + parts.ext, "") << "a refused path leaves every part empty";

    std::string deep;
    // Adds whole "/abc" parts while they fit, and the resize fills the rest. With a PATH_MAX of
    // 4096 the loop stops at 4092 and three 'x' bring it to 4095, the longest path that leaves
    // room for the terminator.
    while (deep.size() + 4 < PATH_MAX - 1) {
        deep += "/abc";
    }
    deep.resize(PATH_MAX - 1, 'x');
    parts = Split(deep);
    EXPECT_EQ(parts.result, 0);
    EXPECT_EQ(parts.dir + parts.name + parts.ext, deep);
    EXPECT_EQ(Split(deep + "y").result, ERANGE);
}

TEST(PathSplit, PartsMayBeNull) {
    char name[_MAX_FNAME];
    EXPECT_EQ(_splitpath("/dir/file.txt", nullptr, name, nullptr), 0);
    EXPECT_STREQ(name, "file");
    // A null path is split like an empty one. The buffer still holds "file" from the call above,
    // so it must really be emptied.
    EXPECT_EQ(_splitpath(nullptr, nullptr, name, nullptr), 0);
    EXPECT_STREQ(name, "");
}

struct MergeCase {
    const char* dir;
    const char* name;
    const char* ext;
    const char* path;
};

TEST(PathMerge, AddsTheSeparatorAndTheDot) {
    // A '/' is added only after a directory that is not empty and lacks one, and a dot only before
    // an extension that is not empty and lacks one. Null parts count as empty.
    const MergeCase cases[] = {
        {"/home/user", "readme", "txt", "/home/user/readme.txt"},
        {"/home/user/", "readme", ".txt", "/home/user/readme.txt"},
        {"", "readme", "", "readme"},
        {"/", "", "", "/"},
        {"/", "etc", "", "/etc"},
        {"dir/..", "", "", "dir/../"},
        {"", "rea*", ".*", "rea*.*"},
        {nullptr, nullptr, nullptr, ""},
    };
    for (const MergeCase& c : cases) {
        std::vector<char> path(_MAX_PATH, '#');
        EXPECT_EQ(_makepath(path.data(), c.dir, c.name, c.ext), 0);
        EXPECT_STREQ(path.data(), c.path);
    }
}

TEST(PathMerge, RefusesWhatDoesNotFit) {
    std::vector<char> path(_MAX_PATH, '#');
    // The sum is PATH_MAX - 6 for the directory, 1 for '/', 2 for "ab", 1 for the dot and 1 for
    // "e", which makes PATH_MAX - 1. With "abc" the terminator has no room.
    const std::string dir(PATH_MAX - 6, 'd');
    EXPECT_EQ(_makepath(path.data(), dir.c_str(), "ab", "e"), 0) << "PATH_MAX - 1 characters fit";
    EXPECT_EQ(std::string(path.data()).size(), static_cast<size_t>(PATH_MAX - 1));
    EXPECT_EQ(_makepath(path.data(), dir.c_str(), "abc", "e"), ERANGE);
    // The buffer held a full path a moment ago, so a refusal has to clear it.
    EXPECT_STREQ(path.data(), "");
}

TEST(PathSplit, SplitThenMergeGivesThePathBack) {
    // "dir/sub/x." needs its extension "." kept, and ".bashrc" an empty name, or the path would
    // not come back unchanged.
    for (const char* original :
         {"/home/user/readme.txt", "readme", "/", "archive.tar.gz", "dir/sub/x.", ".bashrc"}) {
        const Parts parts = Split(original);
        std::vector<char> path(_MAX_PATH);
        ASSERT_EQ(_makepath(path.data(), parts.dir.c_str(), parts.name.c_str(), parts.ext.c_str()),
                  0);
        EXPECT_STREQ(path.data(), original);
    }
}

} // namespace
