// Files dropped on the main window: one opens as File > Open opens it, with the same
// state afterwards and the same message when it cannot be opened; of several, the first
// opens here and each other starts one more viewer beside the program, its path whole
// as the new viewer's one argument, blanks and shell characters included.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <windows.h>
#include <win/shellapi.h>
#include <win/testing.h>

#include "fmextlib/fake_viewer.h"
#include "linestore/document.h"
#include "linestore/line_store.h"
#include "settings/settings.h"
#include "shell/application.h"
#include "support/viewer_program.h"
#include "textview/text_view.h"

namespace {

std::string Caption() {
    char text[PATH_MAX + 64];
    GetWindowText(App.MainWindow, text, sizeof text);
    return text;
}

class FileDropTest : public ViewerProgramTest {
protected:
    // Drops on the text view, the main window's child, which takes no files itself.
    bool DropOnView(const std::vector<std::string>& paths) {
        const bool taken = TestDropFiles(ViewState.ViewWindow, 30, 20, paths);
        TestPumpMessages();
        return taken;
    }
};

TEST_F(FileDropTest, OneFileOpensAsTheOpenCommandOpensIt) {
    const std::string path = files.Write("dropped notes.txt", "first\nsecond");
    ASSERT_TRUE(DropOnView({path}));
    EXPECT_STREQ(Document.CurrentPath, path.c_str());
    EXPECT_TRUE(ShowsLines({"first", "second"}));
    EXPECT_EQ(Caption(), "File Viewer - " + path);
    EXPECT_EQ(std::string(Settings.LastDir), files.Path());
    EXPECT_TRUE(boxes.Calls().empty());
    EXPECT_TRUE(LineStoreIsWhole());

    // Opening the same file by the Open command's way leaves the same state.
    const std::string caption = Caption();
    ASSERT_TRUE(Open(path));
    EXPECT_EQ(Caption(), caption);
    EXPECT_TRUE(ShowsLines({"first", "second"}));
}

TEST_F(FileDropTest, MainWindowFreesTheDrop) {
    const std::string path = files.Write("a.txt", "a");
    ASSERT_TRUE(TestDropFiles(ViewState.ViewWindow, 30, 20, {path}));
    MSG posted{};
    ASSERT_TRUE(PeekMessage(&posted, App.MainWindow, WM_DROPFILES, WM_DROPFILES, PM_NOREMOVE));
    const HDROP drop = posted.wParam;
    ASSERT_EQ(DragQueryFile(drop, 0xFFFF, nullptr, 0), 1u);
    TestPumpMessages();
    EXPECT_STREQ(Document.CurrentPath, path.c_str());
    EXPECT_EQ(DragQueryFile(drop, 0xFFFF, nullptr, 0), 0u) << "the drop was never finished";
}

TEST_F(FileDropTest, DropReplacesTheOpenDocument) {
    ASSERT_TRUE(Open(files.Write("old.txt", "old\n")));
    const std::string path = files.Write("new.txt", "new\nlines\nhere");
    ASSERT_TRUE(DropOnView({path}));
    EXPECT_STREQ(Document.CurrentPath, path.c_str());
    EXPECT_TRUE(ShowsLines({"new", "lines", "here"}));
}

// A file gone before the drop arrives, and a folder: the message of a file that cannot be
// opened, and no document afterwards.
class UnopenableDropTest : public FileDropTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(UnopenableDropTest, GivesTheOpenFailureAndLeavesNoDocument) {
    const std::string path = files.Path() + "/" + GetParam();
    std::filesystem::create_directory(files.Path() + "/folder");
    ASSERT_TRUE(DropOnView({path}));
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "Unable to open " + path);
    EXPECT_EQ(boxes.Calls()[0].caption, "Error");
    EXPECT_EQ(Document.CurrentPath[0], '\0');
    EXPECT_EQ(LineStore.LineCount, 0u);
    EXPECT_EQ(Caption(), "File Viewer");
    EXPECT_TRUE(LineStoreIsWhole());
}

INSTANTIATE_TEST_SUITE_P(Paths, UnopenableDropTest, ::testing::Values("missing.txt", "folder"));

TEST_F(FileDropTest, MainWindowAcceptsFilesOverEachOfItsParts) {
    const std::string path = files.Write("a.txt", "a\n");
    EXPECT_TRUE(TestDropFiles(App.MainWindow, 5, 5, {path}));
    TestPumpMessages();
    EXPECT_STREQ(Document.CurrentPath, path.c_str());
}

// A name longer than a host path, which no file can have but a drag can carry, is refused
// whole instead of being cut into another path.
TEST_F(FileDropTest, NameLongerThanAHostPathIsRefusedWithAMessage) {
    const std::string name = "/" + std::string(sizeof Document.CurrentPath, 'n');
    EXPECT_EQ(TestDropUrls(ViewState.ViewWindow, 30, 20, {"file://" + name}, TestDropOffer::CopyOrMove),
              TestDropAnswer::Copied);
    TestPumpMessages();
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "The dropped path is longer than " +
                                         std::to_string(sizeof Document.CurrentPath - 1) +
                                         " characters.\nNo file is opened.");
    EXPECT_EQ(Document.CurrentPath[0], '\0');
    EXPECT_TRUE(LineStoreIsWhole());
}

// The viewers started: the program beside the module App.Instance names, here a stand-in
// library in a folder of its own with the fake viewer installed as that folder's "lisket".
class SeveralFilesDropTest : public FileDropTest {
protected:
    void UseProgramFolder(const std::string& folder) {
        std::filesystem::create_directories(folder);
        std::filesystem::copy_file(LISKETFM_LIBRARY, folder + "/stand-in.so");
        module = LoadLibrary((folder + "/stand-in.so").c_str());
        ASSERT_GE(module, 32);
        App.Instance = module;
    }
    void TearDown() override {
        App.Instance = 1;
        if (module >= 32) {
            FreeLibrary(module);
        }
        FileDropTest::TearDown();
    }
    // The arguments of the viewers started, in the order they report (each must have
    // exactly one argument), up to the number expected.
    std::vector<std::string> StartedWith(size_t expected) {
        std::vector<std::string> arguments;
        while (arguments.size() < expected) {
            const auto start = viewer.NextStart();
            if (!start) {
                break;
            }
            EXPECT_EQ(start->argumentCount, "1") << start->argument;
            arguments.push_back(start->argument);
        }
        return arguments;
    }

    TempDir programs;
    FakeViewer viewer;
    HINSTANCE module = 0;
};

TEST_F(SeveralFilesDropTest, FirstOpensHereAndEachOtherStartsOneViewerWithItsWholePath) {
    const std::string folder = programs.Path() + "/bin";
    UseProgramFolder(folder);
    viewer.InstallAt(folder + "/lisket");
    const std::string first = files.Write("first.txt", "one");
    const std::vector<std::string> others = {files.Write("with blank.txt", "b\n"),
                                             files.Write("$(touch pwned); 'q' \"d\" `x`.txt", "c\n"),
                                             files.Write("-dash.txt", "d\n")};
    std::vector<std::string> dropped = {first};
    dropped.insert(dropped.end(), others.begin(), others.end());
    ASSERT_TRUE(DropOnView(dropped));

    EXPECT_STREQ(Document.CurrentPath, first.c_str());
    EXPECT_TRUE(ShowsLines({"one"}));
    std::vector<std::string> started = StartedWith(others.size());
    std::sort(started.begin(), started.end()); // separate processes report in any order
    std::vector<std::string> expected = others;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(started, expected);
    EXPECT_FALSE(std::filesystem::exists(files.Path() + "/pwned")) << "a shell read the name";
    EXPECT_TRUE(boxes.Calls().empty());
}

TEST_F(SeveralFilesDropTest, ProgramFolderWithABlankIsQuoted) {
    const std::string folder = programs.Path() + "/my programs";
    UseProgramFolder(folder);
    viewer.InstallAt(folder + "/lisket");
    const std::string second = files.Write("second.txt", "2\n");
    ASSERT_TRUE(DropOnView({files.Write("first.txt", "1\n"), second}));
    EXPECT_EQ(StartedWith(1), std::vector<std::string>{second});
    EXPECT_TRUE(boxes.Calls().empty());
}

TEST_F(SeveralFilesDropTest, MissingViewerIsReportedOnceAndTheFirstStillOpens) {
    const std::string folder = programs.Path() + "/bin";
    UseProgramFolder(folder);
    const std::string first = files.Write("first.txt", "1\n");
    ASSERT_TRUE(DropOnView({first, files.Write("second.txt", "2\n"), files.Write("third.txt", "3\n")}));
    EXPECT_STREQ(Document.CurrentPath, first.c_str());
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "Unable to locate executable file\n" + folder + "/lisket");
}

// The first file failing to open does not keep the others from their viewers.
TEST_F(SeveralFilesDropTest, FirstFailingStillStartsTheOthers) {
    const std::string folder = programs.Path() + "/bin";
    UseProgramFolder(folder);
    viewer.InstallAt(folder + "/lisket");
    const std::string missing = files.Path() + "/missing.txt";
    const std::string second = files.Write("second.txt", "2\n");
    ASSERT_TRUE(DropOnView({missing, second}));
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "Unable to open " + missing);
    EXPECT_EQ(StartedWith(1), std::vector<std::string>{second});
}

} // namespace
