// The settings profile: the keys of the Settings record in their sections, in the order
// in which they are read and written, with their written forms and defaults.
//
// Every number is read by one rule (ProfileNumber) and cut to the width of its field;
// nothing is validated, each user of a field copes with its range.
#include "settings/profile.h"

#include "settings/settings.h"
#include "shell/application.h"

ProfileRecord Profile;

namespace {

// The value buffers of GetPrivateProfileString: numbers and Window take 200 bytes, so a
// value of more than 199 characters is cut; the face name takes 31 (30 characters).
constexpr int NumberBufferSize = 200;
constexpr int FaceBufferSize = 31;

void BuildProfileFile() {
    lstrcpy(Profile.ProfileFile, App.AppName);
    lstrcat(Profile.ProfileFile, ".INI");
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Skips leading white space, takes an optional sign and the decimal digits up to the
// first other character; no digits give 0. The digits accumulate in 32 bits and wrap.
LONG ProfileNumber(LPCSTR text) {
    while (IsSpace(*text)) {
        ++text;
    }
    bool negative = false;
    if (*text == '+' || *text == '-') {
        negative = *text == '-';
        ++text;
    }
    uint32_t magnitude = 0;
    while (*text >= '0' && *text <= '9') {
        magnitude = magnitude * 10u + static_cast<uint32_t>(*text - '0');
        ++text;
    }
    return static_cast<LONG>(negative ? 0u - magnitude : magnitude);
}

LONG ReadNumber(LPCSTR section, LPCSTR key, LPCSTR defaultValue) {
    char value[NumberBufferSize];
    GetPrivateProfileString(section, key, defaultValue, value, sizeof value, Profile.ProfileFile);
    return ProfileNumber(value);
}

WORD ReadWord(LPCSTR section, LPCSTR key, LPCSTR defaultValue) {
    return static_cast<WORD>(ReadNumber(section, key, defaultValue));
}

COLORREF ReadColor(LPCSTR section, LPCSTR key, LPCSTR defaultValue) {
    return static_cast<COLORREF>(ReadNumber(section, key, defaultValue));
}

// The Window value: left, top, width, height and show state, separated by runs of spaces
// and tabs. Only a value with all five pieces changes WindowRect and ShowState; pieces
// after the fifth are ignored.
void ReadWindow() {
    char value[NumberBufferSize];
    GetPrivateProfileString("Settings", "Window", "", value, sizeof value, Profile.ProfileFile);
    LONG pieces[5] = {};
    int count = 0;
    const char* p = value;
    while (count < 5) {
        while (*p == ' ' || *p == '\t') {
            ++p;
        }
        if (*p == '\0') {
            break;
        }
        pieces[count++] = ProfileNumber(p);
        while (*p != '\0' && *p != ' ' && *p != '\t') {
            ++p;
        }
    }
    if (count < 5) {
        return;
    }
    // 16-bit arithmetic: 65532 reads as -4, and right and bottom wrap as left + width do.
    const auto low16 = [](uint32_t n) { return static_cast<int16_t>(static_cast<WORD>(n)); };
    const auto a = static_cast<uint32_t>(pieces[0]);
    const auto b = static_cast<uint32_t>(pieces[1]);
    Settings.WindowRect[0] = low16(a);
    Settings.WindowRect[1] = low16(b);
    Settings.WindowRect[2] = low16(a + static_cast<uint32_t>(pieces[2]));
    Settings.WindowRect[3] = low16(b + static_cast<uint32_t>(pieces[3]));
    Settings.ShowState = static_cast<WORD>(pieces[4]);
}

void Write(LPCSTR section, LPCSTR key, LPCSTR value) {
    WritePrivateProfileString(section, key, value, Profile.ProfileFile);
}

void WriteUnsigned(LPCSTR section, LPCSTR key, unsigned number) {
    char value[16];
    wsprintf(value, "%u", number);
    Write(section, key, value);
}

void WriteColor(LPCSTR section, LPCSTR key, COLORREF color) {
    char value[16];
    wsprintf(value, "%ld", static_cast<LONG>(color));
    Write(section, key, value);
}

} // namespace

void ResetProfile() {
    Profile = ProfileRecord{};
}

void LoadSettings() {
    BuildProfileFile();
    Settings.SaveOnExit = ReadWord("Settings", "SaveOnExit", "1");
    ReadWindow();
    GetPrivateProfileString("Settings", "LastDir", "", Settings.LastDir, sizeof Settings.LastDir,
                            Profile.ProfileFile);
    Settings.FileNameFilterIndex = ReadWord("Settings", "FileNameFilterIndex", "1");
    Settings.FileChangeChecking = ReadWord("Settings", "CheckFileChange", "1");
    Settings.CheckFileChangeSec = ReadWord("Settings", "CheckFileChangeSec", "10");
    Settings.CustomColors = ReadWord("Colors", "Custom", "0");
    Settings.TextFg = ReadColor("Colors", "TextFg", "0");
    Settings.TextBg = ReadColor("Colors", "TextBg", "8421504");
    Settings.HighLightFg = ReadColor("Colors", "HighLightFg", "49344");
    Settings.HighLightBg = ReadColor("Colors", "HighLightBg", "8421376");
    Settings.ConvertOemToAnsi = ReadWord("Conversion", "OemToAnsi", "0");
    Settings.Points = ReadWord("Font", "Points", "9");
    Settings.AdjustWidth = ReadWord("Font", "AdjustWidth", "1");
    Settings.WidthPercent = ReadWord("Font", "Width", "80");
    Settings.ViewLogFont.lfWeight = static_cast<int16_t>(ReadWord("Font", "Weight", "500"));
    Settings.ViewLogFont.lfItalic = static_cast<BYTE>(ReadNumber("Font", "Italic", "0"));
    GetPrivateProfileString("Font", "Face", "Courier New", Settings.ViewLogFont.lfFaceName,
                            FaceBufferSize, Profile.ProfileFile);
}

void SaveSettings(WORD force) {
    BuildProfileFile();
    char value[NumberBufferSize];
    wsprintf(value, "%d", Settings.SaveOnExit);
    Write("Settings", "SaveOnExit", value);
    if (Settings.SaveOnExit == 0 && force == 0) {
        return;
    }

    if (IsIconic(App.MainWindow)) {
        Settings.ShowState = 2;
    } else if (IsZoomed(App.MainWindow)) {
        Settings.ShowState = 3;
    } else {
        Settings.ShowState = 1;
    }
    // WindowRect is written as it stands: a window never in the normal state writes the
    // starting values, 65535 65535 0 0, which the next start reads as no placement.
    const int16_t* rect = Settings.WindowRect;
    wsprintf(value, "%u %u %u %u %u", rect[0], rect[1], rect[2] - rect[0], rect[3] - rect[1],
             Settings.ShowState);
    Write("Settings", "Window", value);
    if (Settings.LastDir[0] != '\0') {
        Write("Settings", "LastDir", Settings.LastDir);
    }
    WriteUnsigned("Settings", "FileNameFilterIndex", Settings.FileNameFilterIndex);
    WriteUnsigned("Settings", "CheckFileChange", Settings.FileChangeChecking);
    WriteUnsigned("Settings", "CheckFileChangeSec", Settings.CheckFileChangeSec);
    WriteUnsigned("Colors", "Custom", Settings.CustomColors);
    WriteColor("Colors", "TextFg", Settings.TextFg);
    WriteColor("Colors", "TextBg", Settings.TextBg);
    WriteColor("Colors", "HighLightFg", Settings.HighLightFg);
    WriteColor("Colors", "HighLightBg", Settings.HighLightBg);
    WriteUnsigned("Conversion", "OemToAnsi", Settings.ConvertOemToAnsi);
    WriteUnsigned("Font", "Points", Settings.Points);
    WriteUnsigned("Font", "AdjustWidth", Settings.AdjustWidth);
    WriteUnsigned("Font", "Width", Settings.WidthPercent);
    WriteUnsigned("Font", "Weight", static_cast<WORD>(Settings.ViewLogFont.lfWeight));
    WriteUnsigned("Font", "Italic", Settings.ViewLogFont.lfItalic);
    Write("Font", "Face", Settings.ViewLogFont.lfFaceName);
}
