// The file changes while a message box of the viewer is open, and timer 1 runs the change
// check inside the box's message loop, as it does on the desktop.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include <gtest/gtest.h>
#include <windows.h>
#include <win/testing.h>

#include "linestore/document.h"
#include "linestore/line_store.h"
#include "shell/application.h"
#include "support/viewer_program.h"

namespace {

std::string Numbered(const std::string& prefix, int lines) {
    std::string bytes;
    for (int k = 0; k < lines; ++k) {
        bytes += prefix + " " + std::to_string(k) + "\n";
    }
    return bytes;
}

// What the box's loop saw; set by the timer procedure below.
struct InsideTheBox {
    std::string path;
    std::string restored;   // the bytes the file gets back while the box is open
    std::string boxText;    // the text of the box the check ran under
    std::string paneAfterCheck;
};
InsideTheBox inside;

// Once a box is open: the file comes back, timer 1 ticks, and the user presses OK.
void CALLBACK RestoreAndCheckInsideTheBox(HWND, UINT, UINT id, DWORD) {
    if (TestOpenMessageBoxText().empty()) {
        return;
    }
    KillTimer(0, id);
    inside.boxText = TestOpenMessageBoxText();
    const int file = open(inside.path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    EXPECT_EQ(write(file, inside.restored.data(), inside.restored.size()), ssize_t(inside.restored.size()));
    close(file);
    const timespec times[2] = {{1650000000, 0}, {1650000000, 0}};
    utimensat(AT_FDCWD, inside.path.c_str(), times, 0);
    SendMessage(App.MainWindow, WM_TIMER, ChangeTimer, 0);
    inside.paneAfterCheck = ViewerProgramTest::Pane(2);
    EXPECT_TRUE(TestAnswerMessageBox(IDOK));
}

using ChangeDuringMessageTest = ViewerProgramTest;

// The file is gone when the view needs lines outside the cache: the failed open is
// reported, and while its box is open the file returns and the check reloads it. The
// reload stands once the box is closed, or the next check makes up for it: the view is not
// left empty on a file that opens.
TEST_F(ChangeDuringMessageTest, AReloadDuringTheBoxOfAFailedOpenIsNotLost) {
    inside = {};
    inside.path = files.Write("document.txt", Numbered("old", 600));
    inside.restored = Numbered("new", 500);
    ASSERT_TRUE(Open(inside.path));
    ASSERT_EQ(unlink(inside.path.c_str()), 0);

    TestSetMessageBoxHandler(nullptr); // real boxes, answered from inside their loop
    SetTimer(0, 0, 1, RestoreAndCheckInsideTheBox);
    ScrollToEnd();
    EXPECT_EQ(inside.boxText, "Unable to open " + inside.path);
    EXPECT_EQ(inside.paneAfterCheck, "File modified");
    ASSERT_TRUE(LineStoreIsWhole());

    CheckNow();
    ASSERT_TRUE(LineStoreIsWhole());
    EXPECT_TRUE(ShowsLines(ExpectedLines(inside.restored)));
}

} // namespace
