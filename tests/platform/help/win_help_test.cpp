// WinHelp: the help window on a help file, shared by the windows that asked for it.
#include <sys/stat.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <windows.h>

#include "support/message_box_recorder.h"
#include "support/temp_dir.h"

namespace {

// Drives WinHelp on small Markdown files in a temporary folder and checks the outcome through
// TestHelpWindow, which is asked by file path. The fixture writes a fresh manual before each test
// and closes the help windows after it, while a recorder keeps the message boxes, so a quiet
// refusal can be told from one shown to the user. The requesters are mere handle values; what
// counts is that they differ. The last test stands outside the fixture, because its file has to
// lie beside the program.
constexpr HWND MainWindow = 0x0111;
constexpr HWND OtherWindow = 0x0222;

// Two topics: the first is the contents, the second has a context number and keywords.
const char Manual[] = "# Test Manual\n\nNotes for whoever edits it.\n\n"
                      "## Welcome\n\nSome *text* here. See [the keys](#keys).\n\n"
                      "## Keys\nKeywords: keyboard; F1\nContext: 42\n\nPress F1 for help.\n";

class WinHelpTest : public ::testing::Test {
  protected:
    // A fresh copy for each test, since one of them overwrites this very file with a second
    // edition.
    void SetUp() override { path_ = folder_.Write("Manual.HLP", Manual); }
    // Runs before the members are destroyed, so the windows close while the folder with their
    // files still exists.
    void TearDown() override { TestCloseHelpWindows(); }
    TempDir folder_;
    std::string path_;
    MessageBoxRecorder boxes_;
};

TEST_F(WinHelpTest, ContentsShowsTheFirstTopicInAHelpWindow) {
    EXPECT_TRUE(WinHelp(MainWindow, path_.c_str(), HELP_CONTENTS, 0));
    const TestHelpWindowState window = TestHelpWindow(path_);
    EXPECT_TRUE(window.open);
    EXPECT_EQ(window.title, "Test Manual") << "the file's heading names the window";
    EXPECT_EQ(window.topic, "welcome") << "a topic is named after its title";
    EXPECT_NE(window.text.find("Welcome"), std::string::npos) << window.text;
    // The manual has "Some *text* here. See [the keys](#keys).": the asterisks and the link's
    // target are gone, the link's words stay.
    EXPECT_NE(window.text.find("Some text here. See the keys."), std::string::npos) << window.text;
    EXPECT_EQ(window.text.find("*text*"), std::string::npos) << "Markdown is shown formatted";
    EXPECT_EQ(window.text.find("Press F1"), std::string::npos) << "one topic at a time";
    EXPECT_EQ(window.text.find("Notes for"), std::string::npos) << "text before the first topic";
    // The window was opened by this request, so there is no earlier topic to return to.
    EXPECT_FALSE(window.canGoBack);
    EXPECT_TRUE(boxes_.Calls().empty());
}

TEST_F(WinHelpTest, ContextNumbersAndKeywordsLeadToTheirTopic) {
    const char keyword[] = "KEYBOARD";
    const char unknown[] = "nothing of the kind";
    struct RequestCase {
        UINT command;
        // A context number or the address of a keyword, depending on the command; the keyword
        // arrays above outlive the loop that passes them.
        uintptr_t data;
        const char* topic;
        bool searchShown;
    };
    // A request that finds its topic shows it without the search. An unknown keyword, or a partial
    // key with no keyword, falls back to the contents with the search open; an unknown context
    // number falls back without it.
    const RequestCase cases[] = {
        {HELP_CONTEXT, 42, "keys", false},
        {HELP_CONTEXTPOPUP, 42, "keys", false},
        {HELP_CONTEXT, 7, "welcome", false}, // no topic has it: the contents
        {HELP_KEY, reinterpret_cast<uintptr_t>(keyword), "keys", false}, // case ignored
        {HELP_PARTIALKEY, reinterpret_cast<uintptr_t>(keyword), "keys", false},
        {HELP_KEY, reinterpret_cast<uintptr_t>(unknown), "welcome", true},
        {HELP_PARTIALKEY, 0, "welcome", true},
        {HELP_HELPONHELP, 0, "welcome", false},
        {HELP_FORCEFILE, 0, "welcome", false},
    };
    for (const RequestCase& c : cases) {
        EXPECT_TRUE(WinHelp(MainWindow, path_.c_str(), c.command, c.data)) << "command " << c.command;
        const TestHelpWindowState window = TestHelpWindow(path_);
        EXPECT_TRUE(window.open) << "command " << c.command;
        EXPECT_EQ(window.topic, c.topic) << "command " << c.command << " data " << c.data;
        EXPECT_EQ(window.searchShown, c.searchShown) << "command " << c.command;
        // Each case needs a new window. The first two rows both expect "keys", so with the window
        // left open the second would pass even if its command did nothing.
        TestCloseHelpWindows();
    }
    EXPECT_TRUE(boxes_.Calls().empty());
}

TEST_F(WinHelpTest, AKeywordWithoutItsOwnTopicIsTypedIntoTheSearch) {
    const char unknown[] = "F1";
    // F1 is the second entry on the Keywords line of Keys, so this goes straight to that topic and
    // gives the search below something to lie over.
    ASSERT_TRUE(WinHelp(MainWindow, path_.c_str(), HELP_KEY, reinterpret_cast<uintptr_t>(unknown)));
    EXPECT_EQ(TestHelpWindow(path_).topic, "keys") << "one topic has the keyword F1";
    // No Keywords line has this word, but the body of Welcome does, so the full search yields
    // exactly one result.
    const char word[] = "text";
    ASSERT_TRUE(WinHelp(MainWindow, path_.c_str(), HELP_KEY, reinterpret_cast<uintptr_t>(word)));
    const TestHelpWindowState window = TestHelpWindow(path_);
    EXPECT_TRUE(window.searchShown);
    EXPECT_EQ(window.searchResults, std::vector<std::string>{"Welcome"}) << "found in its text";
    EXPECT_TRUE(TestPressHelpButton(path_, TestHelpButton::Back));
    EXPECT_EQ(TestHelpWindow(path_).topic, "keys") << "the search lay over the topic shown";
}

TEST_F(WinHelpTest, ForceFileLeavesAnOpenWindowWhereItIs) {
    ASSERT_TRUE(WinHelp(MainWindow, path_.c_str(), HELP_CONTEXT, 42));
    // With no window open the same command shows the contents, as the table above expects; here it
    // must not move away from Keys.
    ASSERT_TRUE(WinHelp(MainWindow, path_.c_str(), HELP_FORCEFILE, 0));
    EXPECT_EQ(TestHelpWindow(path_).topic, "keys");
    ASSERT_TRUE(WinHelp(MainWindow, path_.c_str(), HELP_CONTENTS, 0));
    EXPECT_EQ(TestHelpWindow(path_).topic, "welcome");
    EXPECT_TRUE(TestHelpWindow(path_).canGoBack) << "a request is a jump like any other";
}

TEST_F(WinHelpTest, QuitClosesTheWindow) {
    ASSERT_TRUE(WinHelp(MainWindow, path_.c_str(), HELP_CONTENTS, 0));
    // MainWindow is the sole requester, so its quit is enough to close the window.
    EXPECT_TRUE(WinHelp(MainWindow, path_.c_str(), HELP_QUIT, 0));
    EXPECT_FALSE(TestHelpWindow(path_).open);
    EXPECT_TRUE(WinHelp(MainWindow, path_.c_str(), HELP_QUIT, 0)) << "quitting again is harmless";
}

TEST_F(WinHelpTest, TheWindowStaysUntilTheLastRequesterQuits) {
    ASSERT_TRUE(WinHelp(MainWindow, path_.c_str(), HELP_CONTENTS, 0));
    ASSERT_TRUE(WinHelp(OtherWindow, path_.c_str(), HELP_CONTENTS, 0));
    // Takes back MainWindow's request only; OtherWindow still holds the window open.
    WinHelp(MainWindow, path_.c_str(), HELP_QUIT, 0);
    EXPECT_TRUE(TestHelpWindow(path_).open);
    WinHelp(OtherWindow, nullptr, HELP_QUIT, 0); // no file: every help the window asked for
    EXPECT_FALSE(TestHelpWindow(path_).open);
}

TEST_F(WinHelpTest, AQuitForAnotherFileLeavesThisOneOpen) {
    const std::string other = folder_.Write("Other.HLP", "# Other\n");
    ASSERT_TRUE(WinHelp(MainWindow, path_.c_str(), HELP_CONTENTS, 0));
    ASSERT_TRUE(WinHelp(MainWindow, other.c_str(), HELP_CONTENTS, 0));
    // One requester holds both windows, so a quit with a file name has to match the file as well
    // as the requester.
    WinHelp(MainWindow, other.c_str(), HELP_QUIT, 0);
    EXPECT_TRUE(TestHelpWindow(path_).open);
    EXPECT_FALSE(TestHelpWindow(other).open);
}

TEST_F(WinHelpTest, ShowingAgainReadsTheFileAgainAndKeepsTheWayBack) {
    ASSERT_TRUE(WinHelp(MainWindow, path_.c_str(), HELP_CONTEXT, 42));
    // Replaces the file under the open window. The new Keys topic has lost its keywords and
    // context number but keeps its title, and so its name "keys", which the way back depends on.
    folder_.Write("Manual.HLP", "# Second Edition\n\n## Start\n\nNew words.\n\n"
                                "## Keys\n\nKeys, rewritten.\n");
    ASSERT_TRUE(WinHelp(MainWindow, path_.c_str(), HELP_CONTENTS, 0));
    TestHelpWindowState window = TestHelpWindow(path_);
    EXPECT_EQ(window.title, "Second Edition");
    EXPECT_NE(window.text.find("New words."), std::string::npos);
    // The step back was recorded under the first edition, yet it must show the topic's text from
    // the second.
    ASSERT_TRUE(TestPressHelpButton(path_, TestHelpButton::Back));
    window = TestHelpWindow(path_);
    EXPECT_EQ(window.topic, "keys");
    EXPECT_NE(window.text.find("Keys, rewritten."), std::string::npos) << window.text;
}

// A page of Markdown without topics is one topic; a file without a title is named after
// the file.
TEST_F(WinHelpTest, APlainPageIsOneTopic) {
    // A third-level heading does not start a topic, so the text before and after it must appear
    // together.
    const std::string plain = folder_.Write("Plain.HLP", "Just *one* page.\n\n### A part\n\nMore.\n");
    ASSERT_TRUE(WinHelp(MainWindow, plain.c_str(), HELP_CONTENTS, 0));
    const TestHelpWindowState window = TestHelpWindow(plain);
    // Without a first-level heading the title is built from the file's name, leaving out its
    // folder.
    EXPECT_EQ(window.title, "Help - Plain.HLP");
    EXPECT_NE(window.text.find("Just one page."), std::string::npos) << window.text;
    EXPECT_NE(window.text.find("More."), std::string::npos) << window.text;
}

TEST_F(WinHelpTest, OtherCommandsShowNothing) {
    // Accepted with TRUE although nothing is shown; the requests below are refused with FALSE,
    // equally without a window or a box.
    EXPECT_TRUE(WinHelp(MainWindow, path_.c_str(), HELP_SETCONTENTS, 1));
    EXPECT_FALSE(WinHelp(MainWindow, path_.c_str(), HELP_COMMAND, 0))
        << "help macros are not offered";
    EXPECT_FALSE(WinHelp(MainWindow, path_.c_str(), 0x0077, 0));
    EXPECT_FALSE(WinHelp(MainWindow, nullptr, HELP_CONTENTS, 0));
    EXPECT_FALSE(TestHelpWindow(path_).open);
    EXPECT_TRUE(boxes_.Calls().empty());
}

TEST_F(WinHelpTest, AMissingFileIsToldAndGivesFalse) {
    const std::string missing = folder_.Path() + "/Missing.HLP";
    EXPECT_FALSE(WinHelp(MainWindow, missing.c_str(), HELP_CONTENTS, 0));
    // An assertion that ends the test, because the next line takes the first element and there
    // must be one.
    ASSERT_EQ(boxes_.Calls().size(), 1u);
    const MessageBoxCall& box = boxes_.Calls()[0];
    EXPECT_EQ(box.text, "Cannot find the file " + missing + ".");
    EXPECT_EQ(box.caption, "Help");
    // The style also carries other flags, so only its icon bits are compared.
    EXPECT_EQ(box.style & MB_ICONMASK, static_cast<UINT>(MB_ICONEXCLAMATION));
    EXPECT_EQ(box.owner, MainWindow);
    EXPECT_FALSE(TestHelpWindow(missing).open);
}

TEST_F(WinHelpTest, OnlyARegularFileIsOpened) {
    const std::string directory = folder_.Path() + "/Folder.HLP";
    ASSERT_EQ(mkdir(directory.c_str(), 0700), 0);
    const std::string fifo = folder_.Path() + "/Pipe.HLP";
    // Opening a FIFO for reading normally waits for a writer, and none ever comes here: a plain
    // open would hang the test instead of failing it.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path : {directory, fifo}) {
        // Starts the count anew for each path; otherwise the second one would find two boxes.
        boxes_.Clear();
        EXPECT_FALSE(WinHelp(MainWindow, path.c_str(), HELP_CONTENTS, 0)) << path;
        EXPECT_EQ(boxes_.Calls().size(), 1u) << path;
    }
}

// A bare file name is looked for beside the program, in any case of its letters.
TEST(WinHelpBareName, TheProgramsDirectoryIsSearchedIgnoringCase) {
    char program[PATH_MAX];
    ASSERT_GT(GetModuleFileName(1, program, sizeof program), 0);
    // The process number keeps test programs running at the same time from sharing a file in this
    // common directory.
    const std::filesystem::path stored = std::filesystem::path(program).parent_path() /
                                         ("h4-manual-" + std::to_string(getpid()) + ".hlp");
    {
        std::FILE* file = std::fopen(stored.c_str(), "w");
        ASSERT_NE(file, nullptr);
        std::fputs("# Beside The Program\n", file);
        std::fclose(file);
    }
    // Differs from the stored name only in the case of its letters and names no directory, so both
    // the search and the case matching are needed to find it.
    const std::string asked = "H4-Manual-" + std::to_string(getpid()) + ".HLP";
    MessageBoxRecorder boxes;
    EXPECT_TRUE(WinHelp(MainWindow, asked.c_str(), HELP_CONTENTS, 0));
    // The window is known by the full path of the file that was found, not by the name asked for.
    EXPECT_TRUE(TestHelpWindow(stored.string()).open);
    EXPECT_TRUE(boxes.Calls().empty());
    // There is no fixture to do this here, so the test closes the window and removes its file
    // itself.
    TestCloseHelpWindows();
    std::filesystem::remove(stored);
}

} // namespace
