// Menu mode: the keyboard in the menu bar and its popups. Alt and a letter open the title
// with that mnemonic, Alt alone and F10 enter the bar, the keys walk it and open its
// titles, and however a menu closes, the keys reach the window again (plain keys, not Alt
// combinations) and no bar keeps them.
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include <gtest/gtest.h>
#include <windows.h>

#include "platform/resources/recording_window.h"

namespace {

using KeyList = std::vector<std::pair<UINT, WPARAM>>;

// Drives a recording window's menu by key presses and clicks, then reads two things back: the
// bar's highlighted and open entries, and the messages the window received. Take removes what it
// returns, so tests clear the record before the step they want to check. Most tests end with
// ExpectKeysReachTheWindow, which proves that menu mode is really over. The parameterised classes
// below derive from this one and add only their table of cases.
class MenuModeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        menu_ = CreateMenu();
        file_ = CreatePopupMenu();
        help_ = CreatePopupMenu();
        AppendMenu(file_, MF_STRING, 100, "&Open");
        AppendMenu(file_, MF_STRING, 101, "&Close");
        AppendMenu(help_, MF_STRING, 500, "&Contents");
        AppendMenu(menu_, MF_POPUP, file_, "&File");
        AppendMenu(menu_, MF_STRING, 700, "&Go!");
        AppendMenu(menu_, MF_POPUP | MF_GRAYED, CreatePopupMenu(), "&Disabled");
        AppendMenu(menu_, MF_POPUP, help_, "\b&Help");
        window_ = std::make_unique<RecordingWindow>(menu_);
    }
    void TearDown() override { window_.reset(); }

  public:
    // This part is public because the case tables further down call Press and Click from lambdas,
    // which are outside the class.
    HWND Window() const { return window_->Handle(); }

    // Presses the keys and runs the loop as a program does.
    void Press(const std::string& keys) {
        EXPECT_TRUE(TestPressKey(keys)) << keys;
        RunQueuedMessages(Window(), 0);
    }
    // A click of the left button at client coordinates.
    void Click(int x, int y) {
        // Press and release are both delivered before the queue runs, so the window handles the
        // click as a whole.
        TestMouse(Window(), TestMouseAction::Press, x, y);
        TestMouse(Window(), TestMouseAction::Release, x, y);
        RunQueuedMessages(Window(), 0);
    }

  protected:

    // Alt and F as a desktop delivers them: the popup opens while both are held, so their
    // releases go to the popup, not to the window.
    void OpenFileAsTheDesktopDoes() {
        // The queue has to run between the presses and the releases, or the popup would not be
        // open yet when the keys go up. An ASSERT that fails here ends only this helper, and the
        // calling test goes on.
        ASSERT_TRUE(TestKeyDown("Alt", false));
        ASSERT_TRUE(TestKeyDown("Alt+F", false));
        RunQueuedMessages(Window(), 0);
        ASSERT_EQ(OpenTitle(), "&File");
        ASSERT_TRUE(TestKeyUp("Alt+F"));
        ASSERT_TRUE(TestKeyUp("Alt"));
        RunQueuedMessages(Window(), 0);
    }

    // The labels of the titles drawn highlighted, and of the title whose popup is open.
    std::string HighlightedTitles() const {
        // Labels are joined with a space, so two titles highlighted at once read as "&File &Go!"
        // and fail a comparison with either one.
        std::string labels;
        for (const TestMenuBarEntry& title : TestMenuBarEntries(Window())) {
            if (title.highlighted) {
                labels += (labels.empty() ? "" : " ") + title.label;
            }
        }
        return labels;
    }
    std::string OpenTitle() const {
        for (const TestMenuBarEntry& title : TestMenuBarEntries(Window())) {
            if (title.open) {
                return title.label;
            }
        }
        return "";
    }
    // The active item of the open popup ("" when none).
    std::string ActiveItem() const {
        for (const TestMenuBarEntry& title : TestMenuBarEntries(Window())) {
            for (const TestMenuBarEntry& item : title.children) {
                // Requiring the title to be open keeps a highlight left in a closed popup from
                // counting as the active item.
                if (title.open && item.highlighted) {
                    return item.label;
                }
            }
        }
        return "";
    }

    // Presses the keys, runs the loop as a program does and takes the menu messages.
    std::vector<RecordedMessage> MenuMessagesOfKeys(const std::string& keys) {
        Press(keys);
        return window_->Take({WM_SYSCOMMAND, WM_INITMENU, WM_INITMENUPOPUP, WM_COMMAND});
    }

    KeyList KeysReceived() {
        KeyList keys;
        // Plain and system key messages are taken together in the order they arrived. A key that
        // wrongly came as an Alt combination therefore shows up in the list instead of going
        // unnoticed.
        for (const RecordedMessage& m : window_->Take({WM_KEYDOWN, WM_KEYUP, WM_CHAR, WM_SYSKEYDOWN,
                                                        WM_SYSKEYUP, WM_SYSCHAR})) {
            keys.emplace_back(m.message, m.wParam);
        }
        return keys;
    }

    // Page Down and a letter reach the window as plain keys and a character, and open no
    // menu: the keyboard is the window's.
    void ExpectKeysReachTheWindow(const std::string& after) {
        // Drops everything recorded so far, so the list below covers just the two keys pressed
        // next.
        window_->Take({});
        Press("PgDown");
        Press("A");
        // Page Down yields no character, while A yields WM_CHAR between its press and its release.
        // The key messages carry the virtual key 'A', and the character is 'a' because Shift is
        // up.
        const KeyList expected = {{WM_KEYDOWN, VK_NEXT}, {WM_KEYUP, VK_NEXT},
                                  {WM_KEYDOWN, 'A'},     {WM_CHAR, 'a'},
                                  {WM_KEYUP, 'A'}};
        EXPECT_EQ(KeysReceived(), expected) << after;
        EXPECT_EQ(OpenTitle(), "") << after;
        EXPECT_EQ(HighlightedTitles(), "") << after;
        // If Alt still counted as held, the next letter would arrive as an Alt combination and
        // could open a menu.
        EXPECT_EQ(GetAsyncKeyState(VK_MENU), 0) << after;
        EXPECT_EQ(GetFocus(), Window()) << after;
    }

    std::unique_ptr<RecordingWindow> window_;
    HMENU menu_ = 0;
    HMENU file_ = 0;
    HMENU help_ = 0;
};

// --- However an open menu closes, the keys are the window's again -----------------------

struct ClosingCase {
    const char* name;
    std::function<void(MenuModeTest&)> close;
    // The WM_COMMAND messages that closing this way must produce. Empty means that nothing may be
    // chosen.
    std::vector<RecordedMessage> commands;
};

// GetParam supplies the case, and the fixture itself is handed to the case's close function, which
// acts on the same window.
class MenuClosingTest : public MenuModeTest, public ::testing::WithParamInterface<ClosingCase> {};

TEST_P(MenuClosingTest, KeysReachTheWindowAgain) {
    OpenFileAsTheDesktopDoes();
    EXPECT_EQ(ActiveItem(), "&Open") << "opened from the keyboard, the first item is active";
    // Opening the popup recorded messages of its own, and they must not mix with those of the
    // closing step.
    window_->Take({});
    GetParam().close(*this);
    EXPECT_EQ(window_->Take({WM_COMMAND}), GetParam().commands);
    // The window never received the WM_KEYUP for F, so this checks that the key state was updated
    // all the same.
    EXPECT_EQ(GetAsyncKeyState('F'), 0) << "F's release went to the popup";
    ExpectKeysReachTheWindow(GetParam().name);
}

// Return takes the active first item, Open with id 100, and C takes Close with id 101. The other
// four ways choose nothing. The last argument builds the test names from the case names, so these
// must be unique and contain only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Ways, MenuClosingTest,
    ::testing::Values(
        ClosingCase{"Escape", [](MenuModeTest& test) { test.Press("Escape"); }, {}},
        ClosingCase{"EnterChoosesTheActiveItem", [](MenuModeTest& test) { test.Press("Return"); }, {{WM_COMMAND, 100, 0}}},
        ClosingCase{"AMnemonicChoosesItsItem", [](MenuModeTest& test) { test.Press("C"); }, {{WM_COMMAND, 101, 0}}},
        ClosingCase{"AClickElsewhere", [](MenuModeTest& test) { test.Click(150, 80); }, {}},
        ClosingCase{"ASecondAlt", [](MenuModeTest& test) { test.Press("Alt"); }, {}},
        ClosingCase{"F10", [](MenuModeTest& test) { test.Press("F10"); }, {}}),
    [](const ::testing::TestParamInfo<ClosingCase>& info) { return std::string(info.param.name); });

TEST_F(MenuModeTest, AfterEscapeTheBarKeepsNoKeysOfItsOwn) {
    Press("Alt+F");
    ASSERT_EQ(OpenTitle(), "&File");
    Press("Escape");
    window_->Take({});
    // Keys a bar would take for itself: moving along it, opening a title, a mnemonic.
    Press("Down");
    Press("Right");
    Press("F");
    // All three keys must arrive in full. If the bar still held the keyboard, Down or F would open
    // a popup and their messages would be absent from this list.
    const KeyList expected = {{WM_KEYDOWN, VK_DOWN}, {WM_KEYUP, VK_DOWN}, {WM_KEYDOWN, VK_RIGHT},
                              {WM_KEYUP, VK_RIGHT}, {WM_KEYDOWN, 'F'},    {WM_CHAR, 'f'},
                              {WM_KEYUP, 'F'}};
    EXPECT_EQ(KeysReceived(), expected);
    EXPECT_TRUE(window_->Take({WM_INITMENUPOPUP}).empty()) << "no popup opened";
    ExpectKeysReachTheWindow("Escape");
}

// --- Alt alone and F10 enter the bar -----------------------------------------------------

class MenuEntryTest : public MenuModeTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(MenuEntryTest, HighlightsTheFirstTitleAndTheBarTakesTheKeys) {
    Press(GetParam());
    // The lParam is 0 because no letter came with the key, and this is what makes the bar
    // highlight a title without opening one. WM_INITMENUPOPUP is taken below as well, to prove
    // that none was sent.
    const std::vector<RecordedMessage> expected = {{WM_SYSCOMMAND, SC_KEYMENU, 0}, {WM_INITMENU, menu_, 0}};
    EXPECT_EQ(window_->Take({WM_SYSCOMMAND, WM_INITMENU, WM_INITMENUPOPUP}), expected);
    EXPECT_EQ(HighlightedTitles(), "&File");
    EXPECT_EQ(OpenTitle(), "") << "no popup opens yet";
    Press("PgDown");
    EXPECT_TRUE(KeysReceived().empty()) << "the bar takes the keys";
    EXPECT_EQ(GetFocus(), Window()) << "the window keeps the focus meanwhile";
    // GetFocus shows only where the focus is now. The absence of WM_KILLFOCUS shows that it did
    // not leave and come back either.
    EXPECT_TRUE(window_->Take({WM_KILLFOCUS}).empty());
}

INSTANTIATE_TEST_SUITE_P(Keys, MenuEntryTest, ::testing::Values("Alt", "F10"));

TEST_F(MenuModeTest, ArrowsWalkEveryTitleRoundTheBar) {
    Press("Alt");
    window_->Take({});
    // With four titles, the fourth Right is back at File, and Left from there wraps round to Help.
    // The grayed title is highlighted like the others and not skipped.
    const std::pair<const char*, const char*> steps[] = {
        {"Right", "&Go!"}, {"Right", "&Disabled"}, {"Right", "&Help"}, {"Right", "&File"},
        {"Left", "&Help"}, {"Left", "&Disabled"},
    };
    for (const auto& [key, title] : steps) {
        Press(key);
        EXPECT_EQ(HighlightedTitles(), title) << key;
        EXPECT_EQ(OpenTitle(), "") << key;
    }
    EXPECT_TRUE(KeysReceived().empty());
}

TEST_F(MenuModeTest, EnterUpOrDownOpensTheTitleWithItsFirstItemActive) {
    for (const char* key : {"Return", "Down", "Up"}) {
        // Every round starts from a closed menu: choosing Contents at the end of the previous one
        // has left menu mode, so Alt enters the bar afresh.
        Press("Alt");
        Press("Left"); // round to the right-aligned title
        window_->Take({});
        Press(key);
        // Entering the bar has already sent a WM_INITMENU, which the Take above removed. The one
        // expected here is sent again when the title opens.
        const std::vector<RecordedMessage> opened = {{WM_INITMENU, menu_, 0},
                                                     {WM_INITMENUPOPUP, help_, MAKELPARAM(3, 0)}};
        EXPECT_EQ(window_->Take({WM_INITMENU, WM_INITMENUPOPUP}), opened) << key;
        EXPECT_EQ(OpenTitle(), "&Help") << key;
        EXPECT_EQ(ActiveItem(), "&Contents") << key;
        Press("Return");
        const std::vector<RecordedMessage> chosen = {{WM_COMMAND, 500, 0}};
        EXPECT_EQ(window_->Take({WM_COMMAND}), chosen) << key;
        ExpectKeysReachTheWindow(key);
    }
}

struct LeavingCase {
    const char* name;
    // Performs the one action that should end menu mode. It gets the fixture so that it can use
    // Press and Click.
    std::function<void(MenuModeTest&)> leave;
};

class MenuLeavingTest : public MenuModeTest, public ::testing::WithParamInterface<LeavingCase> {};

TEST_P(MenuLeavingTest, TheKeysGoBackToTheWindow) {
    Press("Alt");
    // Moves on to Go!, a command without a popup. Leaving while it is highlighted must not carry
    // it out, which the check for WM_COMMAND below makes sure of.
    Press("Right");
    ASSERT_EQ(HighlightedTitles(), "&Go!");
    GetParam().leave(*this);
    EXPECT_TRUE(window_->Take({WM_COMMAND, WM_INITMENUPOPUP}).empty()) << "nothing chosen or opened";
    ExpectKeysReachTheWindow(GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, MenuLeavingTest,
    ::testing::Values(LeavingCase{"Escape", [](MenuModeTest& test) { test.Press("Escape"); }},
                      LeavingCase{"AltAgain", [](MenuModeTest& test) { test.Press("Alt"); }},
                      LeavingCase{"F10Again", [](MenuModeTest& test) { test.Press("F10"); }},
                      LeavingCase{"AClickInTheWindow", [](MenuModeTest& test) { test.Click(150, 80); }}),
    [](const ::testing::TestParamInfo<LeavingCase>& info) { return std::string(info.param.name); });

TEST_F(MenuModeTest, AClickInTheWindowLeavesTheBarAndStillReachesTheWindow) {
    Press("Alt");
    ASSERT_EQ(HighlightedTitles(), "&File");
    window_->Take({});
    Click(150, 80);
    // Exactly one press: the click that ends menu mode is neither swallowed by the bar nor
    // delivered twice.
    EXPECT_EQ(window_->Take({WM_LBUTTONDOWN}).size(), 1u);
    EXPECT_EQ(HighlightedTitles(), "");
}

TEST_F(MenuModeTest, ALetterInTheBarOpensItsTitleOrChoosesItsCommand) {
    Press("Alt");
    Press("H");
    EXPECT_EQ(OpenTitle(), "&Help");
    // Escape closes the popup and leaves menu mode too, so the Alt that follows enters the bar
    // again and does not leave it.
    Press("Escape");
    Press("Alt");
    window_->Take({});
    Press("G");
    const std::vector<RecordedMessage> chosen = {{WM_INITMENU, menu_, 0}, {WM_COMMAND, 700, 0}};
    EXPECT_EQ(window_->Take({WM_INITMENU, WM_COMMAND}), chosen);
    ExpectKeysReachTheWindow("G");
    Press("Alt");
    Press("Z");
    EXPECT_EQ(HighlightedTitles(), "&File") << "no title has Z: the keyboard stays in the bar";
    // Z left the highlight on File, so one Right reaches Go!, and Return must choose it.
    Press("Right");
    Press("Return");
    const std::vector<RecordedMessage> chosenByEnter = {{WM_COMMAND, 700, 0}};
    EXPECT_EQ(window_->Take({WM_COMMAND}), chosenByEnter) << "Enter chooses a command on the bar";
    ExpectKeysReachTheWindow("Return");
}

TEST_F(MenuModeTest, LeftAndRightInAPopupGoOnToTheNextTitle) {
    Press("Alt+H");
    ASSERT_EQ(OpenTitle(), "&Help");
    window_->Take({});
    Press("Right"); // round the bar to the first title
    // The lParam is 0 because File is at position 0. Only WM_INITMENUPOPUP is taken, so this check
    // says nothing about a WM_INITMENU on the way.
    const std::vector<RecordedMessage> opened = {{WM_INITMENUPOPUP, file_, 0}};
    EXPECT_EQ(window_->Take({WM_INITMENUPOPUP}), opened);
    EXPECT_EQ(OpenTitle(), "&File");
    EXPECT_EQ(ActiveItem(), "&Open");
    // File is the first title, so Left wraps to Help at position 3. The next Left reaches the
    // grayed title at 2, and the one after that Go! at 1.
    Press("Left");
    EXPECT_EQ(OpenTitle(), "&Help");
    Press("Left"); // a grayed title opens nothing: the keyboard stays in the bar on it
    EXPECT_EQ(OpenTitle(), "");
    EXPECT_EQ(HighlightedTitles(), "&Disabled");
    Press("Left");
    EXPECT_EQ(HighlightedTitles(), "&Go!");
    // The record was last cleared while Help was open, so this covers every arrow pressed since,
    // in the popups and on the bar.
    EXPECT_TRUE(KeysReceived().empty());
    Press("Escape");
    ExpectKeysReachTheWindow("Escape");
}

TEST_F(MenuModeTest, AnAltCombinationOrAltGrIsNoMenuKey) {
    Press("Alt+Z");
    // There is one command, carrying the letter. Releasing Alt after another key must not add a
    // second one with lParam 0, which would enter the bar.
    const std::vector<RecordedMessage> commands = {{WM_SYSCOMMAND, SC_KEYMENU, 'z'}};
    EXPECT_EQ(window_->Take({WM_SYSCOMMAND}), commands) << "only the mnemonic, which no title has";
    EXPECT_EQ(HighlightedTitles(), "");
    ExpectKeysReachTheWindow("Alt+Z");
    Press("AltGr"); // Ctrl+Alt on Windows
    EXPECT_TRUE(window_->Take({WM_SYSCOMMAND}).empty());
    ExpectKeysReachTheWindow("AltGr");
}

// --- Alt and a letter open the title with that mnemonic ----------------------------------

TEST_F(MenuModeTest, AltAndAMnemonicOpensThatPopup) {
    const std::vector<RecordedMessage> expected = {
        {WM_SYSCOMMAND, SC_KEYMENU, 'f'},
        {WM_INITMENU, menu_, 0},
        {WM_INITMENUPOPUP, file_, MAKELPARAM(0, 0)},
    };
    EXPECT_EQ(MenuMessagesOfKeys("Alt+F"), expected);
}

TEST_F(MenuModeTest, TheRightAlignedTitleOpensToo) {
    const std::vector<RecordedMessage> expected = {
        {WM_SYSCOMMAND, SC_KEYMENU, 'h'},
        {WM_INITMENU, menu_, 0},
        {WM_INITMENUPOPUP, help_, MAKELPARAM(3, 0)},
    };
    EXPECT_EQ(MenuMessagesOfKeys("Alt+H"), expected);
}

TEST_F(MenuModeTest, ACommandOnTheBarIsChosen) {
    const std::vector<RecordedMessage> expected = {
        {WM_SYSCOMMAND, SC_KEYMENU, 'g'},
        {WM_INITMENU, menu_, 0},
        {WM_COMMAND, 700, 0},
    };
    EXPECT_EQ(MenuMessagesOfKeys("Alt+G"), expected);
}

TEST_F(MenuModeTest, NoMnemonicOrAGrayedTitleOpensNothing) {
    for (const char* keys : {"Alt+Z", "Alt+D"}) {
        const std::vector<RecordedMessage> messages = MenuMessagesOfKeys(keys);
        // Each call takes the messages it caused, so the count for Alt+D does not include those of
        // Alt+Z.
        ASSERT_EQ(messages.size(), 1u) << keys;
        EXPECT_EQ(messages[0].message, static_cast<UINT>(WM_SYSCOMMAND)) << keys;
    }
}

TEST_F(MenuModeTest, APlainLetterIsNoMenuKey) {
    EXPECT_TRUE(MenuMessagesOfKeys("F").empty());
}

// --- What the default window procedure makes of each key message ---------------------------

constexpr LPARAM AltBit = LPARAM{1} << 29;
// Bit 30 of a key message tells whether the key was already down. On a press it marks a repeat
// from holding the key.
constexpr LPARAM RepeatBit = LPARAM{1} << 30;
// A release sets bit 31, and bit 30 as well, since a key that goes up was down before.
constexpr LPARAM ReleaseBits = (LPARAM{1} << 31) | RepeatBit;

// One message handed straight to the window, without the queue or a key press, so that its lParam
// bits can be chosen freely.
struct KeyMessage {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

struct DefaultKeyCase {
    const char* name;
    std::vector<KeyMessage> sent;
    std::vector<RecordedMessage> commands; // the WM_SYSCOMMANDs that follow
};

class DefaultMenuKeyTest : public MenuModeTest, public ::testing::WithParamInterface<DefaultKeyCase> {};

TEST_P(DefaultMenuKeyTest, SendsKeyMenuAsWindowsDoes) {
    for (const KeyMessage& key : GetParam().sent) {
        // Nothing runs the queue between these calls and Take, so the system command has to reach
        // the window while the message is being handled.
        SendMessage(Window(), key.message, key.wParam, key.lParam);
    }
    EXPECT_EQ(window_->Take({WM_SYSCOMMAND}), GetParam().commands);
}

// Releasing Alt enters the menu only if its press was seen and no other key went down in between.
// Repeats of Alt itself do not spoil that. F10 acts on its press instead, and only while bit 30 is
// clear. A character needs bit 29, and Alt with Space sends nothing here.
INSTANTIATE_TEST_SUITE_P(
    Messages, DefaultMenuKeyTest,
    ::testing::Values(
        DefaultKeyCase{"AltAlone",
                       {{WM_SYSKEYDOWN, VK_MENU, AltBit}, {WM_SYSKEYUP, VK_MENU, AltBit | ReleaseBits}},
                       {{WM_SYSCOMMAND, SC_KEYMENU, 0}}},
        DefaultKeyCase{"AltHeldWithRepeats",
                       {{WM_SYSKEYDOWN, VK_MENU, AltBit},
                        {WM_SYSKEYDOWN, VK_MENU, AltBit | RepeatBit},
                        {WM_SYSKEYUP, VK_MENU, AltBit | ReleaseBits}},
                       {{WM_SYSCOMMAND, SC_KEYMENU, 0}}},
        DefaultKeyCase{"AltReleaseWithoutItsPress", {{WM_SYSKEYUP, VK_MENU, AltBit | ReleaseBits}}, {}},
        DefaultKeyCase{"AnotherKeyBetween",
                       {{WM_SYSKEYDOWN, VK_MENU, AltBit},
                        {WM_SYSKEYDOWN, 'X', AltBit},
                        {WM_SYSKEYUP, VK_MENU, AltBit | ReleaseBits}},
                       {}},
        DefaultKeyCase{"F10", {{WM_SYSKEYDOWN, VK_F10, 0}}, {{WM_SYSCOMMAND, SC_KEYMENU, 0}}},
        DefaultKeyCase{"F10Repeated", {{WM_SYSKEYDOWN, VK_F10, RepeatBit}}, {}},
        DefaultKeyCase{"AltAndALetter", {{WM_SYSCHAR, 'f', AltBit}}, {{WM_SYSCOMMAND, SC_KEYMENU, 'f'}}},
        DefaultKeyCase{"AltAndSpace", {{WM_SYSCHAR, ' ', AltBit}}, {}},
        DefaultKeyCase{"ALetterWithoutAlt", {{WM_SYSCHAR, 'f', 0}}, {}}),
    [](const ::testing::TestParamInfo<DefaultKeyCase>& info) { return std::string(info.param.name); });

} // namespace
