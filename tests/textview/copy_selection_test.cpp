// CopySelection: the text and the reserved size of one-line and many-line selections, read
// back from the clipboard; the 64000-byte limit; the selection that a reload leaves at the
// end of the document or beyond a shortened line; and the paths that leave the clipboard
// alone (empty selection, no document, no memory, a clipboard held open elsewhere).
#include <string>
#include <vector>

#include <win/testing.h>

#include "linestore/document.h"
#include "linestore/line_store.h"
#include "settings/settings.h"
#include "shell/application.h"
#include "textview/copy.h"
#include "textview/selection.h"
#include "view_fixture.h"

namespace {

constexpr char Untouched[] = "what was there before";

class CopyTest : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        TestResetClipboard();
        App.MainWindow = parent;
        PutOnClipboard(Untouched);
    }
    void TearDown() override {
        TestResetClipboard();
        ViewTest::TearDown();
    }

    static void PutOnClipboard(const std::string& text) {
        const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, DWORD(text.size() + 1));
        lstrcpy(static_cast<char*>(GlobalLock(block)), text.c_str());
        GlobalUnlock(block);
        ASSERT_TRUE(OpenClipboard(0));
        EmptyClipboard();
        SetClipboardData(CF_TEXT, block);
        CloseClipboard();
    }

    // The CF_TEXT block on the clipboard: its text and its size.
    struct Clip {
        std::string text;
        DWORD size = 0;
    };
    static Clip ReadClipboard() {
        Clip clip;
        if (!OpenClipboard(0)) {
            ADD_FAILURE() << "the clipboard was left open";
            return clip;
        }
        const HANDLE block = GetClipboardData(CF_TEXT);
        if (block != 0) {
            clip.text = static_cast<const char*>(GlobalLock(block));
            clip.size = GlobalSize(block);
            GlobalUnlock(block);
        }
        CloseClipboard();
        return clip;
    }

    void Copy(TextPos start, TextPos end) {
        Selection.Start = start;
        Selection.End = end;
        CopySelection();
    }

    void ExpectUntouched() const {
        EXPECT_EQ(ReadClipboard().text, Untouched);
    }
};

struct CopyCase {
    const char* name;
    const char* document;
    TextPos start;
    TextPos end;
    const char* text;
    DWORD size; // reserved, NUL included
};

const CopyCase CopyCases[] = {
    {"ColumnsTwoToFiveOfOneLine", "0123456789\n", {0, 2}, {0, 5}, "234", 4},
    {"ToTheEndOfOneLine", "0123456789\n", {0, 7}, {0, 10}, "789", 4},
    // The last 8 characters of line 0, CR LF and the first 3 of line 1.
    {"TwoLines", "0123456789\nabcdefghij\n", {0, 2}, {1, 3}, "23456789\r\nabc", 14},
    // 3 + 2, 4 + 2, then 2 for the end column 0, then 1: the block is 2 bytes longer than
    // the 11 characters need.
    {"WholeLinesEndingAtColumnZero", "abc\ndefg\nhi\n", {0, 0}, {2, 0}, "abc\r\ndefg\r\n", 14},
    {"ManyLinesWithAnEmptyOneBetween", "abc\n\nxyz\nend\n", {0, 1}, {3, 2}, "bc\r\n\r\nxyz\r\nen", 14},
    {"FromTheEndOfALine", "abc\nxyz\n", {0, 3}, {1, 1}, "\r\nx", 4},
    {"TabsStayTabs", "a\tb\t\tc\n", {0, 0}, {0, 6}, "a\tb\t\tc", 7},
    // Trailing carriage returns are not part of the lines as the viewer holds them.
    {"TrailingCarriageReturnsAreGone", "one\r\r\ntwo\r\n", {0, 0}, {1, 3}, "one\r\ntwo", 9},
};

class CopyCaseTest : public CopyTest, public ::testing::WithParamInterface<CopyCase> {};

TEST_P(CopyCaseTest, PutsTheTextJoinedByCrLfInABlockOfTheReservedSize) {
    const CopyCase& c = GetParam();
    Load(c.document);
    Copy(c.start, c.end);
    const Clip clip = ReadClipboard();
    EXPECT_EQ(clip.text, c.text);
    EXPECT_EQ(clip.size, c.size);
    EXPECT_TRUE(boxes.Calls().empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, CopyCaseTest, ::testing::ValuesIn(CopyCases),
                         [](const auto& info) { return std::string(info.param.name); });

// OEM conversion applies to the lines as loaded, so the copy has the ANSI bytes.
TEST_F(CopyTest, CopiesTheLinesConvertedAsTheViewerHoldsThem) {
    Settings.ConvertOemToAnsi = 1;
    Load("caf\x82\n");
    Copy({0, 0}, {0, 4});
    EXPECT_EQ(ReadClipboard().text, "caf\xE9");
}

TEST_F(CopyTest, AnEmptySelectionLeavesTheClipboardAlone) {
    Load("0123456789\nabc\n");
    Copy({0, 4}, {0, 4});
    Copy({1, 0}, {1, 0});
    ExpectUntouched();
    EXPECT_TRUE(boxes.Calls().empty());
}

// 250 lines of 253 letters with CR LF are 63750 bytes; the end line then makes the NUL the
// 64000th byte or the 64001st.
TEST_F(CopyTest, SixtyFourThousandBytesAreCopiedOneMoreIsRefused) {
    std::string document;
    for (int i = 0; i < 260; ++i) {
        document += std::string(253, char('a' + i % 26)) + "\n";
    }
    Load(document);
    Copy({0, 0}, {250, 249});
    Clip clip = ReadClipboard();
    EXPECT_EQ(clip.size, 64000u);
    EXPECT_EQ(clip.text.size(), 63999u);
    EXPECT_EQ(clip.text.substr(0, 255), std::string(253, 'a') + "\r\n");
    EXPECT_EQ(clip.text.substr(63750), std::string(249, char('a' + 250 % 26)));
    EXPECT_TRUE(boxes.Calls().empty());

    PutOnClipboard(Untouched);
    Copy({0, 0}, {250, 250});
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "Too much to copy in one operation");
    EXPECT_EQ(boxes.Calls()[0].caption, "Error");
    ExpectUntouched();
}

TEST_F(CopyTest, AFailedAllocationIsReportedAndLeavesTheClipboardAlone) {
    Load("0123456789\nabc\n");
    TestFailAllocation(1);
    Copy({0, 1}, {1, 2});
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "Unable to allocate space for clipboard data");
    EXPECT_EQ(boxes.Calls()[0].caption, "Error");
    ExpectUntouched();
}

// Another window holds the clipboard open: nothing is copied, nothing is said, and the
// block goes back (the fixture checks that no block is left).
TEST_F(CopyTest, AClipboardThatCannotBeOpenedCopiesNothingSilently) {
    Load("0123456789\n");
    ASSERT_TRUE(OpenClipboard(view));
    Copy({0, 1}, {0, 4});
    EXPECT_TRUE(boxes.Calls().empty());
    CloseClipboard();
    ExpectUntouched();
}

// A reload that cut the selection at the new end sets its end to (LineCount, 0): the copy
// runs up to and including the CR LF after the last line.
TEST_F(CopyTest, ASelectionEndingPastTheLastLineAfterAReloadCopiesItsLineBreak) {
    Load("zero\none\ntwo\nthree\nfour\nfive\n");
    const std::string path = Document.CurrentPath;
    Selection.Start = {1, 1};
    Selection.End = {5, 2};
    dir.Write(path.substr(path.rfind('/') + 1), "zero\none\ntwo");
    ASSERT_TRUE(ReloadDocument());
    ASSERT_EQ(LineStore.LineCount, 3);
    ASSERT_EQ(Selection.End.line, 3);
    ASSERT_EQ(Selection.End.column, 0);
    CopySelection();
    const Clip clip = ReadClipboard();
    EXPECT_EQ(clip.text, "ne\r\ntwo\r\n");
    // (3 - 1 + 2) + (3 + 2) + 2 for the end column 0, + 1.
    EXPECT_EQ(clip.size, 12u);
}

// A reload can leave columns past the end of shortened lines; they count as the ends of
// the lines' texts, and nothing beyond a text is read.
TEST_F(CopyTest, ColumnsLeftPastShortenedLinesCountAsTheirEnds) {
    Load("0123456789\nabcdefghij\nklmnopqrst\n");
    const std::string path = Document.CurrentPath;
    dir.Write(path.substr(path.rfind('/') + 1), "012\nab\nklmnopqrst\n");
    ASSERT_TRUE(ReloadDocument());

    Copy({0, 8}, {2, 4});
    EXPECT_EQ(ReadClipboard().text, "\r\nab\r\nklmn");
    Copy({1, 5}, {2, 2});
    EXPECT_EQ(ReadClipboard().text, "\r\nkl");
    Copy({0, 1}, {1, 9});
    EXPECT_EQ(ReadClipboard().text, "12\r\nab");
    EXPECT_EQ(ReadClipboard().size, 7u);

    // On one line both columns past the end: nothing to copy.
    PutOnClipboard(Untouched);
    Copy({1, 5}, {1, 9});
    ExpectUntouched();
    EXPECT_TRUE(boxes.Calls().empty());
}

// The fill fetches the lines a second time. A line that fails to load then shows a message
// box, and while it waits the document can be reloaded (timer 1 runs in its loop) with
// longer lines than the first walk measured: the block is filled to its end and no further.
TEST_F(CopyTest, AReloadBetweenTheTwoWalksCannotOverrunTheBlock) {
    std::string shortLines;
    std::string longLines;
    for (int i = 0; i < 300; ++i) {
        shortLines += "hello\n";
        longLines += std::string(200, 'W') + "\n";
    }
    Load(shortLines);
    const std::string name = std::string(Document.CurrentPath).substr(std::string(Document.CurrentPath).rfind('/') + 1);
    std::vector<std::string> texts;
    TestSetMessageBoxHandler([&](const MessageBoxCall& call) {
        texts.push_back(call.text);
        dir.Write(name, longLines);
        ReloadDocument();
        return IDOK;
    });
    // Sizing moves the cache window to lines 128 to 300, the empty last line included (173
    // blocks), then the clipboard block is allocated; the fill's first line brings the
    // window back to line 0, whose first block fails.
    TestFailAllocation((301 - 128) + 1 + 1);
    Copy({0, 0}, {299, 2});
    ASSERT_EQ(texts, std::vector<std::string>{"Out of memory"});
    const Clip clip = ReadClipboard();
    // 7 bytes for each of lines 0 to 298, 2 for the end column, 1 for the NUL.
    EXPECT_EQ(clip.size, 299u * 7 + 2 + 1);
    EXPECT_EQ(clip.text.size() + 1, clip.size);
    EXPECT_EQ(clip.text.substr(0, 202), std::string(200, 'W') + "\r\n");
}

// A close leaves the Selection as it was; without a document it names no text.
TEST_F(CopyTest, WithoutADocumentNothingIsCopied) {
    Load("0123456789\nabcdefghij\n");
    Selection.Start = {0, 2};
    Selection.End = {1, 3};
    Drop();
    CopySelection();
    ExpectUntouched();
    EXPECT_TRUE(boxes.Calls().empty());
}

// The hourglass shows while copying, also while an error is reported; the arrow comes
// back afterwards on every path.
TEST_F(CopyTest, TheHourglassShowsWhileCopyingAndTheArrowFollows) {
    Load("0123456789\n");
    HCURSOR duringBox = 0;
    TestSetMessageBoxHandler([&duringBox](const MessageBoxCall&) {
        duringBox = SetCursor(LoadCursor(0, IDC_ARROW));
        SetCursor(duringBox);
        return IDOK;
    });
    const HCURSOR arrow = LoadCursor(0, IDC_ARROW);
    SetCursor(LoadCursor(0, IDC_CROSS));
    TestFailAllocation(1);
    Copy({0, 1}, {0, 4});
    EXPECT_EQ(duringBox, LoadCursor(0, IDC_WAIT));
    EXPECT_EQ(SetCursor(arrow), arrow);

    SetCursor(LoadCursor(0, IDC_CROSS));
    Copy({0, 1}, {0, 4});
    EXPECT_EQ(SetCursor(arrow), arrow);
    SetCursor(LoadCursor(0, IDC_CROSS));
    Copy({0, 1}, {0, 1});
    EXPECT_EQ(SetCursor(arrow), arrow);
}

} // namespace
