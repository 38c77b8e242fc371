// The installer's commands as the user gives them from the Options menu: the "AddOns"
// entry of WINFILE.INI, the messages, and the reload request to a running File Manager,
// which here is a program of its own (reload_listener).
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <windows.h>
#include <win/testing.h>
#include <win/wfext.h>

#include "fmext/installer.h"
#include "fmext/listener_process.h"
#include "shell/application.h"
#include "shell/main_window.h"
#include "support/viewer_program.h"

namespace {

// Used as the default when reading, so a missing key can be told from a key whose value is empty.
constexpr char NoEntry[] = "<no entry>";

// The per-user runtime folder is taken once per program, so all tests share one.
const TempDir& RuntimeFolder() {
    // Built on the first call and kept until the program ends, so it outlives the fixture of any
    // single test.
    static const TempDir folder;
    return folder;
}

class InstallerTest : public ViewerProgramTest {
protected:
    void SetUp() override {
        // Set ahead of the base SetUp, so whatever that starts already finds the shared folder.
        setenv("LISKET_RUNTIME_DIR", RuntimeFolder().Path().c_str(), 1);
        ViewerProgramTest::SetUp();
    }

    void Command(WPARAM command) {
        // SendMessage returns once the command is handled; the pump then delivers what the command
        // posted, so the checks that follow see the finished state.
        SendMessage(App.MainWindow, WM_COMMAND, command, 0);
        TestPumpMessages();
    }
    static std::string Entry(const char* key = ExtensionKey) {
        char value[_MAX_PATH];
        // Reads through the profile calls, which also see writes of this program that have not
        // reached the disk; ProfileOnDisk is for checks on the file itself.
        GetPrivateProfileString(AddOnsSection, key, NoEntry, value, sizeof value, FileManagerProfile);
        return value;
    }
    static void SetEntry(const char* value) {
        WritePrivateProfileString(AddOnsSection, ExtensionKey, value, FileManagerProfile);
    }
    // The profile's file as other programs see it: gathered writes go out first.
    std::string ProfileOnDisk() const {
        WritePrivateProfileString(nullptr, nullptr, nullptr, FileManagerProfile);
        return ReadWholeFile(windows.Path() + "/" + FileManagerProfile);
    }
    static std::string ProgramFolder() {
        // The link leads to the running test program, so this is the folder where the installer is
        // expected to find the library in tests that leave App.Instance alone.
        return std::filesystem::canonical("/proc/self/exe").parent_path().string();
    }
    std::string LastBoxText() const { return boxes.Calls().empty() ? "" : boxes.Calls().back().text; }
    // The installer looks for the library beside the module App.Instance names: a library
    // loaded from another folder stands for a program that lies there.
    HINSTANCE ProgramIn(const std::string& folder, bool withLibrary) {
        std::filesystem::create_directories(folder);
        // The copy has a name the installer does not look for, so without withLibrary the folder
        // really lacks lisketfm.so. copy_file throws when the target exists, so a folder can be
        // used once per test.
        std::filesystem::copy_file(LISKETFM_LIBRARY, folder + "/stand-in.so");
        if (withLibrary) {
            std::filesystem::copy_file(LISKETFM_LIBRARY, folder + "/lisketfm.so");
        }
        const HINSTANCE module = LoadLibrary((folder + "/stand-in.so").c_str());
        // LoadLibrary reports failure as a value below 32. The caller owns the module: it frees it
        // and takes it out of App.Instance again.
        EXPECT_GE(module, 32);
        return module;
    }
};

TEST_F(InstallerTest, InstallWritesTheLibraryBesideTheProgramAndSaysSo) {
    Command(CommandInstallExtension);
    EXPECT_EQ(Entry(), ProgramFolder() + "/lisketfm.so");
    EXPECT_NE(ProfileOnDisk().find("[AddOns]"), std::string::npos);
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "Lisket installed as File Manager Extension.");
    EXPECT_EQ(boxes.Calls()[0].caption, "Information");
}

TEST_F(InstallerTest, InstallingTwiceSaysSoAndWritesNothing) {
    Command(CommandInstallExtension);
    // Besides taking the text, this flushes the pending write. It has to come before the first
    // stat, or the late write would look like a change made by the second install.
    const std::string before = ProfileOnDisk();
    struct stat first {};
    ASSERT_EQ(stat((windows.Path() + "/WINFILE.INI").c_str(), &first), 0);

    Command(CommandInstallExtension);
    EXPECT_EQ(LastBoxText(), "Lisket is already installed.");
    EXPECT_EQ(ProfileOnDisk(), before);
    struct stat second {};
    ASSERT_EQ(stat((windows.Path() + "/WINFILE.INI").c_str(), &second), 0);
    // Equal text alone would not show a rewrite with the same content. A new inode number gives
    // away a replaced file, and a new modification time one rewritten in place.
    EXPECT_EQ(second.st_ino, first.st_ino) << "the file was replaced";
    EXPECT_EQ(second.st_mtim.tv_nsec, first.st_mtim.tv_nsec);
}

// Whatever the entry says, even when it names another place, it counts as installed, and
// Remove deletes it; the section's other entries stay.
class EditedEntryTest : public InstallerTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(EditedEntryTest, CountsAsInstalledAndIsRemovedWhateverItsValue) {
    // The second entry shows that Remove deletes one key and not the whole section.
    WritePrivateProfileString(AddOnsSection, "Other Tool", "/opt/other/tool.so", FileManagerProfile);
    SetEntry(GetParam());
    Command(CommandInstallExtension);
    EXPECT_EQ(LastBoxText(), "Lisket is already installed.");
    EXPECT_EQ(Entry(), GetParam());

    Command(CommandRemoveExtension);
    EXPECT_EQ(LastBoxText(), "Lisket is no longer a File Manager Extension.");
    EXPECT_EQ(Entry(), NoEntry);
    EXPECT_EQ(Entry("Other Tool"), "/opt/other/tool.so");
    // Looks in the flushed file for the start of the key's name, so the entry is gone on disk as
    // well as for the profile calls.
    EXPECT_EQ(ProfileOnDisk().find("File Viewer"), std::string::npos);
}

// A path elsewhere, a DOS path, plain text and a single letter: none names the library beside this
// program, and each goes through both the install and the remove.
INSTANTIATE_TEST_SUITE_P(Values, EditedEntryTest,
                         ::testing::Values("/elsewhere/lisketfm.so", "C:\\WINDOWS\\LISKETFM.DLL",
                                           "not a path at all", "x"));

TEST_F(InstallerTest, RemoveWithoutAnEntrySaysNothingToRemove) {
    // With another tool listed, the section exists, so the answer must depend on the installer's
    // own key and not on the section being absent.
    WritePrivateProfileString(AddOnsSection, "Other Tool", "/opt/other/tool.so", FileManagerProfile);
    const std::string before = ProfileOnDisk();
    Command(CommandRemoveExtension);
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "Nothing to remove.");
    EXPECT_EQ(boxes.Calls()[0].caption, "Information");
    EXPECT_EQ(ProfileOnDisk(), before);
}

struct MissingLibraryCase {
    // Becomes the end of the test's name, where Google Test takes just letters, digits and
    // underscores; the folders hold blanks, slashes and dashes and could not serve.
    const char* name;
    const char* folder; // below the test's own folder
};

class MissingLibraryTest : public InstallerTest,
                           public ::testing::WithParamInterface<MissingLibraryCase> {};

TEST_P(MissingLibraryTest, ReportsTheFullPathTriedAndWritesNothing) {
    const std::string folder = files.Path() + "/" + GetParam().folder;
    // The module lies in this folder without lisketfm.so beside it, which is the state the error
    // message is about.
    App.Instance = ProgramIn(folder, false);
    Command(CommandInstallExtension);
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text,
              "Unable to locate the required DLL-file:\n" + std::filesystem::canonical(folder).string() +
                  "/lisketfm.so");
    EXPECT_EQ(boxes.Calls()[0].caption, "Error");
    EXPECT_FALSE(std::filesystem::exists(windows.Path() + "/WINFILE.INI")) << "something was written";
    FreeLibrary(App.Instance);
    // App outlives the test, so the handle of the freed module must not stay in it.
    App.Instance = 1;
}

// The lambda puts the case's name at the end, as in
// Folders/MissingLibraryTest.ReportsTheFullPathTriedAndWritesNothing/WithBlanks. The two literals
// of the last case join into one path, 26 one-letter folders deep before the long name.
INSTANTIATE_TEST_SUITE_P(Folders, MissingLibraryTest,
                         ::testing::Values(MissingLibraryCase{"Plain", "bin"},
                                           MissingLibraryCase{"WithBlanks", "My Programs/lisket 1.0"},
                                           MissingLibraryCase{"Deep", "a/b/c/d/e/f/g/h/i/j/k/l/m/n/o/p/q/r/s/t/u/v/w/x/y/z/"
                                                                      "a-folder-name-well-beyond-the-eight-characters-of-dos"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(InstallerTest, ALibraryInAFolderWithBlanksIsRegisteredByItsWholePath) {
    const std::string folder = files.Path() + "/My Programs/lisket 1.0";
    App.Instance = ProgramIn(folder, true);
    Command(CommandInstallExtension);
    // The blanks must survive both the lookup and the profile: a value cut at "My" would fail
    // here.
    EXPECT_EQ(Entry(), std::filesystem::canonical(folder).string() + "/lisketfm.so");
    EXPECT_EQ(LastBoxText(), "Lisket installed as File Manager Extension.");
    FreeLibrary(App.Instance);
    App.Instance = 1;
}

TEST_F(InstallerTest, WithoutAFileManagerNothingIsPosted) {
    // The test depends on this: a window of that class left in the runtime folder would receive
    // the request, and the check of the own queue would prove nothing.
    ASSERT_EQ(FindWindow(FileManagerClass, nullptr), 0);
    Command(CommandInstallExtension);
    Command(CommandRemoveExtension);
    MSG message;
    // PostMessage with window 0 posts to the calling thread's own queue, which is where the
    // request would land if a failed FindWindow were not noticed. The equal bounds pick out this
    // one message.
    EXPECT_FALSE(PeekMessage(&message, 0, FM_RELOAD_EXTENSIONS, FM_RELOAD_EXTENSIONS, PM_REMOVE))
        << "the request went to this program's own queue";
    ASSERT_EQ(boxes.Calls().size(), 2u);
    EXPECT_EQ(boxes.Calls()[1].text, "Lisket is no longer a File Manager Extension.");
}

TEST_F(InstallerTest, TheReloadRequestReachesARunningFileManagerAfterTheWrite) {
    ListenerProcess fileManager;
    ASSERT_TRUE(fileManager.Ready());
    Command(CommandInstallExtension);
    // The File Manager reads its profile when the request comes: the entry is on disk.
    EXPECT_EQ(fileManager.NextLine(), "reload 0 0 " + ProgramFolder() + "/lisketfm.so");
    Command(CommandRemoveExtension);
    // The line ends in a blank because the listener reads the missing entry as an empty string;
    // the deletion was therefore on disk before the request arrived.
    EXPECT_EQ(fileManager.NextLine(), "reload 0 0 ");
}

TEST_F(InstallerTest, RefusedCommandsPostNoReloadRequest) {
    ListenerProcess fileManager;
    ASSERT_TRUE(fileManager.Ready());
    // Of the four commands, the second and the fourth change the profile, so two requests are
    // expected.
    Command(CommandRemoveExtension); // nothing to remove
    Command(CommandInstallExtension);
    Command(CommandInstallExtension); // already installed
    Command(CommandRemoveExtension);
    // Requests from one program arrive in the order posted, so every request of the
    // commands comes before this marker.
    PostMessage(FindWindow(FileManagerClass, nullptr), FM_RELOAD_EXTENSIONS, 7, 7);
    std::vector<std::string> requests;
    bool markerCame = false;
    // Ends at the marker, or when NextLine gives up and returns nothing; markerCame is then still
    // false and the assertion below reports it.
    while (const auto line = fileManager.NextLine()) {
        markerCame = line->rfind("reload 7 7", 0) == 0;
        if (markerCame) {
            break;
        }
        // The first ten characters are exactly "reload 0 0"; the entry's value behind them is not
        // compared here.
        requests.push_back(line->substr(0, 10));
    }
    ASSERT_TRUE(markerCame);
    EXPECT_EQ(requests, (std::vector<std::string>{"reload 0 0", "reload 0 0"}));
}

} // namespace
