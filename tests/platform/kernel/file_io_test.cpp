// The file calls: read-only opening, reading, seeking, what must never block or open, and
// the fault injection of the tests.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <windows.h>
#include <win/testing.h>

#include "support/temp_dir.h"

namespace {

// Exercises the file calls on real files in temporary folders: open, read, seek and close, then
// the cases that must fail or must not wait. Failures come back as HFILE_ERROR, while 0 from a
// read means that nothing was there to read. The later tests use a hook that makes a chosen coming
// call fail; its count runs through the whole process, so a test compares differences and uses up
// or cancels what it armed.
TEST(FileIo, ReadsSeeksAndReportsShortReadsAtTheEnd) {
    TempDir dir;
    const std::string path = dir.Write("f", "0123456789");
    const HFILE file = _lopen(path.c_str(), OF_READ);
    ASSERT_NE(file, HFILE_ERROR);
    char buffer[16] = {};
    EXPECT_EQ(_lread(file, buffer, 4), 4);
    EXPECT_EQ(std::string(buffer, 4), "0123");
    EXPECT_EQ(_llseek(file, 8, FILE_BEGIN), 8);
    // From position 8 of ten bytes only two are left, so the read is short but no error.
    EXPECT_EQ(_lread(file, buffer, 16), 2);
    EXPECT_EQ(std::string(buffer, 2), "89");
    EXPECT_EQ(_lread(file, buffer, 16), 0);
    // Counted back from the end: 10 - 3 = 7, and one step on from there gives 8.
    EXPECT_EQ(_llseek(file, -3, FILE_END), 7);
    EXPECT_EQ(_llseek(file, 1, FILE_CURRENT), 8);
    EXPECT_EQ(_lclose(file), 0);
    EXPECT_EQ(_lclose(file), HFILE_ERROR);
}

TEST(FileIo, RefusesWhatCannotBeOpenedForReading) {
    TempDir dir;
    const std::string path = dir.Write("f", "x");
    EXPECT_EQ(_lopen(dir.Path().c_str(), OF_READ), HFILE_ERROR) << "a directory";
    EXPECT_EQ(_lopen((dir.Path() + "/missing").c_str(), OF_READ), HFILE_ERROR);
    EXPECT_EQ(_lopen(nullptr, OF_READ), HFILE_ERROR);
    EXPECT_EQ(_lopen(path.c_str(), OF_WRITE), HFILE_ERROR) << "the layer never writes";
    EXPECT_EQ(_lopen(path.c_str(), OF_READWRITE), HFILE_ERROR);
    // The refused write modes must not have emptied the file on the way.
    EXPECT_EQ(ReadWholeFile(path), "x");
}

TEST(FileIo, SharingFlagsAreAccepted) {
    TempDir dir;
    // The sharing bits come in the same argument as the access mode and must not make it look like
    // a write.
    const HFILE file = _lopen(dir.Write("f", "x").c_str(), OF_READ | OF_SHARE_DENY_NONE);
    ASSERT_NE(file, HFILE_ERROR);
    _lclose(file);
}

TEST(FileIo, FifoOpensAndReadsWithoutBlocking) {
    TempDir dir;
    const std::string path = dir.Path() + "/fifo";
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    // A plain open for reading would wait here until some writer appeared.
    const HFILE file = _lopen(path.c_str(), OF_READ);
    ASSERT_NE(file, HFILE_ERROR);
    char buffer[8];
    EXPECT_EQ(_lread(file, buffer, 8), 0) << "no writer: the end";
    // With a writer that has written nothing yet the read must not wait either.
    const int writer = open(path.c_str(), O_WRONLY | O_NONBLOCK);
    ASSERT_GE(writer, 0);
    // With a writer connected the host reports "try again" rather than the end; that too must come
    // out as 0 and not as a failure.
    EXPECT_EQ(_lread(file, buffer, 8), 0);
    ASSERT_EQ(write(writer, "abc", 3), 3);
    EXPECT_EQ(_lread(file, buffer, 8), 3);
    EXPECT_EQ(_llseek(file, 0, FILE_BEGIN), HFILE_ERROR) << "a FIFO has no position";
    close(writer);
    _lclose(file);
}

TEST(FileIo, ReadFailureIsHfileError) {
    // This file can be opened, but reading at position 0 fails since no memory is mapped at that
    // address: a real read error without any injection.
    const HFILE file = _lopen("/proc/self/mem", OF_READ);
    ASSERT_NE(file, HFILE_ERROR);
    char buffer[8];
    EXPECT_EQ(_lread(file, buffer, 8), static_cast<UINT>(HFILE_ERROR));
    _lclose(file);
}

TEST(FileIo, PositionsBeyond32BitsAreRefused) {
    TempDir dir;
    const HFILE file = _lopen(dir.Write("f", "x").c_str(), OF_READ);
    ASSERT_NE(file, HFILE_ERROR);
    // Seeking past the end of a one-byte file is allowed; the limit is the largest position the
    // signed 32-bit result can hold, and one step further is refused.
    EXPECT_EQ(_llseek(file, INT32_MAX, FILE_BEGIN), INT32_MAX);
    EXPECT_EQ(_llseek(file, 1, FILE_CURRENT), HFILE_ERROR);
    EXPECT_EQ(_llseek(file, 0, 7), HFILE_ERROR) << "an unknown origin";
    _lclose(file);
}

} // namespace

// The file-call fault injection: the armed call fails as the host call would, the calls
// before it and after it work, and one count runs across KERNEL's and DOS's calls.
TEST(FileIo, TheArmedFileCallFailsOnceAndTheOthersWork) {
    TempDir dir;
    const std::string path = dir.Write("f", "0123456789");
    // Earlier tests have already counted calls, so only the difference means anything.
    const unsigned long before = TestFileCallCount();
    HFILE file = _lopen(path.c_str(), OF_READ);
    ASSERT_NE(file, HFILE_ERROR);
    _lclose(file);
    EXPECT_EQ(TestFileCallCount() - before, 2u);

    // 1 stands for the very next call. Arming also clears the name of the call that failed last.
    TestFailFileCall(1);
    EXPECT_EQ(TestFailedFileCall(), "");
    EXPECT_EQ(_lopen(path.c_str(), OF_READ), HFILE_ERROR);
    EXPECT_EQ(TestFailedFileCall(), "_lopen");
    file = _lopen(path.c_str(), OF_READ);
    ASSERT_NE(file, HFILE_ERROR);

    char buffer[16] = {};
    TestFailFileCall(2); // the seek works, the read fails
    EXPECT_EQ(_llseek(file, 2, FILE_BEGIN), 2);
    EXPECT_EQ(_lread(file, buffer, 4), static_cast<UINT>(HFILE_ERROR));
    EXPECT_EQ(TestFailedFileCall(), "_lread");
    TestFailFileCall(1);
    EXPECT_EQ(_llseek(file, 4, FILE_BEGIN), HFILE_ERROR);
    // Still at position 2: neither the failed read nor the failed seek moved it.
    EXPECT_EQ(_lread(file, buffer, 2), 2u);
    EXPECT_EQ(std::string(buffer, 2), "23") << "the failed seek did not move";

    // Starts with non-zero values, so the zero checked below proves that the failing call cleared
    // the stamp.
    FILESTAMP stamp{1, 1};
    TestFailFileCall(1);
    EXPECT_EQ(_dos_getfstamp(file, &stamp), static_cast<unsigned>(ERROR_INVALID_HANDLE));
    EXPECT_EQ(stamp.seconds, 0);
    EXPECT_EQ(_dos_getfstamp(file, &stamp), 0u);

    unsigned attributes = 0;
    TestFailFileCall(1);
    EXPECT_EQ(_dos_getfileattr(path.c_str(), &attributes), static_cast<unsigned>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(_dos_getfileattr(path.c_str(), &attributes), 0u);

    TestFailFileCall(1);
    EXPECT_EQ(_lclose(file), HFILE_ERROR);
    // The handle is the host's own descriptor, so fcntl can tell that it is closed although
    // _lclose reported a failure.
    EXPECT_EQ(::fcntl(file, F_GETFD), -1) << "the handle was released all the same";

    // Zero cancels the armed failure. Without that the third call from here, the final _lclose,
    // would fail.
    TestFailFileCall(3);
    TestFailFileCall(0);
    file = _lopen(path.c_str(), OF_READ);
    EXPECT_NE(file, HFILE_ERROR) << "a cancelled failure does not strike";
    EXPECT_NE(_lread(file, buffer, 1), static_cast<UINT>(HFILE_ERROR));
    EXPECT_EQ(_lclose(file), 0);
}

namespace {

TEST(FileIo, AFailedOpenKeepsTheSystemsReason) {
    TempDir dir;
    const std::string path = dir.Write("f", "x");
    // The reasons are the host's error texts. A directory can be opened for reading on the host,
    // so "Is a directory" cannot come from a plain read-only open.
    const struct {
        std::string path;
        int mode;
        const char* reason;
    } cases[] = {
        {dir.Path() + "/missing", OF_READ, "No such file or directory"},
        {dir.Path(), OF_READ, "Is a directory"},
        {path + "/below", OF_READ, "Not a directory"},
        {path, OF_WRITE, "Permission denied"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(_lopen(c.path.c_str(), c.mode), HFILE_ERROR) << c.path;
        // Read directly after the open it belongs to, before another open can replace the reason.
        EXPECT_STREQ(LastOpenErrorText(), c.reason) << c.path;
    }
    if (geteuid() != 0) { // root reads whatever the mode says
        const std::string locked = dir.Write("locked", "x");
        ::chmod(locked.c_str(), 0);
        EXPECT_EQ(_lopen(locked.c_str(), OF_READ), HFILE_ERROR);
        EXPECT_STREQ(LastOpenErrorText(), "Permission denied");
    }
}

} // namespace
