// File > Open through the platform's Open dialog, answered as the user would: OK stores
// the path and the filter index and opens the document; Cancel changes nothing; the dialog
// starts in LastDir with completion on its file-name field; LastDir moves only once the
// document has opened.
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <functional>
#include <string>

#include <gtest/gtest.h>
#include <windows.h>
#include <win/testing.h>

#include "linestore/document.h"
#include "linestore/line_store.h"
#include "settings/settings.h"
#include "shell/application.h"
#include "shell/main_window.h"
#include "shell/open_dialog.h"
#include "support/viewer_program.h"

namespace {

std::string CurrentDirectory() {
    char directory[PATH_MAX];
    return getcwd(directory, sizeof directory) != nullptr ? directory : "";
}

class ChooseFileNameTest : public ViewerProgramTest {
protected:
    void SetUp() override {
        ViewerProgramTest::SetUp();
        startDirectory = CurrentDirectory();
        lstrcpy(Settings.LastDir, files.Path().c_str());
        readme = files.Write("README.TXT", "first line\n");
    }
    void TearDown() override {
        TestSetDialogCreatedHandler(nullptr);
        ASSERT_EQ(chdir(startDirectory.c_str()), 0);
        ViewerProgramTest::TearDown();
    }

    // Runs File > Open with the user's part played by `answer` inside the dialog.
    void OpenWith(std::function<void(HWND dialog)> answer) {
        TestSetDialogCreatedHandler([this, answer](HWND dialog) {
            dialogSeen = dialog;
            answer(dialog);
        });
        SendMessage(App.MainWindow, WM_COMMAND, CommandOpen, 0);
        TestSetDialogCreatedHandler(nullptr);
    }
    static void Choose(HWND dialog, const std::string& path) {
        EXPECT_TRUE(TestSetDialogItemText(dialog, OPEN_FILE_NAME_ID, path));
        EXPECT_TRUE(TestClickDialogItem(dialog, IDOK));
    }
    std::string Caption() const {
        char caption[PATH_MAX + 64];
        GetWindowText(App.MainWindow, caption, sizeof caption);
        return caption;
    }

    std::string startDirectory;
    std::string readme;
    HWND dialogSeen = 0;
};

TEST_F(ChooseFileNameTest, OkStoresThePathAndTheFilterIndexAndOpensTheDocument) {
    Settings.FileNameFilterIndex = 2;
    OpenWith([this](HWND dialog) { Choose(dialog, readme); });
    ASSERT_NE(dialogSeen, 0) << "the Open dialog ran";
    EXPECT_STREQ(Document.CurrentPath, readme.c_str());
    EXPECT_EQ(Settings.FileNameFilterIndex, 2);
    EXPECT_EQ(LineStore.LineCount, 2) << "the line and the empty one after its line feed";
    EXPECT_EQ(Caption(), std::string(App.AppTitle) + " - " + readme);
    EXPECT_TRUE(boxes.Calls().empty());
}

TEST_F(ChooseFileNameTest, CancelChangesNothing) {
    const std::string other = files.Write("other.txt", "a\nb\n");
    ASSERT_TRUE(Open(other));
    Settings.FileNameFilterIndex = 3;
    lstrcpy(Settings.LastDir, "/");
    OpenWith([](HWND dialog) {
        EXPECT_TRUE(TestSetDialogItemText(dialog, OPEN_FILE_NAME_ID, "README.TXT"));
        EXPECT_TRUE(TestClickDialogItem(dialog, IDCANCEL));
    });
    ASSERT_NE(dialogSeen, 0);
    EXPECT_STREQ(Document.CurrentPath, other.c_str());
    EXPECT_EQ(LineStore.LineCount, 3) << "other.txt is still shown";
    EXPECT_EQ(Settings.FileNameFilterIndex, 3);
    EXPECT_STREQ(Settings.LastDir, "/");
}

// The dialog shows LastDir, and the current directory follows it while the dialog is
// open; a space typed in the field completes there; afterwards the former current
// directory is back.
TEST_F(ChooseFileNameTest, TheDialogStartsInLastDirAndCompletesItsField) {
    ASSERT_EQ(chdir("/"), 0);
    std::string directoryMeanwhile;
    std::string completed;
    OpenWith([&](HWND dialog) {
        directoryMeanwhile = CurrentDirectory();
        EXPECT_TRUE(TestSetDialogItemText(dialog, OPEN_FILE_NAME_ID, "rea "));
        completed = TestGetDialogItem(dialog, OPEN_FILE_NAME_ID).text;
        EXPECT_TRUE(TestClickDialogItem(dialog, IDOK));
    });
    EXPECT_EQ(directoryMeanwhile, files.Path());
    EXPECT_EQ(completed, "README.TXT");
    EXPECT_EQ(CurrentDirectory(), "/");
    EXPECT_STREQ(Document.CurrentPath, readme.c_str());
}

// LastDir is the folder of a document that opened, and stays as it was while the dialog
// runs and when the chosen file cannot be opened.
TEST_F(ChooseFileNameTest, LastDirMovesOnlyOnceTheDocumentOpened) {
    TempDir elsewhere;
    const std::string fifo = elsewhere.Path() + "/pipe";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    const std::string lastDir = Settings.LastDir;
    std::string lastDirMeanwhile;
    OpenWith([&](HWND dialog) {
        lastDirMeanwhile = Settings.LastDir;
        Choose(dialog, fifo);
    });
    EXPECT_EQ(lastDirMeanwhile, lastDir);
    EXPECT_EQ(Settings.LastDir, lastDir) << "the pipe was not opened";
    EXPECT_EQ(boxes.Calls().size(), 1u) << "the failure is reported once";

    const std::string chosen = elsewhere.Write("notes.txt", "x\n");
    OpenWith([&](HWND dialog) { Choose(dialog, chosen); });
    EXPECT_STREQ(Document.CurrentPath, chosen.c_str());
    EXPECT_EQ(Settings.LastDir, elsewhere.Path());
}

} // namespace
