// The settings profile as a user's file that anything may happen to: read-only, in a
// read-only folder, on a full disk, huge or binary, holding values out of every range,
// saved by two viewers at once, and the viewer killed in the middle of its save.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <random>
#include <string>

#include <gtest/gtest.h>
#include <win/testing.h>
#include <windows.h>

#include "profile_fixture.h"
#include "settings/profile.h"
#include "settings/settings.h"

namespace {

void PlaceWindow() {
    Settings.WindowRect[0] = 20;
    Settings.WindowRect[1] = 20;
    Settings.WindowRect[2] = 620;
    Settings.WindowRect[3] = 420;
}

std::string WithPoints(const std::string& profile, int points) {
    std::string changed = profile;
    changed.replace(changed.find("Points=9"), 8, "Points=" + std::to_string(points));
    return changed;
}

std::string Names(const std::string& folder) {
    std::string names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names += (names.empty() ? "" : " ") + entry.path().filename().string();
    }
    return names;
}

int ExitCodeOf(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(SettingsProfileTest, AReadOnlyProfileIsLeftAsItIs) {
    const std::string twoLines = "[Settings]\nSaveOnExit=1\n";
    SetProfile(twoLines);
    ASSERT_EQ(chmod(ProfilePath().c_str(), 0444), 0);
    LoadSettings();
    Settings.Points = 20;
    SaveSettings(1);
    EXPECT_EQ(ProfileContent(), twoLines);
    struct stat info {};
    ASSERT_EQ(stat(ProfilePath().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0444u);
    EXPECT_EQ(Names(WindowsDir()), "Lisket.INI");
    EXPECT_EQ(Settings.Points, 20) << "the settings in memory stay";
}

TEST_F(SettingsProfileTest, AReadOnlyFolderGetsNoProfile) {
    ASSERT_EQ(chmod(WindowsDir().c_str(), 0555), 0);
    LoadSettings();
    SaveSettings(1);
    ProfileContent();
    ASSERT_EQ(chmod(WindowsDir().c_str(), 0700), 0);
    EXPECT_EQ(Names(WindowsDir()), "");
}

// The file size limit stands for a full disk: the save at the program's end fails part
// way through its write, and the old file stays whole with no temporary beside it.
TEST_F(SettingsProfileTest, AFullDiskKeepsTheOldProfile) {
    const std::string old = std::string(DefaultProfile) + ";" + std::string(8000, 'x') + "\n";
    SetProfile(old);
    const pid_t child = fork();
    if (child == 0) {
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
        LoadSettings();
        Settings.Points = 12;
        SaveSettings(1);
        std::exit(0); // the end of the program flushes
    }
    EXPECT_EQ(ExitCodeOf(child), 0);
    EXPECT_EQ(ReadWholeFile(ProfilePath()), old);
    EXPECT_EQ(Names(WindowsDir()), "Lisket.INI");
}

TEST_F(SettingsProfileTest, AOneMebibyteProfileIsReadOnceAtStart) {
    std::string large = DefaultProfile;
    large += "[Padding]\n";
    while (large.size() < 1024 * 1024 - 64) {
        large += "Filler=" + std::to_string(large.size()) + "\n";
    }
    SetProfile(large);
    // Written in an earlier session: its time stamp lies well in the past.
    struct timespec times[2];
    clock_gettime(CLOCK_REALTIME, &times[0]);
    times[0].tv_sec -= 3600;
    times[1] = times[0];
    ASSERT_EQ(utimensat(AT_FDCWD, ProfilePath().c_str(), times, 0), 0);
    const unsigned long before = TestProfileFileReads();
    LoadSettings();
    EXPECT_EQ(TestProfileFileReads() - before, 1u);
    EXPECT_EQ(Settings.CheckFileChangeSec, 10);
    EXPECT_STREQ(Settings.ViewLogFont.lfFaceName, "Courier New");
}

TEST_F(SettingsProfileTest, ABinaryProfileLoadsAndSavesWhole) {
    std::mt19937 random(17);
    std::string binary;
    for (int i = 0; i < 64 * 1024; ++i) {
        binary += static_cast<char>(random() % 256);
    }
    binary += "\n[Font]\nPoints=14\n";
    SetProfile(binary);
    LoadSettings();
    EXPECT_EQ(Settings.Points, 14);
    Settings.Points = 15;
    SaveSettings(1);
    const std::string saved = ProfileContent();
    EXPECT_EQ(saved.find(binary.substr(0, 60000)), 0u) << "the bytes before stay as they were";
    ResetSettings();
    LoadSettings();
    EXPECT_EQ(Settings.Points, 15);
}

TEST_F(SettingsProfileTest, AProfilePastTheSizeLimitGivesTheDefaultsAndStays) {
    const std::string huge = std::string(DefaultProfile) + std::string(2 * 1024 * 1024, ';');
    SetProfile(WithPoints(huge, 30));
    LoadSettings();
    EXPECT_EQ(Settings.Points, 9);
    SaveSettings(1);
    EXPECT_EQ(ProfileContent(), WithPoints(huge, 30));
}

struct RangeCase {
    const char* text;
    uint32_t number; // the 32-bit value of the number rule
};

void PrintTo(const RangeCase& c, std::ostream* out) {
    *out << "value " << c.text;
}

const RangeCase RangeCases[] = {
    {"99999999999999999999", 1661992959u}, // wraps in 32 bits
    {"-2147483649", 2147483647u},
    {"-70000", 4294897296u},
    {"65536", 65536u},
    {"4294967296", 0u},
    {"\x80\xff", 0u},
    {"0x10", 0u},
};

class SettingOutOfRange : public SettingsProfileTest,
                          public ::testing::WithParamInterface<RangeCase> {};

// Each setting is cut to its field's width as it is read, and the viewer's users of the
// fields cope with what comes; here every key of the profile holds the value at once.
TEST_P(SettingOutOfRange, IsCutToItsField) {
    const std::string v = GetParam().text;
    SetProfile("[Settings]\nSaveOnExit=" + v + "\nWindow=" + v + " " + v + " " + v + " " + v + " " +
               v + "\nFileNameFilterIndex=" + v + "\nCheckFileChange=" + v +
               "\nCheckFileChangeSec=" + v + "\n[Colors]\nCustom=" + v + "\nTextFg=" + v +
               "\nTextBg=" + v + "\nHighLightFg=" + v + "\nHighLightBg=" + v +
               "\n[Conversion]\nOemToAnsi=" + v + "\n[Font]\nPoints=" + v + "\nAdjustWidth=" + v +
               "\nWidth=" + v + "\nWeight=" + v + "\nItalic=" + v + "\n");
    LoadSettings();
    const uint32_t n = GetParam().number;
    const auto word = static_cast<WORD>(n);
    for (const WORD field :
         {Settings.SaveOnExit, Settings.FileNameFilterIndex, Settings.FileChangeChecking,
          Settings.CheckFileChangeSec, Settings.CustomColors, Settings.ConvertOemToAnsi,
          Settings.Points, Settings.AdjustWidth, Settings.WidthPercent, Settings.ShowState}) {
        EXPECT_EQ(field, word);
    }
    for (const COLORREF color :
         {Settings.TextFg, Settings.TextBg, Settings.HighLightFg, Settings.HighLightBg}) {
        EXPECT_EQ(color, n);
    }
    EXPECT_EQ(Settings.ViewLogFont.lfWeight, static_cast<int16_t>(word));
    EXPECT_EQ(Settings.ViewLogFont.lfItalic, static_cast<BYTE>(n));
    EXPECT_EQ(Settings.WindowRect[0], static_cast<int16_t>(word));
    EXPECT_EQ(Settings.WindowRect[2], static_cast<int16_t>(static_cast<WORD>(n + n)));
    SaveSettings(1);
    ResetSettings();
    LoadSettings();
    EXPECT_EQ(Settings.Points, word) << "written and read again as the same field";
}

INSTANTIATE_TEST_SUITE_P(Cases, SettingOutOfRange, ::testing::ValuesIn(RangeCases));

// The default profile as a viewer of the given number saves it: its own font size,
// width and change period.
std::string SavedBy(const std::string& before, int viewer) {
    std::string saved = WithPoints(before, 10 + viewer);
    saved.replace(saved.find("Width=80"), 8, "Width=" + std::to_string(70 + viewer));
    saved.replace(saved.find("CheckFileChangeSec=10"), 21,
                  "CheckFileChangeSec=" + std::to_string(20 + viewer));
    return saved;
}

// A viewer started as a new program, saving its own settings once the gate opens, and
// leaving through the end of the program.
pid_t StartViewer(int viewer, int gate) {
    const pid_t pid = fork();
    if (pid == 0) {
        TestForgetProfiles();
        ResetSettings();
        LoadSettings();
        PlaceWindow();
        Settings.Points = static_cast<WORD>(10 + viewer);
        Settings.WidthPercent = static_cast<WORD>(70 + viewer);
        Settings.CheckFileChangeSec = static_cast<WORD>(20 + viewer);
        char go = 0;
        if (read(gate, &go, 1) != 1) {
            _exit(2);
        }
        SaveSettings(0);
        std::exit(0);
    }
    return pid;
}

TEST_F(SettingsProfileTest, TwoViewersSavingAtOnceLoseNoKey) {
    for (int trial = 0; trial < 15; ++trial) {
        SetProfile("; mine\n[Find]\nMatchCase=1\n");
        int gate[2];
        ASSERT_EQ(pipe(gate), 0);
        const pid_t first = StartViewer(1, gate[0]);
        const pid_t second = StartViewer(2, gate[0]);
        ASSERT_EQ(write(gate[1], "gg", 2), 2);
        close(gate[0]);
        close(gate[1]);
        EXPECT_EQ(ExitCodeOf(first), 0);
        EXPECT_EQ(ExitCodeOf(second), 0);
        const std::string expected =
            std::string("; mine\n[Find]\nMatchCase=1\n") + WithoutBlankLines(DefaultProfile);
        const std::string found = ReadWholeFile(ProfilePath());
        // The save that comes last stands whole: no key is lost and no two saves mix.
        EXPECT_TRUE(found == SavedBy(expected, 1) || found == SavedBy(expected, 2))
            << "trial " << trial << ":\n"
            << found;
    }
}

void SpinFor(long microseconds) {
    timespec start{};
    clock_gettime(CLOCK_MONOTONIC, &start);
    for (;;) {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        if ((now.tv_sec - start.tv_sec) * 1000000L + (now.tv_nsec - start.tv_nsec) / 1000 >=
            microseconds) {
            return;
        }
    }
}

// The viewer saves over and over and is killed at random moments; whatever the moment,
// the file is the old one or one whole save, and the next start leaves no temporary.
TEST_F(SettingsProfileTest, TheViewerKilledDuringItsSaveLeavesTheOldOrTheNewFile) {
    std::mt19937 random(5);
    std::uniform_int_distribution<long> delay(0, 3000);
    for (int trial = 0; trial < 40; ++trial) {
        SetProfile(DefaultProfile);
        const pid_t child = fork();
        if (child == 0) {
            TestForgetProfiles();
            LoadSettings();
            PlaceWindow();
            for (int i = 0;; ++i) {
                Settings.Points = static_cast<WORD>(10 + i % 2);
                SaveSettings(1);
                WritePrivateProfileString(nullptr, nullptr, nullptr, "Lisket.INI");
            }
        }
        SpinFor(delay(random));
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        const std::string found = ReadWholeFile(ProfilePath());
        EXPECT_TRUE(found == DefaultProfile || found == WithPoints(DefaultProfile, 10) ||
                    found == WithPoints(DefaultProfile, 11))
            << "trial " << trial << ":\n"
            << found;
        TestForgetProfiles();
        ResetSettings();
        LoadSettings();
        EXPECT_EQ(Names(WindowsDir()), "Lisket.INI") << "trial " << trial;
    }
}

} // namespace
