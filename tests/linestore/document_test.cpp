// The document lifecycle: opening, closing, reloading in place and the change check on
// timer 1, hosted in a main window of the test's own with the status bar and text view.
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <windows.h>
#include <win/testing.h>

#include "linestore/document.h"
#include "linestore/line_cache.h"
#include "linestore/line_index.h"
#include "settings/settings.h"
#include "shell/application.h"
#include "shell/status_bar.h"
#include "support/message_box_recorder.h"
#include "support/temp_dir.h"
#include "support/viewer_state.h"
#include "textview/scroll_state.h"
#include "textview/selection.h"
#include "textview/text_view.h"

namespace {

LRESULT CALLBACK HostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TIMER && wParam == 1) {
        CheckFileChange();
        return 0;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

class DocumentTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestResetWindows();
        // Timers run on the test clock from the start, so a period is measured from the
        // moment the timer is set, however busy the machine.
        TestUseManualClock();
        liveBlocks = TestLiveAllocations();
        ResetSettings();
        lstrcpy(App.AppName, "Lisket");
        lstrcpy(App.AppTitle, "File Viewer");
        App.Instance = 1;
        WNDCLASS host{};
        host.lpfnWndProc = HostProc;
        host.hInstance = App.Instance;
        host.lpszClassName = "DocumentHost";
        ASSERT_NE(RegisterClass(&host), 0);
        ASSERT_TRUE(RegisterTextViewClass());
        ASSERT_TRUE(RegisterStatusBarClass());
        // No WS_CLIPCHILDREN, as the main window.
        App.MainWindow = CreateWindow("DocumentHost", "File Viewer", WS_OVERLAPPEDWINDOW, 0, 0, 640, 480, 0, 0,
                                      App.Instance, nullptr);
        ASSERT_NE(App.MainWindow, 0);
        ASSERT_TRUE(CreateStatusBar(App.MainWindow, 11, 7, 40));
        ASSERT_TRUE(CreateTextView(App.MainWindow));
        MoveWindow(ViewState.ViewWindow, 0, 0, 600, 400, TRUE);
        MoveWindow(StatusBar.Window, 0, 400, 600, StatusBar.StatusBarHeight, TRUE);
        ShowWindow(App.MainWindow, SW_SHOWNORMAL);
        TestPumpMessages();
    }

    void TearDown() override {
        ResetDocument();
        EXPECT_EQ(LineStore.DocFile, HFILE_ERROR);
        TestResetWindows();
        EXPECT_EQ(TestLiveAllocations(), liveBlocks) << "blocks were not given back";
        ResetViewerState();
    }

    // Writes n lines of "line k" and opens them as the document.
    std::string OpenLines(int n, const std::string& name = "doc.txt") {
        const std::string path = WriteLines(n, name);
        lstrcpy(Document.CurrentPath, path.c_str());
        EXPECT_TRUE(OpenDocument());
        return path;
    }

    std::string WriteLines(int n, const std::string& name = "doc.txt") {
        std::string bytes;
        for (int i = 0; i < n; ++i) {
            bytes += "line " + std::to_string(i) + "\n";
        }
        return dir.Write(name, bytes);
    }

    // Gives the file a last-write time `seconds` after its present one.
    static void Touch(const std::string& path, int seconds) {
        struct stat info {};
        ASSERT_EQ(stat(path.c_str(), &info), 0);
        timespec times[2] = {info.st_atim, info.st_mtim};
        times[1].tv_sec += seconds;
        ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    }

    static std::string Caption() {
        char text[PATH_MAX + 64];
        GetWindowText(App.MainWindow, text, sizeof text);
        return text;
    }

    static std::string Pane(int pane) {
        return StatusBar.PaneText[pane] ? StatusBar.PaneText[pane] : "(none)";
    }

    static int RangeMax(int bar) {
        int minimum = -1;
        int maximum = -1;
        GetScrollRange(ViewState.ViewWindow, bar, &minimum, &maximum);
        EXPECT_EQ(minimum, 0);
        return maximum;
    }

    void StartChecking(WORD seconds) {
        Settings.FileChangeChecking = 1;
        Settings.CheckFileChangeSec = seconds;
        RestartChangeTimer();
    }

    TempDir dir;
    MessageBoxRecorder boxes;
    unsigned long liveBlocks = 0;
};

TEST_F(DocumentTest, OpeningSetsCaptionLastDirAndAFreshPlace) {
    std::filesystem::create_directory(dir.Path() + "/sub");
    Selection.Start = TextPos{3, 4};
    Selection.End = TextPos{5, 6};
    ScrollState.TopLine = 7;
    const std::string path = OpenLines(50, "sub/doc.txt");
    EXPECT_EQ(Caption(), "File Viewer - " + path);
    EXPECT_EQ(std::string(Settings.LastDir), dir.Path() + "/sub");
    EXPECT_EQ(Pane(2), "");
    EXPECT_EQ(Pane(0), "1:1");
    EXPECT_EQ(ScrollState.TopLine, 0);
    EXPECT_EQ(ScrollState.LeftColumn, 0);
    EXPECT_EQ(Selection.Start.line, 0);
    EXPECT_EQ(Selection.End.line, 0);
    EXPECT_EQ(Selection.End.column, 0);
    EXPECT_EQ(LineStore.LineCount, 51);
    EXPECT_EQ(RangeMax(SB_VERT), 51);
    EXPECT_EQ(RangeMax(SB_HORZ), 254);
    EXPECT_EQ(LineStore.DocFile, HFILE_ERROR) << "the file is closed after loading";
    EXPECT_TRUE(boxes.Calls().empty());
}

// No machine need have a readable file in "/", so the rule is checked on the path alone;
// the tests around it open real files.
TEST_F(DocumentTest, LastDirOfADocumentInTheRootIsTheRootItself) {
    const struct {
        const char* path;
        const char* lastDir;
    } cases[] = {{"/notes.txt", "/"}, {"/srv/notes.txt", "/srv"}, {"/srv/logs/a", "/srv/logs"}, {"here.txt", ""}};
    for (const auto& c : cases) {
        lstrcpy(Document.CurrentPath, c.path);
        RememberLastDir();
        EXPECT_STREQ(Settings.LastDir, c.lastDir) << c.path;
    }
}

TEST_F(DocumentTest, PathWithoutDirectoryGivesAnEmptyLastDir) {
    dir.Write("here.txt", "x\n");
    lstrcpy(Settings.LastDir, "/earlier");
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(dir.Path());
    lstrcpy(Document.CurrentPath, "here.txt");
    const bool opened = OpenDocument();
    std::filesystem::current_path(previous);
    ASSERT_TRUE(opened);
    EXPECT_STREQ(Settings.LastDir, "");
}

TEST_F(DocumentTest, FailedOpenLeavesNoDocument) {
    const std::string path = dir.Path() + "/missing.txt";
    lstrcpy(Document.CurrentPath, path.c_str());
    EXPECT_FALSE(OpenDocument());
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "Unable to open " + path);
    EXPECT_EQ(Caption(), "File Viewer");
    EXPECT_EQ(Pane(2), "No file");
    EXPECT_STREQ(Document.CurrentPath, "");
    EXPECT_EQ(LineStore.LineCount, 0);
    EXPECT_EQ(LineStore.LineOffsetTable, nullptr);
    EXPECT_EQ(RangeMax(SB_VERT), 100);
}

TEST_F(DocumentTest, CloseDropsEverything) {
    OpenLines(20);
    CloseDocument();
    EXPECT_EQ(Caption(), "File Viewer");
    EXPECT_STREQ(Document.CurrentPath, "");
    EXPECT_EQ(Pane(0), "");
    EXPECT_EQ(Pane(1), "");
    EXPECT_EQ(Pane(2), "No file");
    EXPECT_EQ(LineStore.LineCount, 0);
    EXPECT_EQ(RangeMax(SB_HORZ), 100);
    EXPECT_EQ(GetScrollPos(ViewState.ViewWindow, SB_VERT), 0);
    // The main window has no WS_CLIPCHILDREN, so its invalidation reaches both children.
    RECT update;
    EXPECT_TRUE(GetUpdateRect(StatusBar.Window, &update, FALSE));
    EXPECT_TRUE(GetUpdateRect(ViewState.ViewWindow, &update, FALSE));
}

struct ShrinkCase {
    const char* name;
    TextPos start, end;
    TextPos expectedStart, expectedEnd;
};

class ReloadTest : public DocumentTest, public ::testing::WithParamInterface<ShrinkCase> {};

TEST_P(ReloadTest, ShrinkingFileClampsTopLineAndSelection) {
    const ShrinkCase& c = GetParam();
    const std::string path = OpenLines(499); // 500 lines with the empty last one
    ASSERT_EQ(LineStore.LineCount, 500);
    ScrollState.TopLine = 300;
    ScrollState.LeftColumn = 7;
    Selection.Start = c.start;
    Selection.End = c.end;
    WriteLines(99); // 100 lines
    ASSERT_TRUE(ReopenDocument());
    EXPECT_EQ(LineStore.LineCount, 100);
    EXPECT_EQ(ScrollState.TopLine, 99);
    EXPECT_EQ(ScrollState.LeftColumn, 7) << "the column is kept";
    EXPECT_EQ(Selection.Start.line, c.expectedStart.line);
    EXPECT_EQ(Selection.Start.column, c.expectedStart.column);
    EXPECT_EQ(Selection.End.line, c.expectedEnd.line);
    EXPECT_EQ(Selection.End.column, c.expectedEnd.column);
    EXPECT_EQ(RangeMax(SB_VERT), 100);
    EXPECT_EQ(Caption(), "File Viewer - " + path);
    EXPECT_STREQ(GetLine(99), "");
}

INSTANTIATE_TEST_SUITE_P(Cases, ReloadTest,
                         ::testing::Values(ShrinkCase{"SelectionPastTheEndIsCleared", {200, 1}, {400, 2}, {0, 0}, {0, 0}},
                                           ShrinkCase{"SelectionRunsToTheNewEnd", {50, 3}, {400, 2}, {50, 3}, {100, 0}},
                                           ShrinkCase{"SelectionInsideStays", {10, 1}, {20, 2}, {10, 1}, {20, 2}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DocumentTest, TouchedFileReloadsAndSaysSoForOnePeriod) {
    const std::string path = OpenLines(30);
    ScrollState.TopLine = 5;
    StartChecking(10);
    Touch(path, 5);
    TestAdvanceTime(9999);
    EXPECT_EQ(Pane(2), "") << "no tick before the period";
    TestAdvanceTime(1);
    EXPECT_EQ(Pane(2), "File modified");
    EXPECT_EQ(ScrollState.TopLine, 5) << "the place is kept";
    TestAdvanceTime(10000);
    EXPECT_EQ(Pane(2), "") << "the next tick finds the same stamp";
    EXPECT_TRUE(boxes.Calls().empty());
}

TEST_F(DocumentTest, RemovedFileIsReportedAtEachTickAndReloadedWhenItComesBack) {
    const std::string path = OpenLines(30);
    StartChecking(10);
    ASSERT_EQ(unlink(path.c_str()), 0);
    TestAdvanceTime(10000);
    EXPECT_EQ(Pane(2), "The file is removed");
    EXPECT_EQ(LineStore.LineCount, 31) << "the document stays on screen";
    TestAdvanceTime(10000);
    EXPECT_EQ(Pane(2), "The file is removed");
    WriteLines(40);
    Touch(path, 60);
    TestAdvanceTime(10000);
    EXPECT_EQ(Pane(2), "File modified");
    EXPECT_EQ(LineStore.LineCount, 41);
}

TEST_F(DocumentTest, FileThatCannotBeReadIsInUse) {
    const std::string path = OpenLines(30);
    StartChecking(1);
    // It still exists, but can no longer be opened for reading.
    ASSERT_EQ(unlink(path.c_str()), 0);
    ASSERT_TRUE(std::filesystem::create_directory(path));
    TestAdvanceTime(1000);
    EXPECT_EQ(Pane(2), "The file is currently in use");
    EXPECT_EQ(LineStore.LineCount, 31);
    EXPECT_TRUE(boxes.Calls().empty());
}

TEST_F(DocumentTest, FailedReopenClosesTheDocument) {
    const std::string path = OpenLines(30);
    ASSERT_EQ(unlink(path.c_str()), 0);
    EXPECT_FALSE(ReopenDocument());
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "Unable to open " + path);
    EXPECT_EQ(Caption(), "File Viewer");
    EXPECT_STREQ(Document.CurrentPath, "");
    EXPECT_EQ(Pane(2), "No file");
    EXPECT_EQ(LineStore.LineCount, 0);
}

TEST_F(DocumentTest, ReopenWithoutADocumentDoesNothing) {
    EXPECT_TRUE(ReopenDocument());
    EXPECT_TRUE(boxes.Calls().empty());
}

TEST_F(DocumentTest, TickWithoutADocumentSaysNoFile) {
    StartChecking(2);
    TestAdvanceTime(2000);
    EXPECT_EQ(Pane(2), "No file");
}

struct TimerCase {
    WORD checking;
    WORD seconds;
};

class NoTimerTest : public DocumentTest, public ::testing::WithParamInterface<TimerCase> {};

TEST_P(NoTimerTest, RunsNoCheck) {
    const std::string path = OpenLines(10);
    Settings.FileChangeChecking = GetParam().checking;
    Settings.CheckFileChangeSec = GetParam().seconds;
    RestartChangeTimer();
    SetStatusText(2, "kept");
    Touch(path, 5);
    TestAdvanceTime(200000);
    EXPECT_EQ(Pane(2), "kept");
}

INSTANTIATE_TEST_SUITE_P(Cases, NoTimerTest, ::testing::Values(TimerCase{0, 10}, TimerCase{1, 0}));

TEST_F(DocumentTest, PeriodAboveAMinuteIsKept) {
    OpenLines(10);
    StartChecking(100);
    SetStatusText(2, "kept");
    TestAdvanceTime(99999);
    EXPECT_EQ(Pane(2), "kept");
    TestAdvanceTime(1);
    EXPECT_EQ(Pane(2), "");
}

TEST_F(DocumentTest, RestartReplacesTheRunningTimer) {
    OpenLines(10);
    StartChecking(10);
    Settings.FileChangeChecking = 0;
    RestartChangeTimer();
    SetStatusText(2, "kept");
    TestAdvanceTime(30000);
    EXPECT_EQ(Pane(2), "kept");
}

TEST_F(DocumentTest, ReloadAppliesTheConversionSetting) {
    const std::string path = dir.Write("oem.txt", "\x82\n");
    lstrcpy(Document.CurrentPath, path.c_str());
    ASSERT_TRUE(OpenDocument());
    EXPECT_STREQ(GetLine(0), "\x82");
    Settings.ConvertOemToAnsi = 1;
    ASSERT_TRUE(ReopenDocument());
    EXPECT_STREQ(GetLine(0), "\xE9");
}

} // namespace
