// The line cache: where the window lies, what a line's text is, the conversion of OEM
// text, display columns, and the failures of a cache load.
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

#include "line_store_fixture.h"
#include "linestore/document.h"
#include "linestore/line_cache.h"
#include "linestore/line_index.h"
#include "settings/settings.h"

namespace {

// Each test writes its own small document, loads it, and checks which lines land in the cache
// window, what text GetLine returns and what state a failed load leaves. Load indexes the file and
// fills a first window; GetLine answers from the window and reloads it around a line that lies
// outside. The tests share the global LineStore and Settings and the fixture's recorded message
// boxes, so boxes.Clear() comes before a step whose messages are counted, and the OEM setting
// before the Load it is to affect. The column suites at the end call their functions on plain
// strings and need no document.
struct WindowCase {
    int linesInFile; // lines of 10 bytes each
    uint16_t wanted;
    uint16_t cacheFirst;
    uint16_t cacheCount;
};

class CacheWindowTest : public LineStoreTest, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(CacheWindowTest, PlacesTheWantedLineAsThe129th) {
    const WindowCase c = GetParam();
    std::string bytes = Lines(c.linesInFile, 10);
    bytes.pop_back(); // no empty last line: exactly linesInFile lines
    ASSERT_TRUE(Load(dir.Write("doc", bytes)));
    ASSERT_EQ(LineStore.LineCount, c.linesInFile);
    ASSERT_TRUE(LoadLineCache(c.wanted));
    EXPECT_EQ(LineStore.CacheFirst, c.cacheFirst);
    EXPECT_EQ(LineStore.CacheCount, c.cacheCount);
}

INSTANTIATE_TEST_SUITE_P(Cases, CacheWindowTest,
                         ::testing::Values(WindowCase{10, 0, 0, 10}, WindowCase{2000, 127, 0, 256},
                                           WindowCase{2000, 128, 0, 256}, WindowCase{2000, 129, 1, 256},
                                           WindowCase{2000, 1000, 872, 256},
                                           WindowCase{2000, 1999, 1871, 129}));

TEST_F(LineStoreTest, GetLineMovesTheWindowOnlyForLinesOutsideIt) {
    ASSERT_TRUE(Load(dir.Write("doc", Lines(2000, 10))));
    ASSERT_TRUE(LoadLineCache(1000));
    EXPECT_STREQ(GetLine(872), "xxxxxxxxx");
    EXPECT_STREQ(GetLine(1127), "xxxxxxxxx");
    EXPECT_EQ(LineStore.CacheFirst, 872);

    // One line below the window forces a reload centred on that line: 871 - 128 = 743. The window
    // is then put back at 872 so that the step past its upper end starts from the same place.
    ASSERT_NE(GetLine(871), nullptr);
    EXPECT_EQ(LineStore.CacheFirst, 743);
    ASSERT_TRUE(LoadLineCache(1000));
    ASSERT_NE(GetLine(1128), nullptr);
    EXPECT_EQ(LineStore.CacheFirst, 1000);
}

TEST_F(LineStoreTest, GetLineGivesNothingAtOrBeyondTheEndAndLeavesTheWindow) {
    // 300 lines with a final line feed are indexed as 301, numbered 0 to 300, so 301 is the first
    // number without a line.
    ASSERT_TRUE(Load(dir.Write("doc", Lines(300, 10))));
    ASSERT_TRUE(LoadLineCache(200));
    for (uint16_t line : {uint16_t(301), uint16_t(302), uint16_t(65535)}) {
        EXPECT_EQ(GetLine(line), nullptr) << line;
    }
    // 72 is 200 - 128, still the window of the load above: a line number out of range must be
    // refused before any window is placed around it.
    EXPECT_EQ(LineStore.CacheFirst, 72);
    EXPECT_STREQ(GetLine(300), "") << "the empty last line after the final line feed";
}

struct TextCase {
    const char* name;
    std::string bytes;
    std::string firstLine;
};

class LineTextTest : public LineStoreTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(LineTextTest, StripsTheLineFeedAndTrailingCarriageReturns) {
    const TextCase& c = GetParam();
    ASSERT_TRUE(Load(dir.Write("doc", c.bytes)));
    EXPECT_EQ(std::string(GetLine(0)), c.firstLine);
}

// The first 255 characters of the 300 form a whole line with nothing to strip. The NUL case passes
// its length, 6, because a string built from the bare literal would stop at the NUL and never
// reach the bytes after it.
INSTANTIATE_TEST_SUITE_P(
    Cases, LineTextTest,
    ::testing::Values(TextCase{"AllTrailingCarriageReturns", "abc\r\r\nnext", "abc"},
                      TextCase{"CarriageReturnAndLineFeedAlone", "\r\nnext", ""},
                      TextCase{"InnerCarriageReturnStays", "a\rb\r\nnext", "a\rb"},
                      TextCase{"LastLineWithoutLineFeedReadToTheEnd", "tail", "tail"},
                      TextCase{"FullLineWithoutLineFeed", std::string(300, 'q'), std::string(255, 'q')},
                      TextCase{"NulEndsTheText", std::string("ab\0cd\n", 6), "ab"},
                      TextCase{"CarriageReturnsOnlyLastLine", "\r\r\r", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LineStoreTest, EveryLineOfAFileReadsBackAsWritten) {
    std::string bytes;
    std::vector<std::string> expected;
    for (int i = 0; i < 700; ++i) {
        // The longest text is 8 characters plus 199 dots, 207 in all, which stays below the
        // 255-character cut even with its line end. So each written line is exactly one indexed
        // line and i can serve as the line number.
        std::string text = "line " + std::to_string(i) + std::string(static_cast<size_t>(i % 200), '.');
        expected.push_back(text);
        bytes += text + (i % 3 == 0 ? "\r\n" : "\n");
    }
    ASSERT_TRUE(Load(dir.Write("doc", bytes)));
    ASSERT_EQ(LineStore.LineCount, 701);
    for (uint16_t line = 0; line < 700; ++line) { // forwards, moving the window twice
        ASSERT_EQ(std::string(GetLine(line)), expected[line]) << line;
    }
    // Going down, a miss happens just below the window, so it moves by 129 lines: asking for 511
    // with the window at 512 puts it at 383. Going up it moves by 128: asking for 256 puts it at
    // 128.
    for (int line = 699; line >= 0; --line) { // and backwards
        ASSERT_EQ(std::string(GetLine(static_cast<uint16_t>(line))), expected[static_cast<size_t>(line)]);
    }
}

TEST_F(LineStoreTest, OemConversionAppliesOnlyWhenSwitchedOn) {
    // é, box corner, horizontal line, vertical line, ß, degree sign.
    const std::string oem = "\x82\xDA\xC4\xB3\xE1\xF8";
    // The conversion gives one byte for one byte, so the text keeps its length. The accented
    // letter, the sharp s and the degree sign have ANSI codes of their own; the box-drawing
    // characters have none and come out as plain + - and |.
    const std::string ansi = "\xE9+-|\xDF\xB0";
    const std::string path = dir.Write("doc", oem + "\n");
    ASSERT_TRUE(Load(path));
    EXPECT_EQ(std::string(GetLine(0)), oem);
    FreeLineTables();

    // The setting changes while no tables exist, so the first window of the next Load is already
    // read under it. Lines cached earlier would still hold the unconverted text.
    Settings.ConvertOemToAnsi = 1;
    ASSERT_TRUE(Load(path));
    EXPECT_EQ(std::string(GetLine(0)), ansi);
}

TEST_F(LineStoreTest, BlockAllocationFailureKeepsTheLinesLoadedBeforeIt) {
    ASSERT_TRUE(Load(dir.Write("doc", Lines(500, 10))));
    boxes.Clear();
    // Each line of the window takes one block, and the count starts here, after Load has made its
    // own allocations.
    TestFailAllocation(41); // the block of the 41st line of the window
    EXPECT_FALSE(LoadLineCache(300));
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "Out of memory");
    EXPECT_EQ(boxes.Calls()[0].caption, "Error");
    // The window is placed at 300 - 128 = 172 before the blocks are filled, and the 40 lines that
    // succeeded stay usable: 172 to 211. The file must be closed on this path too.
    EXPECT_EQ(LineStore.CacheFirst, 172);
    EXPECT_EQ(LineStore.CacheCount, 40);
    EXPECT_EQ(LineStore.DocFile, HFILE_ERROR);
    EXPECT_STREQ(GetLine(211), "xxxxxxxxx");
    // The line that failed is loaded again when it is asked for.
    EXPECT_STREQ(GetLine(212), "xxxxxxxxx");
    EXPECT_EQ(LineStore.CacheFirst, 84);
}

TEST_F(LineStoreTest, ReadFailureOfALineIsReportedAndItsBlockReleased) {
    ASSERT_TRUE(Load(dir.Write("doc", Lines(500, 10))));
    boxes.Clear();
    // The memory file of a process opens, but reads fail. The line store reads only the
    // file it indexed, so the index is made to stand for that file.
    Name("/proc/self/mem");
    const HFILE memory = _lopen("/proc/self/mem", OF_READ);
    ASSERT_NE(memory, HFILE_ERROR);
    struct _stat status {};
    ASSERT_EQ(_fstat(memory, &status), 0);
    _lclose(memory);
    // A cache load compares device and inode of the opened file with this identity. Without the
    // forged value the load would stop at that comparison and never get to the failing read.
    LineStore.IndexedFile = FileIdentity{status.st_dev, status.st_ino};
    EXPECT_EQ(GetLine(400), nullptr);
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "File read error");
    EXPECT_EQ(LineStore.CacheCount, 0);
    // A failed read costs only the window, while a file that cannot be opened drops the whole
    // document, as the next test shows.
    EXPECT_EQ(LineStore.LineCount, 501) << "the document stays";
}

TEST_F(LineStoreTest, FileGoneBeforeACacheLoadDropsTheDocument) {
    const std::string path = dir.Write("doc", Lines(2000, 10));
    ASSERT_TRUE(Load(path));
    ASSERT_TRUE(LoadLineCache(1000));
    ASSERT_EQ(unlink(path.c_str()), 0);
    boxes.Clear();
    // A line just below the window: the failed load leaves CacheFirst at 872.
    EXPECT_EQ(GetLine(871), nullptr);
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "Unable to open " + path);
    EXPECT_EQ(LineStore.LineCount, 0);
    EXPECT_EQ(LineStore.LineOffsetTable, nullptr);
    EXPECT_EQ(GetLine(0), nullptr);
}

// Editors save by writing a new file and renaming it over the old one. The offsets of the
// old file mean nothing in the new one, so no line is read through them.
TEST_F(LineStoreTest, AFileReplacedByARenameIsNotReadThroughTheOldIndex) {
    const std::string path = dir.Write("doc", Lines(2000, 10));
    ASSERT_TRUE(Load(path));
    std::string other;
    for (int i = 0; i < 2000; ++i) {
        other += "other " + std::to_string(i) + "\n";
    }
    // Both files exist until the rename, so the new one is sure to have another inode. Its lines
    // are 8 to 11 bytes long, so the old offsets, multiples of 10, would cut into the middle of
    // lines.
    ASSERT_EQ(rename(dir.Write("doc.new", other).c_str(), path.c_str()), 0);
    boxes.Clear();
    const unsigned long opensBefore = TestFileOpenCount();
    EXPECT_EQ(GetLine(1000), nullptr);
    EXPECT_EQ(TestFileOpenCount() - opensBefore, 1u) << "the file was looked at";
    EXPECT_EQ(LineStore.CacheCount, 0);
    EXPECT_EQ(LineStore.DocFile, HFILE_ERROR);
    EXPECT_EQ(LineStore.LineCount, 2001) << "the document stays until it is reloaded";
    EXPECT_TRUE(boxes.Calls().empty());
    EXPECT_EQ(GetLine(5), nullptr) << "no line is read from the new file until a reload";
}

// A file written in place, as a log grows, is the same file: its old offsets still hold.
TEST_F(LineStoreTest, AFileThatGrewInPlaceIsStillRead) {
    const std::string path = dir.Write("doc", Lines(2000, 10));
    ASSERT_TRUE(Load(path));
    {
        // The inner block closes the stream, which flushes the appended bytes before the next
        // cache load reads them.
        std::ofstream log(path, std::ios::app | std::ios::binary);
        log << "appended\n";
    }
    EXPECT_STREQ(GetLine(1000), "xxxxxxxxx");
    EXPECT_STREQ(GetLine(1999), "xxxxxxxxx");
    EXPECT_STREQ(GetLine(2000), "appended") << "the last line is read to the end of the file";
}

TEST_F(LineStoreTest, TheDocumentFileIsNeverWritten) {
    const std::string bytes = Lines(3000, 40) + "\r\n\x82\xB3 tail";
    const std::string path = dir.Write("doc", bytes);
    struct stat before {};
    ASSERT_EQ(stat(path.c_str(), &before), 0);
    Settings.ConvertOemToAnsi = 1;
    ASSERT_TRUE(Load(path));
    // Steps of 97 reach a line outside the window every few reads, so the file is opened and read
    // many times with conversion switched on.
    for (uint16_t line = 0; line < LineStore.LineCount; line += 97) {
        GetLine(line);
    }
    FreeLineTables();
    struct stat after {};
    ASSERT_EQ(stat(path.c_str(), &after), 0);
    EXPECT_EQ(ReadWholeFile(path), bytes);
    // The time stamp, down to nanoseconds, would also show a write that put the same bytes back.
    EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
}

// Shared by both directions: CharToColumn takes index and must give column, ColumnToChar takes
// column and must give index.
struct ColumnCase {
    const char* text;
    uint16_t index;
    uint16_t column;
};

class CharToColumnTest : public ::testing::TestWithParam<ColumnCase> {};

TEST_P(CharToColumnTest, ExpandsTabsToStopsOfEight) {
    EXPECT_EQ(CharToColumn(GetParam().text, GetParam().index), GetParam().column);
}

// A tab runs to the next multiple of 8, so it is one column wide after 7 characters and eight wide
// after 8. Beyond the end of the text, or with no text at all, each further index counts as one
// column: index 5 of "ab" is column 5.
INSTANTIATE_TEST_SUITE_P(Cases, CharToColumnTest,
                         ::testing::Values(ColumnCase{"a\tb", 0, 0}, ColumnCase{"a\tb", 1, 1},
                                           ColumnCase{"a\tb", 2, 8}, ColumnCase{"a\tb", 3, 9},
                                           ColumnCase{"ab", 5, 5}, ColumnCase{"\t\t", 2, 16},
                                           ColumnCase{"1234567\tx", 8, 8}, ColumnCase{"12345678\tx", 9, 16},
                                           ColumnCase{nullptr, 3, 3}, ColumnCase{"", 0, 0}));

class ColumnToCharTest : public ::testing::TestWithParam<ColumnCase> {};

// A column inside a tab gives the index after the tab: in "a\tb" the tab starts at column 1, so
// columns 2 to 8 all give 2. Unlike CharToColumn, the result stops at the text's length, so column
// 10 of "ab" gives 2 and a null text gives 0.
TEST_P(ColumnToCharTest, CountsTheCharactersStartingBeforeTheColumn) {
    EXPECT_EQ(ColumnToChar(GetParam().text, GetParam().column), GetParam().index);
}

INSTANTIATE_TEST_SUITE_P(Cases, ColumnToCharTest,
                         ::testing::Values(ColumnCase{"a\tb", 0, 0}, ColumnCase{"a\tb", 1, 1},
                                           ColumnCase{"a\tb", 2, 2}, ColumnCase{"a\tb", 2, 8},
                                           ColumnCase{"a\tb", 3, 9}, ColumnCase{"ab", 2, 10},
                                           ColumnCase{"\t\t", 1, 8}, ColumnCase{nullptr, 0, 4},
                                           ColumnCase{"abc", 0, 0}));

} // namespace
