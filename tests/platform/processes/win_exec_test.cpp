// WinExec: the program starts without a shell, the rest of the command line arrives whole
// as its one argument, and nothing is left behind as a child of the caller.
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>
#include <windows.h>

#include "support/temp_dir.h"

namespace {

// A program that writes its argument count and its first argument into $RECORD_FILE,
// then says "done" through the FIFO $RECORD_FIFO.
constexpr const char* RecorderScript =
    "#!/bin/sh\n"
    "{ printf '%s\\n' \"$#\"; printf '%s' \"$1\"; } > \"$RECORD_FILE.tmp\"\n"
    "mv \"$RECORD_FILE.tmp\" \"$RECORD_FILE\"\n"
    "printf x > \"$RECORD_FIFO\"\n";

// Starts a small shell script through WinExec and compares what the script recorded with the
// command line it was given. The script writes its argument count and first argument to a
// temporary file, renames that to the record file and only then sends one byte through a FIFO, so
// the record is complete once the byte arrives. The fixture passes both paths through the
// environment, which the started program inherits. Each start that succeeds should be followed by
// one WaitForRecord, which uses up both the byte and the record.
struct Recorded {
    bool arrived = false;
    std::string count;
    std::string argument;
};

class WinExecTest : public ::testing::Test {
protected:
    void SetUp() override {
        recorder_ = folder_.Write("recorder", RecorderScript);
        // WinExec needs a file with execute permission, and the script is written as plain text.
        chmod(recorder_.c_str(), 0700);
        fifo_ = folder_.Path() + "/done";
        ASSERT_EQ(mkfifo(fifo_.c_str(), 0600), 0);
        // Read and write, so the open never waits and the FIFO never reads as ended.
        fifoReader_ = open(fifo_.c_str(), O_RDWR | O_CLOEXEC);
        ASSERT_GE(fifoReader_, 0);
        setenv("RECORD_FILE", (folder_.Path() + "/record").c_str(), 1);
        setenv("RECORD_FIFO", fifo_.c_str(), 1);
    }
    void TearDown() override {
        close(fifoReader_);
        unsetenv("RECORD_FILE");
        unsetenv("RECORD_FIFO");
    }

    // What the started program recorded; waits for its word (at most 20 s, a bound
    // against a hang, not a timing).
    Recorded WaitForRecord() {
        Recorded recorded;
        pollfd ready{fifoReader_, POLLIN, 0};
        char byte = 0;
        // Takes exactly one byte, the one a single run sends, so the next call waits for the next
        // run.
        if (poll(&ready, 1, 20000) != 1 || read(fifoReader_, &byte, 1) != 1) {
            return recorded;
        }
        const std::string text = ReadWholeFile(folder_.Path() + "/record");
        // Removed so that a later run that records nothing cannot be mistaken for this one.
        unlink((folder_.Path() + "/record").c_str());
        const size_t newline = text.find('\n');
        recorded.arrived = newline != std::string::npos;
        recorded.count = text.substr(0, newline);
        // Splits at the first newline only, since the argument may hold newlines itself:
        // "1\nnew\nline" gives the count "1" and the argument "new\nline".
        recorded.argument = recorded.arrived ? text.substr(newline + 1) : std::string();
        return recorded;
    }

    TempDir folder_;
    std::string recorder_;
    std::string fifo_;
    int fifoReader_ = -1;
};

TEST_F(WinExecTest, TheRestOfTheLineArrivesWholeAndRunsNothing) {
    // Several of the names below would create this file if a shell ever interpreted them.
    const std::string marker = folder_.Path() + "/ran";
    const std::string names[] = {
        "plain.txt",
        "with space.txt",
        "  two leading blanks",
        "trailing blank ",
        "quo\"te'd \"x\"",
        "semi;touch " + marker,
        "$(touch " + marker + ")",
        "`touch " + marker + "`",
        "-rf --help",
        "new\nline",
        "amp & touch " + marker + " | cat > " + marker,
        "caf\xE9 \x82",
    };
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        // Only the first blank after the program separates. For the name with two leading blanks
        // the line has three in a row, and two of them must arrive.
        EXPECT_GE(WinExec((recorder_ + " " + name).c_str(), SW_SHOW), 32u);
        const Recorded recorded = WaitForRecord();
        ASSERT_TRUE(recorded.arrived);
        EXPECT_EQ(recorded.count, "1");
        EXPECT_EQ(recorded.argument, name);
        EXPECT_NE(access(marker.c_str(), F_OK), 0) << "something else ran";
    }
}

TEST_F(WinExecTest, AProgramAloneGetsNoArgument) {
    // The second line ends in the separating blank with nothing after it, which must count as no
    // argument, not as an empty one.
    for (const std::string& line : {recorder_, recorder_ + " "}) {
        EXPECT_GE(WinExec(line.c_str(), SW_SHOW), 32u);
        const Recorded recorded = WaitForRecord();
        ASSERT_TRUE(recorded.arrived);
        EXPECT_EQ(recorded.count, "0");
    }
}

TEST_F(WinExecTest, AQuotedProgramPathMayHoldBlanks) {
    const std::string folder = folder_.Path() + "/My Programs";
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    const std::string program = folder + "/the recorder";
    // The script is moved, not copied, so only the path with blanks leads to it. Without the
    // quotes the program name would end at the first blank, after "My".
    ASSERT_EQ(rename(recorder_.c_str(), program.c_str()), 0);
    EXPECT_GE(WinExec(("\"" + program + "\" a file.txt").c_str(), SW_SHOW), 32u);
    const Recorded recorded = WaitForRecord();
    ASSERT_TRUE(recorded.arrived);
    EXPECT_EQ(recorded.argument, "a file.txt");
}

TEST_F(WinExecTest, StartedProgramsAreNeverLeftAsChildren) {
    EXPECT_GE(WinExec((recorder_ + " x").c_str(), SW_SHOW), 32u);
    ASSERT_TRUE(WaitForRecord().arrived);
    // Cleared first so that the ECHILD checked below can only come from waitpid.
    errno = 0;
    // With WNOHANG, waitpid would return 0 for a child still running and a process id for a
    // zombie; -1 with ECHILD means that there are no children at all.
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1) << "a child (or zombie) of the caller is left";
    EXPECT_EQ(errno, ECHILD);
}

TEST_F(WinExecTest, ProgramsThatCannotStartGiveTheirError) {
    // Unlike the recorder, this file is not given execute permission, so it exists but cannot be
    // started.
    const std::string plainFile = folder_.Write("not-executable", "#!/bin/sh\n");
    // A path that goes on below a plain file gives the path error, while a missing last part gives
    // the file error. Lines with an empty program name or badly closed quotes are refused as
    // invalid.
    const struct {
        std::string line;
        UINT expected;
    } cases[] = {
        {folder_.Path() + "/missing x", WINEXEC_FILE_NOT_FOUND},
        {"lisket-no-such-program-anywhere x", WINEXEC_FILE_NOT_FOUND},
        {plainFile + "/below x", WINEXEC_PATH_NOT_FOUND},
        {plainFile + " x", WINEXEC_INVALID},
        {folder_.Path() + " x", WINEXEC_INVALID},
        {"\"" + recorder_ + " x", WINEXEC_INVALID},   // the quote never closes
        {"\"" + recorder_ + "\"x", WINEXEC_INVALID},  // text glued to the quote
        {"", WINEXEC_INVALID},
        {" x", WINEXEC_INVALID},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.line);
        EXPECT_EQ(WinExec(test.line.c_str(), SW_SHOW), test.expected);
    }
    EXPECT_EQ(WinExec(nullptr, SW_SHOW), static_cast<UINT>(WINEXEC_INVALID));
}

TEST_F(WinExecTest, ABareNameIsFoundAlongPath) {
    const char* oldPath = std::getenv("PATH");
    // Copied because the setenv below may invalidate the pointer that getenv returned.
    const std::string saved = oldPath != nullptr ? oldPath : "";
    // The search has to get past a directory that does not exist and an empty element before it
    // reaches the folder. The old value stays at the end because the script itself needs PATH to
    // find mv.
    setenv("PATH", ("/nonexistent::" + folder_.Path() + ":" + saved).c_str(), 1);
    const UINT result = WinExec("recorder found", SW_SHOW);
    setenv("PATH", saved.c_str(), 1);
    EXPECT_GE(result, 32u);
    const Recorded recorded = WaitForRecord();
    ASSERT_TRUE(recorded.arrived);
    EXPECT_EQ(recorded.argument, "found");
}

} // namespace
