// The profile calls as Windows has them, each case stating the behaviour it checks, run
// against the file's bytes.
#include <ostream>
#include <string>

#include <gtest/gtest.h>
#include <win/testing.h>
#include <windows.h>

#include "profile_fixture.h"

namespace {

// Checks reading, listing, writing and integer parsing of profiles with four tables of cases. A
// case's content goes to disk through SetProfile, one profile call runs on it, and the result is
// compared exactly. The write cases go the other way: the bytes of the file are compared first,
// then TestForgetProfiles drops what is held in memory and the value is read again. Each table has
// its own fixture class, so a new row becomes a new test without further code.
struct ReadCase {
    const char* behaviour;
    const char* content;
    const char* key;
    const char* defaultValue;
    const char* expected;
};

// GoogleTest finds this overload through the argument's namespace, so it has to stay beside the
// struct. Without it a failing case would be shown as raw bytes.
void PrintTo(const ReadCase& c, std::ostream* out) {
    *out << c.behaviour;
}

// In the rows about line ends K stands in [S] as 2, and in three of them also in [T] as 3. Reading
// "2" therefore shows both that the line ends were recognised and that the search stayed inside
// its section.
const ReadCase ReadCases[] = {
    {"one pair of double quotes around the whole value is removed", "[S]\r\nK=\"quoted\"\r\n", "K",
     "d", "quoted"},
    {"one pair of single quotes around the whole value is removed", "[S]\r\nK='quoted'\r\n", "K",
     "d", "quoted"},
    {"quotes inside the value stay", "[S]\r\nK=a \"b\" c\r\n", "K", "d", "a \"b\" c"},
    {"a lone quote stays", "[S]\r\nK=\"half\r\n", "K", "d", "\"half"},
    {"blanks around the value are trimmed", "[S]\r\nK=  \t spaced  \t\r\n", "K", "d", "spaced"},
    {"blanks inside the quotes stay", "[S]\r\nK=\"  in  \"\r\n", "K", "d", "  in  "},
    {"trailing blanks of the default are removed", "[S]\r\n", "K", "default  ", "default"},
    {"leading blanks of the default stay", "[S]\r\n", "K", "  default", "  default"},
    {"a default of blanks only reads empty", "", "K", "   ", ""},
    {"lines ended by CR alone", "[S]\rA=1\rK=2\r[T]\rK=3\r", "K", "d", "2"},
    {"lines ended by LF", "[S]\nA=1\nK=2\n[T]\nK=3\n", "K", "d", "2"},
    {"lines ended by CR LF", "[S]\r\nA=1\r\nK=2\r\n[T]\r\nK=3\r\n", "K", "d", "2"},
    {"line ends mixed in one file", "[S]\rA=1\r\nK=2\n", "K", "d", "2"},
};

class WindowsRead : public ProfileTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(WindowsRead, GivesWhatWindowsGives) {
    SetProfile(GetParam().content);
    // Larger than any expected value, so no case here is cut short.
    char buffer[64];
    const int length = GetPrivateProfileString("S", GetParam().key, GetParam().defaultValue, buffer,
                                               sizeof buffer, File);
    EXPECT_STREQ(buffer, GetParam().expected);
    // The returned length leaves out the final zero: "quoted" gives 6, and a default of blanks
    // only gives 0.
    EXPECT_EQ(length, static_cast<int>(std::string(GetParam().expected).size()));
}

INSTANTIATE_TEST_SUITE_P(Cases, WindowsRead, ::testing::ValuesIn(ReadCases));

struct ListCase {
    const char* behaviour;
    const char* content;
    const char* section; // nullptr: list the sections
    // The size the call is told, which may be less than the list needs.
    int size;
    std::string expected; // the buffer up to and including the final zero
    // The characters stored without the very last zero: "One", "Two" and "Three" with a zero each
    // make 4 + 4 + 6 = 14, and the buffer then holds 15.
    int result;
};

void PrintTo(const ListCase& c, std::ostream* out) {
    *out << c.behaviour;
}

// The expected strings are built with an explicit length, because a plain literal would end at its
// first zero. In the short sections case size 11 leaves room for 9 characters, "One\0Two\0T", and
// two zeros.
const ListCase ListCases[] = {
    {"a NULL section lists the sections, each ended by a zero, and one more zero",
     "[One]\r\nA=1\r\n[Two]\r\n[Three]\r\nB=2\r\n", nullptr, 64,
     std::string("One\0Two\0Three\0\0", 15), 14},
    {"a section written twice is listed twice", "[One]\r\n[Two]\r\n[one]\r\n", nullptr, 64,
     std::string("One\0Two\0one\0\0", 13), 12},
    {"a list of sections cut short ends with two zeros and gives size - 2",
     "[One]\r\n[Two]\r\n[Three]\r\n", nullptr, 11, std::string("One\0Two\0T\0\0", 11), 9},
    {"no sections give an empty list", "; nothing\r\n", nullptr, 64, std::string("\0", 1), 0},
    {"a NULL key lists every key, a duplicate included", "[S]\r\nA=1\r\nB=2\r\na=3\r\n", "S", 64,
     std::string("A\0B\0a\0\0", 7), 6},
    {"a list of keys cut short ends with two zeros and gives size - 2",
     "[S]\r\nFirst=1\r\nSecond=2\r\n", "S", 9, std::string("First\0S\0\0", 9), 7},
};

class WindowsList : public ProfileTest, public ::testing::WithParamInterface<ListCase> {};

TEST_P(WindowsList, ListsAsWindowsDoes) {
    SetProfile(GetParam().content);
    // Four bytes more than the call is told of, filled with a marker, so that a write past the
    // size lands in memory the test owns and can be seen.
    std::string buffer(static_cast<size_t>(GetParam().size) + 4, '#');
    const int result = GetPrivateProfileString(GetParam().section, nullptr, "default",
                                               buffer.data(), GetParam().size, File);
    EXPECT_EQ(result, GetParam().result);
    // Only the expected part is compared, zeros included; what lies between it and the size is
    // left open.
    EXPECT_EQ(buffer.substr(0, GetParam().expected.size()), GetParam().expected);
    EXPECT_EQ(buffer[static_cast<size_t>(GetParam().size)], '#') << "nothing past the size";
}

INSTANTIATE_TEST_SUITE_P(Cases, WindowsList, ::testing::ValuesIn(ListCases));

struct WriteCase {
    const char* behaviour;
    const char* before; // nullptr: no file yet
    const char* section;
    const char* key;
    const char* value;
    const char* after;
    const char* readBack; // the value GetPrivateProfileString then gives
};

void PrintTo(const WriteCase& c, std::ostream* out) {
    *out << c.behaviour;
}

// Where before holds lines, the added ones take over its line ends; only a file that did not exist
// starts with CR LF. A last line without an end, as in "[S]\nA=1", first gets one, or the new
// header would run on from the value.
const WriteCase WriteCases[] = {
    {"a new file is written with CR LF line ends", nullptr, "S", "K", "v", "[S]\r\nK=v\r\n", "v"},
    {"a value with blanks at its ends is written as given and reads trimmed", nullptr, "S", "K",
     "  padded  ", "[S]\r\nK=  padded  \r\n", "padded"},
    {"a value in quotes is written as given and reads without them", nullptr, "S", "K",
     "\"quoted\"", "[S]\r\nK=\"quoted\"\r\n", "quoted"},
    {"a value that begins with a quote only is written and read as given", nullptr, "S", "K",
     "\"half", "[S]\r\nK=\"half\r\n", "\"half"},
    {"a file with LF keeps its line ends", "[S]\nA=1\n", "S", "K", "v", "[S]\nA=1\nK=v\n", "v"},
    {"a file with CR alone keeps its line ends", "[S]\rA=1\r", "S", "K", "v", "[S]\rA=1\rK=v\r",
     "v"},
    {"a new section follows without a blank line", "[S]\r\nA=1\r\n", "T", "K", "v",
     "[S]\r\nA=1\r\n[T]\r\nK=v\r\n", "v"},
    {"a new section gets a blank line when the file separates its sections so",
     "[S]\r\nA=1\r\n\r\n[U]\r\nB=2\r\n", "T", "K", "v",
     "[S]\r\nA=1\r\n\r\n[U]\r\nB=2\r\n\r\n[T]\r\nK=v\r\n", "v"},
    {"a new section after a last line without line end", "[S]\nA=1", "T", "K", "v",
     "[S]\nA=1\n[T]\nK=v\n", "v"},
};

class WindowsWrite : public ProfileTest, public ::testing::WithParamInterface<WriteCase> {};

TEST_P(WindowsWrite, WritesTheBytesWindowsWrites) {
    // Without this call the write meets no file and has to create it.
    if (GetParam().before != nullptr) {
        SetProfile(GetParam().before);
    }
    ASSERT_TRUE(
        WritePrivateProfileString(GetParam().section, GetParam().key, GetParam().value, File));
    EXPECT_EQ(Profile(), GetParam().after);
    TestForgetProfiles(); // read back from the disk
    EXPECT_EQ(Get(GetParam().section, GetParam().key), GetParam().readBack);
}

INSTANTIATE_TEST_SUITE_P(Cases, WindowsWrite, ::testing::ValuesIn(WriteCases));

struct IntCase {
    const char* behaviour;
    const char* content;
    int defaultValue;
    // Unsigned, since a negative number comes back as its low 16 bits: -1 gives 65535.
    UINT expected;
};

void PrintTo(const IntCase& c, std::ostream* out) {
    *out << c.behaviour;
}

// The default 77 differs from every number parsed here, so a fallback cannot pass for a parsed
// value. 70000 gives 70000 - 65536 = 4464. "0x10" gives 0 and not 77, because the digit 0 is read
// before the x stops the number.
const IntCase IntCases[] = {
    {"decimal digits", "[S]\r\nK=12\r\n", 77, 12},
    {"leading blanks are skipped", "[S]\r\nK=\"  \t12\"\r\n", 77, 12},
    {"a plus sign", "[S]\r\nK=+7\r\n", 77, 7},
    {"a minus sign gives the 16-bit two's complement", "[S]\r\nK=-1\r\n", 77, 65535},
    {"the number stops at the first non-digit", "[S]\r\nK=12abc\r\n", 77, 12},
    {"no digits give the default", "[S]\r\nK=abc\r\n", 77, 77},
    {"a sign without digits gives the default", "[S]\r\nK=- 5\r\n", 77, 77},
    {"an empty value gives the default", "[S]\r\nK=\r\n", 77, 77},
    {"a missing key gives the default", "[S]\r\n", 77, 77},
    {"a negative default comes back as 16 bits", "", -2, 65534},
    {"65535 is the largest result", "[S]\r\nK=65535\r\n", 77, 65535},
    {"larger numbers wrap in 16 bits", "[S]\r\nK=70000\r\n", 77, 4464},
    {"65536 wraps to 0", "[S]\r\nK=65536\r\n", 77, 0},
    {"hexadecimal is not read", "[S]\r\nK=0x10\r\n", 77, 0},
};

class WindowsInt : public ProfileTest, public ::testing::WithParamInterface<IntCase> {};

TEST_P(WindowsInt, ReadsAsWindows31Does) {
    SetProfile(GetParam().content);
    EXPECT_EQ(GetPrivateProfileInt("S", "K", GetParam().defaultValue, File), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, WindowsInt, ::testing::ValuesIn(IntCases));

// These calls name no file. The section and the key are read in another case than they were
// written, and the default 0 cannot be mistaken for the stored 42.
TEST_F(ProfileTest, GetProfileIntReadsWinIni) {
    ASSERT_TRUE(WriteProfileString("windows", "Count", "42"));
    EXPECT_EQ(GetProfileInt("Windows", "count", 0), 42u);
}

} // namespace
