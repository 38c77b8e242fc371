// The clipboard: CF_TEXT through the desktop's clipboard in Windows-1252, the ownership of
// the blocks handed over, and the rules for opening and closing.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include <win/testing.h>
#include <windows.h>

namespace {

// Tests the clipboard from both sides: a block goes in through SetClipboardData and is read as the
// desktop's text, or the desktop's text is set and read back through GetClipboardData. Copy and
// Paste carry out the usual sequences of opening, working and closing, and two windows let one
// hand text over while the other reads it. Windows and clipboard are state shared by the whole
// process, so the fixture resets both around each test. Ownership is followed by counting live
// global blocks and by locking handles that should be dead.
LRESULT CALLBACK PlainProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(window, message, wParam, lParam);
}

// Gives each test two windows of one class and an empty clipboard. The windows stand for two
// separate users of the clipboard within one program.
class ClipboardTest : public ::testing::Test {
  protected:
    void SetUp() override {
        TestResetWindows();
        TestResetClipboard();
        WNDCLASS windowClass{};
        windowClass.lpfnWndProc = PlainProcedure;
        windowClass.lpszClassName = "ClipboardTestWindow";
        // The class is registered anew for each test, which relies on TestResetWindows having
        // dropped the one from the test before.
        ASSERT_NE(RegisterClass(&windowClass), 0);
        first = CreateWindow("ClipboardTestWindow", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
        second = CreateWindow("ClipboardTestWindow", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
        ASSERT_NE(first, 0);
        ASSERT_NE(second, 0);
    }
    void TearDown() override {
        TestResetClipboard();
        TestResetWindows();
    }

    // A block holding exactly these bytes (no zero is added).
    static HGLOBAL BlockOf(const std::string& bytes) {
        // The block is as long as the bytes, so a test can hand over text with no terminator. It
        // belongs to the caller until SetClipboardData accepts it.
        const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(bytes.size()));
        void* address = GlobalLock(block);
        std::memcpy(address, bytes.data(), bytes.size());
        GlobalUnlock(block);
        return block;
    }
    // Adding a char appends a real zero byte, so "kept" becomes a block of 5 bytes.
    static HGLOBAL TextBlock(const std::string& text) { return BlockOf(text + '\0'); }

    // Opens the clipboard for `window`, puts the block there as CF_TEXT and closes it.
    static void Copy(HWND window, HGLOBAL block) {
        ASSERT_TRUE(OpenClipboard(window));
        // Emptying comes before setting: it frees what was there and makes the window the owner.
        ASSERT_TRUE(EmptyClipboard());
        // From here the clipboard owns the block, so neither Copy nor its caller may free it.
        ASSERT_EQ(SetClipboardData(CF_TEXT, block), block);
        ASSERT_TRUE(CloseClipboard());
    }

    // The CF_TEXT of the clipboard as bytes, read as a program reads it.
    static std::string Paste(HWND window) {
        // An ASSERT macro needs a function that returns void, so a failure comes back as a marker
        // text, which then differs from the text a test expects.
        if (!OpenClipboard(window)) {
            return "<not opened>";
        }
        const HANDLE block = GetClipboardData(CF_TEXT);
        std::string text = "<none>";
        // With no CF_TEXT there is no block to lock, and the marker stays as the result.
        if (const char* bytes = static_cast<const char*>(GlobalLock(block))) {
            // The search for the zero stops at the block's size, so a block without one is read to
            // its end and no further.
            text.assign(bytes, strnlen(bytes, GlobalSize(block)));
            GlobalUnlock(block);
        }
        CloseClipboard();
        return text;
    }

    HWND first = 0;
    HWND second = 0;
};

// --- Windows-1252 and the desktop -------------------------------------------------------

struct AnsiCase {
    // Becomes the last part of the test's name, so it must be unique and made of letters, digits
    // or underscores.
    const char* name;
    std::string ansi;    // CF_TEXT bytes
    std::string unicode; // the desktop's text, UTF-8
};

// Joins the clipboard fixture with a parameter, so the windows and the clipboard are fresh for
// each case.
class AnsiRoundTripTest : public ClipboardTest, public ::testing::WithParamInterface<AnsiCase> {};

TEST_P(AnsiRoundTripTest, TextReachesTheDesktopAsUnicodeAndComesBackAsTheSameBytes) {
    const AnsiCase& c = GetParam();
    // One window copies and the other pastes, so the text does not depend on which window asks.
    Copy(first, TextBlock(c.ansi));
    EXPECT_EQ(TestDesktopClipboardText(), c.unicode);
    EXPECT_EQ(Paste(second), c.ansi);

    // The same text put there by another program reads as the same bytes.
    TestSetDesktopClipboardText(c.unicode);
    EXPECT_EQ(Paste(second), c.ansi);
}

// In Windows-1252 the byte 0x80 is the euro sign, U+20AC. The bytes 0x81 and 0x9D have no
// character there and pass as the control characters U+0081 and U+009D, which lets them come back
// unchanged.
INSTANTIATE_TEST_SUITE_P(
    Characters, AnsiRoundTripTest,
    ::testing::Values(AnsiCase{"Ascii", "plain text", "plain text"},
                      AnsiCase{"Euro", "\x80 5", "\u20AC 5"},
                      AnsiCase{"CurlyQuotes", "\x93quoted\x94", "\u201Cquoted\u201D"},
                      AnsiCase{"LatinOne", "caf\xE9 \xFF", "caf\u00E9 \u00FF"},
                      AnsiCase{"UpperRowOf1252", "\x85\x8A\x99\x9F", "\u2026\u0160\u2122\u0178"},
                      AnsiCase{"UndefinedBytesAsControls", "\x81\x9D", "\u0081\u009D"},
                      AnsiCase{"TabsAndLineEnds", "a\tb\r\nc", "a\tb\r\nc"}),
    [](const ::testing::TestParamInfo<AnsiCase>& info) { return info.param.name; });

TEST_F(ClipboardTest, CharactersOutside1252BecomeQuestionMarks) {
    // One question mark stands for one character, however long its encoding: U+1F600 takes four
    // bytes in UTF-8 and two units in UTF-16, yet gives a single mark. U+0100 is not reduced to a
    // plain A.
    TestSetDesktopClipboardText("snow \u2603, smile \U0001F600, \u0100.");
    EXPECT_EQ(Paste(first), "snow ?, smile ?, ?.");
}

TEST_F(ClipboardTest, DesktopLineFeedsBecomeCrLf) {
    // A lone line feed gains a carriage return, while the pair after "two" is already complete and
    // is not doubled.
    TestSetDesktopClipboardText("one\ntwo\r\nthree\n");
    EXPECT_EQ(Paste(first), "one\r\ntwo\r\nthree\r\n");
}

TEST_F(ClipboardTest, TextEndsAtTheFirstZeroByteAndNeverReadsPastTheBlock) {
    // The length 7 is needed, because without it the string would end at the zero byte and "def"
    // would never reach the block.
    Copy(first, BlockOf(std::string("abc\0def", 7)));
    EXPECT_EQ(TestDesktopClipboardText(), "abc");

    // A block without any zero byte: its whole size is the text.
    Copy(first, BlockOf("xyz"));
    EXPECT_EQ(TestDesktopClipboardText(), "xyz");
    EXPECT_EQ(Paste(second), "xyz");
}

TEST_F(ClipboardTest, EmptyingClearsTheDesktopToo) {
    Copy(first, TextBlock("gone soon"));
    ASSERT_TRUE(OpenClipboard(first));
    EXPECT_TRUE(EmptyClipboard());
    // Asked while the clipboard is still open, so the text is gone at once and not just after
    // closing.
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
    EXPECT_EQ(GetClipboardData(CF_TEXT), 0);
    CloseClipboard();
    EXPECT_EQ(TestDesktopClipboardText(), "");
}

TEST_F(ClipboardTest, OtherFormatsStayInsideTheProgram) {
    const HGLOBAL block = BlockOf("private");
    ASSERT_TRUE(OpenClipboard(first));
    EmptyClipboard();
    EXPECT_EQ(SetClipboardData(CF_DIF, block), block);
    CloseClipboard();
    EXPECT_EQ(TestDesktopClipboardText(), "");
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_DIF));
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
    ASSERT_TRUE(OpenClipboard(second));
    // The other window gets the very same handle, so the block is passed on as it is, with no
    // conversion.
    EXPECT_EQ(GetClipboardData(CF_DIF), block);
    CloseClipboard();
}

// --- Ownership of the blocks ------------------------------------------------------------

TEST_F(ClipboardTest, TheClipboardFreesItsBlockWhenEmptiedOrReplaced) {
    // Taken before the block is made, so that one block held by the clipboard shows as before + 1.
    const unsigned long before = TestLiveAllocations();
    const HGLOBAL firstBlock = TextBlock("first");
    Copy(first, firstBlock);
    EXPECT_EQ(TestLiveAllocations(), before + 1);

    // Replacing the format frees the block it held.
    const HGLOBAL secondBlock = TextBlock("second");
    // Opened without emptying, so the old block can be freed only by SetClipboardData itself.
    ASSERT_TRUE(OpenClipboard(first));
    EXPECT_EQ(SetClipboardData(CF_TEXT, secondBlock), secondBlock);
    // A freed handle can no longer be locked. The count stays at before + 1, as one block came and
    // one went.
    EXPECT_EQ(GlobalLock(firstBlock), nullptr);
    EXPECT_EQ(TestLiveAllocations(), before + 1);
    EXPECT_EQ(GetClipboardData(CF_TEXT), secondBlock);

    EmptyClipboard();
    CloseClipboard();
    EXPECT_EQ(TestLiveAllocations(), before);
    EXPECT_EQ(GlobalLock(secondBlock), nullptr);
}

TEST_F(ClipboardTest, AnotherProgramTakingTheClipboardFreesTheBlocks) {
    const unsigned long before = TestLiveAllocations();
    Copy(first, TextBlock("mine"));
    // Stands for a copy made in another program, after which no window here is the owner.
    TestSetDesktopClipboardText("theirs");
    EXPECT_EQ(TestLiveAllocations(), before);
    EXPECT_EQ(GetClipboardOwner(), 0);
    EXPECT_EQ(Paste(first), "theirs");
}

TEST_F(ClipboardTest, DesktopTextReadBackIsTheClipboardsBlock) {
    TestSetDesktopClipboardText("from elsewhere");
    // Counted after the desktop's text is set and before it is first read. The block is made by
    // that read, which gives the before + 1 below.
    const unsigned long before = TestLiveAllocations();
    ASSERT_TRUE(OpenClipboard(first));
    const HANDLE block = GetClipboardData(CF_TEXT);
    EXPECT_NE(block, 0);
    EXPECT_EQ(GetClipboardData(CF_TEXT), block); // the same block while nothing changes
    CloseClipboard();
    EXPECT_EQ(TestLiveAllocations(), before + 1);
    ASSERT_TRUE(OpenClipboard(first));
    EmptyClipboard();
    CloseClipboard();
    EXPECT_EQ(TestLiveAllocations(), before);
}

TEST_F(ClipboardTest, ARefusedBlockStaysTheCallers) {
    const HGLOBAL block = TextBlock("kept");
    EXPECT_EQ(SetClipboardData(CF_TEXT, block), 0); // not open
    ASSERT_TRUE(OpenClipboard(first));
    EXPECT_EQ(SetClipboardData(CF_TEXT, 0), 0);
    EXPECT_EQ(SetClipboardData(CF_TEXT, 0x7FFF), 0); // names no block
    CloseClipboard();
    // A lock that succeeds shows the block survived all three refusals, so freeing it is still up
    // to the caller. GlobalFree returns 0 on success.
    EXPECT_NE(GlobalLock(block), nullptr);
    GlobalUnlock(block);
    EXPECT_EQ(GlobalFree(block), 0);
    EXPECT_EQ(TestDesktopClipboardText(), "");
}

// --- Opening and closing ----------------------------------------------------------------

TEST_F(ClipboardTest, OnlyOneWindowHasTheClipboardOpen) {
    EXPECT_TRUE(OpenClipboard(first));
    EXPECT_EQ(GetOpenClipboardWindow(), first);
    EXPECT_FALSE(OpenClipboard(second));
    EXPECT_FALSE(OpenClipboard(0));
    EXPECT_TRUE(OpenClipboard(first)); // the window that has it open may open it again
    // Opening twice does not nest: one close ends both, and a second close finds nothing open.
    EXPECT_TRUE(CloseClipboard());
    EXPECT_FALSE(CloseClipboard());
    EXPECT_EQ(GetOpenClipboardWindow(), 0);
    EXPECT_TRUE(OpenClipboard(second));
    EXPECT_TRUE(CloseClipboard());
}

TEST_F(ClipboardTest, ATaskOpeningHoldsItAgainstWindows) {
    // Opening with no window still locks the clipboard, so a window is refused until it is closed.
    EXPECT_TRUE(OpenClipboard(0));
    EXPECT_FALSE(OpenClipboard(first));
    EXPECT_TRUE(CloseClipboard());
    EXPECT_TRUE(OpenClipboard(first));
    EXPECT_TRUE(CloseClipboard());
}

TEST_F(ClipboardTest, ADestroyedWindowHoldsNothingOpen) {
    EXPECT_TRUE(OpenClipboard(first));
    // Destroying the window releases its hold without a CloseClipboard, so the other window can
    // open at once.
    DestroyWindow(first);
    EXPECT_EQ(GetOpenClipboardWindow(), 0);
    EXPECT_TRUE(OpenClipboard(second));
    EXPECT_TRUE(CloseClipboard());
    EXPECT_FALSE(OpenClipboard(first)); // no such window any more
}

TEST_F(ClipboardTest, CallsThatNeedAnOpenClipboardFailWithoutOne) {
    Copy(first, TextBlock("there"));
    EXPECT_FALSE(EmptyClipboard());
    EXPECT_EQ(GetClipboardData(CF_TEXT), 0);
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT)); // needs no open clipboard
    EXPECT_EQ(TestDesktopClipboardText(), "there");
}

TEST_F(ClipboardTest, TheWindowThatEmptiesItBecomesTheOwner) {
    Copy(second, TextBlock("owned"));
    EXPECT_EQ(GetClipboardOwner(), second);
    ASSERT_TRUE(OpenClipboard(first));
    EXPECT_EQ(GetClipboardOwner(), second); // opening alone changes nothing
    EmptyClipboard();
    EXPECT_EQ(GetClipboardOwner(), first);
    CloseClipboard();
    // The owner is forgotten together with its window, so no stale handle is returned.
    DestroyWindow(first);
    EXPECT_EQ(GetClipboardOwner(), 0);
}

} // namespace
