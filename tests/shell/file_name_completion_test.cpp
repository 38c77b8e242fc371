// File-name completion on real folders: the worked examples as they come out with host
// names (no 8.3 cut, "/" after a folder), the edge cases of the wildcard rules, the case
// of the common prefix, hidden dot-files, odd bytes in names, and texts beyond the host's
// limits, which beep and keep the text whole.
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <string>

#include <gtest/gtest.h>
#include <windows.h>
#include <win/testing.h>

#include "shell/open_dialog.h"
#include "support/temp_dir.h"

namespace {

// Folders of the fixture, below one temporary folder:
//   worked/  README.TXT README.DOC RESULT.TXT RELEASE/ (holding NOTES.TXT) ABCDEFGH.TXT
//            ABCDEFGHIJ.DOC and the dot-file .readme
//   cases/   README.TXT readme.md
//   mixed/   ReadMe.1 rEADME.2 (neither spelled in upper case)
//   odd/     names with a space, quotes, a line feed, bytes that are no UTF-8, and one of
//            NAME_MAX characters
class CompletionFolder {
public:
    CompletionFolder() {
        MakeFolder("worked");
        for (const char* name : {"README.TXT", "README.DOC", "RESULT.TXT", "ABCDEFGH.TXT",
                                 "ABCDEFGHIJ.DOC", ".readme"}) {
            root.Write(std::string("worked/") + name, "x\n");
        }
        MakeFolder("worked/RELEASE");
        root.Write("worked/RELEASE/NOTES.TXT", "x\n");
        MakeFolder("cases");
        root.Write("cases/README.TXT", "x\n");
        root.Write("cases/readme.md", "x\n");
        MakeFolder("mixed");
        root.Write("mixed/ReadMe.1", "x\n");
        root.Write("mixed/rEADME.2", "x\n");
        MakeFolder("odd");
        for (const std::string& name : OddNames()) {
            root.Write("odd/" + name, "x\n");
        }
    }

    static std::string LongestName() { return std::string(NAME_MAX, 'L'); }
    static std::vector<std::string> OddNames() {
        return {"my notes.txt", "say \"hi\".txt", "new\nline.txt", "caf\xE9\xFF.txt",
                "back\\slash.txt", "drive:c.txt", LongestName()};
    }
    std::string Path(const std::string& folder) const { return root.Path() + "/" + folder; }

private:
    void MakeFolder(const std::string& name) const {
        ASSERT_EQ(mkdir((root.Path() + "/" + name).c_str(), 0755), 0);
    }

    TempDir root;
};

class CompletionTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { folder = new CompletionFolder; }
    static void TearDownTestSuite() {
        delete folder;
        folder = nullptr;
    }

    void SetUp() override { ASSERT_NE(getcwd(startDirectory, sizeof startDirectory), nullptr); }
    void TearDown() override { ASSERT_EQ(chdir(startDirectory), 0); }

    void EnterFolder(const std::string& name) { ASSERT_EQ(chdir(folder->Path(name).c_str()), 0); }

    // Completes the typed text and returns it; beeps counts the beeps it sounded.
    std::string Complete(const std::string& typed, unsigned long* beeps = nullptr) {
        static char text[CompletionTextSize];
        EXPECT_LT(typed.size(), sizeof text);
        std::memset(text, 0, sizeof text);
        typed.copy(text, sizeof text - 1);
        const unsigned long before = TestBeepCount();
        CompleteFileName(text);
        if (beeps != nullptr) {
            *beeps = TestBeepCount() - before;
        }
        return text;
    }

    static CompletionFolder* folder;
    char startDirectory[PATH_MAX] = {};
};

CompletionFolder* CompletionTest::folder = nullptr;

struct CompletionCase {
    const char* folder; // the current directory, below the fixture's root
    const char* typed;  // the field's text, with the space that triggers the completion
    const char* completed;
    unsigned long beeps;
};

void PrintTo(const CompletionCase& c, std::ostream* out) {
    *out << c.folder << ": \"" << c.typed << "\"";
}

class CompletionCaseTest : public CompletionTest,
                           public ::testing::WithParamInterface<CompletionCase> {};

TEST_P(CompletionCaseTest, CompletesAgainstTheFolder) {
    const CompletionCase& c = GetParam();
    EnterFolder(c.folder);
    unsigned long beeps = 0;
    EXPECT_EQ(Complete(c.typed, &beeps), c.completed);
    EXPECT_EQ(beeps, c.beeps);
}

// The worked examples: names keep their own spelling, a folder gets "/".
INSTANTIATE_TEST_SUITE_P(WorkedExamples, CompletionCaseTest,
                         ::testing::Values(CompletionCase{"worked", "rea ", "README.", 0},
                                           CompletionCase{"worked", "readme.t ", "README.TXT", 0},
                                           CompletionCase{"worked", "rel ", "RELEASE/", 0},
                                           CompletionCase{"worked", "r ", "RE", 0},
                                           CompletionCase{"worked", "x ", "x", 1}));

INSTANTIATE_TEST_SUITE_P(
    EdgeCases, CompletionCaseTest,
    ::testing::Values(
        // A name of 8 characters is not at the host's name limit, so it still gets a "*":
        // ABCDEFGH*.* finds ABCDEFGHIJ.DOC too (DOS would have searched ABCDEFGH.* only).
        CompletionCase{"worked", "abcdefgh ", "ABCDEFGH", 0},
        // An extension of 3 characters gets a "*" as well; only README.TXT matches.
        CompletionCase{"worked", "readme.txt ", "README.TXT", 0},
        // A wildcard is kept and the part gets no "*": r?s matches three-letter names only.
        CompletionCase{"worked", "r?s ", "r?s", 1},
        CompletionCase{"worked", "r?sult ", "RESULT.TXT", 0},
        CompletionCase{"worked", "re*.d ", "README.DOC", 0},
        // A trailing dot is an extension of one character: readme.* finds both README files.
        CompletionCase{"worked", "readme. ", "README.", 0},
        // A space typed in the middle triggers just the same and disappears, as does every
        // other white-space character.
        CompletionCase{"worked", "re ad\tme.t", "README.TXT", 0},
        // Only spaces: "*.*" finds "." and "..", so the common prefix is empty.
        CompletionCase{"worked", "   ", "", 0},
        CompletionCase{"worked/RELEASE", " ", "", 0},
        // "." and ".." are folders, not names: the prefix of their entries is empty.
        CompletionCase{"worked", ". ", "./", 0},
        CompletionCase{"worked/RELEASE", ".. ", "../", 0},
        CompletionCase{"worked", "RELEASE/ ", "RELEASE/", 0},
        // After a single folder, a name is completed within it.
        CompletionCase{"worked", "RELEASE/n ", "RELEASE/NOTES.TXT", 0},
        CompletionCase{"worked/RELEASE", "../res ", "../RESULT.TXT", 0},
        // The directory is the host's path as typed, so its case counts.
        CompletionCase{"worked", "release/n ", "release/n", 1},
        // Dot-files are hidden: .readme is not found.
        CompletionCase{"worked", ".r ", ".r", 1},
        CompletionCase{"worked", "zz ", "zz", 1}));

// Where the entries found spell a letter in different cases, the prefix takes the upper
// case; a single entry keeps its own spelling.
INSTANTIATE_TEST_SUITE_P(
    PrefixCase, CompletionCaseTest,
    ::testing::Values(CompletionCase{"cases", "rea ", "README.", 0},
                      CompletionCase{"cases", "readme.m ", "readme.md", 0},
                      CompletionCase{"cases", "ReadMe.T ", "README.TXT", 0},
                      CompletionCase{"cases", "READ ", "README.", 0},
                      CompletionCase{"mixed", "r ", "README.", 0},
                      CompletionCase{"mixed", "readme.1 ", "ReadMe.1", 0}));

// Names with a space, quotes, a line feed, bytes that are no UTF-8, a backslash or a colon
// come back byte for byte.
INSTANTIATE_TEST_SUITE_P(OddNames, CompletionCaseTest,
                         ::testing::Values(CompletionCase{"odd", "my ", "my notes.txt", 0},
                                           CompletionCase{"odd", "say ", "say \"hi\".txt", 0},
                                           CompletionCase{"odd", "ne w", "new\nline.txt", 0},
                                           CompletionCase{"odd", "caf ", "caf\xE9\xFF.txt", 0},
                                           // Only "/" separates: "\" and ":" belong to names.
                                           CompletionCase{"odd", "back\\ ", "back\\slash.txt", 0},
                                           CompletionCase{"odd", "drive: ", "drive:c.txt", 0}));

TEST_F(CompletionTest, AnAbsolutePathKeepsItsDirectoryAsTyped) {
    const std::string directory = folder->Path("worked") + "/";
    EXPECT_EQ(Complete(directory + "rea "), directory + "README.");
    EXPECT_EQ(Complete(directory + "rel "), directory + "RELEASE/");
}

TEST_F(CompletionTest, ANameOfTheHostsNameLimitCompletesWhole) {
    EnterFolder("odd");
    const std::string longest = CompletionFolder::LongestName();
    unsigned long beeps = 0;
    EXPECT_EQ(Complete(std::string(longest.size() - 1, 'l') + " ", &beeps), longest);
    EXPECT_EQ(Complete(std::string(longest.size(), 'l') + " ", &beeps), longest);
    EXPECT_EQ(beeps, 0u);
}

// A name longer than any host name, or a text whose search pattern would pass the host's
// path limit, matches nothing: one beep, and the text stays whole without its white space.
TEST_F(CompletionTest, TextsBeyondTheHostsLimitsBeepAndStayWhole) {
    EnterFolder("worked");
    const std::string tooLongName(NAME_MAX + 1, 'a');
    unsigned long beeps = 0;
    EXPECT_EQ(Complete(tooLongName + " ", &beeps), tooLongName);
    EXPECT_EQ(beeps, 1u);

    std::string longPath;
    while (longPath.size() < CompletionTextSize) {
        longPath += "abc/";
    }
    longPath.resize(CompletionTextSize - 3);
    longPath.back() = 'x';
    EXPECT_EQ(Complete(longPath + " ", &beeps), longPath);
    EXPECT_EQ(beeps, 1u);
}

// A folder that cannot be read, or the current folder removed while the dialog shows it,
// gives no entries: one beep, the text kept.
TEST_F(CompletionTest, AnUnreadableOrVanishedFolderBeeps) {
    TempDir scratch;
    const std::string locked = scratch.Path() + "/locked";
    ASSERT_EQ(mkdir(locked.c_str(), 0755), 0);
    scratch.Write("locked/README.TXT", "x\n");
    ASSERT_EQ(chmod(locked.c_str(), 0), 0);
    unsigned long beeps = 0;
    if (access(locked.c_str(), R_OK) != 0) { // the super-user reads it all the same
        EXPECT_EQ(Complete(locked + "/rea ", &beeps), locked + "/rea");
        EXPECT_EQ(beeps, 1u);
    }
    ASSERT_EQ(chmod(locked.c_str(), 0755), 0);

    const std::string vanishing = scratch.Path() + "/vanishing";
    ASSERT_EQ(mkdir(vanishing.c_str(), 0755), 0);
    ASSERT_EQ(chdir(vanishing.c_str()), 0);
    ASSERT_EQ(rmdir(vanishing.c_str()), 0);
    EXPECT_EQ(Complete(" ", &beeps), "");
    EXPECT_EQ(beeps, 1u);
    EXPECT_EQ(Complete("rea ", &beeps), "rea");
    EXPECT_EQ(beeps, 1u);
}

TEST(HasWildcardTest, FindsStarAndQuestionMarkOnly) {
    EXPECT_TRUE(HasWildcard("a*"));
    EXPECT_TRUE(HasWildcard("?"));
    EXPECT_TRUE(HasWildcard(".t?t"));
    EXPECT_FALSE(HasWildcard("readme"));
    EXPECT_FALSE(HasWildcard(""));
    EXPECT_FALSE(HasWildcard("[a]"));
}

} // namespace
