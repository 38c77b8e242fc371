// _dos_findfirst and _dos_findnext: DOS wildcards on host names, the attribute filter,
// and searches that run side by side.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <windows.h>

#include "support/temp_dir.h"

namespace {

// The directory of the Open dialog's examples, with the host's own kinds of entries
// beside them.
class FindFiles : public ::testing::Test {
  protected:
    // The entries cover each filter: plain files in mixed case, a name with two dots, one with
    // none, dot-entries, a directory and a FIFO. The five bytes written here are the size that a
    // later test expects.
    void SetUp() override {
        for (const char* name : {"README.TXT", "README.DOC", "RESULT.TXT", "archive.tar.gz",
                                 "noext", "lower.txt", "Mixed.Txt", ".hidden"}) {
            dir.Write(name, "12345");
        }
        mkdir(At("RELEASE").c_str(), 0700);
        mkdir(At(".hiddendir").c_str(), 0700);
        mkfifo(At("pipe").c_str(), 0600);
        // Lies one level down, so it can turn up only when the pattern itself names the directory.
        dir.Write("RELEASE/inner.txt", "x");
    }
    std::string At(const std::string& name) const { return dir.Path() + "/" + name; }

    // Every name the search finds, sorted, joined by spaces; or "error N".
    static std::string Found(const std::string& pattern, unsigned attributes) {
        // The record also identifies the search between calls, so the same one has to be handed to
        // _dos_findnext.
        find_t entry{};
        unsigned result = _dos_findfirst(pattern.c_str(), attributes, &entry);
        // Only the first call can end in "error N"; once one name is found, the end of the search
        // is an ordinary result.
        if (result != 0) {
            return "error " + std::to_string(result);
        }
        std::vector<std::string> names;
        while (result == 0) {
            // The name is copied before the next call, which reuses the record.
            names.emplace_back(entry.name);
            result = _dos_findnext(&entry);
        }
        // Any other code would mean that the search broke off instead of running out of entries.
        EXPECT_EQ(result, static_cast<unsigned>(ERROR_NO_MORE_FILES));
        // Directory order is up to the host, so names are sorted by byte value: dots first, then
        // capitals, then small letters. That is why "Mixed.Txt" stands before "README.DOC" and
        // "archive.tar.gz" after it.
        std::sort(names.begin(), names.end());
        std::string joined;
        for (const std::string& name : names) {
            joined += (joined.empty() ? "" : " ") + name;
        }
        return joined;
    }

    TempDir dir;
};

// The expected text is in the form that Found returns: sorted names, or "error 18" for
// ERROR_NO_MORE_FILES when nothing matches.
struct FindCase {
    const char* pattern;
    unsigned attributes;
    const char* expected;
};

TEST_F(FindFiles, MatchesNameAndExtensionApartIgnoringCase) {
    // Attribute bits add kinds of entries and do not exclude normal files: "r*.*" with FA_DIREC
    // gives three files and one directory. In "r*zzz.txt" the star takes the rest of the name
    // part, so the "zzz" has no effect and RESULT.TXT matches.
    const FindCase cases[] = {
        // The Open dialog's completion examples.
        {"rea*.*", FA_DIREC, "README.DOC README.TXT"},
        {"readme.t*", FA_DIREC, "README.TXT"},
        {"rel*.*", FA_DIREC, "RELEASE"},
        {"r*.*", FA_DIREC, "README.DOC README.TXT RELEASE RESULT.TXT"},
        {"x*.*", FA_DIREC, "error 18"},
        // Everything that is neither hidden nor system, with and without directories.
        {"*.*", FA_DIREC,
         ". .. Mixed.Txt README.DOC README.TXT RELEASE RESULT.TXT archive.tar.gz lower.txt noext"},
        {"*.*", _A_NORMAL,
         "Mixed.Txt README.DOC README.TXT RESULT.TXT archive.tar.gz lower.txt noext"},
        // The extension is what follows the last dot; without a dot there is none.
        {"*.txt", _A_NORMAL, "Mixed.Txt README.TXT RESULT.TXT lower.txt"},
        {"*.gz", _A_NORMAL, "archive.tar.gz"},
        {"*.tar", _A_NORMAL, "error 18"},
        {"*", FA_DIREC, ". .. RELEASE noext"},
        {"*.", _A_NORMAL, "noext"},
        {"readme", _A_NORMAL, "error 18"},
        {"readme.txt", _A_NORMAL, "README.TXT"},
        // '?' is one character, or nothing at the end of a part; '*' ends its part.
        {"re?dme.txt", _A_NORMAL, "README.TXT"},
        {"readme??.t??", _A_NORMAL, "README.TXT"},
        {"no?xt", _A_NORMAL, "noext"},
        {"n?", _A_NORMAL, "error 18"},
        {"r?adme.txt", _A_NORMAL, "README.TXT"},
        {"r*zzz.txt", _A_NORMAL, "README.TXT RESULT.TXT"},
        // Dot-files are hidden; system entries and directories need their bits.
        {"*.*", _A_HIDDEN,
         ".hidden Mixed.Txt README.DOC README.TXT RESULT.TXT archive.tar.gz lower.txt noext"},
        {".*", _A_HIDDEN | FA_DIREC, ".hidden .hiddendir"},
        {"p*", _A_NORMAL, "error 18"},
        {"p*", _A_SYSTEM, "pipe"},
        {"RELEASE", _A_NORMAL, "error 18"},
        {"release", FA_DIREC, "RELEASE"},
    };
    for (const FindCase& c : cases) {
        EXPECT_EQ(Found(At(c.pattern), c.attributes), c.expected)
            << c.pattern << " with " << c.attributes;
    }
}

TEST_F(FindFiles, SearchesTheDirectoryOfThePattern) {
    EXPECT_EQ(Found(At("RELEASE/*.*"), FA_DIREC), ". .. inner.txt");
    // Error 3 is ERROR_PATH_NOT_FOUND, kept apart from 18: the directory could not be searched at
    // all, whether it is missing or a plain file.
    EXPECT_EQ(Found(At("missing/*.*"), FA_DIREC), "error 3");
    EXPECT_EQ(Found(At("README.TXT/*.*"), FA_DIREC), "error 3");
    EXPECT_EQ(Found(At(""), FA_DIREC), "error 18") << "an empty name matches nothing";
}

TEST_F(FindFiles, RelativePatternSearchesTheCurrentDirectory) {
    char previous[PATH_MAX];
    ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
    ASSERT_EQ(chdir(At("RELEASE").c_str()), 0);
    const std::string here = Found("*.txt", _A_NORMAL);
    const std::string below = Found("../rea*.doc", _A_NORMAL);
    // Both searches are finished and the old directory is restored before anything is compared,
    // because the current directory belongs to the whole process and the tests after this one.
    ASSERT_EQ(chdir(previous), 0);
    EXPECT_EQ(here, "inner.txt");
    EXPECT_EQ(below, "README.DOC");
}

TEST_F(FindFiles, RootDirectoryHasNoDotEntries) {
    const std::string all = Found("/*.*", FA_DIREC);
    // Each name but the last is followed by a space, so this text would appear if "." or ".." were
    // listed ahead of other names.
    EXPECT_EQ(all.find(". "), std::string::npos) << all;
    // The added spaces at both ends make "tmp" match as a whole name, even in the first or last
    // place. The test relies on the host having /tmp.
    EXPECT_NE((" " + all + " ").find(" tmp "), std::string::npos) << all;
}

TEST_F(FindFiles, EntryCarriesAttributesSizeAndStamp) {
    find_t entry{};
    ASSERT_EQ(_dos_findfirst(At("README.TXT").c_str(), _A_NORMAL, &entry), 0u);
    EXPECT_STREQ(entry.name, "README.TXT");
    EXPECT_EQ(entry.attrib, _A_NORMAL);
    EXPECT_EQ(entry.size, 5);
    // Takes the stamp a second way, through an open handle, so that both calls must agree on the
    // same file.
    const HFILE file = _lopen(At("README.TXT").c_str(), OF_READ);
    FILESTAMP stamp{};
    ASSERT_EQ(_dos_getfstamp(file, &stamp), 0u);
    _lclose(file);
    EXPECT_EQ(entry.wr_stamp.seconds, stamp.seconds);
    EXPECT_EQ(entry.wr_stamp.nanoseconds, stamp.nanoseconds);

    // The record is used again for a new search although the one before was not run to its end.
    ASSERT_EQ(_dos_findfirst(At("RELEASE").c_str(), FA_DIREC, &entry), 0u);
    EXPECT_EQ(entry.attrib, _A_SUBDIR);
}

TEST_F(FindFiles, SearchesSideBySideStayApart) {
    find_t texts{};
    find_t docs{};
    std::vector<std::string> found;
    ASSERT_EQ(_dos_findfirst(At("*.txt").c_str(), _A_NORMAL, &texts), 0u);
    // Starts while the first search still has three matches to give, so shared state between the
    // two would change the count below.
    ASSERT_EQ(_dos_findfirst(At("*.doc").c_str(), _A_NORMAL, &docs), 0u);
    EXPECT_STREQ(docs.name, "README.DOC");
    EXPECT_EQ(_dos_findnext(&docs), static_cast<unsigned>(ERROR_NO_MORE_FILES));
    unsigned result = 0;
    int count = 0;
    // The first pass counts the match that _dos_findfirst already delivered, then _dos_findnext
    // adds three: 1 + 3 = 4.
    for (; result == 0; result = _dos_findnext(&texts)) {
        ++count;
    }
    EXPECT_EQ(count, 4);
    EXPECT_EQ(_dos_findnext(&texts), static_cast<unsigned>(ERROR_NO_MORE_FILES))
        << "an ended search stays ended";
}

TEST_F(FindFiles, OldestUnfinishedSearchIsDroppedBeyondSixteen) {
    // Seventeen searches are one more than can stay open. Each has taken the first of four
    // matches, so every one of them would still have more to give.
    std::vector<find_t> searches(17);
    for (find_t& search : searches) {
        ASSERT_EQ(_dos_findfirst(At("*.txt").c_str(), _A_NORMAL, &search), 0u);
    }
    // The first search is the one given up, and its record then answers just like a search that
    // has ended.
    EXPECT_EQ(_dos_findnext(&searches[0]), static_cast<unsigned>(ERROR_NO_MORE_FILES));
    for (size_t i = 1; i < searches.size(); ++i) {
        EXPECT_EQ(_dos_findnext(&searches[i]), 0u) << "search " << i << " goes on";
    }
}

TEST_F(FindFiles, BadArgumentsFindNothing) {
    find_t entry{};
    // An all-zero record has never been through _dos_findfirst and must not be taken for a running
    // search.
    EXPECT_EQ(_dos_findnext(&entry), static_cast<unsigned>(ERROR_NO_MORE_FILES))
        << "a record of no search";
    EXPECT_NE(_dos_findfirst(nullptr, _A_NORMAL, &entry), 0u);
    EXPECT_NE(_dos_findfirst(At("*.*").c_str(), _A_NORMAL, nullptr), 0u);
    EXPECT_EQ(_dos_findnext(nullptr), static_cast<unsigned>(ERROR_NO_MORE_FILES));
}

} // namespace
