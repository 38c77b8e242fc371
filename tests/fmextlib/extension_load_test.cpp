// The extension at its load: the menu title and empty menu it hands over, its refusal
// without the viewer beside it, and the events it leaves alone.
#include <cstring>
#include <filesystem>

#include <gtest/gtest.h>

#include "fmextlib/extension_host.h"

namespace {

using ExtensionLoadTest = ExtensionHostTest;

// The handle comes back twice, in the record and in the low word of the result, so a successful
// load is nonzero as long as the menu exists.
TEST_F(ExtensionLoadTest, TheRecordGetsTheMenuTitleAndANewEmptyMenu) {
    ASSERT_TRUE(LoadExtension(folder.Path(), true));
    FMS_LOAD record;
    const DWORD result = LoadEvent(record);
    EXPECT_NE(result, 0u);
    EXPECT_EQ(record.dwSize, 48u);
    EXPECT_STREQ(record.szMenuName, "F&ileView!");
    // strchr points at the ampersand itself, so index 1 is the character after it: in "F&ileView!"
    // that is the i.
    EXPECT_EQ(std::strchr(record.szMenuName, '&')[1], 'i') << "the mnemonic is the letter i";
    EXPECT_TRUE(IsMenu(record.hMenu));
    EXPECT_EQ(GetMenuItemCount(record.hMenu), 0);
    EXPECT_EQ(LOWORD(result), record.hMenu);
    EXPECT_TRUE(boxes.Calls().empty());
    EXPECT_TRUE(queries.empty()) << "loading asks the File Manager nothing";
    DestroyMenu(record.hMenu); // the File Manager owns the menu it was given
}

TEST_F(ExtensionLoadTest, EachLoadHandsOverAMenuOfItsOwn) {
    ASSERT_TRUE(LoadExtension(folder.Path(), true));
    FMS_LOAD first;
    FMS_LOAD second;
    ASSERT_NE(LoadEvent(first), 0u);
    ASSERT_NE(LoadEvent(second), 0u);
    // Both menus are still alive here. Destroying the first before the second load could let its
    // handle be given out again, and equal handles would then prove nothing.
    EXPECT_NE(first.hMenu, second.hMenu);
    DestroyMenu(first.hMenu);
    DestroyMenu(second.hMenu);
}

struct MissingViewerCase {
    const char* name;
    bool viewerIsFolder; // a folder named like the viewer is no viewer either
};

class MissingViewerTest : public ExtensionHostTest,
                          public ::testing::WithParamInterface<MissingViewerCase> {};

// The viewer is left out of the folder, which keeps its name free for the directory of the second
// case. A check that only asked whether the path exists would pass that case wrongly.
TEST_P(MissingViewerTest, TheLoadIsRefusedWithTheViewersPath) {
    ASSERT_TRUE(LoadExtension(folder.Path(), false));
    if (GetParam().viewerIsFolder) {
        std::filesystem::create_directory(folder.Path() + "/lisket");
    }
    FMS_LOAD record;
    EXPECT_EQ(LoadEvent(record), 0u);
    // This byte pattern is what the record holds before the event, so finding it intact shows that
    // the refusal came before any write to the size.
    EXPECT_EQ(record.dwSize, 0xCDCDCDCDu) << "nothing is filled in";
    ASSERT_EQ(boxes.Calls().size(), 1u);
    // The box names the resolved path, so the expected text resolves the temporary folder too; the
    // two could differ if a symbolic link leads there.
    EXPECT_EQ(boxes.Calls()[0].text, "Unable to locate executable file\n" + RealPath(folder.Path()) + "/lisket");
    EXPECT_EQ(boxes.Calls()[0].caption, "Lisket Extension");
    EXPECT_EQ(boxes.Calls()[0].style, 0x30u);
    EXPECT_EQ(boxes.Calls()[0].owner, fileManager);
}

INSTANTIATE_TEST_SUITE_P(Viewer, MissingViewerTest,
                         ::testing::Values(MissingViewerCase{"NoFile", false},
                                           MissingViewerCase{"AFolder", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ExtensionLoadTest, AReloadAfterTheViewerWasDeletedIsRefused) {
    ASSERT_TRUE(LoadExtension(folder.Path(), true));
    FMS_LOAD record;
    ASSERT_NE(LoadEvent(record), 0u);
    DestroyMenu(record.hMenu);
    // The unload event must go out while the library is still loaded, as its entry point is gone
    // after UnloadExtension.
    SendEvent(FMEVENT_UNLOAD, 0);
    UnloadExtension();

    std::filesystem::remove(folder.Path() + "/lisket");
    ASSERT_TRUE(LoadExtension(folder.Path(), false));
    EXPECT_EQ(LoadEvent(record), 0u);
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "Unable to locate executable file\n" + RealPath(folder.Path()) + "/lisket");
}

// The viewer is installed here, so the path alone causes the refusal. Blanks without quotes are
// accepted, as ViewerFolderWithBlanksTest shows.
TEST_F(ExtensionLoadTest, AViewerPathWithBlanksAndQuotesIsRefusedAsItCannotBeStarted) {
    const std::string odd = folder.Path() + "/a \"b\"";
    ASSERT_TRUE(LoadExtension(odd, true));
    FMS_LOAD record;
    EXPECT_EQ(LoadEvent(record), 0u);
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text,
              "The viewer's path holds both blanks and quotes, so it cannot be started:\n" +
                  RealPath(odd) + "/lisket");
    EXPECT_EQ(boxes.Calls()[0].owner, fileManager);
}

TEST_F(ExtensionLoadTest, EveryOtherEventGivesZeroAndAsksNothing) {
    ASSERT_TRUE(LoadExtension(folder.Path(), true));
    // With an item selected, an event wrongly taken for a menu opening would have something to ask
    // about, and the query would show.
    selection = {"/tmp/selected.txt"};
    const WORD events[] = {FMEVENT_SELCHANGE, FMEVENT_USER_REFRESH, FMEVENT_FIRST_COMMAND,
                           FMEVENT_LAST_COMMAND, FMEVENT_UNLOAD};
    for (const WORD event : events) {
        EXPECT_EQ(SendEvent(event, 0), 0u) << "event " << event;
    }
    EXPECT_TRUE(queries.empty());
    EXPECT_TRUE(boxes.Calls().empty());
}

TEST_F(ExtensionLoadTest, TheExitEntryIsExportedAndReturnsOne) {
    ASSERT_TRUE(LoadExtension(folder.Path(), true));
    // The lookup uses the plain name, so the export must keep the exact spelling WEP, without C++
    // name mangling.
    const auto exitEntry =
        reinterpret_cast<int (*)(int)>(reinterpret_cast<void*>(GetProcAddress(library, "WEP")));
    ASSERT_NE(exitEntry, nullptr);
    EXPECT_EQ(exitEntry(WEP_FREE_DLL), 1);
}

} // namespace
