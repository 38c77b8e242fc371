// GetPrivateProfileString: finding sections and keys, defaults, cutting, key lists.
#include <ostream>
#include <string>

#include <gtest/gtest.h>
#include <windows.h>

#include "profile_fixture.h"

namespace {

// Checks what the profile read calls return and leave in the buffer for given file contents. The
// table's rows go through one parameterised test, which writes the content straight to disk and
// reads one key back with Get. The tests after it call the functions directly where a null
// argument, a zero size, a key list or another file name matters, since Get fixes the file and the
// default.
struct ReadCase {
    const char* what;
    const char* content;
    const char* section;
    const char* key;
    const char* expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ReadCase; failures then show the row's description.
void PrintTo(const ReadCase& c, std::ostream* out) {
    *out << c.what;
}

// Two rows show where a section ends. The search stops at the first matching section, so Key=3
// under the later [s] is not found. A line such as [T has no ']' and starts no section, so the
// Key=1 after it still belongs to S.
const ReadCase ReadCases[] = {
    {"plain entry", "[Settings]\nKey=Value\n", "Settings", "Key", "Value"},
    {"section and key ignore case", "[settings]\nSAVEONEXIT=0\n", "SETTINGS", "SaveOnExit", "0"},
    {"missing section", "[Other]\nKey=1\n", "Settings", "Key", "(default)"},
    {"missing key", "[Settings]\nOther=1\n", "Settings", "Key", "(default)"},
    {"key in another section only", "[A]\nKey=1\n[B]\nX=2\n", "B", "Key", "(default)"},
    {"empty value is a value", "[S]\nKey=\n", "S", "Key", ""},
    {"blanks around names and value", "  [ S ]  \n\t Key \t=  a value \t\n", "S", "Key", "a value"},
    {"double quotes removed", "[S]\nKey=\" padded \"\n", "S", "Key", " padded "},
    {"single quotes removed", "[S]\nKey='x'\n", "S", "Key", "x"},
    {"unmatched quote kept", "[S]\nKey=\"x\n", "S", "Key", "\"x"},
    {"the first '=' ends the key", "[S]\nKey=a=b;c\n", "S", "Key", "a=b;c"},
    {"first of two keys", "[S]\nKey=1\nkey=2\n", "S", "Key", "1"},
    {"first of two sections", "[S]\nA=1\n[T]\nB=2\n[s]\nKey=3\n", "S", "Key", "(default)"},
    {"comment is no entry", "[S]\n;Key=1\n", "S", "Key", "(default)"},
    {"entry before any section", "Key=1\n[S]\n", "S", "Key", "(default)"},
    {"line without '=' ignored", "[S]\nKey\nKey=2\n", "S", "Key", "2"},
    {"text after the header's ']'", "[S] ; note\nKey=1\n", "S", "Key", "1"},
    {"CR LF lines", "[S]\r\nKey=1\r\nNext=2\r\n", "S", "Key", "1"},
    {"last line without line feed", "[S]\nKey=last", "S", "Key", "last"},
    {"ANSI bytes kept", "[S]\nKey=caf\xe9 \x80\n", "S", "Key", "caf\xe9 \x80"},
    {"header without ']' is no header", "[S]\n[T\nKey=1\n", "S", "Key", "1"},
};

class ProfileRead : public ProfileTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(ProfileRead, FindsTheValueOrGivesTheDefault) {
    SetProfile(GetParam().content);
    EXPECT_EQ(Get(GetParam().section, GetParam().key), GetParam().expected) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(Cases, ProfileRead, ::testing::ValuesIn(ReadCases));

TEST_F(ProfileTest, MissingFileGivesTheDefault) {
    EXPECT_EQ(Get("Settings", "Key"), "(default)");
    EXPECT_EQ(Listing(), "") << "reading creates nothing";
}

TEST_F(ProfileTest, ValueAndDefaultAreCutToSizeMinusOne) {
    SetProfile("[S]\nKey=abcdef\n");
    // The size counts the closing zero: 4 leaves room for abc, 7 is an exact fit for the six
    // characters, and 1 holds the zero alone.
    EXPECT_EQ(Get("S", "Key", 4), "abc");
    EXPECT_EQ(Get("S", "Key", 7), "abcdef");
    EXPECT_EQ(Get("S", "Key", 1), "");
    EXPECT_EQ(Get("S", "Missing", 4), "(de");

    char untouched[4] = {'x', 'x', 'x', 'x'};
    // Get cannot test size 0, as its two checks would want both a zero and '#' at index 0.
    EXPECT_EQ(GetPrivateProfileString("S", "Key", "", untouched, 0, File), 0);
    EXPECT_EQ(untouched[0], 'x') << "size 0 writes nothing";
}

TEST_F(ProfileTest, NullDefaultReadsAsEmpty) {
    char buffer[8] = "junk";
    EXPECT_EQ(GetPrivateProfileString("S", "Key", nullptr, buffer, sizeof buffer, File), 0);
    EXPECT_STREQ(buffer, "");
}

// With a NULL key the result is the section's key names, each ended by a zero, the list
// by one more; a list that does not fit is cut, still ends with two zeros and gives
// size - 2.
TEST_F(ProfileTest, NullKeyListsTheKeys) {
    SetProfile("[Other]\nZ=0\n[AddOns]\nFirst=1\n;Hidden=2\nSecond=2\nfirst=3\n");
    char buffer[32];
    int length = GetPrivateProfileString("AddOns", nullptr, "", buffer, sizeof buffer, File);
    // The returned length counts the zero after each name but not the list's last one: 6 + 7 + 6 =
    // 19, so one more byte is compared. The explicit 20 keeps the expected string from ending at
    // its first zero.
    EXPECT_EQ(std::string(buffer, static_cast<size_t>(length) + 1),
              std::string("First\0Second\0first\0\0", 20))
        << "a key written twice is listed twice";

    char small[9];
    length = GetPrivateProfileString("AddOns", nullptr, "", small, sizeof small, File);
    EXPECT_EQ(length, 7);
    // Nine bytes hold seven of the list, First, its zero and the S of Second, and then the two
    // closing zeros.
    EXPECT_EQ(std::string(small, 9), std::string("First\0S\0\0", 9));

    // The default is not used here: a missing section gives an empty list even though "default"
    // would fit.
    length = GetPrivateProfileString("Missing", nullptr, "default", buffer, sizeof buffer, File);
    EXPECT_EQ(length, 0);
    EXPECT_EQ(buffer[0], '\0');
}

TEST_F(ProfileTest, NullFileReadsAsMissing) {
    SetProfile("[S]\nKey=1\n");
    char buffer[16];
    // The 1 is the length of the default "d"; the value in TEST.INI is also 1, so the buffer is
    // checked as well.
    EXPECT_EQ(GetPrivateProfileString("S", "Key", "d", buffer, sizeof buffer, nullptr), 1);
    EXPECT_STREQ(buffer, "d");
}

TEST_F(ProfileTest, FileNameIgnoresCaseAndAPathIsUsedAsItStands) {
    TempDir elsewhere;
    SetProfile("[S]\nKey=upper\n");
    char buffer[16];
    GetPrivateProfileString("S", "Key", "", buffer, sizeof buffer, "test.ini");
    EXPECT_STREQ(buffer, "upper") << "TEST.INI found as test.ini";

    // This file lies outside the Windows directory, so finding its value shows that the path was
    // not looked up there.
    const std::string path = elsewhere.Write("own.ini", "[S]\nKey=own\n");
    GetPrivateProfileString("S", "Key", "", buffer, sizeof buffer, path.c_str());
    EXPECT_STREQ(buffer, "own");
}

TEST_F(ProfileTest, WinIniFormsUseWinIniInTheWindowsDirectory) {
    EXPECT_TRUE(WriteProfileString("windows", "Beep", "yes"));
    // The write above is held in memory, so WIN.INI must be flushed by name before its content on
    // disk can be compared.
    EXPECT_TRUE(WritePrivateProfileString(nullptr, nullptr, nullptr, "WIN.INI"));
    EXPECT_EQ(ReadWholeFile(WindowsDir() + "/WIN.INI"), "[windows]\r\nBeep=yes\r\n");
    char buffer[8];
    EXPECT_EQ(GetProfileString("Windows", "beep", "no", buffer, sizeof buffer), 3);
    EXPECT_STREQ(buffer, "yes");
}

} // namespace
