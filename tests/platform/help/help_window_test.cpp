// The help window as the user works in it: links between topics, Back, Contents and Search.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <windows.h>

#include "support/message_box_recorder.h"
#include "support/temp_dir.h"

namespace {

// Opens a small help file with WinHelp and works its window as a user would, checking the state
// that each step leaves. SetUp writes the manual to a temporary folder and shows its contents, so
// each test begins at the topic "start" with no way back. The tests then follow links, press
// buttons, type searches or call WinHelp again; the helpers find the window by the help file's
// path. State is read anew with Window() after a step, because a state taken earlier does not
// follow the window.
constexpr HWND Requester = 0x0111;

// Three topics that link to each other, one link going nowhere, a "Context:" line that is
// text, and a "## " line inside fenced code that is not a topic.
const char Manual[] = "# Small Manual\n"
                      "\n"
                      "## Welcome {#start}\n"
                      "Keywords: start; overview; view\n"
                      "\n"
                      "Read about [the keys](#keys) or [colours](#colours).\n"
                      "\n"
                      "## Keys\n"
                      "Keywords: keyboard; F1\n"
                      "Context: 0x10, 17\n"
                      "\n"
                      "Press F1 for *help*. Back to [the start](#start).\n"
                      "\n"
                      "```\n"
                      "## not a topic\n"
                      "```\n"
                      "\n"
                      "## Colours and Fonts {#colours}\n"
                      "Keywords: colour; font; view\n"
                      "Context: the view's colours come first.\n"
                      "\n"
                      "The view paints in **teal**. A [broken link](#nowhere).\n";

// TearDown runs before the members are destroyed, so the help windows are closed while folder_
// still exists.
class HelpWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        path_ = folder_.Write("Small.HLP", Manual);
        // A failed assertion here keeps the test body from running without a window.
        ASSERT_TRUE(WinHelp(Requester, path_.c_str(), HELP_CONTENTS, 0));
    }
    void TearDown() override { TestCloseHelpWindows(); }

    TestHelpWindowState Window() const { return TestHelpWindow(path_); }
    // Returns false, and leaves the topic as it is, when the topic shown has no such link.
    bool Follow(const std::string& href) const { return TestFollowHelpLink(path_, href); }
    // Returns false when the button is disabled or not on the page shown.
    bool Press(TestHelpButton button) const { return TestPressHelpButton(path_, button); }

    TempDir folder_;
    std::string path_;
    MessageBoxRecorder boxes_;
};

TEST_F(HelpWindowTest, TheContentsShowItsLinksAndNoWayBack) {
    const TestHelpWindowState window = Window();
    EXPECT_EQ(window.topic, "start");
    EXPECT_EQ(window.links, (std::vector<std::string>{"#keys", "#colours"}));
    // A link appears in the text as its words alone; its target is found in links.
    EXPECT_NE(window.text.find("Read about the keys or colours."), std::string::npos)
        << window.text;
    EXPECT_EQ(window.text.find("Keywords"), std::string::npos) << "keyword lines are not shown";
    EXPECT_FALSE(window.canGoBack);
    EXPECT_FALSE(Press(TestHelpButton::Back)) << "Back is disabled";
    EXPECT_FALSE(Press(TestHelpButton::GoTo)) << "Go To lies on the search page";
}

TEST_F(HelpWindowTest, LinksLeadFromTopicToTopicAndBackRetracesTheWay) {
    ASSERT_TRUE(Follow("#keys"));
    TestHelpWindowState window = Window();
    // The Keys heading gives no {#id}, so its id is the title in lower case.
    EXPECT_EQ(window.topic, "keys");
    EXPECT_NE(window.text.find("Press F1 for help. Back to the start."), std::string::npos)
        << window.text;
    EXPECT_NE(window.text.find("## not a topic"), std::string::npos) << "fenced code stays code";
    EXPECT_TRUE(window.canGoBack);

    ASSERT_TRUE(Follow("#start"));
    ASSERT_TRUE(Follow("#colours"));
    // The way is start, keys, start, colours. A topic visited twice is two steps, so Back passes
    // start, keys and start again.
    const char* const wayBack[] = {"start", "keys", "start"};
    for (const char* topic : wayBack) {
        ASSERT_TRUE(Press(TestHelpButton::Back)) << topic;
        EXPECT_EQ(Window().topic, topic);
    }
    EXPECT_FALSE(Window().canGoBack);
    EXPECT_FALSE(Press(TestHelpButton::Back));
    EXPECT_EQ(Window().topic, "start");
}

TEST_F(HelpWindowTest, OnlyALinkTheTopicShowsCanBeClicked) {
    ASSERT_TRUE(Follow("#keys"));
    // The topic exists in the manual, so the refusal comes from the links of the topic shown, not
    // from a missing target.
    EXPECT_FALSE(Follow("#colours")) << "the Keys topic has no link to it";
    EXPECT_EQ(Window().topic, "keys");
}

TEST_F(HelpWindowTest, ABrokenLinkSaysSoAndBackReturns) {
    ASSERT_TRUE(Follow("#colours"));
    // Following a broken link succeeds: the message is a page in the window and a step of the way,
    // which is why Back leads to colours and no message box appears.
    ASSERT_TRUE(Follow("#nowhere"));
    const TestHelpWindowState window = Window();
    EXPECT_NE(window.text.find("Topic not found"), std::string::npos) << window.text;
    EXPECT_NE(window.text.find("\"nowhere\""), std::string::npos) << window.text;
    ASSERT_TRUE(Press(TestHelpButton::Back));
    EXPECT_EQ(Window().topic, "colours");
    EXPECT_TRUE(boxes_.Calls().empty());
}

TEST_F(HelpWindowTest, AContextLineThatIsNoNumberIsText) {
    ASSERT_TRUE(Follow("#colours"));
    const std::string text = Window().text;
    EXPECT_NE(text.find("Context: the view's colours come first."), std::string::npos) << text;
}

// A keyword comes in the ANSI character set; the help file is UTF-8.
TEST_F(HelpWindowTest, AKeywordOutsideAsciiFindsItsTopic) {
    const std::string other =
        folder_.Write("Cafe.HLP", "# Menu\n\n## Start\n\nHello.\n\n"
                                  "## Drinks\nKeywords: Caf\xC3\xA9\n\nTea.\n");
    // é is the one byte E9 here and the two bytes C3 A9 in the file, so comparing bytes would find
    // nothing. The capital C in the file must not matter either.
    const char keyword[] = "caf\xE9";
    // HELP_KEY takes its keyword as a pointer passed in the integer argument.
    ASSERT_TRUE(WinHelp(Requester, other.c_str(), HELP_KEY, reinterpret_cast<uintptr_t>(keyword)));
    EXPECT_EQ(TestHelpWindow(other).topic, "drinks");
}

TEST_F(HelpWindowTest, ContentsIsAJumpBackCanUndo) {
    ASSERT_TRUE(Follow("#keys"));
    ASSERT_TRUE(Press(TestHelpButton::Contents));
    EXPECT_EQ(Window().topic, "start");
    // The second press finds the contents already shown. If it added a step, the one Back below
    // would stay at start instead of reaching keys.
    ASSERT_TRUE(Press(TestHelpButton::Contents));
    ASSERT_TRUE(Press(TestHelpButton::Back)) << "the contents shown again add no step";
    EXPECT_EQ(Window().topic, "keys");
}

TEST_F(HelpWindowTest, SearchListsTitlesAndKeywordsBeforeTheText) {
    ASSERT_TRUE(Press(TestHelpButton::Search));
    ASSERT_TRUE(Window().searchShown);
    struct SearchCase {
        const char* typed;
        std::vector<std::string> found;
    };
    // Matches in titles and keywords come first, then matches in the text, each group in the
    // file's order. For "col" the title Colours and Fonts leads, although Welcome, which has the
    // word only in its text, stands earlier in the file.
    const SearchCase cases[] = {
        {"", {"Welcome", "Keys", "Colours and Fonts"}}, // every topic, in the file's order
        {"  ", {"Welcome", "Keys", "Colours and Fonts"}},
        {"col", {"Colours and Fonts", "Welcome"}}, // a title, then a topic's text
        {"KEY", {"Keys", "Welcome"}},              // case ignored
        {"board", {"Keys"}},                       // inside a keyword
        {"f", {"Keys", "Colours and Fonts"}},      // keywords F1 and font
        {"view", {"Welcome", "Colours and Fonts"}},
        {"teal", {"Colours and Fonts"}}, // shown text, not its markup
        {"**teal", {}},
        {"xyz", {}},
    };
    for (const SearchCase& c : cases) {
        ASSERT_TRUE(TestTypeHelpSearch(path_, c.typed));
        EXPECT_EQ(Window().searchResults, c.found) << "typed \"" << c.typed << "\"";
    }
    // This rests on the last case above finding nothing; a case with results added at the end
    // would change what is checked.
    EXPECT_FALSE(Press(TestHelpButton::GoTo)) << "nothing to go to";
}

TEST_F(HelpWindowTest, AChosenResultOpensItsTopicAndBackReturnsToTheTopicBefore) {
    ASSERT_TRUE(Follow("#keys"));
    ASSERT_TRUE(Press(TestHelpButton::Search));
    EXPECT_TRUE(Window().canGoBack) << "back from the search page";
    ASSERT_TRUE(TestTypeHelpSearch(path_, "view"));
    // Results count from 0, so 1 is Colours and Fonts. The refused choice of 2 must leave this one
    // in place, since Go To opens it.
    ASSERT_TRUE(TestChooseHelpSearchResult(path_, 1));
    EXPECT_FALSE(TestChooseHelpSearchResult(path_, 2)) << "two results only";
    ASSERT_TRUE(Press(TestHelpButton::GoTo));
    TestHelpWindowState window = Window();
    EXPECT_FALSE(window.searchShown);
    EXPECT_EQ(window.topic, "colours");
    // The search page is no step of the way: Back leads from colours straight to keys.
    ASSERT_TRUE(Press(TestHelpButton::Back));
    window = Window();
    EXPECT_FALSE(window.searchShown);
    EXPECT_EQ(window.topic, "keys");
}

TEST_F(HelpWindowTest, BackFromTheSearchPageShowsTheTopicUnderIt) {
    ASSERT_TRUE(Follow("#keys"));
    ASSERT_TRUE(Press(TestHelpButton::Search));
    // This Back only closes the search page. The step from start to keys is still there for the
    // next one.
    ASSERT_TRUE(Press(TestHelpButton::Back));
    TestHelpWindowState window = Window();
    EXPECT_FALSE(window.searchShown);
    EXPECT_EQ(window.topic, "keys");
    ASSERT_TRUE(Press(TestHelpButton::Back)) << "the way back is kept";
    EXPECT_EQ(Window().topic, "start");
    EXPECT_FALSE(TestTypeHelpSearch(path_, "keys")) << "no search page shown";
}

TEST_F(HelpWindowTest, ContextNumbersMayBeHexadecimalAndSeveral) {
    // The Keys topic lists 0x10, which is 16, and 17.
    for (const uintptr_t context : {uintptr_t{16}, uintptr_t{17}}) {
        ASSERT_TRUE(WinHelp(Requester, path_.c_str(), HELP_CONTEXT, context));
        EXPECT_EQ(Window().topic, "keys") << context;
        // Going back to start makes the second round prove a jump of its own, not a topic left
        // from the first.
        ASSERT_TRUE(Press(TestHelpButton::Contents));
    }
}

TEST_F(HelpWindowTest, AKeywordOfSeveralTopicsListsThem) {
    const char keyword[] = "view";
    // Two topics have this keyword, so the search page opens with both; a keyword of a single
    // topic opens that topic directly.
    ASSERT_TRUE(WinHelp(Requester, path_.c_str(), HELP_KEY, reinterpret_cast<uintptr_t>(keyword)));
    const TestHelpWindowState window = Window();
    EXPECT_TRUE(window.searchShown);
    EXPECT_EQ(window.searchResults, (std::vector<std::string>{"Welcome", "Colours and Fonts"}));
}

TEST_F(HelpWindowTest, AWindowTheUserClosedOpensAgainAtTheContents) {
    ASSERT_TRUE(Follow("#keys"));
    ASSERT_TRUE(TestCloseHelpWindowFromDesktop(path_));
    // The state can still be asked for after the window is closed, and a second close is refused.
    EXPECT_FALSE(Window().open);
    EXPECT_FALSE(TestCloseHelpWindowFromDesktop(path_));
    ASSERT_TRUE(WinHelp(Requester, path_.c_str(), HELP_CONTENTS, 0));
    const TestHelpWindowState window = Window();
    EXPECT_TRUE(window.open);
    EXPECT_EQ(window.topic, "start");
    EXPECT_FALSE(window.canGoBack) << "a new window starts a new way";
}

} // namespace

namespace {

// The help window opens on the screen, however small the screen is (at scale factor 2
// the offscreen screen is smaller than the window's usual size).
TEST_F(HelpWindowTest, HelpWindowPlacementIsInsideTheScreen) {
    TestPumpMessages(); // the desktop tells the window's frame
    const RECT frame = Window().frame;
    // An empty frame at the origin would pass the four checks below, so the width is checked
    // first.
    EXPECT_GT(frame.right - frame.left, 0);
    EXPECT_GE(frame.left, 0);
    EXPECT_GE(frame.top, 0);
    // A RECT's right and bottom are exclusive, so a frame that ends exactly at the screen's edge
    // is inside.
    EXPECT_LE(frame.right, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_LE(frame.bottom, GetSystemMetrics(SM_CYSCREEN));
}

} // namespace
