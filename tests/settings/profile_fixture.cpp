// The settings profile tests' directory, program name and starting values.
#include "profile_fixture.h"

#include <cstdlib>
#include <string>

#include <win/testing.h>
#include <windows.h>

#include "settings/profile.h"
#include "settings/settings.h"
#include "shell/application.h"

// Gives each profile test a Windows directory, reset globals and a known profile text to compare
// with. SetUp points the profile calls at the test's directory through the environment and
// TearDown undoes it, while FlushedContent reads what reached the disk. Tests also search
// DefaultProfile for literals such as "Points=9" and "Width=80" to derive their expected files, so
// a changed value here must be changed there too.
const char* const DefaultProfile = "[Settings]\n"
                                   "SaveOnExit=1\n"
                                   "Window=20 20 600 400 1\n"
                                   "FileNameFilterIndex=1\n"
                                   "CheckFileChange=1\n"
                                   "CheckFileChangeSec=10\n"
                                   "\n"
                                   "[Colors]\n"
                                   "Custom=0\n"
                                   "TextFg=0\n"
                                   "TextBg=8421504\n"
                                   "HighLightFg=49344\n"
                                   "HighLightBg=8421376\n"
                                   "\n"
                                   "[Conversion]\n"
                                   "OemToAnsi=0\n"
                                   "\n"
                                   "[Font]\n"
                                   "Points=9\n"
                                   "AdjustWidth=1\n"
                                   "Width=80\n"
                                   "Weight=500\n"
                                   "Italic=0\n"
                                   "Face=Courier New\n";

void SettingsProfileTest::SetUp() {
    TestForgetProfiles();
    setenv("LISKET_WINDOWS_DIR", dir_.Path().c_str(), 1);
    ResetApplication();
    ResetSettings();
    ResetProfile();
    // Set after ResetApplication, so that the reset cannot undo the name.
    lstrcpy(App.AppName, "Lisket");
}

void SettingsProfileTest::TearDown() {
    TestForgetProfiles();
    // The variable belongs to the whole process and would otherwise carry this test's directory
    // into later tests.
    unsetenv("LISKET_WINDOWS_DIR");
    ResetApplication();
    ResetSettings();
    ResetProfile();
}

std::string SettingsProfileTest::FlushedContent(const char* file) const {
    // Three null arguments write no key but flush the cached profile; a failed flush is reported
    // and the file is still read.
    EXPECT_TRUE(WritePrivateProfileString(nullptr, nullptr, nullptr, file)) << "the flush";
    return ReadWholeFile(dir_.Path() + "/" + file);
}

std::string WithoutBlankLines(const std::string& profile) {
    std::string result = profile;
    // Searching from the start again collapses longer runs too: three line feeds become two, then
    // one.
    for (size_t blank = result.find("\n\n"); blank != std::string::npos;
         blank = result.find("\n\n")) {
        result.erase(blank, 1);
    }
    return result;
}

std::string NewProfile() {
    std::string result;
    // Blank lines go first, because once the ends are CR LF no two line feeds are adjacent to be
    // found.
    for (const char c : WithoutBlankLines(DefaultProfile)) {
        result += c == '\n' ? std::string("\r\n") : std::string(1, c);
    }
    return result;
}
