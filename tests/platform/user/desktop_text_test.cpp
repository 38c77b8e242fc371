// What the desktop shows for the program's ANSI text under each code page: window titles
// and message boxes with non-ASCII file names.
#include "window_fixture.h"

namespace {

struct ShownCase {
    const char* name;
    UINT codePage;
    const char* bytes;
    const char* shown; // UTF-8
};

const ShownCase ShownCases[] = {
    {"UTF-8 name under UTF-8", CP_UTF8, "my file \xC3\xB1" "and\xC3\xBA \xC3\xA9.txt", "my file ñandú é.txt"},
    {"Cyrillic name under UTF-8", CP_UTF8, "\xD1\x84\xD0\xB0\xD0\xB9\xD0\xBB", "файл"},
    {"CJK and emoji under UTF-8", CP_UTF8, "\xE4\xB8\xAD \xF0\x9F\x98\x80", "中 😀"},
    {"Latin-1 name under UTF-8", CP_UTF8, "caf\xE9 cr\xE8me.txt", "café crème.txt"},
    {"cut sequence under UTF-8", CP_UTF8, "a\xE2\x82" "b", "aâ‚b"},
    {"UTF-8 name under 1252", 1252, "my file \xC3\xB1" "and\xC3\xBA \xC3\xA9.txt", "my file Ã±andÃº Ã©.txt"},
    {"Cyrillic name under 1252", 1252, "\xD1\x84\xD0\xB0\xD0\xB9\xD0\xBB", "Ñ„Ð°Ð¹Ð»"},
    {"Latin-1 name under 1252", 1252, "caf\xE9 cr\xE8me.txt", "café crème.txt"},
};

class DesktopTextTest : public WindowTest {
protected:
    void TearDown() override {
        TestSetAnsiCodePage(1252);
        WindowTest::TearDown();
    }
};

TEST_F(DesktopTextTest, WindowTitlesShowTheNameAsTheCodePageReadsIt) {
    for (const ShownCase& c : ShownCases) {
        TestSetAnsiCodePage(c.codePage);
        const HWND window = CreateWindow(ClassName, c.bytes, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100,
                                         0, 0, 0, nullptr);
        ASSERT_NE(window, 0) << c.name;
        EXPECT_EQ(TestDesktopWindowTitle(window), c.shown) << c.name << ": at creation";
        SetWindowText(window, "x");
        SetWindowText(window, c.bytes);
        EXPECT_EQ(TestDesktopWindowTitle(window), c.shown) << c.name << ": set later";
        char back[64] = {};
        GetWindowText(window, back, sizeof back);
        EXPECT_STREQ(back, c.bytes) << c.name << ": the program reads its own bytes back";
        DestroyWindow(window);
    }
}

TEST_F(DesktopTextTest, MessageBoxesShowTheNameAsTheCodePageReadsIt) {
    // The box's loop sleeps in Qt's event processing; a 1 ms timer on the real clock
    // wakes it to read the box and answer it.
    TestResetWindows();
    RegisterTestClass(0);
    std::string shown;
    answer = [&shown](HWND window, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_TIMER) {
            KillTimer(window, 1);
            shown = TestOpenMessageBoxText();
            EXPECT_TRUE(TestAnswerMessageBox(IDOK));
        }
        return std::nullopt;
    };
    const HWND owner = MakeWindow(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    for (const ShownCase& c : ShownCases) {
        TestSetAnsiCodePage(c.codePage);
        shown.clear();
        SetTimer(owner, 1, 1, nullptr);
        EXPECT_EQ(MessageBox(owner, c.bytes, "Lisket", MB_OK), IDOK) << c.name;
        // The box's text read back in the code page: what it shows, written as the code
        // page writes it (UTF-8 under UTF-8).
        const std::string expected = c.codePage == CP_UTF8 ? c.shown : c.bytes;
        EXPECT_EQ(shown, expected) << c.name;
    }
}

} // namespace
