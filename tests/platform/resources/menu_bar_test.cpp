// The menu bar widget: what it shows of a menu, and the messages it gives its owner.
#include <string>

#include <gtest/gtest.h>
#include <windows.h>

#include "platform/resources/recording_window.h"

namespace {

// Builds a menu of three titles, puts a bar for it on a recording window, and checks the bar's
// entries and the window's messages against what was done to the menu. Tests change the menu
// through the fixture's handles and read the bar through Title and FileItem, which ask for the
// entries anew on each call, so an old copy never hides a change. Commands are posted, so the
// queue has to be run before the window records them. The later tests create windows with
// CreateWindow instead and check whether the class menu, the menu argument or neither ends up on
// the bar.
class MenuBarTest : public ::testing::Test {
  protected:
    void SetUp() override {
        menu_ = CreateMenu();
        file_ = CreatePopupMenu();
        help_ = CreatePopupMenu();
        // The separator takes up a position too, so the items are Open 0, Reopen 1, separator 2,
        // Save Settings 3 and Exit 4. FileItem is called with these numbers throughout.
        AppendMenu(file_, MF_STRING, 100, "&Open");
        AppendMenu(file_, MF_STRING | MF_GRAYED, 101, "&Reopen");
        AppendMenu(file_, MF_SEPARATOR, 0, nullptr);
        AppendMenu(file_, MF_STRING | MF_CHECKED, 410, "Save Settings on &Exit");
        // Inside an item's text, 0x08 separates the label from the shortcut. At the start of a
        // title, as in the Help entry below, it moves that title to the right instead.
        AppendMenu(file_, MF_STRING, 199, "E&xit\bAlt+F4");
        AppendMenu(help_, MF_STRING, 500, "&Contents");
        AppendMenu(menu_, MF_POPUP, file_, "&File");
        AppendMenu(menu_, MF_STRING, 700, "&Go!");
        AppendMenu(menu_, MF_POPUP, help_, "\b&Help");
        ASSERT_TRUE(TestCreateMenuBar(window_.Handle(), menu_));
    }
    // The bar's entry with that label, at the top level.
    TestMenuBarEntry Title(const std::string& label) {
        for (const TestMenuBarEntry& entry : TestMenuBarEntries(window_.Handle())) {
            if (entry.label == label) {
                return entry;
            }
        }
        // ADD_FAILURE marks the test as failed but does not stop it. The empty entry returned next
        // has no children, so FileItem then reports its own failure instead of reading past the
        // end.
        ADD_FAILURE() << "no title " << label;
        return TestMenuBarEntry{};
    }
    // Looks the File title up again on every call and returns a copy of the child, so an entry
    // kept in a variable does not follow later changes to the menu.
    TestMenuBarEntry FileItem(size_t position) {
        const TestMenuBarEntry file = Title("&File");
        if (position >= file.children.size()) {
            ADD_FAILURE() << "no item at " << position;
            return TestMenuBarEntry{};
        }
        return file.children[position];
    }
    RecordingWindow window_;
    HMENU menu_ = 0;
    HMENU file_ = 0;
    HMENU help_ = 0;
};

TEST_F(MenuBarTest, ShowsTheMenuAsItStands) {
    const std::vector<TestMenuBarEntry> bar = TestMenuBarEntries(window_.Handle());
    ASSERT_EQ(bar.size(), 3u);
    EXPECT_EQ(bar[0].label, "&File");
    EXPECT_FALSE(bar[0].rightAligned);
    EXPECT_EQ(bar[1].label, "&Go!");
    EXPECT_EQ(bar[1].id, 700u) << "a command right on the bar";
    EXPECT_EQ(bar[2].label, "&Help") << "the 0x08 is not shown";
    EXPECT_TRUE(bar[2].rightAligned);

    struct ItemCase {
        const char* label;
        const char* shortcut;
        UINT id;
        bool separator;
        bool enabled;
        bool checked;
    };
    // One row per File item in menu order. The size check that follows must be an assertion,
    // because the loop uses the same index for both lists.
    const ItemCase items[] = {
        {"&Open", "", 100, false, true, false},
        {"&Reopen", "", 101, false, false, false},
        {"", "", 0, true, true, false},
        {"Save Settings on &Exit", "", 410, false, true, true},
        {"E&xit", "Alt+F4", 199, false, true, false},
    };
    ASSERT_EQ(bar[0].children.size(), std::size(items));
    for (size_t i = 0; i < std::size(items); ++i) {
        const TestMenuBarEntry& entry = bar[0].children[i];
        EXPECT_EQ(entry.label, items[i].label) << i;
        EXPECT_EQ(entry.shortcutText, items[i].shortcut) << i;
        EXPECT_EQ(entry.id, items[i].id) << i;
        EXPECT_EQ(entry.separator, items[i].separator) << i;
        // The enabled and checked values in the separator's row are never compared.
        if (!entry.separator) {
            EXPECT_EQ(entry.enabled, items[i].enabled) << i;
            EXPECT_EQ(entry.checked, items[i].checked) << i;
        }
    }
}

TEST_F(MenuBarTest, StateChangesShowAtOnce) {
    // Both calls return the state from before the change, which is what the expected values here
    // are. The items sit in the File popup, yet the calls name the top menu: a search by command
    // also goes through the popups.
    EXPECT_EQ(EnableMenuItem(menu_, 101, MF_BYCOMMAND | MF_ENABLED), MF_GRAYED);
    EXPECT_EQ(EnableMenuItem(menu_, 100, MF_BYCOMMAND | MF_GRAYED), MF_ENABLED);
    EXPECT_EQ(CheckMenuItem(menu_, 410, MF_BYCOMMAND | MF_UNCHECKED), MF_CHECKED);
    EXPECT_EQ(CheckMenuItem(menu_, 199, MF_BYCOMMAND | MF_CHECKED), MF_UNCHECKED);
    EXPECT_FALSE(FileItem(0).enabled);
    EXPECT_TRUE(FileItem(1).enabled);
    EXPECT_FALSE(FileItem(3).checked);
    EXPECT_TRUE(FileItem(4).checked);
}

TEST_F(MenuBarTest, ItemsAddedAndRemovedShowAtOnce) {
    // The new item goes in front of command 199, which was at position 4. Print therefore gets
    // position 4, Exit moves to 5 and the popup has six items.
    ASSERT_TRUE(InsertMenu(menu_, 199, MF_BYCOMMAND | MF_STRING, 150, "&Print\bCtrl+P"));
    ASSERT_EQ(Title("&File").children.size(), 6u);
    EXPECT_EQ(FileItem(4).label, "&Print");
    EXPECT_EQ(FileItem(4).shortcutText, "Ctrl+P");
    EXPECT_EQ(FileItem(5).label, "E&xit");
    // Modifying keeps the position but replaces both the text and the id, so command 150 no longer
    // exists after this.
    ASSERT_TRUE(ModifyMenu(menu_, 150, MF_BYCOMMAND | MF_STRING, 151, "P&review"));
    EXPECT_EQ(FileItem(4).label, "P&review");
    EXPECT_EQ(FileItem(4).id, 151u);
    ASSERT_TRUE(DeleteMenu(menu_, 1, MF_BYPOSITION)); // the "&Go!" command
    // With position 1 gone, Help moves from 2 to 1.
    const std::vector<TestMenuBarEntry> bar = TestMenuBarEntries(window_.Handle());
    ASSERT_EQ(bar.size(), 2u);
    EXPECT_EQ(bar[1].label, "&Help");
}

TEST_F(MenuBarTest, TextsAreWindows1252) {
    // In Windows-1252 these bytes are an accented e, the euro sign and a pair of curly quotes. The
    // label has to come back byte for byte. Position 5 is the first one after the five items from
    // SetUp.
    ASSERT_TRUE(AppendMenu(file_, MF_STRING, 160, "Caf\xE9 \x80 \x93quoted\x94"));
    EXPECT_EQ(FileItem(5).label, "Caf\xE9 \x80 \x93quoted\x94");
}

TEST_F(MenuBarTest, TextsFollowTheUtf8CodePage) {
    TestSetAnsiCodePage(CP_UTF8);
    // The labels read back in the code page: what the menu shows, written as UTF-8.
    ASSERT_TRUE(AppendMenu(file_, MF_STRING, 160, "&\xD0\xA4\xD0\xB0\xD0\xB9\xD0\xBB\bCtrl+\xC3\xA9"));
    // In UTF-8, 0xE9 opens a three-byte sequence, but the text ends right after it, so no valid
    // character can be formed.
    ASSERT_TRUE(AppendMenu(file_, MF_STRING, 161, "Caf\xE9"));
    // Both entries are copied while UTF-8 is still set, since labels are read back in the current
    // code page. The comparisons can then wait until 1252 is restored.
    const TestMenuBarEntry utf8 = FileItem(5);
    const TestMenuBarEntry latin1 = FileItem(6);
    TestSetAnsiCodePage(1252);
    EXPECT_EQ(utf8.label, "&Файл");
    EXPECT_EQ(utf8.shortcutText, "Ctrl+é");
    EXPECT_EQ(latin1.label, "Café") << "a byte that is no sequence shows as its 1252 character";
}

TEST_F(MenuBarTest, OpeningAPopupInitialisesTheMenuFirst) {
    // The handler runs while TestOpenMenuBarPopup is still working, so its change to Open has to
    // be in place by the time that call returns.
    window_.onMessage = [this](UINT message, WPARAM, LPARAM) {
        if (message == WM_INITMENU) {
            // The program decides the state only now, as the viewer grays Reopen.
            EnableMenuItem(menu_, 100, MF_BYCOMMAND | MF_GRAYED);
        }
    };
    ASSERT_TRUE(TestOpenMenuBarPopup(window_.Handle(), "&File"));
    // The low word of WM_INITMENUPOPUP's lParam is the title's position on the bar, 0 for File and
    // 2 for Help below. The high word is 0 because this is not the window's system menu.
    const std::vector<RecordedMessage> expected = {
        {WM_INITMENU, menu_, 0},
        {WM_INITMENUPOPUP, file_, MAKELPARAM(0, 0)},
    };
    EXPECT_EQ(window_.Take({WM_INITMENU, WM_INITMENUPOPUP, WM_COMMAND}), expected);
    EXPECT_FALSE(FileItem(0).enabled) << "the popup shows what WM_INITMENU did";

    // The first Take removed the messages of the File popup, so the list below holds those of Help
    // alone.
    ASSERT_TRUE(TestOpenMenuBarPopup(window_.Handle(), "&Help"));
    const std::vector<RecordedMessage> help = {
        {WM_INITMENU, menu_, 0},
        {WM_INITMENUPOPUP, help_, MAKELPARAM(2, 0)},
    };
    EXPECT_EQ(window_.Take({WM_INITMENU, WM_INITMENUPOPUP}), help)
        << "the right-hand popup keeps its position";
    EXPECT_FALSE(TestOpenMenuBarPopup(window_.Handle(), "&Nothing"));
}

TEST_F(MenuBarTest, ChoosingAnItemPostsItsCommand) {
    ASSERT_TRUE(TestChooseMenuBarItem(window_.Handle(), 199));
    EXPECT_TRUE(window_.Take({WM_COMMAND}).empty()) << "posted, not sent";
    MSG msg;
    ASSERT_TRUE(PeekMessage(&msg, window_.Handle(), WM_COMMAND, WM_COMMAND, PM_REMOVE));
    // For a menu command the high word of wParam is 0, and for an accelerator it is 1. Comparing
    // the whole value with 199 checks the id and the source together.
    EXPECT_EQ(msg.wParam, 199);
    EXPECT_EQ(msg.lParam, 0) << "a menu's WM_COMMAND, not an accelerator's";
    DispatchMessage(&msg);
    const std::vector<RecordedMessage> expected = {{WM_COMMAND, 199, 0}};
    EXPECT_EQ(window_.Take({WM_COMMAND}), expected);
}

TEST_F(MenuBarTest, ACommandOnTheBarInitialisesTheMenuAndPostsTheCommand) {
    ASSERT_TRUE(TestChooseMenuBarItem(window_.Handle(), 700));
    TestPumpMessages();
    // WM_INITMENU comes first although no popup opens, so a program can still update its menu
    // before a command on the bar reaches it.
    const std::vector<RecordedMessage> expected = {{WM_INITMENU, menu_, 0}, {WM_COMMAND, 700, 0}};
    EXPECT_EQ(window_.Take({WM_INITMENU, WM_COMMAND}), expected);
}

TEST_F(MenuBarTest, AGrayedItemCannotBeChosen) {
    // 101 is the grayed Reopen, and 4242 is no item's id. Both are refused at once, and running
    // the queue afterwards shows that nothing was posted either.
    EXPECT_FALSE(TestChooseMenuBarItem(window_.Handle(), 101));
    EXPECT_FALSE(TestChooseMenuBarItem(window_.Handle(), 4242));
    TestPumpMessages();
    EXPECT_TRUE(window_.Take({WM_COMMAND}).empty());
}

TEST_F(MenuBarTest, TheCheckMarkBelongsToTheMenu) {
    ASSERT_TRUE(TestChooseMenuBarItem(window_.Handle(), 410));
    EXPECT_TRUE(FileItem(3).checked) << "choosing does not toggle the mark by itself";
    TestPumpMessages();
    CheckMenuItem(menu_, 410, MF_BYCOMMAND | MF_UNCHECKED); // what the program does on the command
    EXPECT_FALSE(FileItem(3).checked);
}

TEST_F(MenuBarTest, HelpFlagRightAlignsFromThatTitleOn) {
    const HMENU bar = CreateMenu();
    AppendMenu(bar, MF_STRING, 1, "&Left");
    AppendMenu(bar, MF_STRING | MF_HELP, 2, "&Right");
    AppendMenu(bar, MF_STRING, 3, "&After");
    ASSERT_TRUE(TestCreateMenuBar(window_.Handle(), bar));
    const std::vector<TestMenuBarEntry> entries = TestMenuBarEntries(window_.Handle());
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_FALSE(entries[0].rightAligned);
    EXPECT_TRUE(entries[1].rightAligned);
    EXPECT_TRUE(entries[2].rightAligned) << "every title after the first right-aligned one";
    EXPECT_EQ(GetMenu(window_.Handle()), bar) << "the new bar replaced the old menu";
    // The window has let go of this menu in favour of the new one, so the test destroys it itself.
    // Its popups go with it.
    DestroyMenu(menu_);
}

TEST_F(MenuBarTest, DestroyingTheMenuEmptiesTheBar) {
    ASSERT_TRUE(DestroyMenu(menu_));
    EXPECT_EQ(GetMenu(window_.Handle()), 0);
    EXPECT_TRUE(TestMenuBarEntries(window_.Handle()).empty());
    // The handle still holds its old number here, so the refusal depends on the menu's being gone
    // and not on a zero handle.
    EXPECT_FALSE(TestCreateMenuBar(window_.Handle(), menu_)) << "no bar for a dead menu";
}

} // namespace

namespace {

constexpr HINSTANCE MenuModule = 9;
// MF_END marks the last item of its own level, and a popup's items follow it directly. The first
// row thus ends the bar after one title, and the second ends that title's popup after one item.
const MenuTemplateItem ClassMenuTemplate[] = {
    {MF_POPUP | MF_END, 0, "&File"},
    {MF_STRING | MF_END, 100, "&Open"},
};
const MenuResource ClassMenus[] = {{"ClassMenu", ClassMenuTemplate}};
const ModuleResources ClassMenuModule = {{}, ClassMenus, {}, {}, {}, {}};

LRESULT CALLBACK PlainProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(window, message, wParam, lParam);
}

// CreateWindow gives a top-level window the bar of its menu, and DestroyWindow takes the
// menu with the window.
class WindowMenuTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The class names its menu by resource, so the module has to be registered before a window
        // of the class is created.
        ASSERT_TRUE(RegisterModuleResources(MenuModule, &ClassMenuModule));
        WNDCLASS windowClass{};
        windowClass.lpfnWndProc = PlainProcedure;
        windowClass.hInstance = MenuModule;
        windowClass.lpszMenuName = "ClassMenu";
        windowClass.lpszClassName = "WithClassMenu";
        ASSERT_NE(RegisterClass(&windowClass), 0);
    }
    void TearDown() override {
        // The windows are reset while the module is still registered. SetUp registers the same
        // class name for every test, and RegisterClass returns 0 for a name already in use.
        TestResetWindows();
        RegisterModuleResources(MenuModule, nullptr);
    }
    // Passing 0 leaves the choice to the class, so the window gets ClassMenu. Any other value is
    // used in place of the class menu.
    HWND Create(HMENU menu) {
        return CreateWindow("WithClassMenu", "Menu", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, 0, menu,
                            MenuModule, nullptr);
    }
};

TEST_F(WindowMenuTest, TheClassMenuIsLoadedAndShown) {
    const HWND window = Create(0);
    ASSERT_NE(window, 0);
    // The handle is read now because a destroyed window can no longer be asked for its menu, and
    // the last check needs it.
    const HMENU menu = GetMenu(window);
    ASSERT_NE(menu, 0);
    const std::vector<TestMenuBarEntry> bar = TestMenuBarEntries(window);
    ASSERT_EQ(bar.size(), 1u);
    EXPECT_EQ(bar[0].label, "&File");
    ASSERT_EQ(bar[0].children.size(), 1u);
    EXPECT_EQ(bar[0].children[0].id, 100u);
    ASSERT_TRUE(DestroyWindow(window));
    TestPumpMessages();
    EXPECT_FALSE(IsMenu(menu)) << "the window's menu goes with it";
}

TEST_F(WindowMenuTest, AMenuArgumentReplacesTheClassMenu) {
    const HMENU own = CreateMenu();
    AppendMenu(own, MF_STRING, 7, "&Own");
    const HWND window = Create(own);
    ASSERT_NE(window, 0);
    EXPECT_EQ(GetMenu(window), own);
    const std::vector<TestMenuBarEntry> bar = TestMenuBarEntries(window);
    ASSERT_EQ(bar.size(), 1u);
    EXPECT_EQ(bar[0].label, "&Own");
}

TEST_F(WindowMenuTest, AChildWindowHasNoMenuBar) {
    const HWND parent = Create(0);
    // The class names a menu and the argument is not 0, yet neither may become a menu: for a
    // WS_CHILD window, 42 is the child's id.
    const HWND child = CreateWindow("WithClassMenu", "", WS_CHILD | WS_VISIBLE, 0, 0, 50, 50,
                                    parent, 42, MenuModule, nullptr);
    ASSERT_NE(child, 0);
    EXPECT_EQ(GetMenu(child), 0) << "a child's menu argument is its id";
    EXPECT_TRUE(TestMenuBarEntries(child).empty());
}

} // namespace
