// The Options dialog driven through its controls as the user drives it: what it shows for
// the settings, which controls it enables as the buttons change, what OK stores and
// applies and in which order, what Cancel leaves, and what typed nonsense gives.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <win/testing.h>
#include <windows.h>

#include "linestore/document.h"
#include "linestore/line_cache.h"
#include "linestore/line_store.h"
#include "resources/settings_dialogs.h"
#include "settings/options_dialog.h"
#include "settings/settings.h"
#include "settings/settings_dialog_fixture.h"
#include "shell/application.h"
#include "textview/text_view.h"

namespace {

class OptionsDialogTest : public SettingsDialogTest {
  protected:
    // Opens Options > Configuration with the user's part played by `action`.
    void RunOptions(DialogAction action) {
        Answer(OptionsCaption, std::move(action));
        ChooseConfiguration();
    }

    // Every flag the dialog shows off, with the numbers as the profile's defaults have them.
    static void TurnEverythingOff() {
        Settings.FileChangeChecking = 0;
        Settings.CheckFileChangeSec = 10;
        Settings.ConvertOemToAnsi = 0;
        Settings.AdjustWidth = 0;
        Settings.WidthPercent = 80;
        Settings.CustomColors = 0;
    }
    // The chooser's answer: the colour set through the thumbs, then OK.
    static void PickColor(HWND chooser, int red, int green, int blue) {
        SetColor(chooser, red, green, blue);
        TestClickDialogItem(chooser, IDOK);
    }
    static TestDialogItem Item(HWND dialog, int id) { return TestGetDialogItem(dialog, id); }
    static void Click(HWND dialog, int id) {
        EXPECT_TRUE(TestClickDialogItem(dialog, id)) << "button " << id;
    }
    static void Type(HWND dialog, int id, const std::string& text) {
        EXPECT_TRUE(TestSetDialogItemText(dialog, id, text)) << "field " << id;
    }

    // The view's background pixel well below any text.
    static COLORREF ViewBackground() {
        RECT client;
        GetClientRect(ViewState.ViewWindow, &client);
        return TestGetPixel(ViewState.ViewWindow, client.right / 2, client.bottom - 2);
    }

    // The file's time stamp moved on by `seconds`, as a later write would.
    static void Touch(const std::string& path, int seconds) {
        struct stat status {};
        ASSERT_EQ(stat(path.c_str(), &status), 0);
        struct timespec times[2] = {status.st_atim, status.st_mtim};
        times[1].tv_sec += seconds;
        ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    }
};

// --- What the dialog shows --------------------------------------------------------------

struct InitialCase {
    const char* name;
    WORD on; // every flag of the settings, off or on
};

class OptionsInitialTest : public OptionsDialogTest,
                           public ::testing::WithParamInterface<InitialCase> {};

// The numbers are shown whether or not their field is enabled; each field and the colour
// buttons are enabled exactly with the radio button that uses them.
TEST_P(OptionsInitialTest, ShowsTheSettings) {
    const bool on = GetParam().on != 0;
    Settings.FileChangeChecking = GetParam().on;
    Settings.CheckFileChangeSec = 7;
    Settings.ConvertOemToAnsi = GetParam().on;
    Settings.AdjustWidth = GetParam().on;
    Settings.WidthPercent = 80;
    Settings.CustomColors = GetParam().on;
    Settings.TextFg = RGB(1, 2, 3);
    Settings.TextBg = RGB(4, 5, 6);
    Settings.HighLightFg = RGB(7, 8, 9);
    Settings.HighLightBg = RGB(10, 11, 12);
    RunOptions([on](HWND dialog) {
        EXPECT_EQ(Item(dialog, OptionsNeverId).checked, !on);
        EXPECT_EQ(Item(dialog, OptionsEachId).checked, on);
        EXPECT_EQ(Item(dialog, OptionsSecondsId).text, "7");
        EXPECT_EQ(Item(dialog, OptionsSecondsId).enabled, on);
        EXPECT_EQ(Item(dialog, OptionsOemToAnsiId).checked, on);
        EXPECT_EQ(Item(dialog, OptionsDefaultWidthId).checked, !on);
        EXPECT_EQ(Item(dialog, OptionsAdjustWidthId).checked, on);
        EXPECT_EQ(Item(dialog, OptionsWidthPercentId).text, "80");
        EXPECT_EQ(Item(dialog, OptionsWidthPercentId).enabled, on);
        EXPECT_EQ(Item(dialog, OptionsSystemColorsId).checked, !on);
        EXPECT_EQ(Item(dialog, OptionsCustomColorsId).checked, on);
        for (int id = OptionsTextFgId; id <= OptionsHighLightBgId; ++id) {
            EXPECT_EQ(Item(dialog, id).enabled, on) << "colour button " << id;
        }
        const COLORREF* work = OptionsDialogState.OptionsWorkColors;
        EXPECT_EQ(work[WorkTextFg], RGB(1, 2, 3));
        EXPECT_EQ(work[WorkTextBg], RGB(4, 5, 6));
        EXPECT_EQ(work[WorkHighLightFg], RGB(7, 8, 9));
        EXPECT_EQ(work[WorkHighLightBg], RGB(10, 11, 12));
        EXPECT_TRUE(Item(dialog, OptionsNeverId).focused || Item(dialog, OptionsEachId).focused)
            << "the focus starts in the first group";
        Click(dialog, IDCANCEL);
    });
    EXPECT_EQ(Opened(), std::vector<std::string>{OptionsCaption});
}

INSTANTIATE_TEST_SUITE_P(Flags, OptionsInitialTest,
                         ::testing::Values(InitialCase{"AllOff", 0}, InitialCase{"AllOn", 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// The dialog is owned by the window that has the focus, the text view; a child owns
// through its top-level window, as on Windows, and gets the focus back afterwards.
TEST_F(OptionsDialogTest, IsOwnedThroughTheFocusWindow) {
    SetFocus(ViewState.ViewWindow);
    HWND owner = 0;
    RunOptions([&owner](HWND dialog) {
        owner = GetParent(dialog);
        Click(dialog, IDCANCEL);
    });
    EXPECT_EQ(owner, App.MainWindow);
    EXPECT_EQ(GetFocus(), ViewState.ViewWindow);
}

struct EnablingCase {
    const char* name;
    int offButton;
    int onButton;
    std::vector<int> dependents;
};

class OptionsEnablingTest : public OptionsDialogTest,
                            public ::testing::WithParamInterface<EnablingCase> {};

TEST_P(OptionsEnablingTest, TheRadioButtonsEnableTheirControls) {
    const EnablingCase c = GetParam();
    TurnEverythingOff();
    RunOptions([&c](HWND dialog) {
        auto expectEnabled = [&](bool enabled, const char* after) {
            for (const int id : c.dependents) {
                EXPECT_EQ(Item(dialog, id).enabled, enabled)
                    << "control " << id << " after " << after;
            }
        };
        expectEnabled(false, "opening");
        Click(dialog, c.onButton);
        EXPECT_TRUE(Item(dialog, c.onButton).checked);
        EXPECT_FALSE(Item(dialog, c.offButton).checked);
        expectEnabled(true, "checking the second button");
        Click(dialog, c.offButton);
        expectEnabled(false, "checking the first button again");
        Click(dialog, IDCANCEL);
    });
}

INSTANTIATE_TEST_SUITE_P(
    Groups, OptionsEnablingTest,
    ::testing::Values(
        EnablingCase{"Seconds", OptionsNeverId, OptionsEachId, {OptionsSecondsId}},
        EnablingCase{"Width", OptionsDefaultWidthId, OptionsAdjustWidthId, {OptionsWidthPercentId}},
        EnablingCase{
            "Colors",
            OptionsSystemColorsId,
            OptionsCustomColorsId,
            {OptionsTextFgId, OptionsTextBgId, OptionsHighLightFgId, OptionsHighLightBgId}}),
    [](const auto& info) { return std::string(info.param.name); });

// --- OK ---------------------------------------------------------------------------------

// Every field goes into the settings, and the settings apply at once: the document is
// read again with the conversion, the view shows the new width and colours, and the
// change check runs with its new period.
TEST_F(OptionsDialogTest, OkStoresEveryFieldAndAppliesThem) {
    const std::string path = files.Write("oem.txt", "caf\x82\n");
    ASSERT_TRUE(Open(path));
    ASSERT_STREQ(GetLine(0), "caf\x82");
    TurnEverythingOff();
    const int16_t defaultWidth = ViewState.CharWidth;
    const HFONT fontBefore = ViewState.ViewFont;

    Answer(ColorCaption, [](HWND chooser) { PickColor(chooser, 255, 255, 0); });
    Answer(ColorCaption, [](HWND chooser) { PickColor(chooser, 0, 0, 128); });
    Answer(ColorCaption, [](HWND chooser) { PickColor(chooser, 0, 0, 0); });
    Answer(ColorCaption, [](HWND chooser) { PickColor(chooser, 0, 255, 255); });
    RunOptions([](HWND dialog) {
        Click(dialog, OptionsEachId);
        Type(dialog, OptionsSecondsId, "3");
        Click(dialog, OptionsOemToAnsiId);
        Click(dialog, OptionsAdjustWidthId);
        Type(dialog, OptionsWidthPercentId, "200");
        Click(dialog, OptionsCustomColorsId);
        for (int id = OptionsTextFgId; id <= OptionsHighLightBgId; ++id) {
            Click(dialog, id);
        }
        Click(dialog, IDOK);
    });
    EXPECT_EQ(Opened(), (std::vector<std::string>{OptionsCaption, ColorCaption, ColorCaption,
                                                  ColorCaption, ColorCaption}));

    EXPECT_EQ(Settings.FileChangeChecking, 1);
    EXPECT_EQ(Settings.CheckFileChangeSec, 3);
    EXPECT_EQ(Settings.ConvertOemToAnsi, 1);
    EXPECT_EQ(Settings.AdjustWidth, 1);
    EXPECT_EQ(Settings.WidthPercent, 200);
    EXPECT_EQ(Settings.CustomColors, 1);
    EXPECT_EQ(Settings.TextFg, RGB(255, 255, 0));
    EXPECT_EQ(Settings.TextBg, RGB(0, 0, 128));
    EXPECT_EQ(Settings.HighLightFg, RGB(0, 0, 0));
    EXPECT_EQ(Settings.HighLightBg, RGB(0, 255, 255));

    EXPECT_STREQ(GetLine(0), "caf\xE9") << "reloaded with the conversion";
    EXPECT_NE(ViewState.ViewFont, fontBefore);
    EXPECT_GT(ViewState.CharWidth, defaultWidth)
        << "twice as wide as high is wider than the font's own";
    EXPECT_EQ(ViewBackground(), RGB(0, 0, 128));

    Touch(path, 5);
    TestAdvanceTime(2999);
    EXPECT_EQ(Pane(2), "");
    TestAdvanceTime(1);
    EXPECT_EQ(Pane(2), "File modified") << "checked every 3 seconds";
    EXPECT_TRUE(boxes.Calls().empty());
    EXPECT_EQ(TestLiveProcInstances(), 0u) << "the thunks of both dialogs are freed";
}

// The timer comes first, then the reload, then the font: each step that fails says so in
// a box, where the steps after it have not run yet. The dialog still closes, with the
// settings stored.
TEST_F(OptionsDialogTest, OkRestartsTheTimerThenReloadsThenBuildsTheFont) {
    const std::string path = files.Write("gone.txt", "line\n");
    ASSERT_TRUE(Open(path));
    const HFONT fontBefore = ViewState.ViewFont;
    struct Seen {
        std::string text;
        uint16_t lineCount;
        bool sameFont;
    };
    std::vector<Seen> seen;
    TestSetMessageBoxHandler([&](const MessageBoxCall& call) {
        seen.push_back({call.text, LineStore.LineCount, ViewState.ViewFont == fontBefore});
        return IDOK;
    });
    RunOptions([&path](HWND dialog) {
        Click(dialog, OptionsEachId);
        Type(dialog, OptionsSecondsId, "5");
        ASSERT_EQ(unlink(path.c_str()), 0);
        TestFailTimers(1);
        Click(dialog, IDOK);
    });
    TestSetMessageBoxHandler(nullptr);

    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].text, "Unable to get a timer.\nNo checking for file changes!");
    EXPECT_EQ(seen[0].lineCount, 2) << "the document is not reloaded yet";
    EXPECT_TRUE(seen[0].sameFont);
    EXPECT_EQ(seen[1].text, "Unable to open " + path);
    EXPECT_TRUE(seen[1].sameFont) << "the font is built after the reload";
    EXPECT_NE(ViewState.ViewFont, fontBefore);
    EXPECT_EQ(Settings.FileChangeChecking, 1);
    EXPECT_EQ(Settings.CheckFileChangeSec, 5);
    EXPECT_EQ(LineStore.LineCount, 0);
    EXPECT_TRUE(LineStoreIsWhole());
}

// OK without a document: the view stays empty, but shows its new colour and font, and
// the timer is started again (a timer that cannot be had says so).
TEST_F(OptionsDialogTest, OkWithNoDocumentRebuildsTheFontAndTheColours) {
    Settings.TextBg = RGB(0, 128, 0);
    Settings.Points = 20;
    Settings.FileChangeChecking = 1;
    Settings.CheckFileChangeSec = 10;
    const int16_t heightBefore = ViewState.LineHeight;
    RunOptions([](HWND dialog) {
        Click(dialog, OptionsCustomColorsId);
        TestFailTimers(1);
        Click(dialog, IDOK);
    });
    EXPECT_EQ(LineStore.LineCount, 0);
    EXPECT_GT(ViewState.LineHeight, heightBefore) << "the font of 20 points";
    EXPECT_EQ(ViewBackground(), RGB(0, 128, 0));
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "Unable to get a timer.\nNo checking for file changes!");
}

// --- Cancel -----------------------------------------------------------------------------

// Nothing is stored, not even a colour chosen meanwhile; the working colours keep what
// the chooser gave them until the dialog opens again. The desktop's close button is
// Cancel too.
TEST_F(OptionsDialogTest, CancelStoresNothing) {
    for (const bool fromDesktop : {false, true}) {
        SCOPED_TRACE(fromDesktop ? "closed from the desktop" : "Cancel");
        TurnEverythingOff();
        Settings.CustomColors = 1;
        Settings.TextFg = RGB(1, 1, 1);
        const HFONT fontBefore = ViewState.ViewFont;
        Answer(ColorCaption, [](HWND chooser) { PickColor(chooser, 9, 9, 9); });
        RunOptions([fromDesktop](HWND dialog) {
            Click(dialog, OptionsEachId);
            Type(dialog, OptionsSecondsId, "4");
            Click(dialog, OptionsOemToAnsiId);
            Click(dialog, OptionsAdjustWidthId);
            Click(dialog, OptionsTextFgId);
            Click(dialog, OptionsSystemColorsId);
            if (fromDesktop) {
                TestCloseFromDesktop(dialog);
            } else {
                Click(dialog, IDCANCEL);
            }
        });
        EXPECT_EQ(Settings.FileChangeChecking, 0);
        EXPECT_EQ(Settings.CheckFileChangeSec, 10);
        EXPECT_EQ(Settings.ConvertOemToAnsi, 0);
        EXPECT_EQ(Settings.AdjustWidth, 0);
        EXPECT_EQ(Settings.CustomColors, 1);
        EXPECT_EQ(Settings.TextFg, RGB(1, 1, 1));
        EXPECT_EQ(OptionsDialogState.OptionsWorkColors[WorkTextFg], RGB(9, 9, 9));
        EXPECT_EQ(ViewState.ViewFont, fontBefore) << "nothing is applied";
    }
}

// --- Numbers typed ----------------------------------------------------------------------

struct NumberCase {
    const char* name;
    const char* typed;
    WORD expected;
};

class OptionsNumberTest : public OptionsDialogTest,
                          public ::testing::WithParamInterface<NumberCase> {};

// Both fields take an unsigned 16-bit number; anything else is 0, without a message.
TEST_P(OptionsNumberTest, TheFieldsGiveTheirNumberOrZero) {
    const NumberCase c = GetParam();
    Settings.CheckFileChangeSec = 9;
    Settings.WidthPercent = 9;
    RunOptions([&c](HWND dialog) {
        Click(dialog, OptionsEachId);
        Type(dialog, OptionsSecondsId, c.typed);
        Click(dialog, OptionsAdjustWidthId);
        Type(dialog, OptionsWidthPercentId, c.typed);
        Click(dialog, IDOK);
    });
    EXPECT_EQ(Settings.CheckFileChangeSec, c.expected);
    EXPECT_EQ(Settings.WidthPercent, c.expected);
    EXPECT_EQ(Settings.FileChangeChecking, 1) << "the button is what it is";
    EXPECT_GT(ViewState.LineHeight, 0);
    EXPECT_GT(ViewState.CharWidth, 0);
    EXPECT_TRUE(boxes.Calls().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Typed, OptionsNumberTest,
    ::testing::Values(NumberCase{"Number", "12", 12}, NumberCase{"Largest", "65535", 65535},
                      NumberCase{"TooLarge", "65536", 0}, NumberCase{"FarTooLarge", "99999", 0},
                      NumberCase{"Negative", "-1", 0}, NumberCase{"Letters", "abc", 0},
                      NumberCase{"DigitsThenLetters", "12x", 0}, NumberCase{"Empty", "", 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Letters in the seconds field stop the change check: the period is 0, so no timer runs.
TEST_F(OptionsDialogTest, LettersForTheSecondsStopTheCheck) {
    const std::string path = files.Write("watched.txt", "one\n");
    ASSERT_TRUE(Open(path));
    Settings.FileChangeChecking = 1;
    Settings.CheckFileChangeSec = 2;
    RestartChangeTimer();
    RunOptions([](HWND dialog) {
        Type(dialog, OptionsSecondsId, "ten");
        Click(dialog, IDOK);
    });
    EXPECT_EQ(Settings.CheckFileChangeSec, 0);
    Touch(path, 5);
    TestAdvanceTime(60000);
    EXPECT_EQ(Pane(2), "") << "no check ran";
    EXPECT_TRUE(boxes.Calls().empty());
}

// A disabled field is read too: OK with "&Never" keeps the period that was stored.
TEST_F(OptionsDialogTest, ADisabledFieldKeepsItsNumber) {
    TurnEverythingOff();
    Settings.CheckFileChangeSec = 42;
    Settings.WidthPercent = 70;
    RunOptions([](HWND dialog) { Click(dialog, IDOK); });
    EXPECT_EQ(Settings.FileChangeChecking, 0);
    EXPECT_EQ(Settings.CheckFileChangeSec, 42);
    EXPECT_EQ(Settings.AdjustWidth, 0);
    EXPECT_EQ(Settings.WidthPercent, 70);
}

} // namespace
