// The keyboard in the program's own menu bar: Left and Right go round every title, the
// right-aligned Help among them, both in the bar and from one open popup to the next.
#include <string>

#include <gtest/gtest.h>
#include <windows.h>

#include "shell/application.h"
#include "support/viewer_program.h"
#include "textview/text_view.h"

namespace {

class MenuBarKeysTest : public ViewerProgramTest {
  protected:
    void SetUp() override {
        ViewerProgramTest::SetUp();
        SetFocus(ViewState.ViewWindow);
    }
    void TearDown() override {
        Press("Escape");
        ViewerProgramTest::TearDown();
    }

    static void Press(const std::string& keys) {
        ASSERT_TRUE(TestPressKey(keys)) << keys;
        TestPumpMessages();
    }
    // The titles drawn highlighted, and the one whose popup is open ("" when none).
    static std::string Highlighted() {
        std::string labels;
        for (const TestMenuBarEntry& title : TestMenuBarEntries(App.MainWindow)) {
            if (title.highlighted) {
                labels += (labels.empty() ? "" : " ") + title.label;
            }
        }
        return labels;
    }
    static std::string Open() {
        for (const TestMenuBarEntry& title : TestMenuBarEntries(App.MainWindow)) {
            if (title.open) {
                return title.label;
            }
        }
        return "";
    }
};

struct Step {
    const char* key;
    const char* title; // the title highlighted (in the bar) or open (from a popup) after it
};

TEST_F(MenuBarKeysTest, InTheBarLeftAndRightReachHelp) {
    Press("Alt");
    ASSERT_EQ(Highlighted(), "&File");
    const Step steps[] = {{"Left", "&Help"},    {"Right", "&File"},   {"Right", "&Edit"},
                          {"Right", "&Search"}, {"Right", "&Options"}, {"Right", "&Help"},
                          {"Right", "&File"}};
    for (const Step& step : steps) {
        Press(step.key);
        EXPECT_EQ(Highlighted(), step.title) << step.key;
        EXPECT_EQ(Open(), "") << step.key;
    }
    Press("Down");
    EXPECT_EQ(Open(), "&File");
}

TEST_F(MenuBarKeysTest, FromAnOpenPopupLeftAndRightReachHelp) {
    Press("Alt+O");
    ASSERT_EQ(Open(), "&Options");
    const Step steps[] = {{"Right", "&Help"}, {"Right", "&File"}, {"Left", "&Help"}, {"Left", "&Options"}};
    for (const Step& step : steps) {
        Press(step.key);
        EXPECT_EQ(Open(), step.title) << step.key;
    }
}

} // namespace
