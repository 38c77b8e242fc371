// SaveSettings: the written forms in their order, SaveOnExit and force, LastDir kept when
// empty, and the rest of the file left alone.
#include <string>

#include <gtest/gtest.h>
#include <win/testing.h>
#include <windows.h>

#include "profile_fixture.h"
#include "settings/profile.h"
#include "settings/settings.h"
#include "shell/application.h"

namespace {

// Checks the text SaveSettings writes from the global Settings record, and what it leaves alone in
// the file. A test usually loads first to get known values, changes fields, saves, and then
// compares the profile text or loads again after ResetSettings. With the argument 0 the SaveOnExit
// field decides how much is written; with 1 the full set is written whatever that field holds. The
// window is set as four edges but stored as a position and a size, so the expected Window lines
// differ from the numbers given to PlaceWindow.
void PlaceWindow(int16_t left, int16_t top, int16_t right, int16_t bottom) {
    Settings.WindowRect[0] = left;
    Settings.WindowRect[1] = top;
    Settings.WindowRect[2] = right;
    Settings.WindowRect[3] = bottom;
}

TEST_F(SettingsProfileTest, FirstExitWritesEveryKeyButLastDirInOrder) {
    LoadSettings();
    PlaceWindow(20, 20, 620, 420);
    // The default SaveOnExit of 1 makes this unforced save write the full set. LastDir is still
    // empty and therefore gets no line; comparing the whole text also pins the order of the keys.
    SaveSettings(0);
    EXPECT_EQ(ProfileContent(), NewProfile());
}

TEST_F(SettingsProfileTest, WindowNeverInTheNormalStateWritesTheStartingValues) {
    LoadSettings();
    SaveSettings(1);
    // All four edges are -1, so the position is written as 65535 and the size as -1 - (-1) = 0.
    EXPECT_NE(ProfileContent().find("\nWindow=65535 65535 0 0 1\r\n"), std::string::npos)
        << ProfileContent();
    ResetSettings();
    LoadSettings();
    EXPECT_EQ(Settings.WindowRect[1], -1) << "read again as no placement";
    EXPECT_EQ(Settings.WindowRect[3], -1);
}

TEST_F(SettingsProfileTest, NegativeCoordinatesAreWrittenAsTwosComplement) {
    LoadSettings();
    PlaceWindow(-4, -4, 1036, 772);
    SaveSettings(1);
    // The position -4 is written as 65536 - 4 = 65532, and the size is 1036 + 4 = 1040 by 772 + 4
    // = 776.
    EXPECT_NE(ProfileContent().find("\nWindow=65532 65532 1040 776 1\r\n"), std::string::npos)
        << ProfileContent();
}

// Without a main window IsIconic and IsZoomed are FALSE: the normal state is written
// whatever the record held.
TEST_F(SettingsProfileTest, ShowStateComesFromTheMainWindow) {
    LoadSettings();
    Settings.ShowState = 3;
    // The size is written as differences, 3 - 1 = 2 and 4 - 2 = 2, which gives "1 2 2 2" before
    // the show state.
    PlaceWindow(1, 2, 3, 4);
    SaveSettings(1);
    // The save also stores the state it found in the record, replacing the planted 3.
    EXPECT_EQ(Settings.ShowState, 1);
    EXPECT_NE(ProfileContent().find("\nWindow=1 2 2 2 1\r\n"), std::string::npos)
        << ProfileContent();
}

TEST_F(SettingsProfileTest, ShowStateOfARealMainWindow) {
    // Windows and classes of earlier tests are cleared first, since registering a class name twice
    // would fail.
    TestResetWindows();
    WNDCLASS windowClass{};
    windowClass.lpfnWndProc = DefWindowProc;
    windowClass.lpszClassName = "ProfileTestMain";
    ASSERT_NE(RegisterClass(&windowClass), 0);
    const struct {
        int command;
        WORD showState;
    } cases[] = {{SW_SHOWNORMAL, 1}, {SW_SHOWMINIMIZED, 2}, {SW_SHOWMAXIMIZED, 3}};
    LoadSettings();
    for (const auto& c : cases) {
        // Each command gets a fresh window, so no minimized or maximized state carries over from
        // the round before.
        App.MainWindow = CreateWindow("ProfileTestMain", "", WS_OVERLAPPEDWINDOW, 10, 10, 300, 200,
                                      0, 0, 0, nullptr);
        ASSERT_NE(App.MainWindow, 0);
        ShowWindow(App.MainWindow, c.command);
        TestPumpMessages();
        SaveSettings(1);
        EXPECT_EQ(Settings.ShowState, c.showState) << "show command " << c.command;
        DestroyWindow(App.MainWindow);
    }
    // The handle now names a destroyed window; tests that rely on having no main window need it to
    // be 0.
    App.MainWindow = 0;
    TestResetWindows();
}

TEST_F(SettingsProfileTest, EverySettingRoundTrips) {
    LoadSettings();
    Settings.SaveOnExit = 1;
    PlaceWindow(-8, 30, 1000, 700);
    lstrcpy(Settings.LastDir, "/home/user/my documents/caf\xe9");
    Settings.FileNameFilterIndex = 4;
    Settings.FileChangeChecking = 0;
    // The largest 16-bit value must come back unchanged, whichever sign its written form carries.
    Settings.CheckFileChangeSec = 65535;
    Settings.CustomColors = 1;
    Settings.TextFg = 0x00FFFFFF;
    Settings.TextBg = 0x00010203;
    Settings.HighLightFg = 0xFFFFFFFF;
    Settings.HighLightBg = 0x00800000;
    Settings.ConvertOemToAnsi = 1;
    Settings.Points = 14;
    Settings.AdjustWidth = 0;
    Settings.WidthPercent = 120;
    Settings.ViewLogFont.lfWeight = 700;
    Settings.ViewLogFont.lfItalic = 255;
    lstrcpy(Settings.ViewLogFont.lfFaceName, "Lucida Console");
    Settings.ViewLogFont.lfHeight = -19; // not persisted
    SaveSettings(0);
    // The copy is needed because ResetSettings clears the record before the values are compared.
    const SettingsRecord saved = Settings;

    ResetSettings();
    LoadSettings();
    EXPECT_EQ(Settings.SaveOnExit, saved.SaveOnExit);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Settings.WindowRect[i], saved.WindowRect[i]) << i;
    }
    EXPECT_EQ(Settings.ShowState, 1);
    EXPECT_STREQ(Settings.LastDir, saved.LastDir);
    EXPECT_EQ(Settings.FileNameFilterIndex, saved.FileNameFilterIndex);
    EXPECT_EQ(Settings.FileChangeChecking, saved.FileChangeChecking);
    EXPECT_EQ(Settings.CheckFileChangeSec, saved.CheckFileChangeSec);
    EXPECT_EQ(Settings.CustomColors, saved.CustomColors);
    EXPECT_EQ(Settings.TextFg, saved.TextFg);
    EXPECT_EQ(Settings.TextBg, saved.TextBg);
    EXPECT_EQ(Settings.HighLightFg, saved.HighLightFg);
    EXPECT_EQ(Settings.HighLightBg, saved.HighLightBg);
    EXPECT_EQ(Settings.ConvertOemToAnsi, saved.ConvertOemToAnsi);
    EXPECT_EQ(Settings.Points, saved.Points);
    EXPECT_EQ(Settings.AdjustWidth, saved.AdjustWidth);
    EXPECT_EQ(Settings.WidthPercent, saved.WidthPercent);
    EXPECT_EQ(Settings.ViewLogFont.lfWeight, 700);
    EXPECT_EQ(Settings.ViewLogFont.lfItalic, 255);
    EXPECT_STREQ(Settings.ViewLogFont.lfFaceName, "Lucida Console");
    EXPECT_EQ(Settings.ViewLogFont.lfHeight, 0);
}

TEST_F(SettingsProfileTest, WrittenFormsAreDecimal) {
    LoadSettings();
    Settings.SaveOnExit = 65535;        // "%d": signed 16 bits
    Settings.HighLightFg = 0xFFFFFFFF;  // "%ld": signed 32 bits
    Settings.ViewLogFont.lfWeight = -1; // "%u": unsigned 16 bits
    Settings.ViewLogFont.lfItalic = 255;
    SaveSettings(1);
    const std::string written = ProfileContent();
    // The line feed in front and the line end behind make the search match a whole line, not part
    // of a longer key or value.
    EXPECT_NE(written.find("\nSaveOnExit=-1\r\n"), std::string::npos) << written;
    EXPECT_NE(written.find("\nHighLightFg=-1\r\n"), std::string::npos) << written;
    EXPECT_NE(written.find("\nWeight=65535\r\n"), std::string::npos) << written;
    EXPECT_NE(written.find("\nItalic=255\r\n"), std::string::npos) << written;

    ResetSettings();
    LoadSettings();
    // Reading reverses the signed form: "-1" cut to 16 bits is 65535 again, and cut to 32 bits it
    // is 0xFFFFFFFF.
    EXPECT_EQ(Settings.SaveOnExit, 65535);
    EXPECT_EQ(Settings.HighLightFg, 0xFFFFFFFFu);
    EXPECT_EQ(Settings.ViewLogFont.lfItalic, 255);
}

TEST_F(SettingsProfileTest, SaveOnExitOffWritesOnlyThatKey) {
    LoadSettings();
    Settings.SaveOnExit = 0;
    Settings.Points = 20;
    SaveSettings(0);
    EXPECT_EQ(ProfileContent(), "[Settings]\r\nSaveOnExit=0\r\n");

    SetProfile(DefaultProfile);
    // There is no load in between, so the record still holds SaveOnExit 0, which must replace the
    // 1 in the file, and Points 20, which must not reach it.
    SaveSettings(0);
    std::string expected = DefaultProfile;
    // 12 is the length of "SaveOnExit=1"; only the digit changes.
    expected.replace(expected.find("SaveOnExit=1"), 12, "SaveOnExit=0");
    EXPECT_EQ(ProfileContent(), expected) << "every other key keeps its value";
}

TEST_F(SettingsProfileTest, SaveNowWritesEverythingEvenWithSaveOnExitOff) {
    LoadSettings();
    Settings.SaveOnExit = 0;
    PlaceWindow(20, 20, 620, 420);
    SaveSettings(1);
    std::string expected = NewProfile();
    expected.replace(expected.find("SaveOnExit=1"), 12, "SaveOnExit=0");
    EXPECT_EQ(ProfileContent(), expected);
}

TEST_F(SettingsProfileTest, EmptyLastDirKeepsTheEarlierEntry) {
    SetProfile("[Settings]\nLastDir=/home/user/texts\n");
    LoadSettings();
    Settings.LastDir[0] = '\0';
    SaveSettings(1);
    EXPECT_NE(ProfileContent().find("\nLastDir=/home/user/texts\n"), std::string::npos)
        << ProfileContent();

    lstrcpy(Settings.LastDir, "/srv");
    SaveSettings(1);
    // The replaced line ends in a plain line feed like the rest of this file, whereas a newly
    // created profile gets "\r\n".
    EXPECT_NE(ProfileContent().find("\nLastDir=/srv\n"), std::string::npos) << ProfileContent();
}

// A host directory name may hold a line feed; the profile refuses that value, keeps the
// earlier one and writes every other key, and no line of the file is injected.
TEST_F(SettingsProfileTest, LastDirWithALineFeedCannotBreakTheFile) {
    SetProfile("[Settings]\nLastDir=/home/user\n");
    LoadSettings();
    lstrcpy(Settings.LastDir, "/tmp/x\n[Font]\nFace=Injected");
    PlaceWindow(20, 20, 620, 420);
    SaveSettings(1);
    std::string expected = WithoutBlankLines(DefaultProfile);
    // LastDir was already the first line of its section and stays there, so the keys added by the
    // save follow it. The sections are appended without blank lines, hence WithoutBlankLines
    // above.
    expected.insert(expected.find("SaveOnExit"), "LastDir=/home/user\n");
    EXPECT_EQ(ProfileContent(), expected);
}

TEST_F(SettingsProfileTest, OtherContentOfTheFileIsKept) {
    const std::string other = "; written by hand\n"
                              "[Settings]\n"
                              "Unknown=5\n"
                              "Points=99\n"
                              "[Find]\n"
                              "MatchCase=1\n";
    SetProfile(other);
    LoadSettings();
    SaveSettings(1);
    const std::string written = ProfileContent();
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test. It shows that missing keys are added after the existing lines of [Settings].
    EXPECT_EQ(
        written.rfind("; written by hand\n[Settings]\nUnknown=5\nPoints=99\nSaveOnExit=1\n", 0), 0u)
        << written;
    EXPECT_NE(written.find("\n[Find]\nMatchCase=1\n"), std::string::npos) << written;
    EXPECT_EQ(written.find("Points=99\n"), written.rfind("Points=99\n")) << "once, in [Settings]";
    // Points=99 under [Settings] is another key than Points under [Font]: the load ignored it, so
    // the default 9 is written here.
    EXPECT_NE(written.find("[Font]\nPoints=9\n"), std::string::npos) << written;
}

TEST_F(SettingsProfileTest, ProfileFileIsBuiltAnewForEverySave) {
    LoadSettings();
    lstrcpy(App.AppName, "Second");
    // The load had settled on Lisket.INI; the save must take the name from AppName again and so
    // write to Second.INI.
    SaveSettings(0);
    EXPECT_EQ(ProfileContent(), "") << "nothing in Lisket.INI";
    EXPECT_NE(FlushedContent("Second.INI").find("[Font]"), std::string::npos);
}

} // namespace
