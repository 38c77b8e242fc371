// WritePrivateProfileString: creating, replacing and deleting while every other line of
// the file stays as it was.
#include <sys/stat.h>

#include <ostream>
#include <string>

#include <gtest/gtest.h>
#include <windows.h>

#include "profile_fixture.h"

namespace {

// A profile as a person might have edited it: a file comment, blank lines, a line the
// format does not know, a comment inside a section, CR LF endings in one part.
const char* const EditedProfile = "; Lisket settings\n"
                                  "\n"
                                  "[Settings]\n"
                                  "SaveOnExit = 1\n"
                                  "; the window, left top width height state\n"
                                  "Window=20 20 600 400 1\n"
                                  "not an entry\n"
                                  "\n"
                                  "; colours follow\n"
                                  "[Colors]\r\n"
                                  "Custom=0\r\n"
                                  "[Font]\n"
                                  "Face=Courier New";

// Each case is one call on EditedProfile, and expected is the whole file after it, so a change to
// any unrelated line fails the case. A null value asks for the key to be deleted, a null key for
// the section.
struct EditCase {
    const char* what;
    const char* section;
    const char* key;
    const char* value;
    const char* expected;
};

void PrintTo(const EditCase& c, std::ostream* out) {
    *out << c.what;
}

// Replacing a value rewrites its line: the key keeps its spelling, but the blanks around the
// equals sign go, so "SaveOnExit = 1" becomes "SaveOnExit=0". A new key goes after the last real
// entry, Window, and so before the line "not an entry". Deleting [Colors] leaves "; colours
// follow", which stands above the header and so belongs to the lines of [Settings].
const EditCase EditCases[] = {
    {"replace a value, keeping the key's spelling", "SETTINGS", "saveonexit", "0",
     "; Lisket settings\n\n[Settings]\nSaveOnExit=0\n; the window, left top width height state\n"
     "Window=20 20 600 400 1\nnot an entry\n\n; colours "
     "follow\n[Colors]\r\nCustom=0\r\n[Font]\nFace=Courier New"},
    {"add a key after the section's last entry", "Settings", "LastDir", "/home/user",
     "; Lisket settings\n\n[Settings]\nSaveOnExit = 1\n; the window, left top width height state\n"
     "Window=20 20 600 400 1\nLastDir=/home/user\nnot an entry\n\n; colours "
     "follow\n[Colors]\r\nCustom=0\r\n"
     "[Font]\nFace=Courier New"},
    {"add a key to a CR LF section", "Colors", "TextFg", "0",
     "; Lisket settings\n\n[Settings]\nSaveOnExit = 1\n; the window, left top width height state\n"
     "Window=20 20 600 400 1\nnot an entry\n\n; colours "
     "follow\n[Colors]\r\nCustom=0\r\nTextFg=0\r\n"
     "[Font]\nFace=Courier New"},
    {"add a key after a last line without line feed", "Font", "Points", "9",
     "; Lisket settings\n\n[Settings]\nSaveOnExit = 1\n; the window, left top width height state\n"
     "Window=20 20 600 400 1\nnot an entry\n\n; colours follow\n[Colors]\r\nCustom=0\r\n[Font]\n"
     "Face=Courier New\nPoints=9\n"},
    {"add a section at the end", "Conversion", "OemToAnsi", "1",
     "; Lisket settings\n\n[Settings]\nSaveOnExit = 1\n; the window, left top width height state\n"
     "Window=20 20 600 400 1\nnot an entry\n\n; colours follow\n[Colors]\r\nCustom=0\r\n[Font]\n"
     "Face=Courier New\n\n[Conversion]\nOemToAnsi=1\n"},
    {"a NULL value deletes the key", "Settings", "Window", nullptr,
     "; Lisket settings\n\n[Settings]\nSaveOnExit = 1\n; the window, left top width height state\n"
     "not an entry\n\n; colours follow\n[Colors]\r\nCustom=0\r\n[Font]\nFace=Courier New"},
    {"a NULL key deletes the section", "colors", nullptr, nullptr,
     "; Lisket settings\n\n[Settings]\nSaveOnExit = 1\n; the window, left top width height state\n"
     "Window=20 20 600 400 1\nnot an entry\n\n; colours follow\n[Font]\nFace=Courier New"},
    {"deleting a missing key changes nothing", "Settings", "Missing", nullptr, EditedProfile},
    {"deleting a missing section changes nothing", "Missing", nullptr, nullptr, EditedProfile},
};

class ProfileEdit : public ProfileTest, public ::testing::WithParamInterface<EditCase> {};

TEST_P(ProfileEdit, ChangesOnlyTheLinesItMust) {
    SetProfile(EditedProfile);
    // TRUE is expected of all the cases, also of those that delete something that is not there.
    EXPECT_TRUE(
        WritePrivateProfileString(GetParam().section, GetParam().key, GetParam().value, File));
    EXPECT_EQ(Profile(), GetParam().expected) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(Cases, ProfileEdit, ::testing::ValuesIn(EditCases));

TEST_F(ProfileTest, CreatesTheDirectoryAndTheFile) {
    // Two levels that do not exist yet, so creating just the last directory would not be enough.
    const std::string nested = WindowsDir() + "/config/lisket";
    // Has to come before the first write, which looks for the file in the directory named here.
    setenv("LISKET_WINDOWS_DIR", nested.c_str(), 1);
    EXPECT_TRUE(WritePrivateProfileString("Settings", "SaveOnExit", "1", File));
    // Three nulls ask for a flush. It comes before ReadWholeFile, which looks at the file itself
    // and not through the profile calls.
    EXPECT_TRUE(WritePrivateProfileString(nullptr, nullptr, nullptr, File));
    EXPECT_EQ(ReadWholeFile(nested + "/TEST.INI"), "[Settings]\r\nSaveOnExit=1\r\n");
    struct stat info {};
    ASSERT_EQ(stat(nested.c_str(), &info), 0);
    // The mask drops the file type bits and keeps the permissions; 0700 gives access to the owner
    // alone.
    EXPECT_EQ(info.st_mode & 0777, 0700u) << "a configuration directory is private";
}

// The last write goes back to a key that exists, so A changes where it stands: A=4 stays before
// B=2, and no second [Settings] appears after [Colors].
TEST_F(ProfileTest, SecondKeyAndSectionFollowInOrder) {
    EXPECT_TRUE(WritePrivateProfileString("Settings", "A", "1", File));
    EXPECT_TRUE(WritePrivateProfileString("Settings", "B", "2", File));
    EXPECT_TRUE(WritePrivateProfileString("Colors", "C", "3", File));
    EXPECT_TRUE(WritePrivateProfileString("Settings", "A", "4", File));
    EXPECT_EQ(Profile(), "[Settings]\r\nA=4\r\nB=2\r\n[Colors]\r\nC=3\r\n");
}

// Deleting a key and deleting a section reach differently far. The key goes from the first
// matching section only, there in both spellings, Key=1 and KEY=2, while Key=4 under [s] stays.
// The section delete then takes [S] and [s] together.
TEST_F(ProfileTest, DeletingRemovesEveryCopy) {
    SetProfile("[S]\nKey=1\nOther=x\nKEY=2\n[T]\nKey=3\n[s]\nKey=4\n");
    EXPECT_TRUE(WritePrivateProfileString("S", "Key", nullptr, File));
    // Key=4 is still in the file under [s], yet the default comes back: a lookup does not go on to
    // a second section of the same name.
    EXPECT_EQ(Get("S", "Key"), "(default)");
    EXPECT_EQ(Profile(), "[S]\nOther=x\n[T]\nKey=3\n[s]\nKey=4\n")
        << "the first section's copies go";

    EXPECT_TRUE(WritePrivateProfileString("s", nullptr, nullptr, File));
    EXPECT_EQ(Profile(), "[T]\nKey=3\n") << "every section of that name goes";
}

// Deleting what does not exist counts as success, but must not leave an empty file or a temporary
// one behind.
TEST_F(ProfileTest, DeletingFromAMissingFileCreatesNothing) {
    EXPECT_TRUE(WritePrivateProfileString("S", "Key", nullptr, File));
    EXPECT_TRUE(WritePrivateProfileString("S", nullptr, nullptr, File));
    EXPECT_EQ(Listing(), "");
}

// A null section is accepted only as part of the flush request; together with a key it fails, and
// so does a write with a null file name. None of the three calls may create a file.
TEST_F(ProfileTest, FlushRequestSucceedsAndWritesNothing) {
    EXPECT_TRUE(WritePrivateProfileString(nullptr, nullptr, nullptr, File));
    EXPECT_FALSE(WritePrivateProfileString(nullptr, "Key", "1", File));
    EXPECT_FALSE(WritePrivateProfileString("S", "Key", "1", nullptr));
    EXPECT_EQ(Listing(), "");
}

// Profile names match without regard to case, while the file system may tell test.ini from
// TEST.INI. The second write therefore has to find the file that is there, or the directory would
// end up with two.
TEST_F(ProfileTest, ExistingFileOfOtherCaseIsWrittenInPlace) {
    const std::string lower = WindowsDir() + "/test.ini";
    ASSERT_TRUE(WritePrivateProfileString("S", "Key", "1", lower.c_str()));
    // A bare name stands for a file in the Windows directory, so it meets the file written above
    // by its full path.
    EXPECT_TRUE(WritePrivateProfileString("S", "Key", "2", "TEST.INI"));
    EXPECT_TRUE(WritePrivateProfileString(nullptr, nullptr, nullptr, "TEST.INI"));
    // Listed after the flush, when a second file would already be on the disk.
    EXPECT_EQ(Listing(), "test.ini");
    EXPECT_EQ(ReadWholeFile(lower), "[S]\r\nKey=2\r\n");
}

// Blanks around section and key names are removed before they are written, unlike those around a
// value, which are stored as given.
TEST_F(ProfileTest, NamesWithBlanksMatchTrimmed) {
    EXPECT_TRUE(WritePrivateProfileString(" Spaced ", " Key ", "1", File));
    EXPECT_EQ(Profile(), "[Spaced]\r\nKey=1\r\n");
    EXPECT_EQ(Get("spaced", "KEY"), "1");
}

} // namespace
