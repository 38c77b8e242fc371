// Files dropped on windows: the window that accepts them, or its nearest accepting
// ancestor, gets WM_DROPFILES with a handle whose names, lengths, cut copies and point
// DragQueryFile and DragQueryPoint read until DragFinish frees it; windows that do not
// accept files, disabled ones, drags of no local file and moves are refused.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <windows.h>
#include <win/shellapi.h>
#include <win/testing.h>

namespace {

// A case follows one route. The fixture registers a window class and makes a popup with a child,
// DragAcceptFiles sets who accepts, a simulated drop posts its message, and pumping carries that
// to the window procedure, which stores the handle in a list at file scope. The assertions then
// read the list and query the handle. Handles stay unfinished until TearDown, so a case that
// finishes one itself empties the list. Two parameterized suites run on the same fixture, one over
// buffer sizes and one over offered URLs.
constexpr char ClassName[] = "DropProbe";
// Given as the index, this value makes DragQueryFile return the number of files instead of a name.
constexpr UINT CountQuery = 0xFFFF;

struct ReceivedDrop {
    HWND window;
    HDROP drop;
    LPARAM lParam;
};

// At namespace scope because the window procedure is a plain function with no access to the
// fixture. SetUp and TearDown both empty it, so a case sees only its own drops.
std::vector<ReceivedDrop> received;

// Keeps every drop it receives, unfinished, for the test to read.
LRESULT CALLBACK ProbeProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DROPFILES) {
        // The handle travels in wParam. It must not be finished here, since its names could no
        // longer be read afterwards.
        received.push_back({window, wParam, lParam});
        return 0;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

// Asks twice: a null buffer yields the length without the zero, then the string of that length is
// filled. The size passed is one larger because it counts the zero, which lands on the string's
// own terminator: for "/tmp/abc", 8 and then 9.
std::string Name(HDROP drop, UINT index) {
    std::string name(DragQueryFile(drop, index, nullptr, 0), '\0');
    DragQueryFile(drop, index, name.data(), static_cast<UINT>(name.size() + 1));
    return name;
}

// Reads by rising index, so comparing the result with the dropped paths checks their order as well
// as their spelling.
std::vector<std::string> Names(HDROP drop) {
    std::vector<std::string> names;
    for (UINT index = 0; index < DragQueryFile(drop, CountQuery, nullptr, 0); ++index) {
        names.push_back(Name(drop, index));
    }
    return names;
}

class FileDropTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestResetWindows();
        received.clear();
        WNDCLASS windowClass{};
        windowClass.lpfnWndProc = ProbeProcedure;
        windowClass.hInstance = 1;
        windowClass.hbrBackground = static_cast<HBRUSH>(COLOR_WINDOW + 1);
        windowClass.lpszClassName = ClassName;
        ASSERT_NE(RegisterClass(&windowClass), 0);
        top = CreateWindow(ClassName, "", WS_POPUP | WS_VISIBLE, 40, 40, 300, 200, 0, 0, 1, nullptr);
        // The offset of 10, 10 is what separates child from parent coordinates in the cases below,
        // and the scroll bar gives the child a strip outside its client area.
        child = CreateWindow(ClassName, "", WS_CHILD | WS_VISIBLE | WS_VSCROLL, 10, 10, 120, 80, top, 0, 1, nullptr);
        ASSERT_NE(top, 0);
        ASSERT_NE(child, 0);
        TestPumpMessages();
    }
    void TearDown() override {
        // Frees what the case left unfinished; the list holds each handle as it was received.
        for (const ReceivedDrop& drop : received) {
            DragFinish(drop.drop);
        }
        received.clear();
        TestResetWindows();
    }

    // Drops the paths at the point and delivers what was posted.
    bool Drop(HWND window, int x, int y, const std::vector<std::string>& paths) {
        // The answer to the drop is known at once, but the message arrives only with the pumping,
        // so the list must not be read before this method returns.
        const bool taken = TestDropFiles(window, x, y, paths);
        TestPumpMessages();
        return taken;
    }

    HWND top = 0;
    HWND child = 0;
};

TEST_F(FileDropTest, AcceptingWindowGetsTheNamesInOrderAndThePoint) {
    DragAcceptFiles(top, TRUE);
    // The names are not in alphabetical order and hold a space, shell characters and a bare root,
    // so sorting, splitting or quoting them would show.
    const std::vector<std::string> paths = {"/tmp/b file.txt", "/home/reader/a;$(x).log", "/"};
    ASSERT_TRUE(Drop(top, 200, 150, paths));
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].window, top);
    EXPECT_NE(received[0].drop, 0);
    EXPECT_EQ(received[0].lParam, 0);
    EXPECT_EQ(DragQueryFile(received[0].drop, CountQuery, nullptr, 0), 3u);
    EXPECT_EQ(Names(received[0].drop), paths);
    POINT point{};
    EXPECT_TRUE(DragQueryPoint(received[0].drop, &point));
    EXPECT_EQ(point.x, 200);
    EXPECT_EQ(point.y, 150);
}

// The size passed for the buffer, the count expected back, which leaves out the zero, and the text
// expected in the buffer.
struct CutCase {
    UINT size;
    UINT result;
    std::string copied;
};

class DropNameCutTest : public FileDropTest, public ::testing::WithParamInterface<CutCase> {};

// "/tmp/abc" has 8 bytes: the copy is cut to size - 1 and always ended by a zero; nothing
// is written past the size given.
TEST_P(DropNameCutTest, CopiesAtMostSizeMinusOneBytesAndAZero) {
    DragAcceptFiles(top, TRUE);
    ASSERT_TRUE(Drop(top, 5, 5, {"/tmp/abc"}));
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(DragQueryFile(received[0].drop, 0, nullptr, 0), 8u);
    char buffer[16];
    std::fill(std::begin(buffer), std::end(buffer), '#');
    EXPECT_EQ(DragQueryFile(received[0].drop, 0, buffer, GetParam().size), GetParam().result);
    // With size 0 not even the zero is written, so the first marker must survive. With size 4 the
    // expected bytes are "/tm" and a zero, and the marker at index 4 must be intact.
    const std::string expected = GetParam().size == 0 ? "#" : GetParam().copied + '\0';
    EXPECT_EQ(std::string(buffer, expected.size()), expected);
    EXPECT_EQ(buffer[expected.size()], '#') << "written past the end";
}

// Sizes 8 and 9 lie on either side of the exact fit: 8 loses the last letter, 9 holds the name and
// its zero. The largest size, 15, stays below the 16 bytes of the buffer.
INSTANTIATE_TEST_SUITE_P(Sizes, DropNameCutTest,
                         ::testing::Values(CutCase{0, 0, ""}, CutCase{1, 0, ""}, CutCase{4, 3, "/tm"},
                                           CutCase{8, 7, "/tmp/ab"}, CutCase{9, 8, "/tmp/abc"},
                                           CutCase{15, 8, "/tmp/abc"}));

TEST_F(FileDropTest, QueriesOutsideTheDropGiveNothing) {
    DragAcceptFiles(top, TRUE);
    ASSERT_TRUE(Drop(top, 5, 5, {"/tmp/one"}));
    ASSERT_EQ(received.size(), 1u);
    const HDROP drop = received[0].drop;
    char buffer[16] = "untouched";
    // Index 1 is one past the only file. The buffer is left alone, without even a zero at its
    // start.
    EXPECT_EQ(DragQueryFile(drop, 1, buffer, sizeof buffer), 0u);
    EXPECT_EQ(DragQueryFile(drop, 1, nullptr, 0), 0u);
    EXPECT_STREQ(buffer, "untouched");

    DragFinish(drop);
    // Forgets the finished handle so that TearDown does not finish it again.
    received.clear();
    EXPECT_EQ(DragQueryFile(drop, CountQuery, nullptr, 0), 0u) << "the handle lives on after DragFinish";
    EXPECT_EQ(DragQueryFile(drop, 0, buffer, sizeof buffer), 0u);
    // Starts away from zero, so the checks below show that a failed query still sets the point to
    // 0, 0.
    POINT point{7, 7};
    EXPECT_FALSE(DragQueryPoint(drop, &point));
    EXPECT_EQ(point.x, 0);
    EXPECT_EQ(point.y, 0);
    DragFinish(drop); // a second finish is ignored
}

TEST_F(FileDropTest, WindowThatDoesNotAcceptFilesRefusesTheDrop) {
    EXPECT_FALSE(Drop(top, 200, 150, {"/tmp/a.txt"}));
    EXPECT_TRUE(received.empty());

    DragAcceptFiles(top, TRUE);
    DragAcceptFiles(top, FALSE);
    EXPECT_FALSE(Drop(top, 200, 150, {"/tmp/a.txt"}));
    EXPECT_TRUE(received.empty());
    EXPECT_EQ(GetWindowLong(top, GWL_EXSTYLE) & WS_EX_ACCEPTFILES, 0);
}

TEST_F(FileDropTest, DropOnAChildGoesToItsNearestAcceptingAncestor) {
    DragAcceptFiles(top, TRUE);
    EXPECT_NE(GetWindowLong(top, GWL_EXSTYLE) & WS_EX_ACCEPTFILES, 0);
    // The point is in the child's client coordinates; with the child at 10, 10 it becomes 20 + 10
    // = 30 and 30 + 10 = 40 in the parent.
    ASSERT_TRUE(Drop(child, 20, 30, {"/tmp/a.txt"}));
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].window, top);
    POINT point{};
    EXPECT_TRUE(DragQueryPoint(received[0].drop, &point));
    EXPECT_EQ(point.x, 30) << "in the parent's client coordinates";
    EXPECT_EQ(point.y, 40);
}

TEST_F(FileDropTest, ChildThatAcceptsFilesTakesItsOwnDrops) {
    DragAcceptFiles(child, TRUE);
    ASSERT_TRUE(Drop(child, 20, 30, {"/tmp/a.txt"}));
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].window, child);
    POINT point{};
    EXPECT_TRUE(DragQueryPoint(received[0].drop, &point));
    EXPECT_EQ(point.x, 20);
    EXPECT_EQ(point.y, 30);

    // Beside the child, over the parent that does not accept files: refused.
    EXPECT_FALSE(Drop(top, 250, 150, {"/tmp/a.txt"}));
    EXPECT_EQ(received.size(), 1u);
}

TEST_F(FileDropTest, DropOnTheScrollBarIsOutsideTheClientArea) {
    DragAcceptFiles(child, TRUE);
    RECT client;
    GetClientRect(child, &client);
    // Three pixels right of the client area is still inside the child's window. The drop is
    // therefore delivered, and DragQueryPoint returns FALSE while filling in the point all the
    // same.
    ASSERT_TRUE(Drop(child, client.right + 3, 20, {"/tmp/a.txt"}));
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].window, child);
    POINT point{};
    EXPECT_FALSE(DragQueryPoint(received[0].drop, &point));
    EXPECT_EQ(point.x, client.right + 3);
}

TEST_F(FileDropTest, DisabledWindowRefusesTheDrop) {
    DragAcceptFiles(top, TRUE);
    EnableWindow(top, FALSE);
    EXPECT_FALSE(Drop(top, 200, 150, {"/tmp/a.txt"}));
    EXPECT_TRUE(received.empty());
    EnableWindow(top, TRUE);
    // The same drop succeeds once the window is enabled, so the refusal came from the disabled
    // state alone.
    EXPECT_TRUE(Drop(top, 200, 150, {"/tmp/a.txt"}));
}

// The offer is what the source permits and the answer is what it is told was done. Empty names
// mean that no message may arrive.
struct UrlCase {
    const char* what;
    std::vector<std::string> urls;
    TestDropOffer offer;
    TestDropAnswer answer;
    std::vector<std::string> names;
};

class DropUrlTest : public FileDropTest, public ::testing::WithParamInterface<UrlCase> {};

// Only local files are taken, each as the host names it; a name whose ANSI bytes would
// name another file (here under Windows-1252, where "é" is one byte and the host spells it
// in two) is left out; the source is never told to move a file.
TEST_P(DropUrlTest, TakesLocalFilesAsCopyOrLinkOnly) {
    DragAcceptFiles(top, TRUE);
    EXPECT_EQ(TestDropUrls(top, 100, 100, GetParam().urls, GetParam().offer), GetParam().answer)
        << GetParam().what;
    TestPumpMessages();
    if (GetParam().names.empty()) {
        EXPECT_TRUE(received.empty()) << GetParam().what;
        return;
    }
    ASSERT_EQ(received.size(), 1u) << GetParam().what;
    EXPECT_EQ(Names(received[0].drop), GetParam().names) << GetParam().what;
}

// One usable file is enough for the drop to be taken, with the others left out; when none remains,
// it is refused. Where link and move are offered, the answer is link.
INSTANTIATE_TEST_SUITE_P(
    Urls, DropUrlTest,
    ::testing::Values(
        UrlCase{"remote", {"https://example.org/a.txt", "sftp://host/b.txt"}, TestDropOffer::CopyOrMove,
                TestDropAnswer::Refused, {}},
        UrlCase{"mixed", {"https://example.org/a.txt", "file:///tmp/b%20c.txt"}, TestDropOffer::CopyOrMove,
                TestDropAnswer::Copied, {"/tmp/b c.txt"}},
        UrlCase{"move only", {"file:///tmp/a.txt"}, TestDropOffer::MoveOnly, TestDropAnswer::Refused, {}},
        UrlCase{"link or move", {"file:///tmp/a.txt"}, TestDropOffer::LinkOrMove, TestDropAnswer::Linked,
                {"/tmp/a.txt"}},
        UrlCase{"not expressible", {"file:///tmp/caf%C3%A9.txt", "file:///tmp/snow%E2%98%83", "file:///tmp/ok"},
                TestDropOffer::CopyOrMove, TestDropAnswer::Copied, {"/tmp/ok"}},
        UrlCase{"none expressible", {"file:///tmp/snow%E2%98%83"}, TestDropOffer::CopyOrMove,
                TestDropAnswer::Refused, {}}));

} // namespace
