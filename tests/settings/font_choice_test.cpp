// The view font chosen through the platform's font dialog: what the dialog offers, what a
// choice writes into the Settings at once (10.5 points kept as 10), what Cancel leaves,
// how "Choose >>" outlives a Cancel of the Options dialog, and a saved face that the
// desktop no longer has.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <win/testing.h>
#include <windows.h>

#include "resources/settings_dialogs.h"
#include "settings/options_dialog.h"
#include "settings/profile.h"
#include "settings/settings.h"
#include "settings/settings_dialog_fixture.h"
#include "shell/application.h"
#include "support/temp_dir.h"
#include "textview/text_view.h"

namespace {

const std::string FontCaption = "Font";

class FontChoiceTest : public SettingsDialogTest {
  protected:
    // The font dialog's answer: a face and a size typed, then OK.
    static void Choose(HWND dialog, const char* face, const char* size) {
        EXPECT_TRUE(TestSetDialogItemText(dialog, FONT_FACE_ID, face));
        EXPECT_TRUE(TestSetDialogItemText(dialog, FONT_SIZE_ID, size));
        EXPECT_TRUE(TestClickDialogItem(dialog, IDOK));
    }

    // Every entry of a list box of the dialog.
    static std::vector<std::string> ListEntries(HWND dialog, int id) {
        std::vector<std::string> entries;
        const LRESULT count = SendDlgItemMessage(dialog, id, LB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < count; ++i) {
            char text[LF_FACESIZE + 64] = {};
            SendDlgItemMessage(dialog, id, LB_GETTEXT, static_cast<WPARAM>(i),
                               reinterpret_cast<LPARAM>(text));
            entries.emplace_back(text);
        }
        return entries;
    }

    // The face of the font the view paints with now.
    static std::string ViewFace() {
        const HDC dc = GetDC(ViewState.ViewWindow);
        char face[LF_FACESIZE] = {};
        GetTextFace(dc, sizeof face, face);
        ReleaseDC(ViewState.ViewWindow, dc);
        return face;
    }
};

bool Contains(const std::vector<std::string>& entries, const std::string& entry) {
    return std::find(entries.begin(), entries.end(), entry) != entries.end();
}

// The dialog offers fixed-pitch faces only and starts on the face of ViewLogFont; OK
// writes the face into ViewLogFont and the size in whole points into Points.
TEST_F(FontChoiceTest, AChoiceGoesIntoTheSettingsInWholePoints) {
    lstrcpy(Settings.ViewLogFont.lfFaceName, "DejaVu Sans Mono");
    Settings.Points = 9;
    Answer(FontCaption, [](HWND dialog) {
        EXPECT_EQ(TestGetDialogItem(dialog, FONT_FACE_ID).text, "DejaVu Sans Mono");
        const std::vector<std::string> faces = ListEntries(dialog, FONT_FACES_ID);
        EXPECT_TRUE(Contains(faces, "DejaVu Sans Mono"));
        EXPECT_TRUE(Contains(faces, "Liberation Mono"));
        EXPECT_FALSE(Contains(faces, "DejaVu Sans")) << "a proportional face";
        EXPECT_FALSE(Contains(faces, "Liberation Serif")) << "a proportional face";
        Choose(dialog, "Liberation Mono", "10.5");
    });
    EXPECT_TRUE(ChooseViewFont(App.MainWindow, Settings.ViewLogFont));
    EXPECT_STREQ(Settings.ViewLogFont.lfFaceName, "Liberation Mono");
    EXPECT_EQ(Settings.Points, 10) << "10.5 points in whole points";
    EXPECT_LT(Settings.ViewLogFont.lfHeight, 0) << "a character height for the screen";
    EXPECT_EQ(TestLiveProcInstances(), 0u);
}

TEST_F(FontChoiceTest, CancelLeavesTheFontAndThePoints) {
    lstrcpy(Settings.ViewLogFont.lfFaceName, "DejaVu Sans Mono");
    Settings.ViewLogFont.lfWeight = 700;
    Settings.Points = 12;
    const LOGFONT before = Settings.ViewLogFont;
    Answer(FontCaption, [](HWND dialog) {
        EXPECT_TRUE(TestSetDialogItemText(dialog, FONT_FACE_ID, "Liberation Mono"));
        EXPECT_TRUE(TestSetDialogItemText(dialog, FONT_SIZE_ID, "20"));
        EXPECT_TRUE(TestClickDialogItem(dialog, IDCANCEL));
    });
    EXPECT_FALSE(ChooseViewFont(App.MainWindow, Settings.ViewLogFont));
    EXPECT_EQ(std::memcmp(&Settings.ViewLogFont, &before, sizeof before), 0);
    EXPECT_EQ(Settings.Points, 12);
}

// "Choose >>" writes the settings at once and a Cancel of the Options dialog keeps them:
// the view shows the old font until the next OK, and a save writes the new one.
TEST_F(FontChoiceTest, AFontChosenBeforeCancelShowsAtTheNextOk) {
    lstrcpy(Settings.ViewLogFont.lfFaceName, "DejaVu Sans Mono");
    Settings.Points = 9;
    CreateViewFont();
    ASSERT_EQ(ViewFace(), "DejaVu Sans Mono");
    Answer(FontCaption, [](HWND dialog) { Choose(dialog, "Liberation Mono", "14"); });
    Answer(OptionsCaption, [](HWND dialog) {
        EXPECT_TRUE(TestClickDialogItem(dialog, OptionsChooseFontId));
        EXPECT_TRUE(TestClickDialogItem(dialog, IDCANCEL));
    });
    ChooseConfiguration();
    EXPECT_STREQ(Settings.ViewLogFont.lfFaceName, "Liberation Mono");
    EXPECT_EQ(Settings.Points, 14);
    EXPECT_EQ(ViewFace(), "DejaVu Sans Mono") << "the view does not change on Cancel";

    const int16_t heightBefore = ViewState.LineHeight;
    Answer(OptionsCaption, [](HWND dialog) { EXPECT_TRUE(TestClickDialogItem(dialog, IDOK)); });
    ChooseConfiguration();
    EXPECT_EQ(ViewFace(), "Liberation Mono");
    EXPECT_GT(ViewState.LineHeight, heightBefore) << "14 points instead of 9";

    SaveSettings(1);
    WritePrivateProfileString(nullptr, nullptr, nullptr,
                              "Lisket.INI"); // the gathered writes to disk
    const std::string profile = ReadWholeFile(windows.Path() + "/Lisket.INI");
    EXPECT_NE(profile.find("Face=Liberation Mono"), std::string::npos) << profile;
    EXPECT_NE(profile.find("Points=14"), std::string::npos) << profile;
    EXPECT_EQ(Opened(), (std::vector<std::string>{OptionsCaption, FontCaption, OptionsCaption}));
    EXPECT_EQ(TestLiveProcInstances(), 0u);
}

// A face saved in the profile that the desktop no longer has: the view still gets a
// fixed-pitch font, the font dialog opens and its Cancel keeps the saved face, and OK of
// the Options dialog builds the view font again without a message.
TEST_F(FontChoiceTest, ASavedFaceThatIsGoneStillGivesAView) {
    lstrcpy(Settings.ViewLogFont.lfFaceName, "Vanished Mono 1994");
    CreateViewFont();
    EXPECT_GT(ViewState.LineHeight, 0);
    EXPECT_GT(ViewState.CharWidth, 0);
    Answer(FontCaption, [](HWND dialog) { EXPECT_TRUE(TestClickDialogItem(dialog, IDCANCEL)); });
    Answer(OptionsCaption, [](HWND dialog) {
        EXPECT_TRUE(TestClickDialogItem(dialog, OptionsChooseFontId));
        EXPECT_TRUE(TestClickDialogItem(dialog, IDOK));
    });
    ChooseConfiguration();
    EXPECT_STREQ(Settings.ViewLogFont.lfFaceName, "Vanished Mono 1994");
    EXPECT_NE(ViewState.ViewFont, 0);
    EXPECT_GT(ViewState.LineHeight, 0);
    EXPECT_GT(ViewState.CharWidth, 0);
    EXPECT_TRUE(boxes.Calls().empty());
}

} // namespace
