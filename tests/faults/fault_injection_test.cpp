// Fault injection over the whole viewer: for each operation (opening, reopening, a change
// check that reloads, scrolling far, searching, copying, and start-up) the allocations and
// the file calls it makes are counted in a run without failure, and then each of them in
// turn fails once. Every failure shows its message, the line store is whole where the
// message is shown and after the operation, no descriptor stays open, and the program goes
// on: a later operation works on the same file.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <windows.h>
#include <win/testing.h>

#include "linestore/document.h"
#include "linestore/line_cache.h"
#include "linestore/line_store.h"
#include "shell/application.h"
#include "shell/main_window.h"
#include "support/viewer_program.h"
#include "support/viewer_state.h"
#include "textview/scroll_state.h"
#include "textview/selection.h"
#include "textview/text_view.h"

int PASCAL WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand);

namespace {

constexpr int DocumentLines = 400;
constexpr uint16_t TargetLine = 350;
constexpr uint16_t CopiedLines = 300;

// Line k of the document; only line 350 holds the word searched for.
std::string DocumentBytes() {
    std::string bytes;
    for (int k = 0; k < DocumentLines; ++k) {
        bytes += "line " + std::to_string(k);
        if (k == TargetLine) {
            bytes += " target";
        }
        bytes.append(static_cast<size_t>(k * 7 % 50), 'y');
        bytes += '\n';
    }
    return bytes;
}

// The host descriptors of this process open on that file (the toolkit opens and closes
// descriptors of its own at any time, so only the document's are counted).
int DescriptorsOn(const std::string& path) {
    int count = 0;
    DIR* directory = opendir("/proc/self/fd");
    if (directory == nullptr) {
        return -1;
    }
    while (const dirent* entry = readdir(directory)) {
        const std::string link = std::string("/proc/self/fd/") + entry->d_name;
        char target[PATH_MAX] = {};
        if (readlink(link.c_str(), target, sizeof target - 1) > 0 && path == target) {
            ++count;
        }
    }
    closedir(directory);
    return count;
}

const std::set<std::string> AllocationMessages = {
    "Not enough memory", "Out of memory", "Unable to allocate space for clipboard data"};

struct Box {
    std::string text;
    ::testing::AssertionResult storeWhole = ::testing::AssertionSuccess();
};

class FaultsTest : public ViewerProgramTest {
public:
    void SetUp() override {
        ViewerProgramTest::SetUp();
        RecordBoxes();
        path = files.Write("document.txt", DocumentBytes());
        expected = ExpectedLines(DocumentBytes());
    }

    // Every box is answered with OK; the line store is looked at while it is shown.
    void RecordBoxes() {
        TestSetMessageBoxHandler([this](const MessageBoxCall& call) {
            shown.push_back({call.text, LineStoreIsWholeMidOperation()});
            return IDOK;
        });
    }

    // Gives the document a new last-write time (the host's clock is coarse).
    void TouchDocument() {
        ++stamps;
        const timespec times[2] = {{1700000000 + stamps, 0}, {1700000000 + stamps, 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    }

    std::string CopiedText() const {
        std::string text;
        for (uint16_t k = 0; k < CopiedLines; ++k) {
            text += expected[k] + "\r\n";
        }
        return text;
    }

    std::string path;
    std::vector<std::string> expected;
    std::vector<Box> shown;
    int stamps = 0;
};

// One operation of the viewer: what comes before it, the operation, and what a run of it
// without failure achieves.
struct FaultOperation {
    const char* name;
    std::function<void(FaultsTest&)> prepare;
    std::function<void(FaultsTest&)> run;
    std::function<::testing::AssertionResult(FaultsTest&)> succeeded;
};

::testing::AssertionResult ShowsTheDocument(FaultsTest& t);

void Loaded(FaultsTest& t) {
    CloseDocument();
    t.Open(t.path);
}

const std::vector<FaultOperation>& Operations() {
    static const std::vector<FaultOperation> operations = {
        {"Open", [](FaultsTest&) { CloseDocument(); }, [](FaultsTest& t) { t.Open(t.path); }, ShowsTheDocument},
        {"Reopen", Loaded, [](FaultsTest&) { SendMessage(App.MainWindow, WM_COMMAND, CommandReopen, 0); },
         ShowsTheDocument},
        {"CheckThatReloads",
         [](FaultsTest& t) {
             Loaded(t);
             t.TouchDocument();
         },
         [](FaultsTest& t) { t.CheckNow(); }, ShowsTheDocument},
        {"ScrollFar", Loaded, [](FaultsTest& t) { t.ScrollToEnd(); },
         [](FaultsTest& t) -> ::testing::AssertionResult {
             const uint16_t top = ScrollState.TopLine;
             const char* text = GetLine(top);
             if (top < 300 || text == nullptr || t.expected[top] != text) {
                 return ::testing::AssertionFailure() << "top line " << top << " reads " << (text ? text : "(none)");
             }
             return ::testing::AssertionSuccess();
         }},
        {"Search", Loaded, [](FaultsTest& t) { t.Search("target"); },
         [](FaultsTest&) -> ::testing::AssertionResult {
             if (Selection.Start.line != TargetLine || ScrollState.TopLine != TargetLine) {
                 return ::testing::AssertionFailure() << "the hit is at line " << Selection.Start.line;
             }
             return ::testing::AssertionSuccess();
         }},
        {"Copy",
         [](FaultsTest& t) {
             Loaded(t);
             TestResetClipboard();
             Selection.Start = TextPos{0, 0};
             Selection.End = TextPos{CopiedLines, 0};
         },
         [](FaultsTest& t) { t.Copy(); },
         [](FaultsTest& t) -> ::testing::AssertionResult {
             if (TestDesktopClipboardText() != t.CopiedText()) {
                 return ::testing::AssertionFailure() << "the clipboard holds " << TestDesktopClipboardText().size()
                                                      << " bytes";
             }
             return ::testing::AssertionSuccess();
         }},
    };
    return operations;
}

::testing::AssertionResult ShowsTheDocument(FaultsTest& t) {
    if (std::string(Document.CurrentPath) != t.path) {
        return ::testing::AssertionFailure() << "no document is open";
    }
    return ShowsLines(t.expected);
}

enum class Injected { Allocation, FileCall };

class FaultPerCallTest : public FaultsTest, public ::testing::WithParamInterface<std::tuple<size_t, Injected>> {
protected:
    const FaultOperation& Operation() const { return Operations()[std::get<0>(GetParam())]; }

    unsigned long Count() const {
        return std::get<1>(GetParam()) == Injected::Allocation ? TestAllocationCount() : TestFileCallCount();
    }

    void Arm(unsigned nth) const {
        if (std::get<1>(GetParam()) == Injected::Allocation) {
            TestFailAllocation(nth);
        } else {
            TestFailFileCall(nth);
        }
    }

    // The message the failed call must have shown. An allocation that fails is reported
    // where it is made; a failed open of the document, a failed read or seek are reported
    // by the line store; the change check tells a failed attribute query or open in pane 2.
    // The stamp's own short-lived open and its date query are not looked at (the next check
    // then reloads), nor is a failed close of a file that was only read.
    ::testing::AssertionResult ShowedItsMessage(const std::string& call) const {
        const std::string first = shown.empty() ? "" : shown.front().text;
        const std::string pane = Pane(2);
        const bool stampCleared = Document.FileStamp.seconds == 0 && Document.FileStamp.nanoseconds == 0;
        bool fine = false;
        if (std::get<1>(GetParam()) == Injected::Allocation) {
            fine = AllocationMessages.count(first) == 1;
        } else if (call == "_lopen") {
            fine = first == "Unable to open " + path || pane == "The file is currently in use" ||
                   (shown.empty() && stampCleared);
        } else if (call == "_lread" || call == "_llseek") {
            fine = first == "File read error";
        } else if (call == "_fstat") {
            // At the open, the file's kind is unknown; later, which file it is.
            fine = first == "Unable to open " + path || first == "File read error" || pane == "File modified";
        } else if (call == "_dos_getfileattr") {
            fine = pane == "The file is removed";
        } else if (call == "_lclose" || call == "_dos_getfstamp") {
            fine = true;
        }
        if (fine) {
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure() << "after a failed " << (call.empty() ? "allocation" : call)
                                             << ": first box \"" << first << "\", pane 2 \"" << pane << "\"";
    }
};

TEST_P(FaultPerCallTest, EachFailureShowsItsMessageLeavesTheStoreWholeAndTheProgramGoesOn) {
    const FaultOperation& operation = Operation();
    operation.prepare(*this);
    shown.clear();
    const unsigned long before = Count();
    operation.run(*this);
    const unsigned long calls = Count() - before;
    ASSERT_TRUE(operation.succeeded(*this)) << "without a failure";
    ASSERT_TRUE(shown.empty()) << shown.front().text;
    ASSERT_GT(calls, 0u);

    for (unsigned nth = 1; nth <= calls; ++nth) {
        const std::string where = std::string(operation.name) + ", call " + std::to_string(nth) + " of " +
                                  std::to_string(calls);
        operation.prepare(*this);
        shown.clear();
        Arm(nth);
        operation.run(*this);
        const std::string call = TestFailedFileCall();
        Arm(0);
        EXPECT_TRUE(ShowedItsMessage(call)) << where;
        for (const Box& box : shown) {
            EXPECT_TRUE(box.storeWhole) << where << ", while \"" << box.text << "\" was shown";
        }
        ASSERT_TRUE(LineStoreIsWhole()) << where;
        EXPECT_EQ(DescriptorsOn(path), 0) << where << ": the document is left open";

        // The program goes on: the next change check shows the document again whatever the
        // failure dropped (the file itself has not changed), and the same operation works
        // once nothing fails.
        CheckNow();
        if (Document.CurrentPath[0] != '\0') {
            EXPECT_TRUE(ShowsLines(expected)) << where << ", after the next check";
        }
        operation.prepare(*this);
        shown.clear();
        operation.run(*this);
        EXPECT_TRUE(operation.succeeded(*this)) << where << ", the run after";
        EXPECT_TRUE(shown.empty()) << where << ", the run after: " << shown.front().text;
    }
}

INSTANTIATE_TEST_SUITE_P(OperationTimesCall, FaultPerCallTest,
                         ::testing::Combine(::testing::Range<size_t>(0, 6),
                                            ::testing::Values(Injected::Allocation, Injected::FileCall)),
                         [](const auto& info) {
                             return std::string(Operations()[std::get<0>(info.param)].name) +
                                    (std::get<1>(info.param) == Injected::Allocation ? "_Allocation" : "_FileCall");
                         });

// Start-up with a file on the command line: the status pane buffers, the view and the
// first load. The first turn of the message loop ends the program.
class FaultsAtStartUpTest : public FaultsTest {
protected:
    void SetUp() override {
        SetUpWithoutProgram();
        RecordBoxes();
        path = files.Write("document.txt", DocumentBytes());
        expected = ExpectedLines(DocumentBytes());
    }

    // Runs WinMain from a fresh desktop; the line count the first turn of the loop saw.
    int RunProgram() {
        TestResetWindows();
        ResetViewerState();
        linesSeen = -1;
        SetTimer(0, 0, 0, [](HWND, UINT, UINT id, DWORD) {
            KillTimer(0, id);
            linesSeen = LineStore.LineCount;
            SendMessage(App.MainWindow, WM_COMMAND, CommandExit, 0);
        });
        WinMain(1, 0, path.data(), SW_SHOWNORMAL);
        return linesSeen;
    }

    static int linesSeen;
};

int FaultsAtStartUpTest::linesSeen = -1;

TEST_F(FaultsAtStartUpTest, EveryAllocationOfStartUpFailsInTurnAndAFatalOneEndsTheProgramCleanly) {
    const unsigned long before = TestAllocationCount();
    ASSERT_EQ(RunProgram(), DocumentLines + 1);
    const unsigned long calls = TestAllocationCount() - before;
    ASSERT_TRUE(shown.empty());
    for (unsigned nth = 1; nth <= calls; ++nth) {
        shown.clear();
        TestFailAllocation(nth);
        const int lines = RunProgram();
        TestFailAllocation(0);
        ASSERT_FALSE(shown.empty()) << "allocation " << nth << " failed unseen";
        EXPECT_EQ(AllocationMessages.count(shown.front().text), 1u) << shown.front().text;
        for (const Box& box : shown) {
            EXPECT_TRUE(box.storeWhole) << "allocation " << nth << ", while \"" << box.text << "\" was shown";
        }
        EXPECT_TRUE(LineStoreIsWhole()) << "allocation " << nth;
        // A failed pane buffer ends the program before its loop; any other failure leaves a
        // program that runs, with or without its document.
        if (lines < 0) {
            EXPECT_EQ(shown.front().text, "Out of memory");
        }
    }
    shown.clear();
    EXPECT_EQ(RunProgram(), DocumentLines + 1) << "the program starts again";
    EXPECT_TRUE(shown.empty());
}

TEST_F(FaultsAtStartUpTest, EveryFileCallOfStartUpFailsInTurnAndTheProgramRunsOn) {
    const unsigned long before = TestFileCallCount();
    ASSERT_EQ(RunProgram(), DocumentLines + 1);
    const unsigned long calls = TestFileCallCount() - before;
    for (unsigned nth = 1; nth <= calls; ++nth) {
        shown.clear();
        TestFailFileCall(nth);
        const int lines = RunProgram();
        const std::string call = TestFailedFileCall();
        TestFailFileCall(0);
        EXPECT_TRUE(LineStoreIsWhole()) << call << ", call " << nth;
        for (const Box& box : shown) {
            EXPECT_TRUE(box.storeWhole) << call << ", while \"" << box.text << "\" was shown";
        }
        if (call == "_lread" || call == "_llseek") {
            EXPECT_FALSE(shown.empty() || shown.front().text != "File read error") << call << ", call " << nth;
        }
        EXPECT_GE(lines, 0) << "the loop ran";
    }
}

} // namespace
