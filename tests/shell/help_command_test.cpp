// Help > Contents and F1: the manual opens at its contents from the menu command and from
// the key as the message loop translates it, and closes when the main window goes.
#include <climits>
#include <string>

#include <gtest/gtest.h>
#include <windows.h>

#include "shell/main_window.h"
#include "shell/application.h"
#include "support/viewer_program.h"
#include "textview/text_view.h"

namespace {

class HelpCommandTest : public ViewerProgramTest {
  protected:
    // The manual as WinHelp finds it: beside the program.
    static std::string ManualPath() {
        char program[PATH_MAX];
        GetModuleFileName(1, program, sizeof program);
        const std::string path = program;
        return path.substr(0, path.rfind('/') + 1) + "Lisket.HLP";
    }

    // F1 pressed in the text view, as the message loop hands it to the accelerators.
    static bool PressF1() {
        const HACCEL accelerators = LoadAccelerators(1, "MenuAccelerators");
        MSG message{};
        message.hwnd = ViewState.ViewWindow;
        message.message = WM_KEYDOWN;
        message.wParam = VK_F1;
        return TranslateAccelerator(App.MainWindow, accelerators, &message) != 0;
    }
};

TEST_F(HelpCommandTest, F1OpensTheManualAtItsContentsAndBringsItBackThere) {
    ASSERT_TRUE(PressF1());
    TestHelpWindowState help = TestHelpWindow(ManualPath());
    ASSERT_TRUE(help.open);
    EXPECT_EQ(help.title, "Lisket Help");
    EXPECT_EQ(help.topic, "contents");

    ASSERT_TRUE(TestFollowHelpLink(ManualPath(), "#find"));
    EXPECT_EQ(TestHelpWindow(ManualPath()).topic, "find");
    ASSERT_TRUE(PressF1());
    help = TestHelpWindow(ManualPath());
    EXPECT_EQ(help.topic, "contents") << "F1 again shows the contents";
    ASSERT_TRUE(TestPressHelpButton(ManualPath(), TestHelpButton::Back));
    EXPECT_EQ(TestHelpWindow(ManualPath()).topic, "find") << "and the topic read stays a step back";
    EXPECT_TRUE(boxes.Calls().empty());
}

TEST_F(HelpCommandTest, TheHelpWindowClosesWithTheProgram) {
    SendMessage(App.MainWindow, WM_COMMAND, CommandHelpContents, 0);
    ASSERT_TRUE(TestHelpWindow(ManualPath()).open);
    SendMessage(App.MainWindow, WM_COMMAND, CommandExit, 0);
    EXPECT_FALSE(IsWindow(App.MainWindow));
    EXPECT_FALSE(TestHelpWindow(ManualPath()).open);
}

// The user closed the help window; F1 opens it again.
TEST_F(HelpCommandTest, AHelpWindowClosedByTheUserOpensAgain) {
    ASSERT_TRUE(PressF1());
    ASSERT_TRUE(TestCloseHelpWindowFromDesktop(ManualPath()));
    EXPECT_FALSE(TestHelpWindow(ManualPath()).open);
    ASSERT_TRUE(PressF1());
    EXPECT_TRUE(TestHelpWindow(ManualPath()).open);
    EXPECT_EQ(TestHelpWindow(ManualPath()).topic, "contents");
}

} // namespace
