// The host's frame window: what it lists, how the user moves between folders, and its
// answers to FM_GETSELCOUNT and FM_GETFILESEL.
#include <algorithm>
#include <cstring>
#include <filesystem>

#include "file_manager.h"
#include "file_manager_fixture.h"
#include "win/wfext.h"

namespace {

// The host shows resolved paths, so an expected path has to be resolved too, or a symbolic link
// above the temporary folder would make them differ. canonical throws when the path does not
// exist.
std::string Real(const std::string& path) {
    return std::filesystem::canonical(path).string();
}

std::string Caption(HWND window) {
    // The 64 extra bytes leave room for the "File Manager - " prefix in front of a path of full
    // length.
    char text[PATH_MAX + 64];
    GetWindowText(window, text, sizeof text);
    return text;
}

TEST_F(FileManagerTest, ListsTheFolderUpFirstThenFoldersThenFiles) {
    ASSERT_NE(Start(), 0);
    char className[32];
    GetClassName(frame_, className, sizeof className);
    EXPECT_STREQ(className, "WFS_Frame");
    EXPECT_EQ(FindWindow("WFS_Frame", nullptr), frame_);
    EXPECT_EQ(Caption(frame_), "File Manager - " + Real(listed_.Path()));
    // SetUp wrote "b.txt" before "A.txt", so this order comes from sorting and not from the order
    // of creation.
    EXPECT_EQ(ListLines(), (std::vector<std::string>{"..", "Sub/", "A.txt", "b.txt"})) << "dot-files are hidden";
}

TEST_F(FileManagerTest, TheRootHasNoWayUp) {
    ASSERT_NE(Start("/"), 0);
    ASSERT_FALSE(ListLines().empty());
    EXPECT_NE(ListLines().front(), "..");
    EXPECT_EQ(Caption(frame_), "File Manager - /");
}

TEST_F(FileManagerTest, AFolderThatCannotBeListedIsSaid) {
    // A.txt is a file, so listing it as a folder fails and no frame comes back. The message quotes
    // the path as it was passed in, not resolved.
    EXPECT_EQ(Start(listed_.Path() + "/A.txt"), 0);
    ASSERT_EQ(boxes_.Calls().size(), 1u);
    EXPECT_EQ(boxes_.Calls()[0].text, "The folder cannot be read:\n" + listed_.Path() + "/A.txt");
}

TEST_F(FileManagerTest, DoubleClickAndEnterGoIntoAFolderAndBackspaceGoesUp) {
    ASSERT_NE(Start(), 0);
    const HWND list = FileManager().list;
    SelectRows({1}); // "Sub/"
    // LB_SETSEL does not notify the parent, so the test places the caret on "Sub/" itself and then
    // sends the LBN_DBLCLK notification a real double click would cause.
    SendMessage(list, LB_SETCARETINDEX, 1, 0);
    SendMessage(frame_, WM_COMMAND, ListControlId, MAKELPARAM(list, LBN_DBLCLK));
    EXPECT_EQ(Caption(frame_), "File Manager - " + Real(listed_.Path() + "/Sub"));
    EXPECT_EQ(ListLines(), (std::vector<std::string>{"..", "inner.txt"}));

    ASSERT_TRUE(TestPressKey("Backspace"));
    MSG msg{};
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
        // Works like a program's own message loop: a key that the host has translated is used up
        // and must not be dispatched as well.
        if (!TranslateFileManagerKeys(&msg)) {
            DispatchMessage(&msg);
        }
    }
    EXPECT_EQ(Caption(frame_), "File Manager - " + Real(listed_.Path()));
    EXPECT_EQ(boxes_.Calls().size(), 0u);
}

TEST_F(FileManagerTest, TheSelectionIsCountedAndDescribedInListOrder) {
    ASSERT_NE(Start(), 0);
    // Rows are picked out of order on purpose. Row 0 is dropped, which leaves a count of 2, and
    // item 0 is row 2 and item 1 is row 3, whatever the order of selecting.
    SelectRows({0, 3, 2}); // "..", "b.txt", "A.txt": ".." is no item
    EXPECT_EQ(SendMessage(frame_, FM_GETSELCOUNT, 1, 0), 2);
    const std::string folder = Real(listed_.Path());
    const char* expected[] = {"A.txt", "b.txt"};
    for (int i = 0; i < 2; ++i) {
        FMS_GETFILESEL selection{};
        EXPECT_EQ(SendMessage(frame_, FM_GETFILESEL, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&selection)),
                  TRUE);
        EXPECT_EQ(std::string(selection.szName), folder + "/" + expected[i]);
        // SetUp wrote one letter and a newline into both files, hence 2 bytes.
        EXPECT_EQ(selection.dwSize, 2u);
        EXPECT_EQ(selection.bAttr & _A_SUBDIR, 0);
        EXPECT_NE(selection.wDate, 0) << "a DOS date of today";
    }
    FMS_GETFILESEL beyond{};
    // The record starts zeroed, so without this mark the check below would pass even if the host
    // left the name alone. Index 2 is the first one past the two selected items.
    beyond.szName[0] = 'x';
    EXPECT_EQ(SendMessage(frame_, FM_GETFILESEL, 2, reinterpret_cast<LPARAM>(&beyond)), FALSE);
    EXPECT_EQ(beyond.szName[0], '\0');

    SelectRows({1});
    FMS_GETFILESEL folderItem{};
    // The index counts selected items, not rows: "Sub/" is in row 1 but is item 0 here.
    SendMessage(frame_, FM_GETFILESEL, 0, reinterpret_cast<LPARAM>(&folderItem));
    EXPECT_EQ(std::string(folderItem.szName), folder + "/Sub");
    EXPECT_NE(folderItem.bAttr & _A_SUBDIR, 0);

    SelectRows({});
    EXPECT_EQ(SendMessage(frame_, FM_GETSELCOUNT, 1, 0), 0);
}

TEST_F(FileManagerTest, NamesCrossInTheOemSetOrAreReportedNeverAltered) {
    listed_.Write("caf\xE9.txt", "c\n");  // Windows-1252 e acute: OEM 0x82
    listed_.Write("\xC3\xA9t\xC3\xA9.txt", "u\n"); // UTF-8: 0xC3 is a letter code page 437 lacks
    ASSERT_NE(Start(), 0);
    const std::vector<std::string> lines = ListLines();
    // A line that is not found gives lines.size(), a row past the end that cannot be selected; the
    // count of 2 asserted below then fails.
    const auto row = [&lines](const std::string& line) {
        return static_cast<int>(std::find(lines.begin(), lines.end(), line) - lines.begin());
    };
    SelectRows({row("caf\xE9.txt"), row("\xC3\xA9t\xC3\xA9.txt")});
    ASSERT_EQ(SendMessage(frame_, FM_GETSELCOUNT, 1, 0), 2);
    std::vector<std::string> names;
    for (int i = 0; i < 2; ++i) {
        FMS_GETFILESEL selection{};
        SendMessage(frame_, FM_GETFILESEL, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&selection));
        names.push_back(selection.szName);
    }
    const std::string folder = Real(listed_.Path());
    // A name that cannot be converted still counts as a selected item, but its szName comes back
    // empty and one message box shows its original bytes.
    EXPECT_EQ(names, (std::vector<std::string>{folder + "/caf\x82.txt", ""}));
    ASSERT_EQ(boxes_.Calls().size(), 1u);
    EXPECT_NE(boxes_.Calls()[0].text.find(folder + "/\xC3\xA9t\xC3\xA9.txt"), std::string::npos);
}

} // namespace
