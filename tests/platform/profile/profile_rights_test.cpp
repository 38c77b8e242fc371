// A profile is a user's file: one the user may not write, or that lies in a folder the
// user may not write, is left alone and the write fails, as on Windows. The permission
// bits decide for root too, so these tests hold whoever runs them.
#include <sys/stat.h>
#include <unistd.h>

#include <ostream>
#include <string>

#include <gtest/gtest.h>
#include <windows.h>

#include "profile_fixture.h"

namespace {

const char* const TwoLines = "[Settings]\nSaveOnExit=1\n";

unsigned ModeOf(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

struct FileModeCase {
    unsigned mode;
    bool writable;
};

void PrintTo(const FileModeCase& c, std::ostream* out) {
    *out << std::oct << "mode 0" << c.mode;
}

// The file is this user's: the owner's write bit decides (for root: any write bit).
const FileModeCase FileModeCases[] = {
    {0444, false}, {0400, false}, {0000, false}, {0555, false},
    {0644, true},  {0600, true},  {0640, true},
};

class ProfileFileMode : public ProfileTest, public ::testing::WithParamInterface<FileModeCase> {};

TEST_P(ProfileFileMode, DecidesWhetherTheWriteIsTaken) {
    SetProfile(TwoLines);
    ASSERT_EQ(chmod(ProfilePath().c_str(), GetParam().mode), 0);
    const std::string expected =
        GetParam().writable ? "[Settings]\nSaveOnExit=0\nWindow=1\n" : TwoLines;
    EXPECT_EQ(WritePrivateProfileString("Settings", "SaveOnExit", "0", File), GetParam().writable);
    EXPECT_EQ(WritePrivateProfileString("Settings", "Window", "1", File), GetParam().writable);
    EXPECT_EQ(WritePrivateProfileString("Settings", "Window", nullptr, File), GetParam().writable);
    EXPECT_EQ(WritePrivateProfileString("Settings", nullptr, nullptr, File), GetParam().writable);
    EXPECT_EQ(WritePrivateProfileString("Settings", "SaveOnExit", "0", File), GetParam().writable);
    EXPECT_EQ(WritePrivateProfileString("Settings", "Window", "1", File), GetParam().writable);
    EXPECT_TRUE(WritePrivateProfileString(nullptr, nullptr, nullptr, File));
    chmod(ProfilePath().c_str(), 0600);
    EXPECT_EQ(ReadWholeFile(ProfilePath()), GetParam().writable ? expected : TwoLines);
    chmod(ProfilePath().c_str(), GetParam().mode);
    EXPECT_EQ(ModeOf(ProfilePath()), GetParam().mode) << "the file keeps its mode";
    EXPECT_EQ(Listing(), "TEST.INI");
}

INSTANTIATE_TEST_SUITE_P(Cases, ProfileFileMode, ::testing::ValuesIn(FileModeCases));

TEST_F(ProfileTest, AFolderTheUserMayNotWriteIsLeftAlone) {
    SetProfile(TwoLines);
    const std::string missing = WindowsDir() + "/OTHER.INI";
    ASSERT_EQ(chmod(WindowsDir().c_str(), 0555), 0);
    EXPECT_FALSE(WritePrivateProfileString("Settings", "SaveOnExit", "0", File))
        << "an existing file cannot be replaced";
    EXPECT_FALSE(WritePrivateProfileString("Settings", "SaveOnExit", "0", missing.c_str()))
        << "a new file cannot be made";
    EXPECT_EQ(Get("Settings", "SaveOnExit"), "1");
    ASSERT_EQ(chmod(WindowsDir().c_str(), 0700), 0);
    EXPECT_EQ(Listing(), "TEST.INI");
    EXPECT_EQ(Profile(), TwoLines);
}

TEST_F(ProfileTest, AFileInAMissingFolderIsNotCreated) {
    const std::string path = WindowsDir() + "/missing/folder/TEST.INI";
    EXPECT_FALSE(WritePrivateProfileString("S", "Key", "1", path.c_str()));
    EXPECT_TRUE(WritePrivateProfileString(nullptr, nullptr, nullptr, path.c_str()));
    EXPECT_EQ(Listing(), "") << "no folder was made";
}

// The Windows directory is there on Windows: a missing one is made for the first write
// that leaves something in it, and not for a write that leaves nothing.
TEST_F(ProfileTest, TheWindowsDirectoryIsMadeOnlyForContent) {
    const std::string nested = WindowsDir() + "/config/lisket";
    setenv("LISKET_WINDOWS_DIR", nested.c_str(), 1);
    EXPECT_TRUE(WritePrivateProfileString("S", "Key", nullptr, File));
    EXPECT_TRUE(WritePrivateProfileString(nullptr, nullptr, nullptr, File));
    EXPECT_EQ(Listing(), "");
    EXPECT_TRUE(WritePrivateProfileString("S", "Key", "1", File));
    EXPECT_TRUE(WritePrivateProfileString(nullptr, nullptr, nullptr, File));
    EXPECT_EQ(ReadWholeFile(nested + "/TEST.INI"), "[S]\r\nKey=1\r\n");
}

struct LinkCase {
    const char* what;
    unsigned targetMode;
    bool writable;
};

void PrintTo(const LinkCase& c, std::ostream* out) {
    *out << c.what;
}

const LinkCase LinkCases[] = {
    {"a writable target", 0640, true},
    {"a read-only target", 0444, false},
};

class ProfileLink : public ProfileTest, public ::testing::WithParamInterface<LinkCase> {};

// People keep their settings in a folder of their own and link them in: the link stays,
// the target is written through it, and the target's mode decides and is kept.
TEST_P(ProfileLink, IsWrittenThroughToItsTarget) {
    TempDir own;
    const std::string target = own.Write("real.ini", TwoLines);
    ASSERT_EQ(chmod(target.c_str(), GetParam().targetMode), 0);
    const std::string hop = WindowsDir() + "/hop";
    ASSERT_EQ(symlink(target.c_str(), hop.c_str()), 0);
    ASSERT_EQ(symlink("hop", ProfilePath().c_str()), 0);
    EXPECT_EQ(WritePrivateProfileString("Settings", "SaveOnExit", "0", File), GetParam().writable);
    EXPECT_TRUE(WritePrivateProfileString(nullptr, nullptr, nullptr, File));
    struct stat link {};
    ASSERT_EQ(lstat(ProfilePath().c_str(), &link), 0);
    EXPECT_TRUE(S_ISLNK(link.st_mode)) << "the link stays";
    chmod(target.c_str(), 0600);
    EXPECT_EQ(ReadWholeFile(target), GetParam().writable ? "[Settings]\nSaveOnExit=0\n" : TwoLines);
    chmod(target.c_str(), GetParam().targetMode);
    EXPECT_EQ(ModeOf(target), GetParam().targetMode);
    EXPECT_EQ(Listing(), "TEST.INI hop");
}

INSTANTIATE_TEST_SUITE_P(Cases, ProfileLink, ::testing::ValuesIn(LinkCases));

TEST_F(ProfileTest, ALinkToAFileNotYetMadeCreatesItThere) {
    TempDir own;
    const std::string target = own.Path() + "/later.ini";
    ASSERT_EQ(symlink(target.c_str(), ProfilePath().c_str()), 0);
    EXPECT_EQ(Get("S", "Key"), "(default)");
    ASSERT_TRUE(WritePrivateProfileString("S", "Key", "1", File));
    EXPECT_EQ(Profile(), "[S]\r\nKey=1\r\n");
    EXPECT_EQ(ReadWholeFile(target), "[S]\r\nKey=1\r\n");
}

TEST_F(ProfileTest, LinksInALoopReadAsMissingAndAreNotWritten) {
    const std::string other = WindowsDir() + "/other";
    ASSERT_EQ(symlink("TEST.INI", other.c_str()), 0);
    ASSERT_EQ(symlink("other", ProfilePath().c_str()), 0);
    EXPECT_EQ(Get("S", "Key"), "(default)");
    EXPECT_FALSE(WritePrivateProfileString("S", "Key", "1", File));
    EXPECT_EQ(Listing(), "TEST.INI other");
}

} // namespace
