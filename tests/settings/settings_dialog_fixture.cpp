// The settings dialogs answered by queued actions.
#include "settings/settings_dialog_fixture.h"

#include <gtest/gtest.h>
#include <win/testing.h>

#include "resources/resource_ids.h"
#include "resources/settings_dialogs.h"
#include "shell/application.h"

// Answers the program's dialogs from queues kept per caption. SetUp installs a handler that runs
// for each created dialog, records its caption and hands the dialog to the front action of that
// queue. A test must therefore call Answer before it triggers the dialog, for example with
// ChooseConfiguration, and TearDown reports answers that were left over.
void SettingsDialogTest::SetUp() {
    ViewerProgramTest::SetUp();
    TestUseManualClock(); // timer 1 ticks only when the test moves the clock
    TestSetDialogCreatedHandler([this](HWND dialog) {
        const std::string caption = CaptionOf(dialog);
        opened_.push_back(caption);
        auto& queue = answers_[caption];
        if (queue.empty()) {
            ADD_FAILURE() << "no answer for the dialog \"" << caption << "\"";
            SendMessage(dialog, WM_COMMAND, IDCANCEL, 0);
            return;
        }
        // The action leaves the queue before it runs, because it may open a further dialog that
        // re-enters this handler and must find the next answer in front.
        const DialogAction action = queue.front();
        queue.pop_front();
        action(dialog);
    });
}

void SettingsDialogTest::TearDown() {
    // The handler captures this fixture, so it is removed before the fixture goes away.
    TestSetDialogCreatedHandler(nullptr);
    for (const auto& [caption, queue] : answers_) {
        EXPECT_TRUE(queue.empty())
            << "the dialog \"" << caption << "\" did not open as often as expected";
    }
    ViewerProgramTest::TearDown();
}

void SettingsDialogTest::Answer(const std::string& caption, DialogAction action) {
    answers_[caption].push_back(std::move(action));
}

void SettingsDialogTest::ChooseConfiguration() {
    SendMessage(App.MainWindow, WM_COMMAND, CommandConfiguration, 0);
    TestPumpMessages();
}

HWND SettingsDialogTest::ColorBar(HWND dialog, int component) {
    return GetDlgItem(dialog, ColorFirstScrollBarId + component);
}

int SettingsDialogTest::BarPosition(HWND dialog, int component) {
    return GetScrollPos(ColorBar(dialog, component), SB_CTL);
}

std::string SettingsDialogTest::ValueLabel(HWND dialog, int component) {
    return TestGetDialogItem(dialog, ColorFirstValueId + component).text;
}

void SettingsDialogTest::Scroll(HWND dialog, int component, WPARAM code, int thumb) {
    // The message uses the 16-bit layout: the code is in wParam, the thumb position in the low
    // word of lParam and the bar's handle in the high word.
    SendMessage(dialog, WM_HSCROLL, code, MAKELPARAM(thumb, ColorBar(dialog, component)));
}

void SettingsDialogTest::SetColor(HWND dialog, int red, int green, int blue) {
    Scroll(dialog, 0, SB_THUMBPOSITION, red);
    Scroll(dialog, 1, SB_THUMBPOSITION, green);
    Scroll(dialog, 2, SB_THUMBPOSITION, blue);
}

std::string SettingsDialogTest::CaptionOf(HWND dialog) {
    char caption[128];
    GetWindowText(dialog, caption, sizeof caption);
    return caption;
}
