// LoadSettings: the defaults, the number rule, the Window value and the cut texts.
#include <sys/stat.h>

#include <cstring>
#include <ostream>
#include <string>

#include <gtest/gtest.h>
#include <windows.h>

#include "profile_fixture.h"
#include "settings/profile.h"
#include "settings/settings.h"
#include "shell/application.h"

namespace {

// Checks what LoadSettings leaves in the global Settings record for a given profile text. A test
// puts a profile in place through the fixture, or leaves it out, calls LoadSettings and compares
// the fields; two table-driven suites run one body over many Window and number texts. The profile
// and App.AppName must be set before the load, because the load builds the file name from AppName
// and then reads that file.
TEST_F(SettingsProfileTest, NoProfileGivesTheDefaultsAndCreatesNothing) {
    LoadSettings();
    EXPECT_STREQ(::Profile.ProfileFile, "Lisket.INI");
    EXPECT_EQ(Settings.SaveOnExit, 1);
    EXPECT_EQ(Settings.WindowRect[0], -1);
    EXPECT_EQ(Settings.WindowRect[1], -1);
    EXPECT_EQ(Settings.WindowRect[2], -1);
    EXPECT_EQ(Settings.WindowRect[3], -1);
    EXPECT_EQ(Settings.ShowState, 1);
    EXPECT_STREQ(Settings.LastDir, "");
    EXPECT_EQ(Settings.FileNameFilterIndex, 1);
    EXPECT_EQ(Settings.FileChangeChecking, 1);
    EXPECT_EQ(Settings.CheckFileChangeSec, 10);
    EXPECT_EQ(Settings.CustomColors, 0);
    EXPECT_EQ(Settings.TextFg, 0u);
    EXPECT_EQ(Settings.TextBg, 8421504u);
    EXPECT_EQ(Settings.HighLightFg, 49344u);
    EXPECT_EQ(Settings.HighLightBg, 8421376u);
    EXPECT_EQ(Settings.ConvertOemToAnsi, 0);
    EXPECT_EQ(Settings.Points, 9);
    EXPECT_EQ(Settings.AdjustWidth, 1);
    EXPECT_EQ(Settings.WidthPercent, 80);
    EXPECT_EQ(Settings.ViewLogFont.lfWeight, 500);
    EXPECT_EQ(Settings.ViewLogFont.lfItalic, 0);
    EXPECT_STREQ(Settings.ViewLogFont.lfFaceName, "Courier New");
    EXPECT_EQ(Settings.ViewLogFont.lfHeight, 0)
        << "only weight, italic and face come from the profile";
    EXPECT_EQ(ReadWholeFile(ProfilePath()), "");
}

TEST_F(SettingsProfileTest, ReadsTheExampleProfile) {
    SetProfile(DefaultProfile);
    // A stale value is planted first, so the check of TextBg below passes only if the load really
    // overwrites the field.
    Settings.TextBg = 1;
    LoadSettings();
    EXPECT_EQ(Settings.WindowRect[0], 20);
    EXPECT_EQ(Settings.WindowRect[1], 20);
    EXPECT_EQ(Settings.WindowRect[2], 620);
    EXPECT_EQ(Settings.WindowRect[3], 420);
    EXPECT_EQ(Settings.ShowState, 1);
    EXPECT_EQ(Settings.TextBg, 8421504u);
    EXPECT_STREQ(Settings.ViewLogFont.lfFaceName, "Courier New");
}

// The text holds left, top, width, height and show state, while the record holds edges. "65532
// 65532 1040 776 3" gives left and top 65532 - 65536 = -4, then right -4 + 1040 = 1036 and bottom
// -4 + 776 = 772. A sixth number is ignored, and 70000 is cut to 16 bits as 4464.
struct WindowCase {
    const char* value;
    int16_t left, top, right, bottom;
    WORD showState;
};

// GoogleTest finds this overload by argument type and names the failing row with it instead of
// dumping the bytes of the struct.
void PrintTo(const WindowCase& c, std::ostream* out) {
    *out << "Window=" << c.value;
}

// The starting values are -1 -1 -1 -1 and 1: a value that is not complete keeps them.
const WindowCase WindowCases[] = {
    {"10 20 300", -1, -1, -1, -1, 1},
    {"10 20 300 200", -1, -1, -1, -1, 1},
    {"", -1, -1, -1, -1, 1},
    {"10 20 300 200 3 99", 10, 20, 310, 220, 3},
    {"65532 65532 1040 776 3", -4, -4, 1036, 772, 3},
    {"  10\t\t20   300 200\t2", 10, 20, 310, 220, 2},
    {"65535 65535 0 0 1", -1, -1, -1, -1, 1},
    {"60000 0 10000 70000 4", -5536, 0, 4464, 4464, 4},
    {"a b c d e", 0, 0, 0, 0, 0},
    {"10x 20 30 40 5", 10, 20, 40, 60, 5},
};

class WindowValue : public SettingsProfileTest, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(WindowValue, GivesThePlacementOnlyWhenComplete) {
    SetProfile(std::string("[Settings]\nWindow=") + GetParam().value + "\n");
    LoadSettings();
    EXPECT_EQ(Settings.WindowRect[0], GetParam().left);
    EXPECT_EQ(Settings.WindowRect[1], GetParam().top);
    EXPECT_EQ(Settings.WindowRect[2], GetParam().right);
    EXPECT_EQ(Settings.WindowRect[3], GetParam().bottom);
    EXPECT_EQ(Settings.ShowState, GetParam().showState);
}

// TEST_P only defines the body; this line makes one test for each row, so a new row needs no
// further code.
INSTANTIATE_TEST_SUITE_P(Cases, WindowValue, ::testing::ValuesIn(WindowCases));

// One text is expected in three field widths. For 70000 the 32-bit field keeps it whole, the
// 16-bit one keeps 70000 - 65536 = 4464, and the 8-bit one keeps 70000 - 273 * 256 = 112.
struct NumberCase {
    const char* text;
    WORD points;     // a 16-bit field
    COLORREF textFg; // a 32-bit field
    BYTE italic;     // an 8-bit field
};

void PrintTo(const NumberCase& c, std::ostream* out) {
    *out << "value " << c.text;
}

// Leading white space, a sign, digits up to the first other character; no digits give 0;
// the 32-bit result is cut to the field. (Quotes carry the leading blanks into the value.)
const NumberCase NumberCases[] = {
    {"12", 12, 12, 12},
    {"\"  \t12\"", 12, 12, 12},
    {"+7", 7, 7, 7},
    {"12.7", 12, 12, 12},
    {"12abc", 12, 12, 12},
    {"abc12", 0, 0, 0},
    {"", 0, 0, 0},
    {"--5", 0, 0, 0},
    {"- 5", 0, 0, 0},
    {"-1", 65535, 0xFFFFFFFF, 255},
    {"70000", 4464, 70000, 112},
    {"255", 255, 255, 255},
    {"256", 256, 256, 0},
    {"16777215", 65535, 16777215, 255},
    {"4294967295", 65535, 0xFFFFFFFF, 255},
    {"4294967297", 1, 1, 1},
};

class NumberValue : public SettingsProfileTest, public ::testing::WithParamInterface<NumberCase> {};

TEST_P(NumberValue, IsConvertedAndCutToTheField) {
    const std::string text = GetParam().text;
    // The same text goes under three keys, so a single load shows the cut to 16, 32 and 8 bits
    // side by side.
    SetProfile("[Colors]\nTextFg=" + text + "\n[Font]\nPoints=" + text + "\nItalic=" + text + "\n");
    LoadSettings();
    EXPECT_EQ(Settings.Points, GetParam().points);
    EXPECT_EQ(Settings.TextFg, GetParam().textFg);
    EXPECT_EQ(Settings.ViewLogFont.lfItalic, GetParam().italic);
}

INSTANTIATE_TEST_SUITE_P(Cases, NumberValue, ::testing::ValuesIn(NumberCases));

// The 16 bits are sign-extended into lfWeight, so 65535 arrives as -1, unlike Points, which keeps
// 65535.
TEST_F(SettingsProfileTest, WeightIsSignedSixteenBits) {
    SetProfile("[Font]\nWeight=65535\n");
    LoadSettings();
    EXPECT_EQ(Settings.ViewLogFont.lfWeight, -1);
}

TEST_F(SettingsProfileTest, FaceIsCutToThirtyCharacters) {
    SetProfile("[Font]\nFace=ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789\n");
    LoadSettings();
    // Of the 36 characters given, the 26 letters and the first four digits remain.
    EXPECT_STREQ(Settings.ViewLogFont.lfFaceName, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123");
}

TEST_F(SettingsProfileTest, NumberValueBeyondTheBufferIsCut) {
    // 199 characters are read: the 200th digit is not part of the number.
    SetProfile("[Font]\nPoints=" + std::string(198, '0') + "12\n");
    LoadSettings();
    // The 198 zeros and the digit 1 use up the 199 characters; the 2 is lost, so the result is 1
    // and not 12.
    EXPECT_EQ(Settings.Points, 1);
}

TEST_F(SettingsProfileTest, LastDirHoldsAHostPathWhole) {
    std::string deep = "/home";
    // The loop stops at no more than PATH_MAX - 2 characters, which leaves room for the
    // terminating null. With a PATH_MAX of 4096 the path ends at 4085 characters, far longer than
    // the 199 read for a number.
    while (deep.size() + 10 < PATH_MAX - 1) {
        deep += "/directory";
    }
    SetProfile("[Settings]\nLastDir=" + deep + "\n");
    LoadSettings();
    EXPECT_EQ(std::string(Settings.LastDir), deep);
}

TEST_F(SettingsProfileTest, ProfileIsNamedAfterTheProgram) {
    lstrcpy(App.AppName, "Other");
    LoadSettings();
    EXPECT_STREQ(::Profile.ProfileFile, "Other.INI");
}

TEST_F(SettingsProfileTest, DirectoryInThePlaceOfTheProfileGivesTheDefaults) {
    // A directory under the profile's name can be neither read nor written as a file, so both the
    // load and the forced save below meet a failure.
    ASSERT_EQ(mkdir(ProfilePath().c_str(), 0700), 0);
    LoadSettings();
    EXPECT_EQ(Settings.CheckFileChangeSec, 10);
    SaveSettings(1);
    EXPECT_EQ(Settings.CheckFileChangeSec, 10) << "the settings in memory stay";
}

} // namespace
