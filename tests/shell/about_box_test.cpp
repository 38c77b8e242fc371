// The About box run from Help > About in the whole program: its texts, the picture drawn
// at full size from control 1099 and drawn again when the box comes back into view, and
// the picture freed on every way of closing the box.
#include <functional>
#include <string>

#include <gtest/gtest.h>
#include <windows.h>
#include <win/testing.h>

#include "resources/about_picture.h"
#include "resources/resource_ids.h"
#include "shell/about_box.h"
#include "shell/application.h"
#include "support/viewer_program.h"

namespace {

// The system palette, in the order of the picture's digits.
constexpr COLORREF Palette[16] = {
    RGB(0x00, 0x00, 0x00), RGB(0x80, 0x00, 0x00), RGB(0x00, 0x80, 0x00), RGB(0x80, 0x80, 0x00),
    RGB(0x00, 0x00, 0x80), RGB(0x80, 0x00, 0x80), RGB(0x00, 0x80, 0x80), RGB(0xC0, 0xC0, 0xC0),
    RGB(0x80, 0x80, 0x80), RGB(0xFF, 0x00, 0x00), RGB(0x00, 0xFF, 0x00), RGB(0xFF, 0xFF, 0x00),
    RGB(0x00, 0x00, 0xFF), RGB(0xFF, 0x00, 0xFF), RGB(0x00, 0xFF, 0xFF), RGB(0xFF, 0xFF, 0xFF),
};

COLORREF PictureColour(int x, int y) {
    const char digit = AboutPictureRows.rows[y][x];
    return Palette[digit <= '9' ? digit - '0' : digit - 'A' + 10];
}

// Points of the picture: inside the placeholder control, and beyond it over the dialog.
struct PicturePoint {
    int x;
    int y;
};
constexpr PicturePoint InsideControl[] = {{0, 0}, {3, 2}, {12, 6}};
constexpr PicturePoint BeyondControl[] = {{80, 50}, {104, 50}, {150, 90}, {159, 99}, {0, 99}, {60, 30}};

class AboutBoxTest : public ViewerProgramTest {
protected:
    void TearDown() override {
        TestSetDialogCreatedHandler(nullptr);
        ViewerProgramTest::TearDown();
    }

    // Chooses Help > About; once the box has painted, act runs inside it as the user. A
    // quit posted afterwards ends the box should act not have closed it, so a fault fails
    // the test instead of hanging it.
    void RunAboutBox(const std::function<void(HWND dialog)>& act) {
        TestSetDialogCreatedHandler([this, act](HWND dialog) {
            TestPumpMessagesWithDialog(dialog);
            shownPicture = AboutBox.Picture;
            shownDialog = dialog;
            act(dialog);
            TestPumpMessagesWithDialog(dialog);
            PostQuitMessage(0);
        });
        SendMessage(App.MainWindow, WM_COMMAND, CommandAbout, 0);
        TestSetDialogCreatedHandler(nullptr);
        // Closed by the box's own command (which forgets the picture), not by the guard.
        closed = shownDialog != 0 && !IsWindow(shownDialog) && AboutBox.Picture == 0;
        TestPumpMessages();
        TestTakeQuit(nullptr);
    }

    // Where the placeholder's client area starts in the dialog's client area.
    static POINT ControlOrigin(HWND dialog) {
        RECT rect{4, 4, 44, 17};
        MapDialogRect(dialog, &rect);
        return POINT{rect.left, rect.top};
    }

    // Every sample point shows the picture's colour, over the dialog and, inside the
    // placeholder, over the control too (which shows its own image on top).
    static ::testing::AssertionResult ShowsPicture(HWND dialog) {
        const POINT origin = ControlOrigin(dialog);
        const HWND control = GetDlgItem(dialog, AboutPictureControlId);
        for (const auto& point : BeyondControl) {
            const COLORREF shown = TestGetPixel(dialog, origin.x + point.x, origin.y + point.y);
            if (shown != PictureColour(point.x, point.y)) {
                return ::testing::AssertionFailure() << "dialog pixel at picture point " << point.x << ", " << point.y;
            }
        }
        for (const auto& point : InsideControl) {
            if (TestGetPixel(control, point.x, point.y) != PictureColour(point.x, point.y)) {
                return ::testing::AssertionFailure() << "control pixel at picture point " << point.x << ", " << point.y;
            }
        }
        return ::testing::AssertionSuccess();
    }

    HBITMAP shownPicture = 0;
    HWND shownDialog = 0;
    bool closed = false;
};

TEST_F(AboutBoxTest, HelpAboutShowsTheTextsAndThePictureAtFullSizeFromControl1099) {
    RunAboutBox([](HWND dialog) {
        char caption[32] = "";
        GetWindowText(dialog, caption, sizeof caption);
        EXPECT_STREQ(caption, "Lisket");
        EXPECT_EQ(TestGetDialogItem(dialog, IDOK).text, "OK");
        EXPECT_TRUE(TestGetDialogItem(dialog, IDOK).defaultButton);
        EXPECT_EQ(TestGetDialogItem(dialog, AboutPictureControlId).text, "");
        EXPECT_TRUE(ShowsPicture(dialog));
        // The picture keeps to the dialog's left part: left of the text column and above
        // the centred line, where no other control lies.
        RECT free{0, 0, 100, 64};
        MapDialogRect(dialog, &free);
        const POINT origin = ControlOrigin(dialog);
        EXPECT_LE(origin.x + AboutPictureRows.width, free.right);
        EXPECT_LE(origin.y + AboutPictureRows.height, free.bottom);
        TestClickDialogItem(dialog, IDOK);
    });
    EXPECT_TRUE(closed);
    EXPECT_NE(shownPicture, 0) << "the picture was loaded while the box was open";
}

TEST_F(AboutBoxTest, ThePictureIsDrawnAgainWhenTheBoxComesBackIntoView) {
    RunAboutBox([](HWND dialog) {
        ASSERT_TRUE(ShowsPicture(dialog));
        ShowWindow(dialog, SW_HIDE);
        ShowWindow(dialog, SW_SHOW);
        // Coming back into view erases the box; the picture returns with its paint.
        const POINT origin = ControlOrigin(dialog);
        EXPECT_NE(TestGetPixel(dialog, origin.x + 104, origin.y + 50), PictureColour(104, 50));
        TestPumpMessagesWithDialog(dialog);
        EXPECT_TRUE(ShowsPicture(dialog));
        // The placeholder repainting on its own does not lose the picture for good: the
        // next paint of the box draws it again.
        const HWND control = GetDlgItem(dialog, AboutPictureControlId);
        InvalidateRect(control, nullptr, TRUE);
        UpdateWindow(control);
        InvalidateRect(dialog, nullptr, FALSE);
        TestPumpMessagesWithDialog(dialog);
        EXPECT_TRUE(ShowsPicture(dialog));
        TestClickDialogItem(dialog, IDOK);
    });
    EXPECT_TRUE(closed);
}

TEST_F(AboutBoxTest, EveryWayOfClosingTheBoxFreesThePicture) {
    struct Closing {
        const char* name;
        std::function<void(HWND)> close;
    };
    const Closing ways[] = {
        {"OK clicked", [](HWND dialog) { TestClickDialogItem(dialog, IDOK); }},
        {"Enter", [](HWND) { TestPressKey("Return"); }},
        {"Escape", [](HWND) { TestPressKey("Escape"); }},
        {"system menu Close", [](HWND dialog) { SendMessage(dialog, WM_SYSCOMMAND, SC_CLOSE, 0); }},
        {"Alt+F4", [](HWND) { TestPressKey("Alt+F4"); }},
    };
    for (const Closing& way : ways) {
        SCOPED_TRACE(way.name);
        shownPicture = 0;
        shownDialog = 0;
        RunAboutBox(way.close);
        EXPECT_TRUE(closed);
        ASSERT_NE(shownPicture, 0);
        BITMAP description{};
        EXPECT_EQ(GetObject(shownPicture, sizeof description, &description), 0) << "the picture was deleted";
        EXPECT_EQ(AboutBox.Picture, 0);
        EXPECT_TRUE(IsWindow(App.MainWindow)) << "closing the box leaves the program running";
    }
}

} // namespace
