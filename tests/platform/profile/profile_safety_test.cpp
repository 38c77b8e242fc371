// The profile is outside input and a write may be cut short at any moment: bad names and
// values, odd files in the profile's place, and a crash in the middle of a write never
// break the file.
#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <ostream>
#include <string>

#include <gtest/gtest.h>
#include <win/testing.h>
#include <windows.h>

#include "profile_fixture.h"

namespace {

const char* const Original = "; keep me\n[Settings]\nSaveOnExit=1\n\n[Font]\nFace=Courier New\n";

struct RefusedCase {
    const char* what;
    const char* section;
    const char* key;
    const char* value;
};

void PrintTo(const RefusedCase& c, std::ostream* out) {
    *out << c.what;
}

const RefusedCase RefusedCases[] = {
    {"line feed in a value", "Settings", "LastDir", "/tmp\n[Font]\nFace=Evil"},
    {"carriage return in a value", "Settings", "LastDir", "a\rb"},
    {"line feed in a key", "Settings", "Last\nDir", "1"},
    {"'=' in a key", "Settings", "a=b", "1"},
    {"empty key", "Settings", "", "1"},
    {"blank key", "Settings", "  ", "1"},
    {"key read as a comment", "Settings", ";Key", "1"},
    {"key read as a section", "Settings", "[Key]", "1"},
    {"']' in a section", "Set]tings", "Key", "1"},
    {"line feed in a section", "Set\ntings", "Key", "1"},
};

class ProfileRefused : public ProfileTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(ProfileRefused, LeavesTheFileAsItWas) {
    SetProfile(Original);
    EXPECT_FALSE(
        WritePrivateProfileString(GetParam().section, GetParam().key, GetParam().value, File))
        << GetParam().what;
    EXPECT_EQ(Profile(), Original);
    EXPECT_EQ(Listing(), "TEST.INI");
}

INSTANTIATE_TEST_SUITE_P(Cases, ProfileRefused, ::testing::ValuesIn(RefusedCases));

TEST_F(ProfileTest, HugeValueRoundTripsAndReadsCut) {
    SetProfile(Original);
    const std::string huge(100000, 'v');
    ASSERT_TRUE(WritePrivateProfileString("Settings", "Window", huge.c_str(), File));
    EXPECT_EQ(Get("Settings", "Window", 200), std::string(199, 'v'));
    EXPECT_EQ(Get("Settings", "Window", 100001), huge);
    EXPECT_EQ(Get("Font", "Face"), "Courier New");
}

TEST_F(ProfileTest, ValueBeyondTheSizeLimitIsRefused) {
    SetProfile(Original);
    const std::string tooLarge(2 * 1024 * 1024, 'v');
    EXPECT_FALSE(WritePrivateProfileString("Settings", "Window", tooLarge.c_str(), File));
    EXPECT_EQ(Profile(), Original);
    EXPECT_EQ(Listing(), "TEST.INI");
}

TEST_F(ProfileTest, OversizedFileReadsAsDefaultsAndIsNotOverwritten) {
    const std::string large = std::string(Original) + std::string(2 * 1024 * 1024, ';');
    SetProfile(large);
    EXPECT_EQ(Get("Settings", "SaveOnExit"), "(default)");
    EXPECT_FALSE(WritePrivateProfileString("Settings", "SaveOnExit", "0", File));
    EXPECT_EQ(Profile(), large);
}

TEST_F(ProfileTest, DirectoryInThePlaceOfTheProfile) {
    ASSERT_EQ(mkdir(ProfilePath().c_str(), 0700), 0);
    EXPECT_EQ(Get("Settings", "SaveOnExit"), "(default)");
    EXPECT_FALSE(WritePrivateProfileString("Settings", "SaveOnExit", "0", File));
    struct stat info {};
    ASSERT_EQ(stat(ProfilePath().c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(Listing(), "TEST.INI") << "no temporary file is left";
}

TEST_F(ProfileTest, FifoInThePlaceOfTheProfileNeverBlocks) {
    ASSERT_EQ(mkfifo(ProfilePath().c_str(), 0600), 0);
    EXPECT_EQ(Get("Settings", "SaveOnExit"), "(default)");
    EXPECT_FALSE(WritePrivateProfileString("Settings", "SaveOnExit", "0", File));
}

TEST_F(ProfileTest, WindowsDirectoryThatCannotBeCreated) {
    const std::string blocker = WindowsDir() + "/file";
    SetProfile("");
    ASSERT_EQ(rename(ProfilePath().c_str(), blocker.c_str()), 0);
    const std::string below = blocker + "/lisket";
    setenv("LISKET_WINDOWS_DIR", below.c_str(), 1);
    EXPECT_FALSE(WritePrivateProfileString("Settings", "SaveOnExit", "0", File));
    EXPECT_EQ(Get("Settings", "SaveOnExit"), "(default)");
}

// Runs the check in a child process that cannot read files it does not own: as root the
// child gives up its rights first. The child's exit code 0 means every check held.
void ExpectAsUnprivileged(const std::string& directory, const std::function<bool()>& check) {
    EXPECT_EXIT(
        {
            if (geteuid() == 0) {
                chmod(directory.c_str(), 0777);
                if (setgid(65534) != 0 || setuid(65534) != 0) {
                    _exit(3);
                }
            }
            _exit(check() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(ProfileTest, UnreadableProfileIsNeitherReadNorReplaced) {
    SetProfile(Original);
    ASSERT_EQ(chmod(ProfilePath().c_str(), 0), 0);
    ExpectAsUnprivileged(WindowsDir(), [this] {
        char buffer[16];
        GetPrivateProfileString("Settings", "SaveOnExit", "default", buffer, sizeof buffer, File);
        const bool readsDefault = std::string(buffer) == "default";
        const bool refused = !WritePrivateProfileString("Settings", "SaveOnExit", "0", File);
        return readsDefault && refused;
    });
    ASSERT_EQ(chmod(ProfilePath().c_str(), 0600), 0); // so that a test run by a user reads it
    EXPECT_EQ(Profile(), Original);
    EXPECT_EQ(Listing(), "TEST.INI");
}

TEST_F(ProfileTest, WriteReplacesTheFileThroughARename) {
    SetProfile(Original);
    ASSERT_EQ(chmod(ProfilePath().c_str(), 0640), 0);
    struct stat before {};
    ASSERT_EQ(stat(ProfilePath().c_str(), &before), 0);
    // Holding the old file open shows that it was never written in place.
    const int oldFile = open(ProfilePath().c_str(), O_RDONLY);
    ASSERT_GE(oldFile, 0);

    ASSERT_TRUE(WritePrivateProfileString("Settings", "SaveOnExit", "0", File));
    ASSERT_TRUE(WritePrivateProfileString(nullptr, nullptr, nullptr, File));

    struct stat after {};
    ASSERT_EQ(stat(ProfilePath().c_str(), &after), 0);
    EXPECT_NE(after.st_ino, before.st_ino) << "a new file took the old one's place";
    EXPECT_EQ(after.st_mode & 07777, 0640u) << "the file keeps its permissions";
    char old[128] = {};
    EXPECT_EQ(pread(oldFile, old, sizeof old - 1, 0),
              static_cast<ssize_t>(std::string(Original).size()));
    EXPECT_STREQ(old, Original) << "the old file is whole to the end";
    close(oldFile);
    EXPECT_EQ(Listing(), "TEST.INI") << "no temporary file is left";
}

TEST_F(ProfileTest, ProfileBehindASymbolicLinkStaysALink) {
    TempDir elsewhere;
    const std::string target = elsewhere.Write("real.ini", Original);
    ASSERT_EQ(symlink(target.c_str(), ProfilePath().c_str()), 0);
    ASSERT_TRUE(WritePrivateProfileString("Settings", "SaveOnExit", "0", File));
    ASSERT_TRUE(WritePrivateProfileString(nullptr, nullptr, nullptr, File));
    struct stat link {};
    ASSERT_EQ(lstat(ProfilePath().c_str(), &link), 0);
    EXPECT_TRUE(S_ISLNK(link.st_mode));
    EXPECT_EQ(ReadWholeFile(target),
              "; keep me\n[Settings]\nSaveOnExit=0\n\n[Font]\nFace=Courier New\n");
}

// The file size limit makes the write of the new content stop half-way, as a full disk
// does: with SIGXFSZ at its default the process dies right there, which is a crash in the
// middle of writing; with SIGXFSZ ignored the write fails with EFBIG.
BOOL WriteBeyondAFileSizeLimit(const char* file) {
    const rlimit limit{4096, 4096};
    setrlimit(RLIMIT_FSIZE, &limit);
    const std::string large(64 * 1024, 'x');
    return WritePrivateProfileString("Settings", "Window", large.c_str(), file) &&
           WritePrivateProfileString(nullptr, nullptr, nullptr, file);
}

TEST_F(ProfileTest, CrashDuringAWriteLeavesTheOldFileWhole) {
    SetProfile(Original);
    EXPECT_EXIT(
        {
            std::signal(SIGXFSZ, SIG_DFL);
            WriteBeyondAFileSizeLimit(File);
            _exit(0);
        },
        ::testing::KilledBySignal(SIGXFSZ), "");
    EXPECT_EQ(ReadWholeFile(ProfilePath()), Original);
    // The crashed write left its temporary file; the next start removes it, and the next
    // write is not disturbed.
    EXPECT_NE(Listing(), "TEST.INI");
    TestForgetProfiles();
    EXPECT_EQ(Get("Font", "Face"), "Courier New");
    EXPECT_EQ(Listing(), "TEST.INI");
    ASSERT_TRUE(WritePrivateProfileString("Settings", "SaveOnExit", "0", File));
    EXPECT_EQ(Get("Settings", "SaveOnExit"), "0");
    EXPECT_EQ(Profile(), "; keep me\n[Settings]\nSaveOnExit=0\n\n[Font]\nFace=Courier New\n");
}

TEST_F(ProfileTest, FailedWriteLeavesTheOldFileAndNoTemporary) {
    SetProfile(Original);
    EXPECT_EXIT(
        {
            std::signal(SIGXFSZ, SIG_IGN);
            _exit(WriteBeyondAFileSizeLimit(File) ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(ReadWholeFile(ProfilePath()), Original);
    EXPECT_EQ(Listing(), "TEST.INI");
}

} // namespace
