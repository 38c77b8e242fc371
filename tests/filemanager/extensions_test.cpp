// Extensions in the host: loaded from WINFILE.INI's "AddOns" with their menus, told of
// the events of the interface, skipped with a message when they cannot load, and
// reloaded on FM_RELOAD_EXTENSIONS.
#include <cstdio>
#include <filesystem>

#include "extensions.h"
#include "file_manager.h"
#include "file_manager_fixture.h"
#include "win/wfext.h"

namespace {

using Lines = std::vector<std::string>;

// Runs the window peer as another program posting the message to the File Manager's
// window; what it said ("posted" or "none").
std::string PostFromAnotherProgram(UINT message) {
    // Returns an empty string if the peer cannot be started or prints nothing, so a caller's
    // comparison with "posted" fails instead of passing unnoticed.
    const std::string number = std::to_string(message);
    const std::string command = std::string(WINDOW_PEER) + " post WFS_Frame " + number;
    FILE* output = popen(command.c_str(), "r");
    if (output == nullptr) {
        return std::string();
    }
    // One fgets call takes the first line only, cut to 31 characters; its newline is removed below
    // so that callers can compare bare words.
    char line[32] = {};
    const bool read = std::fgets(line, sizeof line, output) != nullptr;
    // pclose waits for the peer to end, so its post has been made by the time this function
    // returns.
    pclose(output);
    std::string said = read ? line : "";
    if (!said.empty() && said.back() == '\n') {
        said.pop_back();
    }
    return said;
}

// Resolves symbolic links, because the paths the extension logs are compared in resolved form.
// canonical throws if the path does not exist, so the folder must already be there.
std::string Real(const std::string& path) {
    return std::filesystem::canonical(path).string();
}

void Pump() {
    TestPumpMessages();
}

TEST_F(FileManagerTest, AnAddOnLoadsAtStartWithItsMenuAndCommands) {
    SetAddOns({{"Probe", PROBE_EXTENSION}});
    ASSERT_NE(Start(), 0);
    // ProbeLog hands out what was logged since its last call: the check after the menu choice
    // expects "command 1" alone, without this load line. Elsewhere a bare ProbeLog() call drops
    // the load line in the same way.
    EXPECT_EQ(ProbeLog(), (Lines{"load 100"}));
    EXPECT_EQ(MenuTitles(), (Lines{"&File", "&Probe"}));
    const std::vector<TestMenuBarEntry> bar = TestMenuBarEntries(frame_);
    ASSERT_EQ(bar.size(), 2u);
    ASSERT_EQ(bar[1].children.size(), 1u);
    // The extension was loaded with base 100, so its item 1 appears in the menu as 100 + 1 = 101;
    // choosing 101 reaches the extension as command 1 again.
    EXPECT_EQ(bar[1].children[0].id, 101u) << "its item 1 lies above the File Manager's own commands";

    ASSERT_TRUE(TestChooseMenuBarItem(frame_, 101));
    Pump();
    EXPECT_EQ(ProbeLog(), (Lines{"command 1"})) << "the extension gets its own id back";
}

TEST_F(FileManagerTest, AddOnsThatCannotLoadAreSkippedWithAMessage) {
    const std::string missing = listed_.Path() + "/missing.so";
    const std::string text = listed_.Write("text.so", "no library\n");
    // The working extension stands last, so its menu appears only if loading goes on after each of
    // the four failures before it. The messages are expected in the order of this list.
    SetAddOns({{"Missing", missing},
               {"Text", text},
               {"NoProcedure", SAMPLE_LIBRARY},
               {"Refusing", REFUSING_EXTENSION},
               {"Probe", PROBE_EXTENSION}});
    ASSERT_NE(Start(), 0);
    std::vector<std::string> texts;
    for (const MessageBoxCall& call : boxes_.Calls()) {
        texts.push_back(call.text);
        EXPECT_EQ(call.owner, frame_);
        EXPECT_EQ(call.style, static_cast<UINT>(MB_OK | MB_ICONEXCLAMATION));
    }
    EXPECT_EQ(texts, (Lines{
                         "The extension " + missing + " could not be loaded.\nThe file does not exist.",
                         "The extension " + text + " could not be loaded.\nIt is not a library this program can load.",
                         std::string("The extension ") + SAMPLE_LIBRARY + " has no FMEXTENSIONPROC and is not loaded.",
                     })) << "the refusing one has said why itself";
    // Both were offered base 100: an extension that refuses to load uses up no range of command
    // ids.
    EXPECT_EQ(ProbeLog(), (Lines{"load 100", "load 100"})) << "the refusing extension, then the probe";
    EXPECT_EQ(MenuTitles(), (Lines{"&File", "&Probe"}));
}

TEST_F(FileManagerTest, OpeningTheMenuTellsTheExtensionWhichGetsTheSelection) {
    SetAddOns({{"Probe", PROBE_EXTENSION}});
    ASSERT_NE(Start(), 0);
    ProbeLog();
    // The rows are given as 3, 2, yet the log names A.txt (row 2) before b.txt (row 3): the
    // selection is reported in list order.
    SelectRows({3, 2});
    ASSERT_TRUE(TestOpenMenuBarPopup(frame_, "&Probe"));
    const std::string folder = Real(listed_.Path());
    EXPECT_EQ(ProbeLog(), (Lines{"initmenu 2", "file " + folder + "/A.txt", "file " + folder + "/b.txt"}));

    SelectRows({});
    ASSERT_TRUE(TestOpenMenuBarPopup(frame_, "&Probe"));
    EXPECT_EQ(ProbeLog(), (Lines{"initmenu 0"}));
    ASSERT_TRUE(TestOpenMenuBarPopup(frame_, "&File"));
    EXPECT_EQ(ProbeLog(), Lines{}) << "another menu is not the extension's";
}

TEST_F(FileManagerTest, AnEmptyMenuOpensByClickOrByAltAndItsLetter) {
    SetAddOns({{"Empty", EMPTY_MENU_EXTENSION}});
    ASSERT_NE(Start(), 0);
    ASSERT_EQ(MenuTitles(), (Lines{"&File", "&Empty"}));
    ProbeLog();
    SelectRows({2});
    ASSERT_TRUE(TestOpenMenuBarPopup(frame_, "&Empty"));
    EXPECT_EQ(ProbeLog(), (Lines{"initmenu 1", "file " + Real(listed_.Path()) + "/A.txt"}));

    // The key press starts from the list, where the user's focus normally is, so this covers the
    // way from there to the menu bar.
    ASSERT_EQ(GetFocus(), FileManager().list);
    ASSERT_TRUE(TestPressKey("Alt+E"));
    Pump();
    TestPressKey("Escape");
    Pump();
    // One initmenu for the keyboard opening; closing with Escape adds nothing to the log.
    EXPECT_EQ(ProbeLog(), (Lines{"initmenu 1", "file " + Real(listed_.Path()) + "/A.txt"}));
}

TEST_F(FileManagerTest, TheUsersSelectionChangesAreTold) {
    SetAddOns({{"Probe", PROBE_EXTENSION}});
    ASSERT_NE(Start(), 0);
    ProbeLog();
    ASSERT_TRUE(TestPressKey("Down"));
    Pump();
    EXPECT_EQ(ProbeLog(), (Lines{"selchange"}));
    // The first Down puts the caret on row 0 and does not skip past it.
    EXPECT_EQ(SendMessage(FileManager().list, LB_GETCARETINDEX, 0, 0), 0);
}

TEST_F(FileManagerTest, F5ReadsTheFolderAgainAndTellsTheExtensions) {
    SetAddOns({{"Probe", PROBE_EXTENSION}});
    ASSERT_NE(Start(), 0);
    ProbeLog();
    // Written after the start, so the file can show up in the list only if the folder is read
    // again.
    listed_.Write("c.txt", "new\n");
    ASSERT_TRUE(TestPressKey("F5"));
    MSG msg{};
    // TranslateFileManagerKeys sees each message first, and one it takes is not dispatched as
    // well. PeekMessage ends the loop when the queue is empty, where GetMessage would wait.
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
        if (!TranslateFileManagerKeys(&msg)) {
            DispatchMessage(&msg);
        }
    }
    EXPECT_EQ(ListLines(), (Lines{"..", "Sub/", "A.txt", "b.txt", "c.txt"}));
    EXPECT_EQ(ProbeLog(), (Lines{"selchange", "refresh"}));
}

TEST_F(FileManagerTest, AReloadRequestUnloadsAndLoadsTheAddOnsAgain) {
    SetAddOns({{"Probe", PROBE_EXTENSION}});
    ASSERT_NE(Start(), 0);
    ProbeLog();

    // With the list emptied before the reload, the unloading shows by itself, with no load after
    // it.
    SetAddOns({});
    ASSERT_TRUE(PostMessage(frame_, FM_RELOAD_EXTENSIONS, 0, 0));
    Pump();
    EXPECT_EQ(ProbeLog(), (Lines{"unload"}));
    EXPECT_EQ(MenuTitles(), (Lines{"&File"}));
    EXPECT_TRUE(Extensions().loaded.empty());

    SetAddOns({{"Probe", PROBE_EXTENSION}});
    // SendMessage returns only after the request has been handled, so no pumping is needed here,
    // unlike after the PostMessage above.
    SendMessage(frame_, FM_RELOAD_EXTENSIONS, 0, 0);
    EXPECT_EQ(ProbeLog(), (Lines{"load 100"}));
    EXPECT_EQ(MenuTitles(), (Lines{"&File", "&Probe"}));

    DestroyWindow(frame_);
    EXPECT_EQ(ProbeLog(), (Lines{"unload"})) << "ending unloads them";
}

TEST_F(FileManagerTest, AnotherProgramsReloadRequestIsTakenAndNothingElseOfItsIs) {
    SetAddOns({{"Probe", PROBE_EXTENSION}});
    ASSERT_NE(Start(), 0);
    ProbeLog();
    // "posted" tells only that the peer sent the message; whether it was accepted shows after
    // pumping. The close request goes first, so the reload that follows also proves the window
    // outlived it.
    ASSERT_EQ(PostFromAnotherProgram(WM_CLOSE), "posted"); // not let in: dropped
    ASSERT_EQ(PostFromAnotherProgram(FM_RELOAD_EXTENSIONS), "posted");
    // Both datagrams wait in the socket now; pumping takes them in order.
    Pump();
    EXPECT_TRUE(IsWindow(frame_)) << "another program cannot close the File Manager";
    EXPECT_EQ(ProbeLog(), (Lines{"unload", "load 100"}));
    EXPECT_EQ(MenuTitles(), (Lines{"&File", "&Probe"}));
}

TEST_F(FileManagerTest, AReloadAskedDuringLoadingWaitsUntilLoadingEnds) {
    SetAddOns({{"Missing", listed_.Path() + "/missing.so"}, {"Probe", PROBE_EXTENSION}});
    int boxes = 0;
    TestSetMessageBoxHandler([this, &boxes](const MessageBoxCall&) {
        // The reload meets the missing library again and shows a second box. Without this
        // condition each box would ask for another reload, and loading would not come to an end.
        if (++boxes == 1) { // while the first message is open, a reload arrives
            // The handler runs while Start is still under way, so the window is taken from
            // FileManager().
            SendMessage(FileManager().frame, FM_RELOAD_EXTENSIONS, 0, 0);
        }
        return IDOK;
    });
    ASSERT_NE(Start(), 0);
    TestSetMessageBoxHandler(nullptr);
    EXPECT_EQ(boxes, 2) << "the missing library is tried once per load";
    // The request arrives before the probe is loaded, yet "load 100" comes first: the first pass
    // finishes, and only then is the probe unloaded and the whole list loaded again.
    EXPECT_EQ(ProbeLog(), (Lines{"load 100", "unload", "load 100"}));
    EXPECT_EQ(MenuTitles(), (Lines{"&File", "&Probe"}));
}

} // namespace
