// The Find dialog inside the real program: WinMain's message loop offers every message to
// the dialog first (its Enter and Escape), then to the accelerators (F7, F3). The steps run
// from timers inside the loop, each after the keys of the step before have been handled.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <windows.h>
#include <win/testing.h>

#include "linestore/document.h"
#include "linestore/line_store.h"
#include "settings/profile.h"
#include "settings/settings.h"
#include "shell/application.h"
#include "shell/main_window.h"
#include "shell/status_bar.h"
#include "support/message_box_recorder.h"
#include "support/temp_dir.h"
#include "support/viewer_state.h"
#include "textview/scroll_state.h"
#include "textview/search.h"
#include "textview/selection.h"
#include "textview/text_view.h"

int PASCAL WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand);

namespace {

// What each step saw when it ran.
struct StepRecord {
    HWND dialog = 0;
    bool focusInDialog = false;
    TextPos start;
    TextPos end;
};
std::vector<StepRecord> steps;

bool FocusInFindDialog() {
    const HWND focus = GetFocus();
    return FindState.FindDialog != 0 && (focus == FindState.FindDialog || IsChild(FindState.FindDialog, focus));
}

void Record() {
    steps.push_back({FindState.FindDialog, FocusInFindDialog(), Selection.Start, Selection.End});
}

void CALLBACK Step(HWND, UINT, UINT id, DWORD) {
    KillTimer(0, id);
    Record();
    switch (steps.size()) {
    case 1: TestPressKey("F7"); break;
    case 2:
        TestSetDialogItemText(FindState.FindDialog, FIND_EDIT_ID, "Key");
        TestPressKey("Return");
        break;
    case 3: TestPressKey("Escape"); break;
    case 4: TestPressKey("F3"); break;
    case 5:
        SetFocus(ViewState.ViewWindow);
        TestPressKey("F3");
        break;
    default: SendMessage(App.MainWindow, WM_COMMAND, CommandExit, 0); return;
    }
    SetTimer(0, 0, 0, Step);
}

class SearchMessageLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestResetWindows();
        setenv("LISKET_WINDOWS_DIR", windows.Path().c_str(), 1);
        ResetFindState();
        steps.clear();
    }
    void TearDown() override {
        TestResetWindows();
        ResetViewerState();
        unsetenv("LISKET_WINDOWS_DIR");
    }
    TempDir windows;
    TempDir files;
    MessageBoxRecorder boxes;
};

TEST_F(SearchMessageLoopTest, TheDialogTakesItsKeysFirstAndTheAcceleratorsTheRest) {
    std::string path = files.Write("doc.txt", "first line\nsecond line\nthe Key again\nfourth key\n");
    SetTimer(0, 0, 0, Step);
    ASSERT_EQ(WinMain(1, 0, path.data(), SW_SHOWNORMAL), 0);
    ASSERT_EQ(steps.size(), 6u);
    // F7 opened the dialog and gave it the focus.
    EXPECT_EQ(steps[0].dialog, 0);
    EXPECT_NE(steps[1].dialog, 0);
    EXPECT_TRUE(steps[1].focusInDialog);
    // Enter in the dialog is Find Next.
    EXPECT_EQ(steps[2].start.line, 2);
    EXPECT_EQ(steps[2].start.column, 4);
    EXPECT_EQ(steps[2].end.column, 7);
    // Escape closed it.
    EXPECT_EQ(steps[3].dialog, 0);
    // F3 with the dialog closed opened it again and did not search.
    EXPECT_NE(steps[4].dialog, 0);
    EXPECT_TRUE(steps[4].focusInDialog);
    EXPECT_EQ(steps[4].start.line, 2);
    EXPECT_EQ(steps[4].start.column, 4);
    // F3 in the view with the dialog open searched again.
    EXPECT_EQ(steps[5].start.line, 3);
    EXPECT_EQ(steps[5].start.column, 7);
    EXPECT_EQ(steps[5].end.column, 10);
    EXPECT_FALSE(steps[5].focusInDialog);
    EXPECT_TRUE(boxes.Calls().empty());
}

} // namespace
