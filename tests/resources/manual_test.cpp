// The manual, Lisket.HLP beside the program, read in the help window as a user reads it:
// every topic reached from the contents, no link that leads nowhere, and every menu
// command, key, dialog control, status text and message of the program explained.
#include <climits>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <windows.h>

#include "resources/viewer_resources.h"
#include "support/message_box_recorder.h"

namespace {

constexpr HINSTANCE Program = 1;
constexpr HWND Requester = 0x0111;
const char HelpFile[] = "Lisket.HLP"; // found beside the program, as the program asks for it

// Runs of white space as one space, so that a text is found however the manual wraps it.
std::string Simplified(const std::string& text) {
    std::string simple;
    for (const char c : text) {
        const bool space = c == ' ' || c == '\n' || c == '\t' || c == '\r';
        if (space) {
            if (!simple.empty() && simple.back() != ' ') {
                simple.push_back(' ');
            }
        } else {
            simple.push_back(c);
        }
    }
    return simple;
}

// A menu label as it reads in the manual: without its '&' and its shortcut text.
std::string LabelOf(const std::string& text) {
    std::string label;
    for (const char c : text.substr(0, text.find('\b'))) {
        if (c != '&') {
            label.push_back(c);
        }
    }
    return label;
}

class ManualTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(RegisterViewerResources(Program));
        ASSERT_TRUE(WinHelp(Requester, HelpFile, HELP_CONTENTS, 0));
        ASSERT_TRUE(boxes_.Calls().empty()) << "the manual lies beside the program";
        char program[PATH_MAX];
        GetModuleFileName(Program, program, sizeof program);
        path_ = program;
        path_ = path_.substr(0, path_.rfind('/') + 1) + HelpFile;
        ASSERT_TRUE(TestHelpWindow(path_).open);
    }
    void TearDown() override {
        TestCloseHelpWindows();
        RegisterModuleResources(Program, nullptr);
    }

    // Every topic reached from the topic shown by its links, by name, with its text: each
    // link clicked as the user clicks it, the topic it leads to read, and Back pressed.
    void Visit(std::map<std::string, std::string>* reached) {
        const TestHelpWindowState shown = TestHelpWindow(path_);
        (*reached)[shown.topic] = Simplified(shown.text);
        for (const std::string& link : shown.links) {
            EXPECT_EQ(link.rfind('#', 0), 0u) << shown.topic << " links outside the manual: " << link;
            ASSERT_TRUE(TestFollowHelpLink(path_, link)) << shown.topic << " " << link;
            const TestHelpWindowState target = TestHelpWindow(path_);
            EXPECT_EQ(target.text.find("Topic not found"), std::string::npos)
                << shown.topic << " links to " << link << ", which is not there";
            if (reached->count(target.topic) == 0) {
                Visit(reached);
            }
            ASSERT_TRUE(TestPressHelpButton(path_, TestHelpButton::Back)) << shown.topic << " " << link;
            ASSERT_EQ(TestHelpWindow(path_).topic, shown.topic) << "Back after " << link;
        }
    }
    std::map<std::string, std::string> TopicsReached() {
        std::map<std::string, std::string> reached;
        Visit(&reached);
        return reached;
    }

    // The text of the topic that HELP_CONTEXT shows for that number.
    std::string ContextTopicText(UINT context) {
        EXPECT_TRUE(WinHelp(Requester, HelpFile, HELP_CONTEXT, context));
        return Simplified(TestHelpWindow(path_).text);
    }

    std::string path_;
    MessageBoxRecorder boxes_;
};

TEST_F(ManualTest, EveryTopicIsReachedFromTheContentsAndNoLinkLeadsNowhere) {
    const std::map<std::string, std::string> reached = TopicsReached();
    ASSERT_TRUE(TestPressHelpButton(path_, TestHelpButton::Search));
    ASSERT_TRUE(TestTypeHelpSearch(path_, ""));
    EXPECT_EQ(reached.size(), TestHelpWindow(path_).searchResults.size())
        << "a topic that no link leads to";
}

// Each command of the menu asks for its own topic by its number; that topic names the
// command and its key.
TEST_F(ManualTest, EveryMenuCommandHasATopicThatNamesItAndItsKey) {
    const HMENU bar = LoadMenu(Program, "MainMenu");
    ASSERT_NE(bar, 0);
    int commands = 0;
    for (int popup = 0; popup < GetMenuItemCount(bar); ++popup) {
        const HMENU menu = GetSubMenu(bar, popup);
        for (int item = 0; item < GetMenuItemCount(menu); ++item) {
            const UINT id = GetMenuItemID(menu, item);
            if (id == 0) {
                continue; // a separator
            }
            char text[80];
            GetMenuString(menu, id, text, sizeof text, MF_BYCOMMAND);
            const std::string label = LabelOf(text);
            const std::string topic = ContextTopicText(id);
            EXPECT_NE(topic.find(label), std::string::npos) << "command " << id << " " << label;
            const char* shortcut = std::strchr(text, '\b');
            if (shortcut != nullptr) {
                EXPECT_NE(topic.find(shortcut + 1), std::string::npos) << "command " << id;
            }
            EXPECT_TRUE(id == 500 || TestHelpWindow(path_).topic != "contents")
                << "command " << id << " has no topic of its own";
            ++commands;
        }
    }
    EXPECT_GT(commands, 0);
    DestroyMenu(bar);
}

// Every text the program shows, as the user reads it (a line feed read as a space, the
// inserted paths and words left out), is found in some topic of the manual.
TEST_F(ManualTest, EveryMessageStatusTextAndDialogControlIsExplained) {
    std::string manual;
    for (const auto& [name, text] : TopicsReached()) {
        manual += text + " ";
    }
    const char* const shown[] = {
        // Information, Error and Fatal error boxes of the viewer.
        "Can't handle more than 16300 lines. Hope it's ok to skip what remains.",
        "Unable to get a timer. No checking for file changes!",
        "not found",
        "Unable to open",
        "The path named on the command line is longer than",
        "File read error",
        "Not enough memory",
        "Out of memory",
        "Too much to copy in one operation",
        "Unable to allocate space for clipboard data",
        "is already installed.",
        "installed as File Manager Extension.",
        "is no longer a File Manager Extension.",
        "Nothing to remove.",
        "Unable to locate the required DLL-file:",
        "Unable to locate executable file",
        "Lisket Extension",
        // The Open dialog's and the help window's own boxes.
        "File not found. Check the file name and try again.",
        "Path not found. Check the path and try again.",
        "This folder cannot be opened:",
        "The path is longer than the system allows",
        "Cannot find the file",
        // The status bar.
        "No file", "File modified", "The file is removed", "The file is currently in use",
        // The Open and Find dialogs.
        "File name:", "Folders:", "List files of type:", "All files (*.*)",
        "Text (*.TXT;*.DOC;READ*.*)", "Ini (*.INI)", "Programs (*.C;*.CPP;*.H;*.PAS;*.BAS)",
        "Find what:", "Match whole word only", "Match case", "Direction", "Up", "Down",
        "Find Next", "Cancel",
        // The Options dialog, the colour chooser and the File Manager's menu.
        "File Change Checking", "Never", "Each", "sec.", "Conversion", "OEM to ANSI", "Font",
        "Choose >>", "Width", "Default for font", "% of height", "Colors", "Windows Default",
        "Custom", "Text Fg >>", "Text Bg >>", "Highlight Fg >>", "Highlight Bg >>",
        "Choose Color", "FileView!",
        // The keys that move the text, and the help window's buttons.
        "Up, Down", "Page Up, Page Down", "Home", "End", "Left, Right",
        "Contents", "Search", "Back", "Go To",
    };
    for (const char* text : shown) {
        EXPECT_NE(manual.find(text), std::string::npos) << text;
    }
}

} // namespace
