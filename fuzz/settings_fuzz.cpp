// LoadSettings over arbitrary profile files: the input is the whole of Lisket.INI. A load
// never writes the profile, leaves every text of the Settings record terminated within its
// field, and a second load of the same file gives the same record.
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include <windows.h>

#include "fuzz_support.h"
#include "settings/profile.h"
#include "settings/settings.h"
#include "shell/application.h"

namespace {

constexpr size_t FaceNameLimit = 30;

std::string ReadProfile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

bool Terminated(const char* text, size_t size) {
    return std::memchr(text, '\0', size) != nullptr;
}

// Field by field: the record's padding is not part of it.
bool SameSettings(const SettingsRecord& a, const SettingsRecord& b) {
    const LOGFONT& fa = a.ViewLogFont;
    const LOGFONT& fb = b.ViewLogFont;
    return a.SaveOnExit == b.SaveOnExit && std::memcmp(a.WindowRect, b.WindowRect, sizeof a.WindowRect) == 0 &&
           a.ShowState == b.ShowState && std::strcmp(a.LastDir, b.LastDir) == 0 &&
           a.FileNameFilterIndex == b.FileNameFilterIndex && a.FileChangeChecking == b.FileChangeChecking &&
           a.CheckFileChangeSec == b.CheckFileChangeSec && a.CustomColors == b.CustomColors &&
           a.TextFg == b.TextFg && a.TextBg == b.TextBg && a.HighLightFg == b.HighLightFg &&
           a.HighLightBg == b.HighLightBg && a.ConvertOemToAnsi == b.ConvertOemToAnsi && a.Points == b.Points &&
           a.AdjustWidth == b.AdjustWidth && a.WidthPercent == b.WidthPercent && fa.lfWeight == fb.lfWeight &&
           fa.lfItalic == fb.lfItalic && std::strcmp(fa.lfFaceName, fb.lfFaceName) == 0;
}

SettingsRecord Load() {
    ResetSettings();
    ResetProfile();
    LoadSettings();
    return Settings;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    MessageBoxes::AnswerAll();
    setenv("LISKET_WINDOWS_DIR", FuzzDir().c_str(), 1);
    lstrcpy(App.AppName, "Lisket");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = WriteFuzzFile("Lisket.INI", data, size);
    const std::string written(reinterpret_cast<const char*>(data), size);

    const SettingsRecord first = Load();
    FUZZ_CHECK(std::strcmp(Profile.ProfileFile, "Lisket.INI") == 0);
    FUZZ_CHECK(Terminated(first.LastDir, sizeof first.LastDir));
    FUZZ_CHECK(Terminated(first.ViewLogFont.lfFaceName, sizeof first.ViewLogFont.lfFaceName));
    FUZZ_CHECK(std::strlen(first.ViewLogFont.lfFaceName) <= FaceNameLimit);
    FUZZ_CHECK(first.ViewLogFont.lfHeight == 0 && first.ViewLogFont.lfWidth == 0);

    const SettingsRecord second = Load();
    FUZZ_CHECK(SameSettings(first, second));
    FUZZ_CHECK(ReadProfile(path) == written);
    FUZZ_CHECK(MessageBoxes::Calls().empty());
    return 0;
}
