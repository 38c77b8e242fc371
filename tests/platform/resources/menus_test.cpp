// Menus in the layer: templates, building, item state by command and by position.
#include <string>

#include <gtest/gtest.h>
#include <windows.h>

namespace {

// The tests load menus from templates registered for one module handle, or build them call by
// call, and read them back by position and by command. MenusTest registers the resources, loads
// one menu and fetches its first popup before each test, then undoes both afterwards. The tests
// outside the fixture create their own menus and destroy them at the end. A menu owns the popups
// attached to it, so destroying the bar is enough to release a whole tree.
constexpr HINSTANCE TestModule = 7;

// clang-format off
const MenuTemplateItem TwoPopups[] = {
    {MF_POPUP, 0, "&File"},
        {MF_STRING, 100, "&Open"},
        {MF_STRING | MF_GRAYED, 101, "&Reopen"},
        {MF_SEPARATOR, 0, ""},
        {MF_STRING, 0, ""},                // the resource compiler's MENUITEM SEPARATOR
        {MF_POPUP, 0, "&Recent"},
            {MF_STRING | MF_END, 150, "one"},
        {MF_STRING | MF_END, 199, "E&xit\bAlt+F4"},
    {MF_POPUP | MF_END, 0, "\b&Help"},
        {MF_STRING | MF_CHECKED | MF_END, 500, "&Contents"},
};
// The MF_END on "&Open" closes the File popup, so the reader is back at bar level for "&Edit" and
// then runs out of items one level down.
const MenuTemplateItem MissingEnd[] = {
    {MF_POPUP, 0, "&File"},
        {MF_STRING | MF_END, 100, "&Open"},
    {MF_POPUP, 0, "&Edit"},             // neither this popup nor the bar is ever ended
        {MF_STRING, 200, "&Copy"},
};
// MF_END on the first item closes the bar itself, which leaves "stray" outside any menu.
const MenuTemplateItem TrailingItems[] = {
    {MF_STRING | MF_END, 100, "&Open"},
    {MF_STRING, 101, "stray"},
};
// The list is properly ended, so the item type alone is what makes this template fail to load.
const MenuTemplateItem BitmapItem[] = {
    {MF_BITMAP | MF_END, 100, "picture"},
};
// clang-format on

const MenuResource Menus[] = {
    {"TwoPopups", TwoPopups},
    {"MissingEnd", MissingEnd},
    {"TrailingItems", TrailingItems},
    {"BitmapItem", BitmapItem},
    {"Empty", {}},
};
const ModuleResources Module = {{}, Menus, {}, {}, {}, {}};

// Text of 64 characters or more would come back cut to 63, as the last byte holds the zero. The
// string is built from the returned length, so a missing item must give 0: the buffer is not
// initialised, and a negative length would turn into a huge size.
std::string MenuString(HMENU menu, UINT item, UINT flags) {
    char buffer[64];
    const int length = GetMenuString(menu, item, buffer, sizeof buffer, flags);
    return std::string(buffer, static_cast<size_t>(length));
}

class MenusTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(RegisterModuleResources(TestModule, &Module));
        // LoadMenu finds the template through the registration, so this has to follow it.
        menu_ = LoadMenu(TestModule, "TwoPopups");
        ASSERT_NE(menu_, 0);
        file_ = GetSubMenu(menu_, 0);
        ASSERT_NE(file_, 0);
    }
    void TearDown() override {
        // A test may have destroyed the menu already, as DestroyMenuDestroysItsPopups does.
        if (IsMenu(menu_)) {
            DestroyMenu(menu_);
        }
        RegisterModuleResources(TestModule, nullptr);
    }
    HMENU menu_ = 0;
    // Owned by menu_ and destroyed with it, so TearDown does not destroy it separately.
    HMENU file_ = 0;
};

TEST_F(MenusTest, TemplateBuildsTheTree) {
    ASSERT_EQ(GetMenuItemCount(menu_), 2);
    EXPECT_EQ(MenuString(menu_, 0, MF_BYPOSITION), "&File");
    EXPECT_EQ(MenuString(menu_, 1, MF_BYPOSITION), "\b&Help");
    EXPECT_EQ(GetMenuItemID(menu_, 0), static_cast<UINT>(-1)) << "a popup item has no command";

    // Open, Reopen, two separators, Recent and Exit make six; "one" belongs to Recent and is not
    // counted here.
    ASSERT_EQ(GetMenuItemCount(file_), 6);
    // Indexed by position: both separators report 0 and the Recent popup at position 4 reports -1.
    const UINT ids[] = {100, 101, 0, 0, static_cast<UINT>(-1), 199};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(GetMenuItemID(file_, i), ids[i]) << "position " << i;
    }
    EXPECT_EQ(MenuString(file_, 199, MF_BYCOMMAND), "E&xit\bAlt+F4");
    EXPECT_EQ(GetMenuState(file_, 2, MF_BYPOSITION), static_cast<UINT>(MF_SEPARATOR));
    EXPECT_EQ(GetMenuState(file_, 3, MF_BYPOSITION), static_cast<UINT>(MF_SEPARATOR))
        << "an empty item with id 0 is a separator";
    EXPECT_EQ(GetMenuState(file_, 101, MF_BYCOMMAND), static_cast<UINT>(MF_GRAYED));
    // The search starts at the bar and has to go down into the Help popup to find command 500.
    EXPECT_EQ(GetMenuState(menu_, 500, MF_BYCOMMAND), static_cast<UINT>(MF_CHECKED))
        << "the last item of the bar's last popup keeps its state but not MF_END";
    const HMENU recent = GetSubMenu(file_, 4);
    ASSERT_NE(recent, 0);
    EXPECT_EQ(GetMenuItemCount(recent), 1);
    EXPECT_EQ(GetMenuItemID(recent, 0), 150u);
}

TEST_F(MenusTest, EachLoadIsANewMenu) {
    // The name differs in case from the registered one and must still be found.
    const HMENU again = LoadMenu(TestModule, "twopopups");
    ASSERT_NE(again, 0);
    EXPECT_NE(again, menu_);
    EnableMenuItem(again, 100, MF_BYCOMMAND | MF_GRAYED);
    // Command 100 was greyed in the second copy; the fixture's copy must still be enabled, which
    // shows that the two share no item state.
    EXPECT_EQ(GetMenuState(menu_, 100, MF_BYCOMMAND), static_cast<UINT>(MF_ENABLED));
    EXPECT_TRUE(DestroyMenu(again));
}

TEST(MenuTemplates, MalformedTemplatesLoadNothing) {
    ASSERT_TRUE(RegisterModuleResources(TestModule, &Module));
    // Four names are registered with unusable templates and the last is not registered at all; the
    // caller sees the same 0 for both.
    for (const char* name : {"MissingEnd", "TrailingItems", "BitmapItem", "Empty", "NoSuchMenu"}) {
        EXPECT_EQ(LoadMenu(TestModule, name), 0) << name;
    }
    RegisterModuleResources(TestModule, nullptr);
}

TEST_F(MenusTest, EnableAndCheckReturnThePreviousState) {
    struct StateCase {
        bool check; // CheckMenuItem, else EnableMenuItem
        UINT item;
        UINT flags;
        // Holds the old state bits rather than a truth value, so 0 means enabled or unchecked, and
        // -1 is left to mean that no item was found.
        BOOL previous;
        UINT stateAfter;
    };
    // The rows run in order on one menu, and each expects the state left by the rows before it.
    // Item 101 starts greyed from the template, so the first row gets MF_GRAYED back. Enabling and
    // checking change separate bits: checking the greyed item gives MF_GRAYED | MF_CHECKED, and
    // unchecking it leaves MF_GRAYED.
    const StateCase cases[] = {
        {false, 101, MF_BYCOMMAND | MF_ENABLED, MF_GRAYED, MF_ENABLED},
        {false, 101, MF_BYCOMMAND | MF_GRAYED, MF_ENABLED, MF_GRAYED},
        {false, 101, MF_BYCOMMAND | MF_DISABLED, MF_GRAYED, MF_DISABLED},
        {false, 101, MF_BYCOMMAND | MF_GRAYED, MF_DISABLED, MF_GRAYED},
        {true, 101, MF_BYCOMMAND | MF_CHECKED, MF_UNCHECKED, MF_GRAYED | MF_CHECKED},
        {true, 101, MF_BYCOMMAND | MF_CHECKED, MF_CHECKED, MF_GRAYED | MF_CHECKED},
        {true, 101, MF_BYCOMMAND | MF_UNCHECKED, MF_CHECKED, MF_GRAYED},
        {false, 150, MF_BYCOMMAND | MF_GRAYED, MF_ENABLED, MF_GRAYED}, // a popup inside a popup
        {false, 0, MF_BYPOSITION | MF_GRAYED, MF_ENABLED, MF_GRAYED},
        {true, 5, MF_BYPOSITION | MF_CHECKED, MF_UNCHECKED, MF_CHECKED},
    };
    for (const StateCase& c : cases) {
        const BOOL previous = c.check ? CheckMenuItem(file_, c.item, c.flags)
                                      : EnableMenuItem(file_, c.item, c.flags);
        EXPECT_EQ(previous, c.previous) << "item " << c.item;
        // The mask keeps just the way of addressing the item; without MF_BYPOSITION it yields 0,
        // which is MF_BYCOMMAND.
        EXPECT_EQ(GetMenuState(file_, c.item, c.flags & MF_BYPOSITION), c.stateAfter)
            << "item " << c.item;
    }
}

TEST_F(MenusTest, MissingItemsGiveMinusOne) {
    EXPECT_EQ(EnableMenuItem(menu_, 4242, MF_BYCOMMAND | MF_GRAYED), -1);
    EXPECT_EQ(CheckMenuItem(menu_, 4242, MF_BYCOMMAND | MF_CHECKED), -1);
    // The bar has positions 0 and 1, so 2 is the first one past the end.
    EXPECT_EQ(EnableMenuItem(menu_, 2, MF_BYPOSITION | MF_GRAYED), -1);
    EXPECT_EQ(GetMenuState(menu_, 4242, MF_BYCOMMAND), static_cast<UINT>(-1));
    EXPECT_EQ(GetMenuState(0, 100, MF_BYCOMMAND), static_cast<UINT>(-1));
    EXPECT_EQ(EnableMenuItem(0x1234, 100, MF_BYCOMMAND), -1) << "not a menu handle";
    EXPECT_EQ(GetMenuItemCount(0x1234), -1);
    EXPECT_EQ(MenuString(menu_, 4242, MF_BYCOMMAND), "");
}

TEST_F(MenusTest, PopupStateCountsItsItems) {
    // For a popup the item count sits in the high byte above the flags: six items give 0x600, and
    // with MF_POPUP (0x10) the state is 0x610. Items of nested popups are not included.
    EXPECT_EQ(GetMenuState(menu_, 0, MF_BYPOSITION), static_cast<UINT>((6 << 8) | MF_POPUP));
    EXPECT_EQ(GetMenuState(menu_, 1, MF_BYPOSITION), static_cast<UINT>((1 << 8) | MF_POPUP));
}

TEST_F(MenusTest, DestroyMenuDestroysItsPopups) {
    // Fetched while the tree is alive, since the handle cannot be looked up once its parent is
    // gone.
    const HMENU recent = GetSubMenu(file_, 4);
    EXPECT_TRUE(DestroyMenu(menu_));
    EXPECT_FALSE(IsMenu(menu_));
    EXPECT_FALSE(IsMenu(file_));
    EXPECT_FALSE(IsMenu(recent));
    EXPECT_FALSE(DestroyMenu(menu_)) << "a second destroy finds no menu";
}

TEST_F(MenusTest, ADestroyedPopupLeavesTheMenuThatHeldIt) {
    // Destroying an attached popup directly also takes its item out of the holder: File drops from
    // six items to five, Exit moves from position 5 to 4, and command 150 can no longer be found.
    ASSERT_TRUE(DestroyMenu(GetSubMenu(file_, 4)));
    EXPECT_EQ(GetMenuItemCount(file_), 5);
    EXPECT_EQ(GetMenuItemID(file_, 4), 199u);
    EXPECT_EQ(GetMenuState(menu_, 150, MF_BYCOMMAND), static_cast<UINT>(-1));
}

TEST(MenuBuilding, AppendInsertModifyDeleteRemove) {
    const HMENU bar = CreateMenu();
    const HMENU popup = CreatePopupMenu();
    ASSERT_NE(bar, 0);
    ASSERT_NE(popup, 0);
    EXPECT_NE(bar, popup);
    EXPECT_TRUE(AppendMenu(popup, MF_STRING, 10, "Ten"));
    EXPECT_TRUE(AppendMenu(popup, MF_STRING, 30, "Thirty"));
    // By command, the new item goes in front of the one named: 10, 30 becomes 10, 20, 30.
    EXPECT_TRUE(InsertMenu(popup, 30, MF_BYCOMMAND | MF_STRING, 20, "Twenty"));
    // Inserting at position 0 shifts the rest down, giving 0, 10, 20, 30.
    EXPECT_TRUE(InsertMenu(popup, 0, MF_BYPOSITION | MF_SEPARATOR, 0, nullptr));
    EXPECT_TRUE(InsertMenu(popup, 99, MF_BYPOSITION | MF_STRING, 40, "Forty"))
        << "past the end appends";
    EXPECT_FALSE(InsertMenu(popup, 77, MF_BYCOMMAND | MF_STRING, 50, "Fifty")) << "no command 77";
    // With MF_POPUP the id argument carries the popup's handle. From here on the popup's commands
    // can be reached through the bar.
    EXPECT_TRUE(AppendMenu(bar, MF_POPUP, popup, "&Numbers"));

    const UINT expected[] = {0, 10, 20, 30, 40};
    ASSERT_EQ(GetMenuItemCount(popup), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(GetMenuItemID(popup, i), expected[i]) << "position " << i;
    }
    EXPECT_EQ(GetMenuState(bar, 20, MF_BYCOMMAND), static_cast<UINT>(MF_ENABLED))
        << "found through the popup";

    // Addressed through the bar, but the item changes inside the popup. It keeps position 2 while
    // its command goes from 20 to 21, so later lookups must use 21.
    EXPECT_TRUE(ModifyMenu(bar, 20, MF_BYCOMMAND | MF_STRING | MF_GRAYED, 21, "Twenty-one"));
    EXPECT_EQ(MenuString(popup, 2, MF_BYPOSITION), "Twenty-one");
    EXPECT_EQ(GetMenuState(popup, 21, MF_BYCOMMAND), static_cast<UINT>(MF_GRAYED));
    EXPECT_TRUE(DeleteMenu(bar, 10, MF_BYCOMMAND));
    EXPECT_EQ(GetMenuItemCount(popup), 4);

    // RemoveMenu hands the popup back alive; DeleteMenu would have destroyed it.
    EXPECT_TRUE(RemoveMenu(bar, 0, MF_BYPOSITION));
    EXPECT_EQ(GetMenuItemCount(bar), 0);
    EXPECT_TRUE(IsMenu(popup));
    // The detached popup can be attached again, which gives its ownership back to the bar.
    EXPECT_TRUE(AppendMenu(bar, MF_POPUP, popup, "&Numbers"));
    EXPECT_TRUE(DeleteMenu(bar, 0, MF_BYPOSITION));
    EXPECT_FALSE(IsMenu(popup));
    EXPECT_TRUE(DestroyMenu(bar));
}

TEST(MenuBuilding, ModifyReplacingAPopupDestroysIt) {
    const HMENU bar = CreateMenu();
    const HMENU popup = CreatePopupMenu();
    ASSERT_TRUE(AppendMenu(bar, MF_POPUP, popup, "&Menu"));
    // Passing the handle the item already holds changes its text and must not destroy the popup.
    EXPECT_TRUE(ModifyMenu(bar, 0, MF_BYPOSITION | MF_POPUP, popup, "&Renamed"));
    EXPECT_TRUE(IsMenu(popup)) << "the same popup stays";
    // Turning the item into a plain command drops the popup, and since nothing else holds it, it
    // is destroyed.
    EXPECT_TRUE(ModifyMenu(bar, 0, MF_BYPOSITION | MF_STRING, 7, "&Command"));
    EXPECT_FALSE(IsMenu(popup));
    EXPECT_EQ(GetMenuItemID(bar, 0), 7u);
    DestroyMenu(bar);
}

TEST(MenuBuilding, RefusedItems) {
    const HMENU bar = CreateMenu();
    const HMENU popup = CreatePopupMenu();
    const HMENU inner = CreatePopupMenu();
    // Builds the chain bar, popup, inner, so that attaching bar to inner below would close a loop.
    ASSERT_TRUE(AppendMenu(popup, MF_POPUP, inner, "inner"));
    ASSERT_TRUE(AppendMenu(bar, MF_POPUP, popup, "outer"));
    EXPECT_FALSE(AppendMenu(bar, MF_POPUP, bar, "itself"));
    EXPECT_FALSE(AppendMenu(inner, MF_POPUP, bar, "its own ancestor")) << "would never end";
    EXPECT_FALSE(AppendMenu(bar, MF_POPUP, 0x1234, "no such menu"));
    EXPECT_FALSE(AppendMenu(bar, MF_BITMAP, 5, nullptr));
    EXPECT_FALSE(AppendMenu(bar, MF_OWNERDRAW, 5, nullptr));
    EXPECT_FALSE(AppendMenu(0x1234, MF_STRING, 5, "x"));
    // The counts show that the refused calls left nothing behind: the bar still holds just
    // "outer", and inner is empty.
    EXPECT_EQ(GetMenuItemCount(bar), 1);
    EXPECT_EQ(GetMenuItemCount(inner), 0);
    DestroyMenu(bar);
    EXPECT_FALSE(IsMenu(inner));
}

TEST(MenuBuilding, GetMenuStringCutsToTheBuffer) {
    const HMENU popup = CreatePopupMenu();
    ASSERT_TRUE(AppendMenu(popup, MF_STRING, 1, "&Configuration ..."));
    char buffer[8];
    // Eight bytes hold seven characters and the zero, and the returned length leaves the zero out.
    EXPECT_EQ(GetMenuString(popup, 1, buffer, sizeof buffer, MF_BYCOMMAND), 7);
    EXPECT_STREQ(buffer, "&Config");
    EXPECT_EQ(GetMenuString(popup, 1, buffer, 0, MF_BYCOMMAND), 0);
    DestroyMenu(popup);
}

TEST(MenuBuilding, WindowWithoutMenuHasNone) {
    EXPECT_EQ(GetMenu(0), 0);
    EXPECT_EQ(GetMenu(0x4321), 0);
}

} // namespace
