// The whole viewer in the test process, and the checks of the line store.
#include "support/viewer_program.h"

#include <cstdlib>
#include <cstring>

#include <win/resources.h>
#include <win/testing.h>

#include "linestore/document.h"
#include "linestore/line_cache.h"
#include "linestore/line_store.h"
#include "resources/viewer_resources.h"
#include "settings/profile.h"
#include "shell/application.h"
#include "shell/main_window.h"
#include "shell/status_bar.h"
#include "support/viewer_state.h"
#include "textview/scroll_state.h"
#include "textview/search.h"
#include "textview/selection.h"
#include "textview/text_view.h"

// Runs the viewer's own start-up inside a test, drives its windows, and checks the line store both
// for consistency and against text worked out from the file's bytes. SetUp clears the desktop and
// sets the profile folder before StartUp creates the main window. The operations then act on the
// program's global records, which TearDown resets before it compares the live allocations with the
// count taken at the start. ExpectedLines splits raw bytes independently of the program, and
// ShowsLines compares such a list with what GetLine returns.
void ViewerProgramTest::SetUp() {
    SetUpWithoutProgram();
    StartUp();
}

void ViewerProgramTest::SetUpWithoutProgram() {
    TestResetWindows();
    TestResetClipboard();
    setenv("LISKET_WINDOWS_DIR", windows.Path().c_str(), 1);
    // Counted after the resets, so blocks they release do not upset the comparison in TearDown.
    liveBlocksAtStart = TestLiveAllocations();
}

void ViewerProgramTest::StartUp() {
    App.Instance = 1;
    // The steps build on each other: the strings come from these resources, HelpFile is made from
    // the loaded AppName, and the classes must exist before the window is created.
    ASSERT_TRUE(RegisterViewerResources(1));
    LoadString(1, 0, App.AppName, sizeof App.AppName);
    LoadString(1, 1, App.AppTitle, sizeof App.AppTitle);
    wsprintf(App.HelpFile, "%s.HLP", App.AppName);
    LoadSettings();
    App.FindMessageId = RegisterWindowMessage("commdlg_FindReplace");
    ASSERT_TRUE(RegisterClasses(1));
    ASSERT_TRUE(CreateMainWindow(1, 0, SW_SHOWNORMAL));
    MoveWindow(App.MainWindow, 0, 0, 640, 480, TRUE);
    TestPumpMessages();
}

void ViewerProgramTest::TearDown() {
    // Injected failures are switched off first, so that none of them strikes while the main window
    // closes.
    TestFailAllocation(0);
    TestFailFileCall(0);
    TestResetWindows(); // the main window's end closes the document and saves the settings
    TestCloseHelpWindows();
    TestResetClipboard();
    ResetViewerState();
    // Unset only after the windows are gone, because their closing still saves the settings.
    unsetenv("LISKET_WINDOWS_DIR");
    EXPECT_EQ(TestLiveAllocations(), liveBlocksAtStart) << "blocks were not given back";
}

bool ViewerProgramTest::Open(const std::string& path) {
    // lstrcpyn cuts a path that does not fit and still terminates it.
    lstrcpyn(Document.CurrentPath, path.c_str(), sizeof Document.CurrentPath);
    const bool opened = OpenDocument();
    TestPumpMessages();
    return opened;
}

void ViewerProgramTest::Paint() {
    InvalidateRect(ViewState.ViewWindow, nullptr, TRUE);
    // UpdateWindow sends WM_PAINT directly, so the painting is done on return without pumping
    // messages.
    UpdateWindow(ViewState.ViewWindow);
}

void ViewerProgramTest::ScrollToEnd() {
    SendMessage(ViewState.ViewWindow, WM_KEYDOWN, VK_END, 0);
    TestPumpMessages();
}

void ViewerProgramTest::ScrollToStart() {
    SendMessage(ViewState.ViewWindow, WM_KEYDOWN, VK_HOME, 0);
    TestPumpMessages();
}

void ViewerProgramTest::ScrollToThumb(int line) {
    TestDragScrollThumb(ViewState.ViewWindow, SB_VERT, &line, 1); // the bar keeps it in its range
    TestPumpMessages();
}

void ViewerProgramTest::Search(const char* text) {
    lstrcpyn(FindState.FindWhat, text, sizeof FindState.FindWhat);
    FindNextWithHourglass();
    TestPumpMessages();
}

void ViewerProgramTest::Drag(int fromRow, int toRow) {
    const int height = ViewState.LineHeight;
    const int x = 3 * ViewState.CharWidth;
    // The extra pixel puts the point inside its row: with a LineHeight of 16, row 2 gives y = 33.
    // Both ends share one x, so only the rows differ.
    SendMessage(ViewState.ViewWindow, WM_LBUTTONDOWN, MK_LBUTTON, MAKELONG(x, fromRow * height + 1));
    SendMessage(ViewState.ViewWindow, WM_MOUSEMOVE, MK_LBUTTON, MAKELONG(x, toRow * height + 1));
    SendMessage(ViewState.ViewWindow, WM_LBUTTONUP, 0, MAKELONG(x, toRow * height + 1));
    TestPumpMessages();
}

void ViewerProgramTest::Copy() {
    SendMessage(App.MainWindow, WM_COMMAND, CommandCopy, 0);
    TestPumpMessages();
}

void ViewerProgramTest::CheckNow() {
    // Sending the tick directly spares the test from waiting for a real timer.
    SendMessage(App.MainWindow, WM_TIMER, ChangeTimer, 0);
    TestPumpMessages();
}

std::string ViewerProgramTest::Pane(int pane) {
    const char* text = StatusBar.PaneText[pane];
    return text ? std::string(text) : std::string();
}

std::vector<std::string> ExpectedLines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::string line;
    size_t characters = 0;
    auto finish = [&] {
        // The NUL cut comes before the carriage returns are stripped: "ab\r", a NUL and "cd"
        // becomes "ab\r" and then "ab". In the other order the carriage return would stay.
        const size_t nul = line.find('\0');
        if (nul != std::string::npos) {
            line.resize(nul);
        }
        while (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(line);
        line.clear();
        characters = 0;
    };
    for (const char byte : bytes) {
        if (lines.size() == MaxLines) {
            return lines;
        }
        if (byte == '\n') {
            finish();
            continue;
        }
        line += byte;
        // A line ended by its length does not swallow a line feed that follows: 255 characters and
        // a line feed give the full line, an empty one for the line feed, and the empty last line.
        if (++characters == MaxLineLength) {
            finish();
        }
    }
    // Empty input therefore gives one empty line, and "a\n" gives "a" and an empty line. The test
    // keeps the list from growing past MaxLines when the final byte completed the last permitted
    // line.
    if (lines.size() < MaxLines) {
        finish(); // the last line runs to the end of the file
    }
    return lines;
}

namespace {

::testing::AssertionResult StoreIsWhole(bool midOperation) {
    const LineStoreRecord& store = LineStore;
    if (!midOperation && (store.DocFile != HFILE_ERROR || store.OpenCount != 0)) {
        return ::testing::AssertionFailure() << "the document file is left open (OpenCount " << store.OpenCount << ")";
    }
    const bool tables = store.LineOffsetTable != nullptr && store.LineCacheTable != nullptr;
    const bool none = store.LineOffsetTable == nullptr && store.LineCacheTable == nullptr;
    if (none) {
        if (store.LineCount != 0) {
            return ::testing::AssertionFailure() << "no tables but LineCount " << store.LineCount;
        }
        return ::testing::AssertionSuccess();
    }
    if (!tables) {
        return ::testing::AssertionFailure() << "only one of the two tables is held";
    }
    if ((store.LineCount < 1 && !midOperation) || store.LineCount > MaxLines) {
        return ::testing::AssertionFailure() << "tables held with LineCount " << store.LineCount;
    }
    if (store.LineOffsetTable[0] != 0) {
        return ::testing::AssertionFailure() << "line 0 does not start at 0";
    }
    for (uint16_t k = 1; k < store.LineCount; ++k) {
        // The subtraction is unsigned, so an offset that falls shows up in the message as a huge
        // step: from 300 to 200 gives 4294967196.
        const uint32_t step = store.LineOffsetTable[k] - store.LineOffsetTable[k - 1];
        if (store.LineOffsetTable[k] <= store.LineOffsetTable[k - 1] || step > MaxLineLength) {
            return ::testing::AssertionFailure() << "line " << k << " starts " << step << " bytes after the one before";
        }
    }
    if (store.CacheCount > CacheSlots ||
        (store.CacheCount > 0 && uint32_t(store.CacheFirst) + store.CacheCount > store.LineCount)) {
        return ::testing::AssertionFailure() << "the cache window " << store.CacheFirst << "+" << store.CacheCount
                                             << " passes the " << store.LineCount << " lines";
    }
    for (uint16_t slot = 0; slot < store.CacheCount; ++slot) {
        const char* text = store.LineCacheTable[slot];
        // A null slot inside the window is accepted; only held text is measured.
        if (text != nullptr && std::strlen(text) > MaxLineLength) {
            return ::testing::AssertionFailure() << "slot " << slot << " holds more than 255 characters";
        }
    }
    if (midOperation) {
        return ::testing::AssertionSuccess();
    }
    if (ScrollState.TopLine > store.LineCount) {
        return ::testing::AssertionFailure() << "TopLine " << ScrollState.TopLine << " beyond " << store.LineCount;
    }
    const TextPos start = Selection.Start;
    const TextPos end = Selection.End;
    // Columns count only when both ends share a line: 2:9 to 3:0 passes, 3:5 to 3:4 fails. Equal
    // ends, an empty selection, pass too.
    if (end.line > store.LineCount || start.line > end.line ||
        (start.line == end.line && start.column > end.column)) {
        return ::testing::AssertionFailure() << "Selection " << start.line << ":" << start.column << " to "
                                             << end.line << ":" << end.column << " in " << store.LineCount << " lines";
    }
    return ::testing::AssertionSuccess();
}

} // namespace

::testing::AssertionResult LineStoreIsWhole() {
    return StoreIsWhole(false);
}

::testing::AssertionResult LineStoreIsWholeMidOperation() {
    return StoreIsWhole(true);
}

::testing::AssertionResult ShowsLines(const std::vector<std::string>& expected) {
    // Equal counts are required first, which keeps expected[k] within the vector in the loop
    // below.
    if (LineStore.LineCount != expected.size()) {
        return ::testing::AssertionFailure() << "LineCount " << LineStore.LineCount << ", the file has "
                                             << expected.size() << " lines";
    }
    for (uint16_t k = 0; k < LineStore.LineCount; ++k) {
        const char* text = GetLine(k);
        // Null is tested before the comparison, since a std::string must not be compared with a
        // null pointer.
        if (text == nullptr || expected[k] != text) {
            return ::testing::AssertionFailure() << "line " << k << " reads \"" << (text ? text : "(none)")
                                                 << "\", the file has \"" << expected[k] << "\"";
        }
    }
    return ::testing::AssertionSuccess();
}
