// TranslateAccelerator: which key messages become commands, and what the window sees.
#include <string>

#include <gtest/gtest.h>
#include <windows.h>

#include "platform/resources/recording_window.h"

namespace {

// Registers a module with one accelerator table, presses keys, runs the queued messages and checks
// what a recording window received. SetUp registers the resources before it loads the table, and
// TearDown withdraws them. Most tests go through TestPressKey and RunQueuedMessages; others hand a
// message they built straight to TranslateAccelerator. A second fixture adds a menu bar to the
// same window, where the state of the menu item decides whether a command is sent.
constexpr HINSTANCE TestModule = 7;

// Modifiers have to match exactly for the virtual key entries. The entries for 'q' and 'Q' name no
// Shift, since the typed character already tells them apart. Command 200 is also an item in the
// menu fixture, and 300 is in no menu; the tests below rely on both.
const ACCEL Entries[] = {
    {FVIRTKEY, VK_F1, 500},
    {FVIRTKEY, VK_F3, 301},
    {FVIRTKEY, VK_F7, 300},
    {FVIRTKEY | FCONTROL, VK_INSERT, 200},
    {FVIRTKEY | FSHIFT, VK_F5, 605},
    {FVIRTKEY | FALT, 'X', 606},
    {FVIRTKEY | FCONTROL | FSHIFT, 'K', 607},
    {0, 'q', 608}, // a character entry: the character typed, whatever made it
    {0, 'Q', 609},
    {FALT, 'w', 610},       // a character typed with Alt (WM_SYSCHAR)
    {FVIRTKEY, VK_F3, 999}, // never reached: the first match wins
};
const AcceleratorResource Tables[] = {{"Keys", Entries}};
// Only the accelerator tables are filled in; the other kinds of resource stay empty.
const ModuleResources Module = {{}, {}, Tables, {}, {}, {}};

// No entry uses 0, so it can stand for the absence of a command.
constexpr WPARAM NoCommand = 0;

class AcceleratorsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(RegisterModuleResources(TestModule, &Module));
        // Works only after the registration above, since the table is looked up by module and
        // name.
        table_ = LoadAccelerators(TestModule, "Keys");
        ASSERT_NE(table_, 0);
    }
    // Null in place of the resources withdraws them, so the next SetUp can register again.
    void TearDown() override { RegisterModuleResources(TestModule, nullptr); }

    // Presses the keys and runs the loop; the one command that arrived, or NoCommand.
    WPARAM CommandOfKeys(const std::string& keys) {
        EXPECT_TRUE(TestPressKey(keys)) << keys;
        RunQueuedMessages(window_.Handle(), table_);
        // Take has to remove what it returns: one test calls this function for many keys on the
        // same window, and the commands of earlier keys would otherwise be counted again.
        const std::vector<RecordedMessage> commands = window_.Take({WM_COMMAND});
        // EXPECT and not ASSERT, because an ASSERT can only stand in a function that returns void.
        EXPECT_LE(commands.size(), 1u) << keys;
        if (commands.empty()) {
            return NoCommand;
        }
        EXPECT_EQ(commands[0].lParam, MAKELPARAM(0, 1)) << keys << ": an accelerator's WM_COMMAND";
        return commands[0].wParam;
    }

    RecordingWindow window_;
    HACCEL table_ = 0;
};

TEST_F(AcceleratorsTest, KeysWithExactlyTheirModifiers) {
    struct KeyCase {
        const char* keys;
        WPARAM command;
    };
    const KeyCase cases[] = {
        {"F1", 500},
        {"F3", 301},
        {"F7", 300},
        {"Ctrl+Ins", 200},
        {"Ins", NoCommand}, // Ctrl is required
        {"Shift+Ins", NoCommand},
        {"Ctrl+Shift+Ins", NoCommand}, // an extra modifier is no match
        {"Ctrl+Alt+Ins", NoCommand},
        {"Ctrl+F1", NoCommand},
        {"Shift+F3", NoCommand},
        {"Alt+F7", NoCommand},
        {"F2", NoCommand},
        {"Shift+F5", 605},
        {"F5", NoCommand},
        {"Alt+X", 606},
        {"X", NoCommand},
        {"Ctrl+Shift+K", 607},
        {"Ctrl+K", NoCommand},
        {"Q", 608},       // the key types 'q'
        {"Shift+Q", 609}, // ... and with Shift 'Q'
        {"Alt+W", 610},
        {"W", NoCommand},
    };
    for (const KeyCase& c : cases) {
        EXPECT_EQ(CommandOfKeys(c.keys), c.command) << c.keys;
    }
}

TEST_F(AcceleratorsTest, ATranslatedKeyIsNotDispatched) {
    ASSERT_TRUE(TestPressKey("F3"));
    // The result counts the translated messages: 1 for F3, and 0 for F2 below, which has no entry.
    EXPECT_EQ(RunQueuedMessages(window_.Handle(), table_), 1);
    const std::vector<RecordedMessage> keys = window_.Take({WM_KEYDOWN});
    for (const RecordedMessage& key : keys) {
        EXPECT_NE(key.wParam, VK_F3) << "F3 went to the window as well";
    }
    ASSERT_TRUE(TestPressKey("F2"));
    EXPECT_EQ(RunQueuedMessages(window_.Handle(), table_), 0);
    const std::vector<RecordedMessage> f2 = window_.Take({WM_KEYDOWN});
    // Stops the test here if nothing arrived, as the next line reads the first element.
    ASSERT_EQ(f2.size(), 1u) << "any other key reaches the window";
    EXPECT_EQ(f2[0].wParam, VK_F2);
}

TEST_F(AcceleratorsTest, OnlyKeyAndCharacterMessagesTranslate) {
    MSG msg{};
    msg.hwnd = window_.Handle();
    // F1 has an entry, so in the loop only the kind of message can be the reason for a 0.
    msg.wParam = VK_F1;
    for (UINT message : {WM_KEYUP, WM_SYSKEYUP, WM_MOUSEMOVE, WM_COMMAND}) {
        msg.message = message;
        EXPECT_EQ(TranslateAccelerator(window_.Handle(), table_, &msg), 0) << message;
    }
    // From here the message itself would match, so each 0 below comes from the one argument that
    // is wrong.
    msg.message = WM_KEYDOWN;
    EXPECT_EQ(TranslateAccelerator(window_.Handle(), 0, &msg), 0) << "no table";
    EXPECT_EQ(TranslateAccelerator(window_.Handle(), 0x1234, &msg), 0) << "not a table";
    EXPECT_EQ(TranslateAccelerator(0, table_, &msg), 0) << "no window";
    EXPECT_EQ(TranslateAccelerator(window_.Handle(), table_, nullptr), 0);
    EXPECT_TRUE(window_.Take({WM_COMMAND}).empty());
}

// Table names match without regard to case. An unknown name or a module that was not registered
// gives 0.
TEST_F(AcceleratorsTest, TheSameTableGivesTheSameHandle) {
    EXPECT_EQ(LoadAccelerators(TestModule, "KEYS"), table_);
    EXPECT_EQ(LoadAccelerators(TestModule, "Missing"), 0);
    EXPECT_EQ(LoadAccelerators(99, "Keys"), 0);
}

// A window whose menu holds the commands: Windows lets the program update the menu first.
class MenuAcceleratorsTest : public AcceleratorsTest {
  protected:
    void SetUp() override {
        AcceleratorsTest::SetUp();
        menu_ = CreateMenu();
        file_ = CreatePopupMenu();
        edit_ = CreatePopupMenu();
        AppendMenu(file_, MF_STRING, 100, "&Open");
        AppendMenu(edit_, MF_STRING, 200, "&Copy\bCtrl+Ins");
        AppendMenu(menu_, MF_POPUP, file_, "&File");
        AppendMenu(menu_, MF_POPUP, edit_, "&Edit");
        ASSERT_TRUE(TestCreateMenuBar(window_.Handle(), menu_));
        ASSERT_EQ(GetMenu(window_.Handle()), menu_);
    }
    HMENU menu_ = 0;
    HMENU file_ = 0;
    HMENU edit_ = 0;
};

TEST_F(MenuAcceleratorsTest, TheMenuIsInitialisedBeforeTheCommand) {
    ASSERT_TRUE(TestPressKey("Ctrl+Ins"));
    EXPECT_EQ(RunQueuedMessages(window_.Handle(), table_), 1);
    const std::vector<RecordedMessage> expected = {
        {WM_INITMENU, menu_, 0},
        {WM_INITMENUPOPUP, edit_, MAKELPARAM(1, 0)},
        {WM_COMMAND, 200, MAKELPARAM(0, 1)},
    };
    EXPECT_EQ(window_.Take({WM_INITMENU, WM_INITMENUPOPUP, WM_COMMAND}), expected);
}

TEST_F(MenuAcceleratorsTest, AGrayedItemSwallowsTheKeyWithoutACommand) {
    // By command, the item is found from the menu bar although it sits in the Edit popup.
    EnableMenuItem(menu_, 200, MF_BYCOMMAND | MF_GRAYED);
    ASSERT_TRUE(TestPressKey("Ctrl+Ins"));
    // The key still counts as translated, so it does not go on to the window as an ordinary key
    // press.
    EXPECT_EQ(RunQueuedMessages(window_.Handle(), table_), 1);
    EXPECT_TRUE(window_.Take({WM_COMMAND}).empty());
}

TEST_F(MenuAcceleratorsTest, AnItemGrayedDuringInitMenuSendsNoCommand) {
    // The item is enabled when the key is pressed and grayed only while WM_INITMENU is handled.
    // Its state therefore has to be looked at after that message, or the command would still be
    // sent.
    window_.onMessage = [this](UINT message, WPARAM, LPARAM) {
        if (message == WM_INITMENU) {
            EnableMenuItem(menu_, 200, MF_BYCOMMAND | MF_GRAYED);
        }
    };
    ASSERT_TRUE(TestPressKey("Ctrl+Ins"));
    RunQueuedMessages(window_.Handle(), table_);
    EXPECT_TRUE(window_.Take({WM_COMMAND}).empty());
}

// F7 gives 300, which no menu item carries, so there is no menu to bring up to date first.
TEST_F(MenuAcceleratorsTest, ACommandOutsideTheMenuComesAlone) {
    ASSERT_TRUE(TestPressKey("F7"));
    RunQueuedMessages(window_.Handle(), table_);
    const std::vector<RecordedMessage> expected = {{WM_COMMAND, 300, MAKELPARAM(0, 1)}};
    EXPECT_EQ(window_.Take({WM_INITMENU, WM_INITMENUPOPUP, WM_COMMAND}), expected);
}

TEST_F(MenuAcceleratorsTest, ADisabledWindowGetsTheCommandWithoutMenuInitialisation) {
    MSG msg{};
    msg.hwnd = window_.Handle();
    msg.message = WM_KEYDOWN;
    msg.wParam = VK_F1;
    // Puts command 500 into the menu, so that the missing menu messages can only come from the
    // window being disabled and not from a command outside the menu.
    AppendMenu(file_, MF_STRING, 500, "&Contents");
    EnableWindow(window_.Handle(), FALSE);
    window_.Take({});
    EXPECT_EQ(TranslateAccelerator(window_.Handle(), table_, &msg), 1);
    const std::vector<RecordedMessage> expected = {{WM_COMMAND, 500, MAKELPARAM(0, 1)}};
    EXPECT_EQ(window_.Take({WM_INITMENU, WM_INITMENUPOPUP, WM_COMMAND}), expected);
}

} // namespace
