// The document lifecycle: opening, closing, reloading in place and the change check on
// timer 1, hosted in a main window of the test's own with the status bar and text view.
#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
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

const char* const LimitMessage = "Can't handle more than 16300 lines.\nHope it's ok to skip what remains.";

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

    // Appends n lines and moves the last-write time on, as a log being written does.
    static void Grow(const std::string& path, int n, int seconds) {
        {
            std::ofstream log(path, std::ios::app | std::ios::binary);
            for (int i = 0; i < n; ++i) {
                log << "more\n";
            }
        }
        Touch(path, seconds);
    }

    // Puts a new file of n lines "new k" in place of path by a rename, the way editors
    // save.
    void ReplaceByRename(const std::string& path, int n) {
        std::string bytes;
        for (int i = 0; i < n; ++i) {
            bytes += "new " + std::to_string(i) + "\n";
        }
        const std::string fresh = dir.Write("doc.new", bytes);
        EXPECT_EQ(rename(fresh.c_str(), path.c_str()), 0);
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

TEST_F(DocumentTest, FailedOpenTellsStandardErrorWhy) {
    const struct {
        std::string path;
        const char* reason;
    } cases[] = {
        {dir.Path() + "/missing.txt", "No such file or directory"},
        {dir.Path(), "Is a directory"},
        {"/dev/null", "Not a regular file"},
    };
    for (const auto& c : cases) {
        lstrcpy(Document.CurrentPath, c.path.c_str());
        testing::internal::CaptureStderr();
        EXPECT_FALSE(OpenDocument());
        const std::string echoed = testing::internal::GetCapturedStderr();
        EXPECT_EQ(echoed, std::string(program_invocation_short_name) + ": Unable to open " + c.path + ": " +
                              c.reason + "\n");
        ASSERT_FALSE(boxes.Calls().empty());
        EXPECT_EQ(boxes.Calls().back().text, "Unable to open " + c.path) << "the box reads as always";
    }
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

// A log grows past the limit while it is shown. The box of the reload that finds it too
// long runs a message loop in which timer 1 goes on ticking; a tick there must not check
// again, or every tick would nest one more reload and one more box inside the last.
TEST_F(DocumentTest, NoChangeCheckRunsWhileTheBoxOfItsReloadIsOpen) {
    const std::string path = OpenLines(16000);
    StartChecking(1);
    Grow(path, 500, 10);
    std::vector<std::string> texts;
    int depth = 0;
    int deepest = 0;
    unsigned long opensWhileOpen = 0;
    TestSetMessageBoxHandler([&](const MessageBoxCall& call) {
        texts.push_back(call.text);
        deepest = std::max(deepest, ++depth);
        if (depth == 1) {
            // The user reads the box for 8 seconds while the log goes on growing.
            const unsigned long opensBefore = TestFileOpenCount();
            for (int second = 1; second <= 8; ++second) {
                Grow(path, 10, 10 + second);
                TestAdvanceTime(1000);
            }
            opensWhileOpen = TestFileOpenCount() - opensBefore;
        }
        --depth;
        return IDOK;
    });
    TestAdvanceTime(1000);
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts[0], LimitMessage);
    EXPECT_EQ(texts.size(), 1u) << "boxes were shown inside the box";
    EXPECT_EQ(deepest, 1);
    EXPECT_EQ(opensWhileOpen, 0u) << "a tick inside the box checked the file";
    EXPECT_EQ(LineStore.LineCount, 16300);
    EXPECT_EQ(Pane(2), "File modified");

    // Once the box is answered the checks go on: the log grew meanwhile, and the reload of
    // a document already cut at the limit says nothing.
    SetStatusText(StatePane, "kept");
    TestAdvanceTime(1000);
    EXPECT_EQ(Pane(2), "File modified");
    EXPECT_EQ(texts.size(), 1u);
    EXPECT_EQ(LineStore.LineCount, 16300);
}

TEST_F(DocumentTest, OpeningADocumentPastTheLimitSaysSoButReloadingItDoesNot) {
    const std::string path = OpenLines(16400);
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, LimitMessage);
    // The Reopen command, the Options dialog and the change check all reload.
    ASSERT_TRUE(ReopenDocument());
    StartChecking(1);
    Grow(path, 10, 10);
    TestAdvanceTime(1000);
    EXPECT_EQ(Pane(2), "File modified");
    EXPECT_EQ(boxes.Calls().size(), 1u) << "a reload said it again";
    EXPECT_EQ(LineStore.LineCount, 16300);

    // Opened anew, it says so again.
    ASSERT_TRUE(OpenDocument());
    ASSERT_EQ(boxes.Calls().size(), 2u);
    EXPECT_EQ(boxes.Calls()[1].text, LimitMessage);

    // A reload that finds the document below the limit forgets the cut; one that finds it
    // past the limit again says so.
    WriteLines(100);
    Touch(path, 20);
    ASSERT_TRUE(ReopenDocument());
    EXPECT_EQ(LineStore.LineCount, 101);
    WriteLines(16400);
    Touch(path, 30);
    ASSERT_TRUE(ReopenDocument());
    ASSERT_EQ(boxes.Calls().size(), 3u);
    EXPECT_EQ(boxes.Calls()[2].text, LimitMessage);
}

// While the box of an opening is shown, timer 1 goes on. The file is replaced by a rename
// meanwhile, and the check reloads the document inside the load: through the load's
// handle, still open on the old file, while the stamp is read from the new one. The next
// check finds that the path names another file than the one indexed, and reloads.
TEST_F(DocumentTest, AReloadThatIndexedTheOldFileIsCorrectedByTheNextCheck) {
    const std::string path = WriteLines(16400);
    StartChecking(1);
    bool replaced = false;
    TestSetMessageBoxHandler([&](const MessageBoxCall&) {
        if (!replaced) {
            replaced = true;
            ReplaceByRename(path, 20);
            Touch(path, 30);
            TestAdvanceTime(1000);
        }
        return IDOK;
    });
    lstrcpy(Document.CurrentPath, path.c_str());
    ASSERT_TRUE(OpenDocument());
    ASSERT_TRUE(replaced);
    EXPECT_NE(GetLine(0) ? std::string(GetLine(0)) : "", "line 0") << "no line of the old file after its index";
    TestAdvanceTime(1000);
    EXPECT_EQ(Pane(2), "File modified");
    EXPECT_EQ(LineStore.LineCount, 21);
    EXPECT_STREQ(GetLine(0), "new 0");
    EXPECT_STREQ(GetLine(19), "new 19");
}

// A file replaced by a rename is another file even when its last-write time is the old
// one's to the nanosecond (a copy that kept its times): its lines are not where the old
// index says.
TEST_F(DocumentTest, AFileReplacedWithTheSameStampIsReloadedByTheCheck) {
    const std::string path = OpenLines(30);
    StartChecking(1);
    struct stat old {};
    ASSERT_EQ(stat(path.c_str(), &old), 0);
    const std::string fresh = dir.Write("doc.new", "other\n");
    const timespec times[2] = {old.st_atim, old.st_mtim};
    ASSERT_EQ(utimensat(AT_FDCWD, fresh.c_str(), times, 0), 0);
    ASSERT_EQ(rename(fresh.c_str(), path.c_str()), 0);
    TestAdvanceTime(1000);
    EXPECT_EQ(Pane(2), "File modified");
    EXPECT_EQ(LineStore.LineCount, 2);
    EXPECT_STREQ(GetLine(0), "other");
    TestAdvanceTime(1000);
    EXPECT_EQ(Pane(2), "") << "the next check finds the same file and stamp";
}

// The scan would drain a named pipe and the cache then read nothing from it: the pipe is
// refused before a byte is read, and its bytes stay for the program at its other end.
TEST_F(DocumentTest, ANamedPipeIsRefusedAndKeepsItsData) {
    const std::string path = dir.Path() + "/pipe";
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    const int other = open(path.c_str(), O_RDWR | O_NONBLOCK); // writes and reads
    ASSERT_GE(other, 0);
    const std::string data = "alpha\nbeta\ngamma\n";
    ASSERT_EQ(write(other, data.data(), data.size()), static_cast<ssize_t>(data.size()));
    lstrcpy(Document.CurrentPath, path.c_str());
    EXPECT_FALSE(OpenDocument());
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "Unable to open " + path);
    EXPECT_EQ(LineStore.LineCount, 0);
    EXPECT_STREQ(Document.CurrentPath, "");
    EXPECT_EQ(Caption(), "File Viewer");
    EXPECT_EQ(Pane(2), "No file");
    char readBack[64] = {};
    EXPECT_EQ(read(other, readBack, sizeof readBack), static_cast<ssize_t>(data.size()));
    EXPECT_EQ(std::string(readBack), data) << "the other end still gets every byte";
    close(other);
}

} // namespace
