// The line index: the line rule, the 16300-line limit, the nesting of the document file
// and every failure with its message and the state it leaves.
#include <fcntl.h>
#include <random>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include "line_store_fixture.h"
#include "linestore/document.h"
#include "linestore/line_cache.h"
#include "linestore/line_index.h"

namespace {

// Writes documents whose line starts can be worked out by hand or by a plain reference loop, and
// compares them with the offset table that Load or BuildLineIndex fills. The other tests make one
// step fail, an open, an allocation or a read, and check the single message box and what is left
// in the global LineStore. Tests that skip Load follow its order themselves: Name sets the path,
// AllocLineTables makes the tables, then OpenDocFile or BuildLineIndex runs. Opens are counted, so
// each successful OpenDocFile needs its CloseDocFile.
const char* const LimitMessage = "Can't handle more than 16300 lines.\nHope it's ok to skip what remains.";

// The offsets list every line start, including that of an empty last line, so its length is also
// the expected line count. The name becomes part of the test's name, where googletest accepts only
// letters, digits and underscores.
struct LineRuleCase {
    const char* name;
    std::string bytes;
    std::vector<uint32_t> offsets;
};

class LineRuleTest : public LineStoreTest, public ::testing::WithParamInterface<LineRuleCase> {};

TEST_P(LineRuleTest, RecordsEveryLineStart) {
    const LineRuleCase& c = GetParam();
    ASSERT_TRUE(Load(dir.Write("doc", c.bytes)));
    EXPECT_EQ(Offsets(), c.offsets);
    EXPECT_TRUE(boxes.Calls().empty());
}

// A line holds at most 255 bytes, its line feed included. With 254 letters, a carriage return and
// a line feed, the carriage return is character 255 and cuts the line, so the line feed is left to
// end an empty line of its own: starts 0, 255, 256.
INSTANTIATE_TEST_SUITE_P(
    Cases, LineRuleTest,
    ::testing::Values(
        LineRuleCase{"EmptyFileHasOneEmptyLine", "", {0}},
        LineRuleCase{"FinalLineFeedLeavesAnEmptyLastLine", "a\nb\n", {0, 2, 4}},
        LineRuleCase{"LastLineRunsToTheEnd", "a\nb", {0, 2}},
        LineRuleCase{"CarriageReturnsCountAsCharacters", "a\r\nb\r\n", {0, 3, 6}},
        LineRuleCase{"LongRunIsCutEvery255", std::string(600, 'x'), {0, 255, 510}},
        LineRuleCase{"LineFeedAfter255FormsAnEmptyLine", std::string(255, 'x') + "\n", {0, 255, 256}},
        LineRuleCase{"CarriageReturnIsThe255thCharacter", std::string(254, 'x') + "\r\n", {0, 255, 256}},
        LineRuleCase{"NulBytesAreOrdinary", std::string("a\0b\n\0", 5), {0, 4}},
        LineRuleCase{"OnlyLineFeeds", "\n\n\n", {0, 1, 2, 3}}),
    [](const auto& info) { return std::string(info.param.name); });

// The rule written out byte by byte, as plainly as it reads, with no limit.
std::vector<uint32_t> ReferenceOffsets(const std::string& bytes) {
    std::vector<uint32_t> offsets{0};
    int characters = 0;
    for (size_t i = 0; i < bytes.size(); ++i) {
        bool ends = false;
        // The line feed is tested first and is not counted, so 254 letters and a line feed make
        // one line of 255 bytes, while 255 letters are cut before a line feed that follows them.
        if (bytes[i] == '\n') {
            ends = true;
        } else if (++characters == 255) {
            ends = true;
        }
        if (ends) {
            // The next line starts after the byte that ended this one, even when that was the last
            // byte of the file. This is where the empty last line comes from.
            offsets.push_back(static_cast<uint32_t>(i + 1));
            characters = 0;
        }
    }
    return offsets;
}

TEST_F(LineStoreTest, AgreesWithTheByteByByteRuleOnRandomFilesAcrossChunks) {
    // The generator's raw output is used, which the C++ standard fixes for a given seed, so a
    // failing file comes out the same on every run and platform.
    std::mt19937 random(1234);
    // From files of long runs without line feeds to files of short lines; all span many
    // 8192-byte chunks and offsets beyond 65535.
    for (int lineFeedPercent : {0, 1, 3, 30}) {
        // At 30 percent line feeds, 50000 bytes already give about 15000 lines; 200000 bytes would
        // run far past the 16300 limit.
        std::string bytes(lineFeedPercent < 30 ? 200000 : 50000, '\0');
        for (char& b : bytes) {
            const int roll = static_cast<int>(random() % 100);
            b = roll < lineFeedPercent ? '\n' : (roll % 7 == 0 ? '\r' : static_cast<char>('a' + roll % 26));
        }
        std::vector<uint32_t> expected = ReferenceOffsets(bytes);
        // The reference loop knows no limit, so the comparison only makes sense while the file
        // stays under it.
        ASSERT_LT(expected.size(), 16300u);
        ASSERT_TRUE(Load(dir.Write("random", bytes))) << lineFeedPercent;
        EXPECT_EQ(Offsets(), expected) << lineFeedPercent << "% line feeds";
        FreeLineTables();
        LineStore.LineCount = 0;
    }
}

TEST_F(LineStoreTest, LineAcrossTheChunkBoundaryGetsOneEntryAtItsTrueStart) {
    // 81 lines of 100 bytes end at 8100; the next line runs from 8100 to 8350, over 8192.
    std::string bytes = Lines(81, 100) + std::string(249, 'y') + "\nz";
    ASSERT_TRUE(Load(dir.Write("doc", bytes)));
    ASSERT_EQ(LineStore.LineCount, 83);
    EXPECT_EQ(LineStore.LineOffsetTable[81], 8100u);
    // A scan that took the start of the second chunk for a line start would add an entry at 8192
    // and push this one back by a place.
    EXPECT_EQ(LineStore.LineOffsetTable[82], 8350u);
}

TEST_F(LineStoreTest, The255CharacterCutCarriesAcrossTheChunkBoundary) {
    // A run without line feeds from 8100: its first cut is at 8355, past the boundary.
    std::string bytes = Lines(81, 100) + std::string(300, 'y');
    ASSERT_TRUE(Load(dir.Write("doc", bytes)));
    ASSERT_EQ(LineStore.LineCount, 83);
    // 92 characters of the run lie before 8192, and the remaining 163 must be counted on from
    // there. A count that began again with the chunk would reach 255 only at 8447, past the file's
    // end at 8400, and the cut would be missed.
    EXPECT_EQ(LineStore.LineOffsetTable[82], 8355u);
}

TEST_F(LineStoreTest, OffsetsAbove65535AreExact) {
    ASSERT_TRUE(Load(dir.Write("doc", Lines(1000, 100))));
    ASSERT_EQ(LineStore.LineCount, 1001);
    EXPECT_EQ(LineStore.LineOffsetTable[700], 70000u);
    EXPECT_EQ(LineStore.LineOffsetTable[1000], 100000u);
}

struct LimitCase {
    int linesInFile;
    bool message;
};

class LineLimitTest : public LineStoreTest, public ::testing::WithParamInterface<LimitCase> {};

// The table has room for 16300 starts, and the empty last line takes one of them. So 16299 lines
// with a final line feed just fit, and the 16300th line feed is the first to ask for a start too
// many.
TEST_P(LineLimitTest, IndexesAtMost16300LinesWithOneMessage) {
    const LimitCase c = GetParam();
    ASSERT_TRUE(Load(dir.Write("doc", Lines(c.linesInFile, 10))));
    EXPECT_EQ(LineStore.LineCount, 16300);
    ASSERT_EQ(boxes.Calls().size(), c.message ? 1u : 0u);
    if (c.message) {
        EXPECT_EQ(boxes.Calls()[0].text, LimitMessage);
        EXPECT_EQ(boxes.Calls()[0].caption, "Information");
        EXPECT_EQ(boxes.Calls()[0].style, MB_OK | MB_ICONINFORMATION);
    }
    // The last entry still belongs to the document, 16299 * 10, whether or not the scan stopped
    // early.
    EXPECT_EQ(LineStore.LineOffsetTable[16299], 162990u);
}

INSTANTIATE_TEST_SUITE_P(Cases, LineLimitTest,
                         ::testing::Values(LimitCase{16299, false}, LimitCase{16300, true},
                                           LimitCase{20000, true}));

TEST_F(LineStoreTest, LimitMessageComesWhenThe16300thLineEndsByItsLength) {
    ASSERT_TRUE(Load(dir.Write("doc", Lines(16299, 10) + std::string(255, 'x'))));
    EXPECT_EQ(LineStore.LineCount, 16300);
    EXPECT_EQ(boxes.Calls().size(), 1u);
}

TEST_F(LineStoreTest, OpenDocFileSharesTheHandleAndTheLastCloseClosesIt) {
    Name(dir.Write("doc", "text\n"));
    // A close without an open must not take the count below 0, or the next open would start from a
    // wrong count.
    CloseDocFile(); // nothing open: nothing happens
    EXPECT_EQ(LineStore.OpenCount, 0);
    ASSERT_TRUE(OpenDocFile());
    const HFILE first = LineStore.DocFile;
    ASSERT_TRUE(OpenDocFile());
    EXPECT_EQ(LineStore.DocFile, first);
    EXPECT_EQ(LineStore.OpenCount, 2);
    CloseDocFile();
    EXPECT_EQ(LineStore.DocFile, first);
    CloseDocFile();
    EXPECT_EQ(LineStore.DocFile, HFILE_ERROR);
    // On a closed descriptor fcntl fails with -1. DocFile alone would not tell, since it could be
    // reset while the descriptor stayed open.
    EXPECT_EQ(fcntl(first, F_GETFD), -1) << "the handle is really closed";
}

TEST_F(LineStoreTest, AWholeLoadOpensTheFileOnceAndLeavesItClosed) {
    const std::string path = dir.Write("doc", Lines(10, 5));
    const unsigned long opensBefore = TestFileOpenCount();
    ASSERT_TRUE(Load(path));
    EXPECT_EQ(TestFileOpenCount() - opensBefore, 1u) << "the scan and the first window share the load's handle";
    EXPECT_EQ(LineStore.OpenCount, 0);
    EXPECT_EQ(LineStore.DocFile, HFILE_ERROR);
    // Ten lines and the empty last one: Load has filled the first window as well as the index.
    EXPECT_EQ(LineStore.CacheCount, 11);
}

// Checks the state of a line store that holds no document.
void ExpectNoDocument() {
    EXPECT_EQ(LineStore.LineOffsetTable, nullptr);
    EXPECT_EQ(LineStore.LineCacheTable, nullptr);
    EXPECT_EQ(LineStore.LineCount, 0);
    EXPECT_EQ(LineStore.OpenCount, 0);
    EXPECT_EQ(LineStore.DocFile, HFILE_ERROR);
}

TEST_F(LineStoreTest, PathsThatCannotBeOpenedAreReportedWithThePathAndResetTheDocument) {
    // Each of the two folder names is within the usual limit of 255 characters, so the path is
    // long but well formed, and the message has to carry more than 500 characters.
    const std::string longName = dir.Path() + "/" + std::string(250, 'n') + "/" + std::string(250, 'm');
    // The folder itself is in the list because a plain POSIX open for reading succeeds on a
    // directory; the refusal needs a look at what was opened.
    for (const std::string& path : {dir.Path() + "/missing", dir.Path(), longName}) {
        boxes.Clear();
        Name(path);
        // A failed open frees the tables, so each round makes new ones. Without them
        // ExpectNoDocument would find null pointers that had never been set.
        ASSERT_TRUE(AllocLineTables());
        EXPECT_FALSE(OpenDocFile()) << path;
        ASSERT_EQ(boxes.Calls().size(), 1u);
        EXPECT_EQ(boxes.Calls()[0].text, "Unable to open " + path);
        EXPECT_EQ(boxes.Calls()[0].caption, "Error");
        EXPECT_EQ(boxes.Calls()[0].style, MB_OK | MB_ICONEXCLAMATION);
        ExpectNoDocument();
    }
}

TEST_F(LineStoreTest, TheLongestPathIsShownWhole) {
    std::string path = dir.Path();
    while (path.size() + 2 < PATH_MAX) {
        path += "/d";
    }
    // PATH_MAX counts the terminating NUL, so the longest path has one character less. The message
    // is longer still, by the 15 characters of "Unable to open ".
    path.resize(PATH_MAX - 1);
    Name(path);
    EXPECT_FALSE(OpenDocFile());
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "Unable to open " + path);
}

TEST_F(LineStoreTest, BuildLineIndexFailsWhenTheFileCannotBeOpened) {
    Name(dir.Path() + "/missing");
    ASSERT_TRUE(AllocLineTables());
    // BuildLineIndex opens the file itself, so the failed open must both report its one message
    // and make the index fail, without a second box on top.
    EXPECT_FALSE(BuildLineIndex());
    EXPECT_EQ(boxes.Calls().size(), 1u);
    ExpectNoDocument();
}

TEST_F(LineStoreTest, AFileWithoutReadPermissionCannotBeOpened) {
    const std::string path = dir.Write("secret", "hidden\n");
    ASSERT_EQ(chmod(path.c_str(), 0), 0);
    if (geteuid() != 0) {
        Name(path);
        EXPECT_FALSE(OpenDocFile());
        ASSERT_EQ(boxes.Calls().size(), 1u);
        EXPECT_EQ(boxes.Calls()[0].text, "Unable to open " + path);
        return;
    }
    // Root reads every file; the check runs as an ordinary user in a child process.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group goes first: once the user is no longer root, the process may not change its
        // group any more.
        if (setgid(65534) != 0 || setuid(65534) != 0) {
            _exit(2);
        }
        // The result travels in the exit code: 0 for refused, 1 for opened, 2 when the rights
        // could not be dropped. _exit ends the child without running the destructors and exit
        // handlers it inherited from the test process.
        _exit(_lopen(path.c_str(), OF_READ) == HFILE_ERROR ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A child killed by a signal has no exit code to read, so this has to hold before WEXITSTATUS
    // means anything.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "an unreadable file was opened";
}

TEST_F(LineStoreTest, TableAllocationFailuresLeaveBothTablesAbsent) {
    // The second round is the harder one: the first table already exists when the next allocation
    // fails, and has to be freed and set back to null.
    for (unsigned failing : {1u, 2u}) { // the LineCache table, then the LineOffsetTable
        boxes.Clear();
        TestFailAllocation(failing);
        EXPECT_FALSE(AllocLineTables()) << failing;
        ASSERT_EQ(boxes.Calls().size(), 1u);
        EXPECT_EQ(boxes.Calls()[0].text, "Not enough memory");
        EXPECT_EQ(boxes.Calls()[0].caption, "Error");
        EXPECT_EQ(LineStore.LineCacheTable, nullptr);
        EXPECT_EQ(LineStore.LineOffsetTable, nullptr);
    }
}

TEST_F(LineStoreTest, NewTablesStartAllOnesWithEntryZeroAtZero) {
    ASSERT_TRUE(AllocLineTables());
    // The first line starts at 0 in every file, so its entry is valid before any scan. All ones
    // stands for a start not yet found.
    EXPECT_EQ(LineStore.LineOffsetTable[0], 0u);
    EXPECT_EQ(LineStore.LineOffsetTable[1], 0xFFFFFFFFu);
    EXPECT_EQ(LineStore.LineOffsetTable[16299], 0xFFFFFFFFu);
    for (int slot = 0; slot < 256; ++slot) {
        EXPECT_EQ(LineStore.LineCacheTable[slot], nullptr);
    }
}

TEST_F(LineStoreTest, ScanBufferFailureIsReportedAndUndoesItsOpen) {
    Name(dir.Write("doc", "a\nb\n"));
    ASSERT_TRUE(AllocLineTables());
    // This outer open brings the count to 1, and BuildLineIndex adds its own on top. When the scan
    // buffer cannot be had, only the inner open may be undone, so the handle must still be open
    // with a count of 1.
    ASSERT_TRUE(OpenDocFile());
    // Set after AllocLineTables, so the next allocation to come is the scan buffer and not a
    // table.
    TestFailAllocation(1);
    EXPECT_FALSE(BuildLineIndex());
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "Not enough memory");
    EXPECT_EQ(LineStore.OpenCount, 1);
    EXPECT_NE(LineStore.DocFile, HFILE_ERROR);
    CloseDocFile();
}

TEST_F(LineStoreTest, ReadErrorIsReportedAndKeepsTheLinesFoundSoFar) {
    // The memory file of a process opens, but reading its first page fails.
    Name("/proc/self/mem");
    ASSERT_TRUE(AllocLineTables());
    EXPECT_FALSE(BuildLineIndex());
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "File read error");
    EXPECT_EQ(boxes.Calls()[0].caption, "Error");
    // The line starting at 0 counts before any byte is read, so an error in the first read leaves
    // a document of one line. The open is undone all the same.
    EXPECT_EQ(LineStore.LineCount, 1);
    EXPECT_EQ(LineStore.OpenCount, 0);
    EXPECT_EQ(LineStore.DocFile, HFILE_ERROR);
}

// Only a disk file can be read once by the scan and again by every cache load. Anything
// else is refused as a file that cannot be opened, before a byte of it is read.
struct NoDiskFileCase {
    const char* name;
    std::string (*make)(const std::string& dir); // makes the thing and returns its path
};

// Opening a FIFO for reading normally waits until a writer comes. None ever does here, so an open
// that waits would hang the test instead of failing it.
std::string MakeFifo(const std::string& dir) {
    const std::string path = dir + "/fifo";
    EXPECT_EQ(mkfifo(path.c_str(), 0600), 0);
    return path;
}

std::string MakeSocket(const std::string& dir) {
    const std::string path = dir + "/socket";
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // sun_path is a short fixed array. The path must be shorter than it to leave room for the NUL;
    // otherwise lstrcpyn would cut it and bind would create a different name.
    EXPECT_LT(path.size(), sizeof address.sun_path);
    lstrcpyn(address.sun_path, path.c_str(), sizeof address.sun_path);
    // The socket itself is closed again: its name stays in the folder.
    const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
    // It is bind that creates the name in the folder, and closing the descriptor does not remove
    // it.
    EXPECT_EQ(bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    close(listener);
    return path;
}

class NoDiskFileTest : public LineStoreTest, public ::testing::WithParamInterface<NoDiskFileCase> {};

TEST_P(NoDiskFileTest, IsRefusedAsAFileThatCannotBeOpened) {
    const std::string path = GetParam().make(dir.Path());
    Name(path);
    ASSERT_TRUE(AllocLineTables());
    EXPECT_FALSE(OpenDocFile());
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "Unable to open " + path);
    EXPECT_EQ(boxes.Calls()[0].caption, "Error");
    ExpectNoDocument();
}

// Read as ordinary files, the null device would pass for an empty document and the endless one
// would never reach its end, so neither a read error nor a short read could give them away.
INSTANTIATE_TEST_SUITE_P(Cases, NoDiskFileTest,
                         ::testing::Values(NoDiskFileCase{"Fifo", MakeFifo}, NoDiskFileCase{"Socket", MakeSocket},
                                           NoDiskFileCase{"NullDevice", [](const std::string&) { return std::string("/dev/null"); }},
                                           NoDiskFileCase{"EndlessDevice", [](const std::string&) { return std::string("/dev/zero"); }}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LineStoreTest, AProcFileIsADiskFileAndLoads) {
    // Files under /proc are regular files that report a size of 0, so the text is found only by
    // reading until nothing more comes, not by trusting the size.
    ASSERT_TRUE(Load("/proc/self/status"));
    EXPECT_GT(LineStore.LineCount, 5);
    // rfind with position 0 can match only at the start, so this tests that the line begins with
    // "Name:".
    EXPECT_EQ(std::string(GetLine(0)).rfind("Name:", 0), 0u) << GetLine(0);
    EXPECT_TRUE(boxes.Calls().empty());
}

TEST_F(LineStoreTest, BinaryFileLoads) {
    std::string bytes;
    for (int i = 0; i < 3000; ++i) {
        // 37 is odd, so every 256 bytes run through all byte values once and line feeds come 256
        // bytes apart. The first is at 194; from 195 exactly 255 other bytes follow, which are cut
        // at 450, and the line feed at 450 then ends an empty line. The starts begin 0, 195, 450,
        // 451.
        bytes += static_cast<char>(i * 37 % 256);
    }
    ASSERT_TRUE(Load(dir.Write("binary", bytes)));
    EXPECT_EQ(Offsets(), ReferenceOffsets(bytes));
}

} // namespace
