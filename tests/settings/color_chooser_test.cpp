// The colour chooser driven through its scroll bars: what it shows for the colour it is
// opened on, every scroll code with its limits, the preview read back as pixels, and what
// OK and Cancel give back to the caller.
#include <gtest/gtest.h>
#include <win/resources.h>
#include <win/testing.h>
#include <windows.h>

#include "resources/settings_dialogs.h"
#include "settings/color_chooser.h"
#include "settings/settings_dialog_fixture.h"
#include "shell/application.h"

namespace {

class ColorChooserTest : public SettingsDialogTest {
  protected:
    // Runs the chooser on `colour` with the user's part played by `action`.
    int16_t Run(COLORREF& colour, DialogAction action) {
        Answer(ColorCaption, std::move(action));
        const int16_t result = GetColor(App.MainWindow, colour);
        TestPumpMessages();
        return result;
    }

    // A pixel in the middle row of the preview, `x` pixels from its left edge.
    static COLORREF PreviewPixel(HWND dialog, int x) {
        const HWND preview = GetDlgItem(dialog, ColorPreviewId);
        RECT client;
        GetClientRect(preview, &client);
        return TestGetPixel(preview, x, client.bottom / 2);
    }
    static int PreviewWidth(HWND dialog) {
        RECT client;
        GetClientRect(GetDlgItem(dialog, ColorPreviewId), &client);
        return client.right;
    }
    static COLORREF NearestOnPreview(HWND dialog, COLORREF colour) {
        const HWND preview = GetDlgItem(dialog, ColorPreviewId);
        const HDC dc = GetDC(preview);
        const COLORREF nearest = GetNearestColor(dc, colour);
        ReleaseDC(preview, dc);
        return nearest;
    }
};

constexpr COLORREF Black = RGB(0, 0, 0);

TEST_F(ColorChooserTest, OpensOnTheComponentsOfTheColour) {
    COLORREF colour = 8421376; // 0x808000: blue 128, green 128, red 0
    Run(colour, [](HWND dialog) {
        const int expected[3] = {0, 128, 128};
        for (int i = 0; i < 3; ++i) {
            int minimum = -1;
            int maximum = -1;
            GetScrollRange(ColorBar(dialog, i), SB_CTL, &minimum, &maximum);
            EXPECT_EQ(minimum, 0);
            EXPECT_EQ(maximum, 255);
            EXPECT_EQ(BarPosition(dialog, i), expected[i]) << "component " << i;
            EXPECT_EQ(ValueLabel(dialog, i), std::to_string(expected[i])) << "component " << i;
            EXPECT_EQ(ColorChooser.ChooserRGB[i], expected[i]);
        }
        EXPECT_EQ(ColorChooser.PreviewControl, GetDlgItem(dialog, ColorPreviewId));
        TestClickDialogItem(dialog, IDCANCEL);
    });
}

struct ScrollCase {
    const char* name;
    int start;
    WPARAM code;
    int thumb;
    int expected;
    BOOL handled;
};

class ColorScrollTest : public ColorChooserTest,
                        public ::testing::WithParamInterface<ScrollCase> {};

// Each case moves the green bar from its start; red and blue stay where they were.
TEST_P(ColorScrollTest, MovesOneComponentItsBarAndItsLabel) {
    const ScrollCase c = GetParam();
    COLORREF colour = RGB(7, c.start, 9);
    Run(colour, [&c](HWND dialog) {
        const LPARAM lParam = MAKELPARAM(c.thumb, ColorBar(dialog, 1));
        EXPECT_EQ(GETCOLORDLGPROC(dialog, WM_HSCROLL, c.code, lParam), c.handled);
        EXPECT_EQ(ColorChooser.ChooserRGB[1], c.expected);
        EXPECT_EQ(BarPosition(dialog, 1), c.expected);
        EXPECT_EQ(ValueLabel(dialog, 1), std::to_string(c.expected));
        EXPECT_EQ(ColorChooser.ChooserRGB[0], 7);
        EXPECT_EQ(ColorChooser.ChooserRGB[2], 9);
        TestClickDialogItem(dialog, IDOK);
    });
    EXPECT_EQ(colour, RGB(7, c.expected, 9));
}

INSTANTIATE_TEST_SUITE_P(
    Codes, ColorScrollTest,
    ::testing::Values(ScrollCase{"LineUp", 100, SB_LINEUP, 0, 99, TRUE},
                      ScrollCase{"LineUpAtZero", 0, SB_LINEUP, 0, 0, TRUE},
                      ScrollCase{"LineDown", 100, SB_LINEDOWN, 0, 101, TRUE},
                      ScrollCase{"LineDownAtTop", 255, SB_LINEDOWN, 0, 255, TRUE},
                      ScrollCase{"PageUpIsSixteen", 100, SB_PAGEUP, 0, 84, TRUE},
                      ScrollCase{"PageUpStopsAtZero", 10, SB_PAGEUP, 0, 0, TRUE},
                      ScrollCase{"PageDownIsSixteen", 100, SB_PAGEDOWN, 0, 116, TRUE},
                      ScrollCase{"PageDownStopsAtTheTop", 250, SB_PAGEDOWN, 0, 255, TRUE},
                      ScrollCase{"ThumbPosition", 100, SB_THUMBPOSITION, 37, 37, TRUE},
                      ScrollCase{"ThumbTrack", 100, SB_THUMBTRACK, 200, 200, TRUE},
                      ScrollCase{"ThumbBeyondTheRangeStaysInside", 100, SB_THUMBTRACK, 300, 255,
                                 TRUE},
                      ScrollCase{"Top", 100, SB_TOP, 0, 0, TRUE},
                      ScrollCase{"Bottom", 100, SB_BOTTOM, 0, 255, TRUE},
                      ScrollCase{"EndScrollChangesNothing", 100, SB_ENDSCROLL, 0, 100, FALSE},
                      ScrollCase{"UnknownCodeChangesNothing", 100, 9, 0, 100, FALSE}),
    [](const auto& info) { return std::string(info.param.name); });

// While a thumb is dragged, each position shows at once on the label and in the preview.
TEST_F(ColorChooserTest, TheColourFollowsADraggedThumb) {
    COLORREF colour = RGB(0, 0, 0);
    Run(colour, [this](HWND dialog) {
        UpdateWindow(dialog);
        const int rightHalf = PreviewWidth(dialog) * 3 / 4;
        for (const int red : {10, 90, 180, 255}) {
            Scroll(dialog, 0, SB_THUMBTRACK, red);
            EXPECT_EQ(ValueLabel(dialog, 0), std::to_string(red));
            EXPECT_EQ(PreviewPixel(dialog, rightHalf), RGB(red, 0, 0)) << "red " << red;
        }
        TestClickDialogItem(dialog, IDCANCEL);
    });
}

// The same with the mouse on the bar itself: the component ends where the thumb was let go.
TEST_F(ColorChooserTest, TheMouseDragsAThumb) {
    COLORREF colour = RGB(0, 0, 0);
    Run(colour, [this](HWND dialog) {
        UpdateWindow(dialog);
        const int positions[] = {40, 120, 200};
        ASSERT_TRUE(TestDragScrollThumb(ColorBar(dialog, 2), SB_CTL, positions, 3));
        TestPumpMessagesWithDialog(dialog);
        EXPECT_EQ(ColorChooser.ChooserRGB[2], 200);
        EXPECT_EQ(BarPosition(dialog, 2), 200);
        EXPECT_EQ(ValueLabel(dialog, 2), "200");
        EXPECT_EQ(PreviewPixel(dialog, PreviewWidth(dialog) * 3 / 4), RGB(0, 0, 200));
        TestClickDialogItem(dialog, IDOK);
    });
    EXPECT_EQ(colour, RGB(0, 0, 200));
}

struct PreviewCase {
    const char* name;
    int bitsPerPixel;
    COLORREF colour;
    bool halvesDiffer;
};

class ColorPreviewTest : public ColorChooserTest,
                         public ::testing::WithParamInterface<PreviewCase> {
  protected:
    void TearDown() override {
        TestSetDisplayDepth(0);
        ColorChooserTest::TearDown();
    }
};

// The left half shows the nearest solid colour of the display, the right half the exact
// colour; both have a black outline and share the middle column. On a true-colour
// display every colour is its own nearest, so the halves match; on a 16-colour display
// they differ unless the colour is one of the sixteen.
TEST_P(ColorPreviewTest, ShowsTheNearestColourLeftAndTheColourRight) {
    const PreviewCase c = GetParam();
    TestSetDisplayDepth(c.bitsPerPixel);
    COLORREF colour = RGB(0, 0, 0);
    Run(colour, [this, &c](HWND dialog) {
        UpdateWindow(dialog);
        SetColor(dialog, GetRValue(c.colour), GetGValue(c.colour), GetBValue(c.colour));
        const COLORREF nearest = NearestOnPreview(dialog, c.colour);
        EXPECT_EQ(nearest != c.colour, c.halvesDiffer);
        const int width = PreviewWidth(dialog);
        const int half = width / 2;
        ASSERT_GT(half, 4);
        EXPECT_EQ(PreviewPixel(dialog, 1), nearest);
        EXPECT_EQ(PreviewPixel(dialog, half - 1), nearest);
        EXPECT_EQ(PreviewPixel(dialog, half + 1), c.colour);
        EXPECT_EQ(PreviewPixel(dialog, width - 2), c.colour);
        for (const int outline : {0, half, width - 1}) {
            EXPECT_EQ(PreviewPixel(dialog, outline), Black) << "column " << outline;
        }
        TestClickDialogItem(dialog, IDCANCEL);
    });
}

INSTANTIATE_TEST_SUITE_P(
    Displays, ColorPreviewTest,
    ::testing::Values(PreviewCase{"TrueColour", 24, RGB(200, 120, 40), false},
                      PreviewCase{"SixteenColours", 4, RGB(200, 120, 40), true},
                      PreviewCase{"SixteenColoursOneOfThem", 4, RGB(128, 0, 0), false}),
    [](const auto& info) { return std::string(info.param.name); });

// Covering and uncovering the dialog repaints it; the preview comes back in the colour of
// the bars, not in what it showed before.
TEST_F(ColorChooserTest, ARepaintShowsThePreviewInTheCurrentColour) {
    COLORREF colour = RGB(0, 0, 0);
    Run(colour, [this](HWND dialog) {
        UpdateWindow(dialog);
        SetColor(dialog, 30, 60, 90);
        const HWND preview = GetDlgItem(dialog, ColorPreviewId);
        const HDC dc = GetDC(preview);
        RECT client;
        GetClientRect(preview, &client);
        FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        ReleaseDC(preview, dc);
        ASSERT_EQ(PreviewPixel(dialog, client.right * 3 / 4), RGB(255, 255, 255));

        InvalidateRect(dialog, nullptr, TRUE);
        UpdateWindow(dialog);
        EXPECT_EQ(PreviewPixel(dialog, client.right * 3 / 4), RGB(30, 60, 90));
        EXPECT_EQ(PreviewPixel(dialog, client.right / 4),
                  NearestOnPreview(dialog, RGB(30, 60, 90)));
        TestClickDialogItem(dialog, IDCANCEL);
    });
}

// The high byte of the colour is no component: the bars show the three low bytes; OK gives
// the colour back without it, Cancel leaves the caller's colour as it was, high byte and all.
TEST_F(ColorChooserTest, OkGivesTheBarsColourWithoutAHighByte) {
    COLORREF colour = 0x02102030;
    EXPECT_EQ(Run(colour,
                  [](HWND dialog) {
                      EXPECT_EQ(BarPosition(dialog, 0), 0x30);
                      EXPECT_EQ(BarPosition(dialog, 1), 0x20);
                      EXPECT_EQ(BarPosition(dialog, 2), 0x10);
                      Scroll(dialog, 2, SB_LINEDOWN);
                      TestClickDialogItem(dialog, IDOK);
                  }),
              1);
    EXPECT_EQ(colour, COLORREF{0x00112030});
    EXPECT_EQ(ColorChooser.EditedColor, COLORREF{0x00112030});
}

TEST_F(ColorChooserTest, CancelLeavesTheColour) {
    COLORREF colour = 0x02102030;
    EXPECT_EQ(Run(colour,
                  [](HWND dialog) {
                      SetColor(dialog, 1, 2, 3);
                      TestClickDialogItem(dialog, IDCANCEL);
                  }),
              0);
    EXPECT_EQ(colour, COLORREF{0x02102030});
}

// The desktop's close button is Cancel.
TEST_F(ColorChooserTest, ClosingFromTheDesktopIsCancel) {
    COLORREF colour = RGB(5, 6, 7);
    EXPECT_EQ(Run(colour,
                  [](HWND dialog) {
                      SetColor(dialog, 100, 100, 100);
                      TestCloseFromDesktop(dialog);
                  }),
              0);
    EXPECT_EQ(colour, RGB(5, 6, 7));
}

// The keys of the focused bar: it has the focus when the chooser opens (its first control
// that takes it), an arrow is a line, a page key 16, Home and End the limits.
TEST_F(ColorChooserTest, TheKeyboardMovesTheFocusedBar) {
    COLORREF colour = RGB(100, 0, 0);
    Run(colour, [](HWND dialog) {
        ASSERT_EQ(GetFocus(), ColorBar(dialog, 0));
        const struct {
            const char* key;
            int expected;
        } steps[] = {{"Right", 101}, {"Left", 100}, {"PgDown", 116},
                     {"PgUp", 100},  {"End", 255},  {"Home", 0}};
        for (const auto& step : steps) {
            TestPressKey(step.key);
            TestPumpMessagesWithDialog(dialog);
            EXPECT_EQ(ColorChooser.ChooserRGB[0], step.expected) << step.key;
            EXPECT_EQ(ValueLabel(dialog, 0), std::to_string(step.expected)) << step.key;
        }
        TestPressKey("Tab");
        TestPumpMessagesWithDialog(dialog);
        EXPECT_EQ(GetFocus(), ColorBar(dialog, 1)) << "Tab goes to the green bar";
        TestClickDialogItem(dialog, IDCANCEL);
    });
}

TEST_F(ColorChooserTest, ADialogThatCannotBeMadeChangesNothing) {
    COLORREF colour = RGB(1, 2, 3);
    ASSERT_TRUE(RegisterModuleResources(1, nullptr)); // the template is gone
    EXPECT_EQ(GetColor(App.MainWindow, colour), -1);
    EXPECT_EQ(colour, RGB(1, 2, 3));
    EXPECT_TRUE(Opened().empty());
}

} // namespace
