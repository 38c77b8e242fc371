// _dos_getfstamp and _dos_getfileattr: the stamp follows the last-write time to the
// nanosecond; the attribute query tells what an entry is and whether it exists.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include <gtest/gtest.h>
#include <windows.h>

#include "support/temp_dir.h"

namespace {

// Sets the access time and the write time to the same value, since utimensat takes both as a pair.
// A failed ASSERT ends only this helper.
void SetWriteTime(const std::string& path, time_t seconds, long nanoseconds) {
    const timespec times[2] = {{seconds, nanoseconds}, {seconds, nanoseconds}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

FILESTAMP StampOf(const std::string& path) {
    // The -1 values cannot be mistaken for a real stamp or for the zero stamp of a failed call.
    FILESTAMP stamp{-1, -1};
    const HFILE file = _lopen(path.c_str(), OF_READ);
    // EXPECT is used because ASSERT cannot appear in a function that returns a value; the file is
    // opened and closed on each call, so two stamps come from separate handles.
    EXPECT_NE(file, HFILE_ERROR);
    EXPECT_EQ(_dos_getfstamp(file, &stamp), 0u);
    _lclose(file);
    return stamp;
}

// Compares the raw bytes, so seconds and nanoseconds both have to agree exactly.
bool Same(const FILESTAMP& a, const FILESTAMP& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST(FileStamp, IsTheWriteTimeToTheNanosecond) {
    TempDir dir;
    const std::string path = dir.Write("doc.txt", "text");
    SetWriteTime(path, 1700000000, 123456789);
    const FILESTAMP stamp = StampOf(path);
    EXPECT_EQ(stamp.seconds, 1700000000);
    EXPECT_EQ(stamp.nanoseconds, 123456789);
    EXPECT_TRUE(Same(stamp, StampOf(path))) << "an unchanged file keeps its stamp";

    // Only the last digit of the nanoseconds changes, so a stamp rounded to seconds or
    // microseconds would look the same and fail here.
    SetWriteTime(path, 1700000000, 123456790);
    EXPECT_FALSE(Same(stamp, StampOf(path))) << "one nanosecond later is another stamp";
}

TEST(FileStamp, BadHandleGivesAZeroStamp) {
    // Starts at 5 so that the zeros can only come from the failing call itself.
    FILESTAMP stamp{5, 5};
    EXPECT_EQ(_dos_getfstamp(HFILE_ERROR, &stamp), static_cast<unsigned>(ERROR_INVALID_HANDLE));
    EXPECT_TRUE(Same(stamp, FILESTAMP{0, 0}));
    EXPECT_EQ(_dos_getfstamp(0, nullptr), static_cast<unsigned>(ERROR_INVALID_HANDLE));
}

struct AttributeCase {
    const char* what;
    const char* name;
    unsigned attributes;
};

class FileAttributes : public ::testing::Test {
  protected:
    void SetUp() override {
        dir.Write("plain.txt", "x");
        chmod(dir.Write("locked.txt", "x").c_str(), 0444);
        dir.Write(".profile", "x");
        mkdir((dir.Path() + "/sub").c_str(), 0700);
        mkdir((dir.Path() + "/.cache").c_str(), 0700);
        // Opening a FIFO for reading blocks until a writer comes, so a query that opened the entry
        // would hang on this one.
        mkfifo((dir.Path() + "/pipe").c_str(), 0600);
        // Relative link targets are resolved from the link's own directory, so neither link
        // depends on where the test runs.
        symlink("plain.txt", (dir.Path() + "/link").c_str());
        symlink("nowhere", (dir.Path() + "/dangling").c_str());
    }
    std::string At(const char* name) const { return dir.Path() + "/" + name; }
    TempDir dir;
};

TEST_F(FileAttributes, TellWhatAnEntryIs) {
    // Bits combine, as for the hidden directory. The names "." and ".." begin with a dot but must
    // not count as hidden, and a link reports what its target is.
    const AttributeCase cases[] = {
        {"regular file", "plain.txt", _A_NORMAL},
        {"file without write permission", "locked.txt", _A_RDONLY},
        {"dot-file", ".profile", _A_HIDDEN},
        {"directory", "sub", _A_SUBDIR},
        {"directory with a trailing slash", "sub/", _A_SUBDIR},
        {"dot-directory", ".cache", _A_SUBDIR | _A_HIDDEN},
        {"the directory itself", "sub/.", _A_SUBDIR},
        {"its parent", "sub/..", _A_SUBDIR},
        {"FIFO", "pipe", _A_SYSTEM},
        {"link to a file", "link", _A_NORMAL},
    };
    for (const AttributeCase& c : cases) {
        // _A_NORMAL is 0, so starting with all bits set shows that the call overwrites the value
        // instead of adding to it.
        unsigned attributes = 0xFFFF;
        EXPECT_EQ(_dos_getfileattr(At(c.name).c_str(), &attributes), 0u) << c.what;
        EXPECT_EQ(attributes, c.attributes) << c.what;
    }
}

TEST_F(FileAttributes, FailWhenNothingIsThere) {
    // The error depends on where the path breaks: a missing last part is a missing file, while a
    // missing directory or a plain file in the middle is a missing path.
    const struct {
        const char* what;
        std::string path;
        unsigned error;
    } cases[] = {
        {"missing file", At("missing.txt"), ERROR_FILE_NOT_FOUND},
        {"dangling link", At("dangling"), ERROR_FILE_NOT_FOUND},
        {"missing directory on the way", At("none/file.txt"), ERROR_PATH_NOT_FOUND},
        {"file used as a directory", At("plain.txt/file.txt"), ERROR_PATH_NOT_FOUND},
        {"empty path", "", ERROR_FILE_NOT_FOUND},
    };
    for (const auto& c : cases) {
        unsigned attributes = 0;
        EXPECT_EQ(_dos_getfileattr(c.path.c_str(), &attributes), c.error) << c.what;
    }
    EXPECT_EQ(_dos_getfileattr(nullptr, nullptr), static_cast<unsigned>(ERROR_FILE_NOT_FOUND));
}

// With no place for the attributes the return value alone carries the answer, 0 for an entry that
// exists.
TEST_F(FileAttributes, NullAttributesMakeAnExistenceTest) {
    EXPECT_EQ(_dos_getfileattr(At("plain.txt").c_str(), nullptr), 0u);
    EXPECT_NE(_dos_getfileattr(At("missing.txt").c_str(), nullptr), 0u);
}

} // namespace
