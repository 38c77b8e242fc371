// Alt and a letter open the menu bar's popup with that mnemonic, through DefWindowProc.
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <windows.h>

#include "platform/resources/recording_window.h"

namespace {

// Presses Alt combinations on a window with a four-title menu and checks the exact order of the
// menu messages that result. SetUp fills the menu before the window is created with it. Each test
// then goes through MenuMessagesOfKeys, which presses the keys, runs the queue and takes the
// recorded messages, so each call sees only its own.
class MenuKeysTest : public ::testing::Test {
  protected:
    void SetUp() override {
        menu_ = CreateMenu();
        file_ = CreatePopupMenu();
        help_ = CreatePopupMenu();
        AppendMenu(file_, MF_STRING, 100, "&Open");
        AppendMenu(help_, MF_STRING, 500, "&Contents");
        AppendMenu(menu_, MF_POPUP, file_, "&File");
        AppendMenu(menu_, MF_STRING, 700, "&Go!");
        // The grayed title still counts as position 2, which puts Help at 3. Its empty popup needs
        // no member, because it belongs to the menu it is appended to.
        AppendMenu(menu_, MF_POPUP | MF_GRAYED, CreatePopupMenu(), "&Disabled");
        AppendMenu(menu_, MF_POPUP, help_, "\b&Help");
        window_ = std::make_unique<RecordingWindow>(menu_);
        ASSERT_EQ(GetMenu(window_->Handle()), menu_);
    }
    void TearDown() override { window_.reset(); }

    // Presses the keys and runs the loop as a program does.
    std::vector<RecordedMessage> MenuMessagesOfKeys(const std::string& keys) {
        EXPECT_TRUE(TestPressKey(keys)) << keys;
        RunQueuedMessages(window_->Handle(), 0);
        return window_->Take({WM_SYSCOMMAND, WM_INITMENU, WM_INITMENUPOPUP, WM_COMMAND});
    }

    std::unique_ptr<RecordingWindow> window_;
    HMENU menu_ = 0;
    HMENU file_ = 0;
    HMENU help_ = 0;
};

TEST_F(MenuKeysTest, AltAndAMnemonicOpensThatPopup) {
    const std::vector<RecordedMessage> expected = {
        {WM_SYSCOMMAND, SC_KEYMENU, 'f'},
        {WM_INITMENU, menu_, 0},
        {WM_INITMENUPOPUP, file_, MAKELPARAM(0, 0)},
    };
    EXPECT_EQ(MenuMessagesOfKeys("Alt+F"), expected);
}

TEST_F(MenuKeysTest, TheRightAlignedTitleOpensToo) {
    const std::vector<RecordedMessage> expected = {
        {WM_SYSCOMMAND, SC_KEYMENU, 'h'},
        {WM_INITMENU, menu_, 0},
        {WM_INITMENUPOPUP, help_, MAKELPARAM(3, 0)},
    };
    EXPECT_EQ(MenuMessagesOfKeys("Alt+H"), expected);
}

TEST_F(MenuKeysTest, ACommandOnTheBarIsChosen) {
    // Go! has no popup, so WM_COMMAND takes the place of WM_INITMENUPOPUP.
    const std::vector<RecordedMessage> expected = {
        {WM_SYSCOMMAND, SC_KEYMENU, 'g'},
        {WM_INITMENU, menu_, 0},
        {WM_COMMAND, 700, 0},
    };
    EXPECT_EQ(MenuMessagesOfKeys("Alt+G"), expected);
}

TEST_F(MenuKeysTest, NoMnemonicOrAGrayedTitleOpensNothing) {
    for (const char* keys : {"Alt+Z", "Alt+D"}) {
        const std::vector<RecordedMessage> messages = MenuMessagesOfKeys(keys);
        ASSERT_EQ(messages.size(), 1u) << keys;
        // The system command is still sent, but no WM_INITMENU follows it, whether the letter
        // matches no title or a grayed one.
        EXPECT_EQ(messages[0].message, static_cast<UINT>(WM_SYSCOMMAND)) << keys;
    }
}

TEST_F(MenuKeysTest, APlainLetterIsNoMenuKey) {
    EXPECT_TRUE(MenuMessagesOfKeys("F").empty());
}

} // namespace
