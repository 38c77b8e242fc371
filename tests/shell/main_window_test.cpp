// Start-up, the main window and its commands: the real WinMain with a file on the command
// line, the layout of the two children, the graying of the document commands, the saved
// placement, and what leaving writes into the profile.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>

#include <gtest/gtest.h>
#include <windows.h>
#include <win/resources.h>
#include <win/testing.h>

#include "linestore/document.h"
#include "linestore/line_store.h"
#include "resources/viewer_resources.h"
#include "settings/profile.h"
#include "settings/settings.h"
#include "shell/application.h"
#include "shell/main_window.h"
#include "shell/status_bar.h"
#include "support/message_box_recorder.h"
#include "support/temp_dir.h"
#include "support/viewer_state.h"
#include "textview/scroll_state.h"
#include "textview/selection.h"
#include "textview/text_view.h"

int PASCAL WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand);

namespace {

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestResetWindows();
        setenv("LISKET_WINDOWS_DIR", windows.Path().c_str(), 1);
    }

    void TearDown() override {
        TestResetWindows();
        TestCloseHelpWindows();
        ResetViewerState();
        unsetenv("LISKET_WINDOWS_DIR");
    }

    // The start-up steps of WinMain before the message loop, for tests that drive the
    // window by messages afterwards.
    void StartUp(HINSTANCE previous = 0, int showCommand = SW_SHOWNORMAL) {
        App.Instance = 1;
        ASSERT_TRUE(RegisterViewerResources(1));
        LoadString(1, 0, App.AppName, sizeof App.AppName);
        LoadString(1, 1, App.AppTitle, sizeof App.AppTitle);
        wsprintf(App.HelpFile, "%s.HLP", App.AppName);
        LoadSettings();
        ASSERT_TRUE(RegisterClasses(1));
        ASSERT_TRUE(CreateMainWindow(1, previous, showCommand));
        TestPumpMessages();
    }

    // The profile on disk once the gathered writes are flushed.
    std::string Profile() const {
        WritePrivateProfileString(nullptr, nullptr, nullptr, "Lisket.INI");
        return ReadWholeFile(windows.Path() + "/Lisket.INI");
    }

    static UINT MenuState(UINT id) { return GetMenuState(GetMenu(App.MainWindow), id, MF_BYCOMMAND); }

    static RECT WindowRectOf(HWND window) {
        RECT rect;
        GetWindowRect(window, &rect);
        return rect;
    }

    TempDir windows;
    TempDir files;
    MessageBoxRecorder boxes;
};

// What the first turn of the message loop sees, and the exit it then asks for.
struct LoopObservation {
    bool seen = false;
    uint16_t lineCount = 0;
    std::string caption;
};
LoopObservation observed;

void CALLBACK ObserveThenExit(HWND, UINT, UINT id, DWORD) {
    KillTimer(0, id);
    observed.seen = true;
    observed.lineCount = LineStore.LineCount;
    char caption[PATH_MAX + 64];
    GetWindowText(App.MainWindow, caption, sizeof caption);
    observed.caption = caption;
    SendMessage(App.MainWindow, WM_COMMAND, CommandExit, 0);
}

TEST_F(MainWindowTest, WinMainOpensTheCommandLineFileBeforeTheLoopAndSavesOnExit) {
    std::string path = files.Write("a file with spaces.txt", "one\ntwo\nthree\n");
    observed = {};
    SetTimer(0, 0, 0, ObserveThenExit);
    EXPECT_EQ(WinMain(1, 0, path.data(), SW_SHOWNORMAL), 0);
    ASSERT_TRUE(observed.seen);
    EXPECT_EQ(observed.lineCount, 4);
    EXPECT_EQ(observed.caption, "File Viewer - " + path);
    // Leaving closed the document, then wrote every setting.
    EXPECT_EQ(LineStore.LineCount, 0);
    EXPECT_STREQ(Document.CurrentPath, "");
    const std::string profile = Profile();
    // A new profile has CR LF line ends, as Windows writes it.
    EXPECT_NE(profile.find("[Settings]\r\nSaveOnExit=1\r\nWindow="), std::string::npos)
        << profile;
    EXPECT_NE(profile.find("LastDir=" + files.Path() + "\r\n"), std::string::npos) << profile;
    EXPECT_NE(profile.find("Face=Courier New"), std::string::npos);
    EXPECT_TRUE(boxes.Calls().empty());
}

TEST_F(MainWindowTest, WinMainWithoutACommandLineStartsEmpty) {
    observed = {};
    SetTimer(0, 0, 0, ObserveThenExit);
    EXPECT_EQ(WinMain(1, 0, const_cast<char*>(""), SW_SHOWNORMAL), 0);
    ASSERT_TRUE(observed.seen);
    EXPECT_EQ(observed.lineCount, 0);
    EXPECT_EQ(observed.caption, "File Viewer");
    EXPECT_TRUE(boxes.Calls().empty());
}

TEST_F(MainWindowTest, AMissingFileIsReportedAndTheViewerRunsOn) {
    std::string path = files.Path() + "/missing.txt";
    observed = {};
    SetTimer(0, 0, 0, ObserveThenExit);
    EXPECT_EQ(WinMain(1, 0, path.data(), SW_SHOWNORMAL), 0);
    ASSERT_TRUE(observed.seen);
    EXPECT_EQ(observed.caption, "File Viewer");
    ASSERT_GE(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "Unable to open " + path);
}

TEST_F(MainWindowTest, ACommandLineLongerThanAHostPathIsRefusedWhole) {
    std::string path = "/" + std::string(PATH_MAX + 10, 'x');
    observed = {};
    SetTimer(0, 0, 0, ObserveThenExit);
    EXPECT_EQ(WinMain(1, 0, path.data(), SW_SHOWNORMAL), 0);
    ASSERT_TRUE(observed.seen);
    EXPECT_EQ(observed.caption, "File Viewer");
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].caption, "Error");
    EXPECT_NE(boxes.Calls()[0].text.find("longer than 4095 characters"), std::string::npos);
}

TEST_F(MainWindowTest, ASecondRunningCopyShowsItsOwnWindow) {
    std::string path = files.Write("doc.txt", "text\n");
    observed = {};
    SetTimer(0, 0, 0, ObserveThenExit);
    EXPECT_EQ(WinMain(1, /*previous=*/1, path.data(), SW_SHOWNORMAL), 0);
    ASSERT_TRUE(observed.seen) << "the copy ended before its message loop";
    EXPECT_EQ(observed.caption, "File Viewer - " + path);
}

TEST_F(MainWindowTest, LeavingWithSaveOnExitOffWritesOnlyThatKey) {
    windows.Write("Lisket.INI", "[Settings]\nSaveOnExit=0\n");
    observed = {};
    SetTimer(0, 0, 0, ObserveThenExit);
    std::string path = files.Write("doc.txt", "text\n");
    WinMain(1, 0, path.data(), SW_SHOWNORMAL);
    EXPECT_EQ(Profile(), "[Settings]\nSaveOnExit=0\n");
}

TEST_F(MainWindowTest, ChildrenFillTheClientAreaWithTheBarAtTheBottom) {
    StartUp();
    MoveWindow(App.MainWindow, 10, 10, 700, 500, TRUE);
    TestPumpMessages();
    RECT client;
    GetClientRect(App.MainWindow, &client);
    const int barHeight = StatusBar.StatusBarHeight;
    ASSERT_GT(barHeight, 0);
    RECT view;
    GetClientRect(ViewState.ViewWindow, &view);
    RECT bar = WindowRectOf(StatusBar.Window);
    POINT barTopLeft{bar.left, bar.top};
    ScreenToClient(App.MainWindow, &barTopLeft);
    EXPECT_EQ(barTopLeft.x, 0);
    EXPECT_EQ(barTopLeft.y, client.bottom - barHeight);
    EXPECT_EQ(bar.right - bar.left, client.right);
    EXPECT_EQ(bar.bottom - bar.top, barHeight);
    RECT viewFrame = WindowRectOf(ViewState.ViewWindow);
    EXPECT_EQ(viewFrame.right - viewFrame.left, client.right);
    EXPECT_EQ(viewFrame.bottom - viewFrame.top, client.bottom - barHeight);
    EXPECT_EQ(GetFocus(), ViewState.ViewWindow) << "the main window hands its focus on";
}

TEST_F(MainWindowTest, DocumentCommandsAreGrayedOnlyWithoutADocument) {
    StartUp();
    SendMessage(App.MainWindow, WM_INITMENU, GetMenu(App.MainWindow), 0);
    EXPECT_TRUE(MenuState(CommandReopen) & MF_GRAYED);
    EXPECT_TRUE(MenuState(CommandClose) & MF_GRAYED);
    for (UINT id : {CommandCopy, CommandFind, CommandSearchAgain, CommandOpen}) {
        EXPECT_FALSE(MenuState(id) & MF_GRAYED) << id;
    }
    lstrcpy(Document.CurrentPath, files.Write("doc.txt", "text\n").c_str());
    ASSERT_TRUE(OpenDocument());
    ASSERT_TRUE(TestOpenMenuBarPopup(App.MainWindow, "&File"));
    EXPECT_FALSE(MenuState(CommandReopen) & MF_GRAYED);
    EXPECT_FALSE(MenuState(CommandClose) & MF_GRAYED);
    SendMessage(App.MainWindow, WM_COMMAND, CommandClose, 0);
    EXPECT_STREQ(Document.CurrentPath, "");
    ASSERT_TRUE(TestOpenMenuBarPopup(App.MainWindow, "&File"));
    EXPECT_TRUE(MenuState(CommandReopen) & MF_GRAYED);
}

TEST_F(MainWindowTest, SaveOnExitTogglesInMemoryWithItsCheckMark) {
    StartUp();
    EXPECT_TRUE(MenuState(CommandSaveOnExit) & MF_CHECKED);
    SendMessage(App.MainWindow, WM_COMMAND, CommandSaveOnExit, 0);
    EXPECT_EQ(Settings.SaveOnExit, 0);
    EXPECT_FALSE(MenuState(CommandSaveOnExit) & MF_CHECKED);
    EXPECT_EQ(Profile(), "") << "nothing is written here";
    SendMessage(App.MainWindow, WM_COMMAND, CommandSaveNow, 0);
    EXPECT_NE(Profile().find("SaveOnExit=0\r\nWindow="), std::string::npos)
        << "Save Now writes everything";
    SendMessage(App.MainWindow, WM_COMMAND, CommandSaveOnExit, 0);
    EXPECT_EQ(Settings.SaveOnExit, 1);
    EXPECT_TRUE(MenuState(CommandSaveOnExit) & MF_CHECKED);
}

TEST_F(MainWindowTest, TheSavedPlacementIsUsedByTheFirstCopy) {
    windows.Write("Lisket.INI", "[Settings]\nWindow=40 30 500 350 1\n");
    StartUp();
    const RECT rect = WindowRectOf(App.MainWindow);
    EXPECT_EQ(rect.right - rect.left, 500);
    EXPECT_EQ(rect.bottom - rect.top, 350);
    EXPECT_EQ(rect.left, 40);
    EXPECT_EQ(rect.top, 30);
}

// A placement saved on a larger screen (or at another scale factor) is moved and shrunk
// onto this one when the window opens: the whole window, its status bar included, can be
// seen. Opening writes nothing; what is saved on leaving is the placement the window has.
TEST_F(MainWindowTest, ASavedPlacementLargerThanTheScreenIsFittedToIt) {
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    const std::string written = "[Settings]\nWindow=300 200 " + std::to_string(screenWidth * 2) + " " +
                                std::to_string(screenHeight * 2) + " 1\n";
    windows.Write("Lisket.INI", written);
    StartUp();
    EXPECT_EQ(Profile(), written) << "nothing is written at start";
    const RECT rect = WindowRectOf(App.MainWindow);
    EXPECT_EQ(rect.left, 0);
    EXPECT_EQ(rect.top, 0);
    EXPECT_EQ(rect.right, screenWidth);
    EXPECT_EQ(rect.bottom, screenHeight);
    const RECT bar = WindowRectOf(StatusBar.Window);
    EXPECT_GT(bar.bottom - bar.top, 0);
    EXPECT_GE(bar.top, 0);
    EXPECT_LE(bar.bottom, screenHeight) << "the status bar is on the screen";
    EXPECT_LE(bar.right, screenWidth);

    SendMessage(App.MainWindow, WM_COMMAND, CommandExit, 0);
    EXPECT_NE(Profile().find("Window=0 0 " + std::to_string(screenWidth) + " " + std::to_string(screenHeight) + " 1"),
              std::string::npos)
        << "leaving saves the placement the window has";
}

TEST_F(MainWindowTest, ASecondCopyKeepsTheSavedSizeOnly) {
    windows.Write("Lisket.INI", "[Settings]\nWindow=40 30 500 350 1\n");
    StartUp(/*previous=*/1);
    const RECT rect = WindowRectOf(App.MainWindow);
    EXPECT_EQ(rect.right - rect.left, 500);
    EXPECT_EQ(rect.bottom - rect.top, 350);
    EXPECT_FALSE(rect.left == 40 && rect.top == 30) << "the desktop chooses where a second copy opens";
}

// A Window entry as a user may have edited it, and the window it must start.
struct WindowEntryCase {
    const char* entry;
    int showState;     // 1 normal, 2 minimized, 3 maximized: what the window must be in
    bool defaultSize;  // the saved size cannot be shown, the desktop's default is used
    int16_t rect[4];   // the placement read from the entry: left, top, right, bottom
};

void PrintTo(const WindowEntryCase& entry, std::ostream* out) {
    *out << '"' << entry.entry << '"';
}

class WindowEntryTest : public MainWindowTest, public ::testing::WithParamInterface<WindowEntryCase> {
protected:
    // The size of a first window placed wholly by the desktop.
    SIZE DefaultSize() {
        StartUp();
        const RECT rect = WindowRectOf(App.MainWindow);
        TestResetWindows();
        // That program ends here: what it saved on leaving goes out before the next one.
        WritePrivateProfileString(nullptr, nullptr, nullptr, "Lisket.INI");
        ResetViewerState();
        return SIZE{static_cast<int16_t>(rect.right - rect.left), static_cast<int16_t>(rect.bottom - rect.top)};
    }
};

// Whatever the entry says, the window starts visible, large enough to see and on the
// screen; an entry that can be shown there is kept exactly. Start-up writes nothing: the profile keeps what the
// user wrote until the next save.
TEST_P(WindowEntryTest, EveryEntryStartsAWindowTheUserCanSee) {
    const WindowEntryCase& entry = GetParam();
    const SIZE defaultSize = DefaultSize();
    const std::string written = std::string("[Settings]\nWindow=") + entry.entry + "\n";
    windows.Write("Lisket.INI", written);
    StartUp();

    EXPECT_TRUE(IsWindowVisible(App.MainWindow));
    EXPECT_EQ(IsIconic(App.MainWindow) != FALSE, entry.showState == SW_SHOWMINIMIZED);
    EXPECT_EQ(IsZoomed(App.MainWindow) != FALSE, entry.showState == SW_SHOWMAXIMIZED);
    if (entry.showState == SW_SHOWNORMAL) {
        const RECT rect = WindowRectOf(App.MainWindow);
        const int width = entry.defaultSize ? defaultSize.cx : entry.rect[2] - entry.rect[0];
        const int height = entry.defaultSize ? defaultSize.cy : entry.rect[3] - entry.rect[1];
        // A placement past the screen's edge is moved back onto it (the offscreen screen
        // has no panels: all of it is available).
        const int left = std::min<int>(entry.rect[0], GetSystemMetrics(SM_CXSCREEN) - width);
        const int top = std::min<int>(entry.rect[1], GetSystemMetrics(SM_CYSCREEN) - height);
        EXPECT_EQ(rect.left, left);
        EXPECT_EQ(rect.top, top);
        EXPECT_EQ(rect.right - rect.left, width);
        EXPECT_EQ(rect.bottom - rect.top, height);
    } else {
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(Settings.WindowRect[i], entry.rect[i]) << "the normal rectangle is kept";
        }
    }
    EXPECT_EQ(Profile(), written) << "nothing is written at start";
}

INSTANTIATE_TEST_SUITE_P(HandEdited, WindowEntryTest, ::testing::Values(
    // Entries that would start an invisible program.
    WindowEntryCase{"20 20 600 400 0", SW_SHOWNORMAL, false, {20, 20, 620, 420}},
    WindowEntryCase{"10 10 0 0 1", SW_SHOWNORMAL, true, {10, 10, 10, 10}},
    WindowEntryCase{"10 10 100 0 1", SW_SHOWNORMAL, true, {10, 10, 110, 10}},
    WindowEntryCase{"500 500 -400 -300 1", SW_SHOWNORMAL, true, {500, 500, 100, 200}},
    WindowEntryCase{"30 40 1 1 0", SW_SHOWNORMAL, true, {30, 40, 31, 41}},
    WindowEntryCase{"30 40 600 65536 1", SW_SHOWNORMAL, true, {30, 40, 630, 40}},
    // Entries the window can show, kept exactly.
    WindowEntryCase{"20 20 600 400 1", SW_SHOWNORMAL, false, {20, 20, 620, 420}},
    WindowEntryCase{"65532 65532 1040 776 3", SW_SHOWMAXIMIZED, false, {-4, -4, 1036, 772}},
    WindowEntryCase{"30 40 200 120 1", SW_SHOWNORMAL, false, {30, 40, 230, 160}},
    WindowEntryCase{"40 30 500 350 2", SW_SHOWMINIMIZED, false, {40, 30, 540, 380}},
    WindowEntryCase{"40 30 500 350 3", SW_SHOWMAXIMIZED, false, {40, 30, 540, 380}}));

TEST_F(MainWindowTest, ASavedMaximizedStateWinsOverTheShowCommand) {
    windows.Write("Lisket.INI", "[Settings]\nWindow=40 30 500 350 3\n");
    StartUp(0, SW_SHOWNORMAL);
    EXPECT_TRUE(IsZoomed(App.MainWindow));
    const int16_t saved[4] = {40, 30, 540, 380};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Settings.WindowRect[i], saved[i]) << "a maximized window keeps the normal rectangle";
    }
}

TEST_F(MainWindowTest, MovingANormalWindowUpdatesTheSavedRectangle) {
    StartUp();
    MoveWindow(App.MainWindow, 60, 70, 400, 300, TRUE);
    TestPumpMessages();
    EXPECT_EQ(Settings.WindowRect[2] - Settings.WindowRect[0], 400);
    EXPECT_EQ(Settings.WindowRect[3] - Settings.WindowRect[1], 300);
    ShowWindow(App.MainWindow, SW_SHOWMINIMIZED);
    TestPumpMessages();
    EXPECT_EQ(Settings.WindowRect[2] - Settings.WindowRect[0], 400) << "minimizing changes nothing";
}

TEST_F(MainWindowTest, ClosingFromTheDesktopEndsTheLoop) {
    StartUp();
    TestCloseFromDesktop(App.MainWindow);
    TestPumpMessages();
    int exitCode = -1;
    EXPECT_TRUE(TestTakeQuit(&exitCode));
    EXPECT_EQ(exitCode, 0);
    EXPECT_FALSE(IsWindow(App.MainWindow));
}

TEST_F(MainWindowTest, HelpContentsOpensTheManualAndLeavingClosesIt) {
    StartUp();
    // The build puts the manual beside every program in its bin folder.
    char program[PATH_MAX];
    GetModuleFileName(1, program, sizeof program);
    std::string helpPath = program;
    helpPath = helpPath.substr(0, helpPath.rfind('/') + 1) + "Lisket.HLP";
    SendMessage(App.MainWindow, WM_COMMAND, CommandHelpContents, 0);
    EXPECT_TRUE(boxes.Calls().empty());
    EXPECT_TRUE(TestHelpWindow(helpPath).open);
    DestroyWindow(App.MainWindow);
    EXPECT_FALSE(TestHelpWindow(helpPath).open) << "HELP_QUIT on leaving closes it";
}

// Without a timer the viewer says so once and runs on without checking: a changed file is
// not reloaded. A later restart of the timer (as the Options dialog does) checks again.
TEST_F(MainWindowTest, WithoutATimerTheViewerRunsOnWithoutChecks) {
    windows.Write("Lisket.INI", "[Settings]\nCheckFileChange=1\nCheckFileChangeSec=1\n");
    StartUp();
    const std::string path = files.Write("doc.txt", "one\n");
    lstrcpy(Document.CurrentPath, path.c_str());
    ASSERT_TRUE(OpenDocument());
    TestUseManualClock();
    TestFailTimers(1);
    RestartChangeTimer();
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].caption, "Information");
    EXPECT_EQ(boxes.Calls()[0].text, "Unable to get a timer.\nNo checking for file changes!");

    files.Write("doc.txt", "one\ntwo\nthree\n");
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    timespec times[2] = {info.st_atim, info.st_mtim};
    times[1].tv_sec += 60;
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    TestAdvanceTime(5000);
    EXPECT_EQ(LineStore.LineCount, 2) << "the changed file was reloaded without a timer";
    EXPECT_STREQ(StatusBar.PaneText[2], "");
    EXPECT_TRUE(IsWindow(App.MainWindow));

    RestartChangeTimer();
    TestAdvanceTime(1000);
    EXPECT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(LineStore.LineCount, 4);
    EXPECT_STREQ(StatusBar.PaneText[2], "File modified");
}

TEST_F(MainWindowTest, ChangeTimerTicksReachTheCheck) {
    windows.Write("Lisket.INI", "[Settings]\nCheckFileChange=1\nCheckFileChangeSec=1\n");
    StartUp();
    TestUseManualClock();
    RestartChangeTimer();
    TestAdvanceTime(1000);
    ASSERT_NE(StatusBar.PaneText[2], nullptr);
    EXPECT_STREQ(StatusBar.PaneText[2], "No file");
}

} // namespace
