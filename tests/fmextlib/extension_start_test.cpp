// Opening the extension's menu: one viewer per selected item, in the order of the
// selection, each with the item's whole path converted to the ANSI set and passed without
// a shell; nothing when nothing is selected; a name that is no whole path is reported.
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include <gtest/gtest.h>

#include "fmextlib/extension_host.h"

namespace {

// Loads the extension before each test and keeps its menu until the end. Tests set the selection,
// open the menu and compare what the started viewers report.
class ExtensionStartTest : public ExtensionHostTest {
protected:
    void SetUp() override {
        ExtensionHostTest::SetUp();
        // The viewer gets a subfolder of its own, so that other folders a test makes under the
        // temporary one hold nothing but what the test causes.
        ASSERT_TRUE(LoadExtension(folder.Path() + "/program", true));
        FMS_LOAD record;
        ASSERT_NE(LoadEvent(record), 0u);
        menu = record.hMenu;
    }
    void TearDown() override {
        DestroyMenu(menu);
        ExtensionHostTest::TearDown();
    }

    // Opens the menu and gathers the start reports still to come, up to the expected number.
    void OpenMenuAndCollect(size_t expected) {
        OpenMenu();
        // The expected number is a total, since earlier reports stay in the list: a second opening
        // of one item waits for 2. When a report fails to come, the list stays short and the
        // caller's comparison fails instead of the loop hanging.
        while (starts.size() < expected) {
            const auto start = viewer.NextStart();
            if (!start) {
                return;
            }
            starts.push_back(*start);
        }
    }

    std::vector<std::string> Arguments() const {
        std::vector<std::string> arguments;
        for (const ViewerStart& start : starts) {
            // A path split at its blanks shows up here: "/tmp/a b.txt" would give a count of 2.
            // EXPECT is needed because ASSERT cannot be used in a function that returns a value.
            EXPECT_EQ(start.argumentCount, "1") << "started with " << start.argumentCount
                                                << " arguments for " << start.argument;
            arguments.push_back(start.argument);
        }
        return arguments;
    }

    // Zero until SetUp has a menu, because GoogleTest runs TearDown even when an assertion stops
    // SetUp early.
    HMENU menu = 0;
};

TEST_F(ExtensionStartTest, ThreeSelectedFilesStartThreeViewersInSelectionOrder) {
    selection = {"/home/user/b.txt", "/home/user/a.txt", "/home/user/docs/c.txt"};
    // Viewers are separate processes that report as they get to it, so comparing in selection
    // order needs each start awaited before the next.
    awaitEachStart = true;
    OpenMenuAndCollect(3);
    EXPECT_EQ(Arguments(), selection);
    // One query for the count and one for each of the three items, whose indexes run from 0 to 2.
    ASSERT_EQ(queries.size(), 4u);
    EXPECT_EQ(queries[0].message, static_cast<UINT>(FM_GETSELCOUNT));
    EXPECT_EQ(queries[0].wParam, 1u) << "the count of the selected items is asked for";
    for (WPARAM i = 0; i < 3; ++i) {
        EXPECT_EQ(queries[i + 1].message, static_cast<UINT>(FM_GETFILESEL));
        EXPECT_EQ(queries[i + 1].wParam, i);
    }
    EXPECT_TRUE(boxes.Calls().empty());
}

TEST_F(ExtensionStartTest, EachOpeningStartsTheSelectionAnew) {
    selection = {"/srv/one.log"};
    OpenMenuAndCollect(1);
    OpenMenuAndCollect(2);
    EXPECT_EQ(Arguments(), (std::vector<std::string>{"/srv/one.log", "/srv/one.log"}));
}

// The count is compared as a signed 16-bit number: 0 and every count read as negative
// start nothing.
class NothingSelectedTest : public ExtensionStartTest, public ::testing::WithParamInterface<WORD> {};

TEST_P(NothingSelectedTest, NoViewerStarts) {
    selection = {"/home/user/never.txt"};
    // The count is given apart from the selection, which still holds a name, so a viewer started
    // in spite of the count would have a path to report.
    selectionCount = GetParam();
    OpenMenu();
    ASSERT_EQ(queries.size(), 1u) << "no item is asked for";
    EXPECT_EQ(queries[0].message, static_cast<UINT>(FM_GETSELCOUNT));

    // A viewer started by that opening would report before one started after it.
    selection = {"/home/user/after.txt"};
    selectionCount.reset();
    OpenMenuAndCollect(1);
    EXPECT_EQ(Arguments(), std::vector<std::string>{"/home/user/after.txt"});
}

// As signed 16-bit numbers, 0xFFFF is -1 and 0x8000 is -32768, the two ends of the negative range.
INSTANTIATE_TEST_SUITE_P(Counts, NothingSelectedTest, ::testing::Values(WORD{0}, WORD{0xFFFF}, WORD{0x8000}));

TEST_F(ExtensionStartTest, HostileNamesArriveUnchangedAndRunNothing) {
    const std::string here = folder.Path() + "/cwd";
    std::filesystem::create_directory(here);
    selection = {
        "/tmp/a b.txt",          "/tmp/two  blanks",       " leading blank",
        "/tmp/\"quoted\".txt",   "/tmp/'single'",          "/tmp/x; touch pwned",
        "/tmp/$(touch pwned)",   "/tmp/`touch pwned`",     "-rf",
        "--help",                "/tmp/line\nbreak",       "/tmp/a|b&c>pwned<d",
        "/tmp/back\\slash",      "/tmp/*.txt",             "/tmp/tab\there",
    };
    awaitEachStart = true;
    const std::string previous = std::filesystem::current_path().string();
    // The commands in the names write to a relative path, so one that ran would leave its file in
    // this empty folder. The change must come before the opening, as started processes inherit the
    // working directory.
    ASSERT_EQ(chdir(here.c_str()), 0);
    OpenMenuAndCollect(selection.size());
    ASSERT_EQ(chdir(previous.c_str()), 0);
    EXPECT_EQ(Arguments(), selection);
    EXPECT_TRUE(std::filesystem::is_empty(here)) << "a name ran a command";
}

TEST_F(ExtensionStartTest, AnOemNameReachesTheViewerInTheAnsiSet) {
    // Code page 437: 0x81 u-umlaut, 0x84 a-umlaut, 0x94 o-umlaut, 0x9C pound, 0xE1 sharp s.
    selection = {"/data/\x81" "ber \x84\x94 \x9C\xE1.txt"};
    OpenMenuAndCollect(1);
    EXPECT_EQ(Arguments(), std::vector<std::string>{"/data/\xFC" "ber \xE4\xF6 \xA3\xDF.txt"});
}

TEST_F(ExtensionStartTest, TheLongestPathIsPassedWhole) {
    // With its closing null the path takes exactly PATH_MAX bytes, the longest that still ends
    // within the limit.
    std::string longest(PATH_MAX - 1, 'p');
    longest[0] = '/';
    longest[2000] = '/';
    selection = {longest};
    OpenMenuAndCollect(1);
    EXPECT_EQ(Arguments(), selection);
}

TEST_F(ExtensionStartTest, ANameWithoutItsEndIsReportedAndTheOthersStart) {
    // The second name fills the whole buffer and leaves no room for a closing null. The report
    // calls it item 2, counting from one, although its query index is 1.
    selection = {"/tmp/first.txt", std::string(sizeof FMS_GETFILESEL::szName, 'x'), "/tmp/third.txt"};
    OpenMenuAndCollect(2);
    std::vector<std::string> arguments = Arguments();
    // The starts are not awaited one by one here, so the two reports may come in either order.
    std::sort(arguments.begin(), arguments.end());
    EXPECT_EQ(arguments, (std::vector<std::string>{"/tmp/first.txt", "/tmp/third.txt"}));
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text,
              "The path of selected item 2 does not end within 4095 characters.\nNo viewer is started for it.");
    EXPECT_EQ(boxes.Calls()[0].caption, "Lisket Extension");
    EXPECT_EQ(boxes.Calls()[0].owner, fileManager);
}

// Built on the host fixture directly, since ExtensionStartTest would already have loaded the
// extension from its own folder. The test therefore destroys the menu itself.
class ViewerFolderWithBlanksTest : public ExtensionHostTest {};

TEST_F(ViewerFolderWithBlanksTest, TheViewerStartsFromAFolderWithBlanks) {
    ASSERT_TRUE(LoadExtension(folder.Path() + "/My Programs/lisket 1", true));
    FMS_LOAD record;
    ASSERT_NE(LoadEvent(record), 0u);
    selection = {"/home/user/read me.txt"};
    OpenMenu();
    const auto start = viewer.NextStart();
    ASSERT_TRUE(start.has_value());
    EXPECT_EQ(start->argumentCount, "1");
    EXPECT_EQ(start->argument, "/home/user/read me.txt");
    DestroyMenu(record.hMenu);
}

} // namespace
