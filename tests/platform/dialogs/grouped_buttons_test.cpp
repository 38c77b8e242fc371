// Group boxes, automatic radio buttons and check boxes laid out as a settings dialog
// lays them out: radio groups that hold an edit field, groups closed by group boxes and
// labels carrying WS_GROUP, a radio button without text, mnemonics on group boxes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <win/testing.h>
#include <windows.h>

namespace {

enum : int16_t {
    Never = 1000, Each = 1001, Seconds = 1002, Convert = 1010,
    DefaultWidth = 1021, OwnWidth = 1022, Percent = 1023, Plain = 1030, Custom = 1031, Colour = 1032,
};

std::vector<std::pair<WORD, WORD>> clicks; // id, notification

BOOL CALLBACK RecordingProcedure(HWND, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        return TRUE;
    }
    if (message == WM_COMMAND) {
        clicks.emplace_back(wParam, HIWORD(lParam));
        return TRUE;
    }
    return FALSE;
}

constexpr DWORD Child = WS_CHILD | WS_VISIBLE;
constexpr DWORD Radio = Child | BS_AUTORADIOBUTTON | WS_TABSTOP;
constexpr DWORD Field = Child | WS_BORDER | ES_LEFT | WS_TABSTOP;
constexpr DWORD Box = Child | BS_GROUPBOX | WS_GROUP;
const DialogItemTemplate Items[] = {
    {"button", "&File Change Checking", -1, Box, 4, 4, 88, 40},
    {"button", "&Never", Never, Radio | WS_GROUP, 8, 16, 40, 12},
    {"button", "&Each", Each, Radio, 8, 28, 28, 12},
    {"edit", "", Seconds, Field, 36, 28, 20, 12},
    {"static", "sec.", -1, Child | SS_LEFT | WS_GROUP, 60, 30, 16, 8},
    {"button", "&Conversion", -1, Box, 4, 44, 88, 28},
    {"button", "&OEM to ANSI", Convert, Child | BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP, 8, 56, 72, 12},
    {"button", "&Width", -1, Box, 100, 28, 80, 40},
    {"button", "&Default for font", DefaultWidth, Radio | WS_GROUP, 104, 40, 60, 12},
    {"button", "", OwnWidth, Radio, 104, 52, 8, 12},
    {"edit", "", Percent, Field, 114, 52, 20, 12},
    {"static", "% of height", -1, Child | SS_LEFT | WS_GROUP, 138, 54, 40, 8},
    {"button", "Co&lors", -1, Box, 4, 72, 180, 64},
    {"button", "Windows De&fault", Plain, Radio | WS_GROUP, 8, 84, 80, 12},
    {"button", "Cu&stom", Custom, Radio, 8, 96, 76, 12},
    {"button", "Text Fg >>", Colour, Child | BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP, 96, 80, 84, 12},
    {"button", "OK", IDOK, Child | BS_DEFPUSHBUTTON | WS_TABSTOP, 188, 8, 44, 12},
};
const DialogResource Template{"Grouped", WS_POPUP | WS_CAPTION | DS_MODALFRAME | WS_VISIBLE, 10, 22, 237, 141,
                              "Options", nullptr, 0, Items};

class GroupedButtonsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        TestResetWindows();
        TestUseManualClock();
        dialog = CreateDialogIndirectParam(0, &Template, 0, RecordingProcedure, 0);
        ASSERT_NE(dialog, 0);
        CheckRadioButton(dialog, Never, Each, Never);
        CheckRadioButton(dialog, DefaultWidth, OwnWidth, OwnWidth);
        CheckRadioButton(dialog, Plain, Custom, Plain);
        EnableWindow(GetDlgItem(dialog, Seconds), FALSE);
        Pump();
        clicks.clear();
    }
    void TearDown() override { TestResetWindows(); }
    void Pump() { TestPumpMessagesWithDialog(dialog); }
    void Press(const std::string& keys) {
        ASSERT_TRUE(TestPressKey(keys)) << keys;
        Pump();
    }
    std::vector<UINT> States(std::initializer_list<int> ids) {
        std::vector<UINT> states;
        for (int id : ids) {
            states.push_back(IsDlgButtonChecked(dialog, id));
        }
        return states;
    }
    HWND Item(int id) { return GetDlgItem(dialog, id); }

    HWND dialog = 0;
};

TEST_F(GroupedButtonsTest, ARadioClickClearsOnlyItsOwnGroup) {
    ASSERT_TRUE(TestClickDialogItem(dialog, Each));
    Pump();
    EXPECT_EQ(States({Never, Each, DefaultWidth, OwnWidth, Plain, Custom}), (std::vector<UINT>{0, 1, 0, 1, 1, 0}));
    ASSERT_TRUE(TestClickDialogItem(dialog, Custom));
    Pump();
    EXPECT_EQ(States({Never, Each, DefaultWidth, OwnWidth, Plain, Custom}), (std::vector<UINT>{0, 1, 0, 1, 0, 1}));
    ASSERT_TRUE(TestClickDialogItem(dialog, DefaultWidth));
    Pump();
    EXPECT_EQ(States({Never, Each, DefaultWidth, OwnWidth, Plain, Custom}), (std::vector<UINT>{0, 1, 1, 0, 0, 1}));
    const std::vector<std::pair<WORD, WORD>> expected = {{Each, BN_CLICKED}, {Custom, BN_CLICKED}, {DefaultWidth, BN_CLICKED}};
    EXPECT_EQ(clicks, expected);
}

TEST_F(GroupedButtonsTest, GroupBoxMnemonicLeadsToTheCheckedButtonOfItsGroup) {
    struct Case {
        const char* keys;
        int focus;
    };
    for (const Case& c : {Case{"Alt+F", Never}, Case{"Alt+W", OwnWidth}, Case{"Alt+L", Plain}, Case{"Alt+C", Convert}}) {
        // The search starts after the focus: from OK it wraps to the first control.
        SetFocus(Item(IDOK));
        clicks.clear();
        Press(c.keys);
        EXPECT_EQ(GetFocus(), Item(c.focus)) << c.keys;
        EXPECT_TRUE(clicks.empty()) << c.keys << ": a group box's mnemonic only moves the focus";
    }
    EXPECT_EQ(IsDlgButtonChecked(dialog, Convert), 0u);
    // Two controls share F: from the first group box on, the next is "Windows De&fault".
    SetFocus(Item(Never));
    Press("Alt+F");
    EXPECT_EQ(GetFocus(), Item(Plain));
}

TEST_F(GroupedButtonsTest, ButtonMnemonicsChooseAndCheck) {
    Press("Alt+E");
    EXPECT_EQ(GetFocus(), Item(Each));
    Press("Alt+O");
    Press("Alt+S");
    EXPECT_EQ(States({Never, Each, Convert, Plain, Custom}), (std::vector<UINT>{0, 1, 1, 0, 1}));
    Press("Alt+O");
    EXPECT_EQ(IsDlgButtonChecked(dialog, Convert), 0u);
}

TEST_F(GroupedButtonsTest, ArrowsWalkTheGroupPastDisabledFieldsAndChooseRadios) {
    SetFocus(Item(Never));
    Press("Down");
    EXPECT_EQ(GetFocus(), Item(Each));
    EXPECT_EQ(States({Never, Each}), (std::vector<UINT>{0, 1}));
    Press("Down"); // the seconds field is disabled: round to the first button
    EXPECT_EQ(GetFocus(), Item(Never));
    EXPECT_EQ(States({Never, Each}), (std::vector<UINT>{1, 0}));
    EnableWindow(Item(Seconds), TRUE);
    Press("Up"); // backwards round to the field, which checks nothing
    EXPECT_EQ(GetFocus(), Item(Seconds));
    EXPECT_EQ(States({Never, Each}), (std::vector<UINT>{1, 0}));

    // The radio button without text takes the arrows as any other.
    SetFocus(Item(DefaultWidth));
    Press("Down");
    EXPECT_EQ(GetFocus(), Item(OwnWidth));
    EXPECT_EQ(States({DefaultWidth, OwnWidth}), (std::vector<UINT>{0, 1}));
}

TEST_F(GroupedButtonsTest, TabStopsAtTheCheckedRadioOfEachGroup) {
    SetFocus(Item(IDOK));
    std::vector<HWND> seen;
    for (int i = 0; i < 6; ++i) {
        Press("Tab");
        seen.push_back(GetFocus());
    }
    // The seconds field is disabled and skipped; each group is entered at its checked button.
    const std::vector<HWND> expected = {Item(Never), Item(Convert), Item(OwnWidth), Item(Percent), Item(Plain), Item(Colour)};
    EXPECT_EQ(seen, expected);
    Press("Shift+Tab"); // back into the colour group: its checked button again
    EXPECT_EQ(GetFocus(), Item(Plain));
}

// A check box and a radio button much wider than their text: on Windows a click anywhere
// in the button's window is a click on the button, also beside the text.
TEST(WideButtonTest, AClickBesideTheTextChecksTheButton) {
    TestResetWindows();
    const DialogItemTemplate wide[] = {
        {"button", "&A", 10, Child | BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP, 4, 4, 200, 12},
        {"button", "&B", 11, Radio | WS_GROUP, 4, 20, 200, 12},
    };
    const DialogResource wideTemplate{"Wide", WS_POPUP | WS_CAPTION | WS_VISIBLE, 10, 10, 210, 40,
                                      "Wide", nullptr, 0, wide};
    const HWND dialog = CreateDialogIndirectParam(0, &wideTemplate, 0, RecordingProcedure, 0);
    ASSERT_NE(dialog, 0);
    TestPumpMessagesWithDialog(dialog);
    // The test's click lands on the middle of the button, far to the right of "A" and "B".
    ASSERT_TRUE(TestClickDialogItem(dialog, 10));
    ASSERT_TRUE(TestClickDialogItem(dialog, 11));
    TestPumpMessagesWithDialog(dialog);
    EXPECT_EQ(IsDlgButtonChecked(dialog, 10), 1u);
    EXPECT_EQ(IsDlgButtonChecked(dialog, 11), 1u);
    TestResetWindows();
}

} // namespace
