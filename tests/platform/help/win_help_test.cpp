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

constexpr HWND MainWindow = 0x0111;
constexpr HWND OtherWindow = 0x0222;

const char Manual[] = "# Test Manual\n\nSome *text* here.\n\n## Keys\n\nPress F1 for help.\n";

class WinHelpTest : public ::testing::Test {
  protected:
    void SetUp() override { path_ = folder_.Write("Manual.HLP", Manual); }
    void TearDown() override { TestCloseHelpWindows(); }
    TempDir folder_;
    std::string path_;
    MessageBoxRecorder boxes_;
};

TEST_F(WinHelpTest, ContentsShowsTheFileInAHelpWindow) {
    EXPECT_TRUE(WinHelp(MainWindow, path_.c_str(), HELP_CONTENTS, 0));
    const TestHelpWindowState window = TestHelpWindow(path_);
    EXPECT_TRUE(window.open);
    EXPECT_EQ(window.title, "Test Manual") << "the first heading names the window";
    EXPECT_NE(window.text.find("Some text here."), std::string::npos) << window.text;
    EXPECT_NE(window.text.find("Press F1 for help."), std::string::npos) << window.text;
    EXPECT_EQ(window.text.find("*text*"), std::string::npos) << "Markdown is shown formatted";
    EXPECT_TRUE(boxes_.Calls().empty());
}

TEST_F(WinHelpTest, QuitClosesTheWindow) {
    ASSERT_TRUE(WinHelp(MainWindow, path_.c_str(), HELP_CONTENTS, 0));
    EXPECT_TRUE(WinHelp(MainWindow, path_.c_str(), HELP_QUIT, 0));
    EXPECT_FALSE(TestHelpWindow(path_).open);
    EXPECT_TRUE(WinHelp(MainWindow, path_.c_str(), HELP_QUIT, 0)) << "quitting again is harmless";
}

TEST_F(WinHelpTest, TheWindowStaysUntilTheLastRequesterQuits) {
    ASSERT_TRUE(WinHelp(MainWindow, path_.c_str(), HELP_CONTENTS, 0));
    ASSERT_TRUE(WinHelp(OtherWindow, path_.c_str(), HELP_CONTENTS, 0));
    WinHelp(MainWindow, path_.c_str(), HELP_QUIT, 0);
    EXPECT_TRUE(TestHelpWindow(path_).open);
    WinHelp(OtherWindow, nullptr, HELP_QUIT, 0); // no file: every help the window asked for
    EXPECT_FALSE(TestHelpWindow(path_).open);
}

TEST_F(WinHelpTest, AQuitForAnotherFileLeavesThisOneOpen) {
    const std::string other = folder_.Write("Other.HLP", "# Other\n");
    ASSERT_TRUE(WinHelp(MainWindow, path_.c_str(), HELP_CONTENTS, 0));
    ASSERT_TRUE(WinHelp(MainWindow, other.c_str(), HELP_CONTENTS, 0));
    WinHelp(MainWindow, other.c_str(), HELP_QUIT, 0);
    EXPECT_TRUE(TestHelpWindow(path_).open);
    EXPECT_FALSE(TestHelpWindow(other).open);
}

TEST_F(WinHelpTest, ShowingAgainReadsTheFileAgain) {
    ASSERT_TRUE(WinHelp(MainWindow, path_.c_str(), HELP_CONTENTS, 0));
    folder_.Write("Manual.HLP", "# Second Edition\n\nNew words.\n");
    ASSERT_TRUE(WinHelp(MainWindow, path_.c_str(), HELP_CONTENTS, 0));
    const TestHelpWindowState window = TestHelpWindow(path_);
    EXPECT_EQ(window.title, "Second Edition");
    EXPECT_NE(window.text.find("New words."), std::string::npos);
}

TEST_F(WinHelpTest, DisplayCommandsShowTheContents) {
    const char keyword[] = "Keys";
    struct CommandCase {
        UINT command;
        uintptr_t data;
    };
    const CommandCase cases[] = {
        {HELP_CONTEXT, 42},
        {HELP_HELPONHELP, 0},
        {HELP_KEY, reinterpret_cast<uintptr_t>(keyword)},
        {HELP_PARTIALKEY, reinterpret_cast<uintptr_t>(keyword)},
        {HELP_FORCEFILE, 0},
    };
    for (const CommandCase& c : cases) {
        EXPECT_TRUE(WinHelp(MainWindow, path_.c_str(), c.command, c.data))
            << "command " << c.command;
        EXPECT_TRUE(TestHelpWindow(path_).open) << "command " << c.command;
        TestCloseHelpWindows();
    }
}

TEST_F(WinHelpTest, OtherCommandsShowNothing) {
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
    ASSERT_EQ(boxes_.Calls().size(), 1u);
    const MessageBoxCall& box = boxes_.Calls()[0];
    EXPECT_EQ(box.text, "Cannot find the file " + missing + ".");
    EXPECT_EQ(box.caption, "Help");
    EXPECT_EQ(box.style & MB_ICONMASK, static_cast<UINT>(MB_ICONEXCLAMATION));
    EXPECT_EQ(box.owner, MainWindow);
    EXPECT_FALSE(TestHelpWindow(missing).open);
}

TEST_F(WinHelpTest, OnlyARegularFileIsOpened) {
    const std::string directory = folder_.Path() + "/Folder.HLP";
    ASSERT_EQ(mkdir(directory.c_str(), 0700), 0);
    const std::string fifo = folder_.Path() + "/Pipe.HLP";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path : {directory, fifo}) {
        boxes_.Clear();
        EXPECT_FALSE(WinHelp(MainWindow, path.c_str(), HELP_CONTENTS, 0)) << path;
        EXPECT_EQ(boxes_.Calls().size(), 1u) << path;
    }
}

// A bare file name is looked for beside the program, in any case of its letters.
TEST(WinHelpBareName, TheProgramsDirectoryIsSearchedIgnoringCase) {
    char program[PATH_MAX];
    ASSERT_GT(GetModuleFileName(1, program, sizeof program), 0);
    const std::filesystem::path stored = std::filesystem::path(program).parent_path() /
                                         ("h4-manual-" + std::to_string(getpid()) + ".hlp");
    {
        std::FILE* file = std::fopen(stored.c_str(), "w");
        ASSERT_NE(file, nullptr);
        std::fputs("# Beside The Program\n", file);
        std::fclose(file);
    }
    const std::string asked = "H4-Manual-" + std::to_string(getpid()) + ".HLP";
    MessageBoxRecorder boxes;
    EXPECT_TRUE(WinHelp(MainWindow, asked.c_str(), HELP_CONTENTS, 0));
    EXPECT_TRUE(TestHelpWindow(stored.string()).open);
    EXPECT_TRUE(boxes.Calls().empty());
    TestCloseHelpWindows();
    std::filesystem::remove(stored);
}

} // namespace
